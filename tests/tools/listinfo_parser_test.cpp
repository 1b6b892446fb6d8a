// The -listinfo parser over fixture files of older MAME releases' output.
#include "tools/listinfo_parser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/text.h"

namespace tav::test {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TAVRIN_TOOLS_FIXTURES) + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> parsed_lines(const std::string& text) {
    LineReader reader(text);
    std::vector<std::string> lines;
    parse_listinfo([&](std::string& line) { return reader.next(line); },
                   [&](const MameListEntry& game) {
                       lines.push_back(format_gameinfo_line(game));
                       return true;
                   });
    return lines;
}

struct ListInfoCase {
    const char* fixture;
    std::vector<std::string> lines;
};

class ListInfoFixtures : public ::testing::TestWithParam<ListInfoCase> {};

TEST_P(ListInfoFixtures, GiveTheGameInfoLines) {
    EXPECT_EQ(parsed_lines(fixture(GetParam().fixture)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Listinfo, ListInfoFixtures,
    ::testing::Values(
        // A history over several lines, a resource entry between two games,
        // a clone, apostrophes, a missing, an 11- and a 12-character year,
        // good and other driver states; the first description wins.
        ListInfoCase{"listinfo_sample.txt",
                     {"'puckman','','N','Puck Man (Japan set 1)','1980','Namco','Y',",
                      "'pacman','puckman','Y','Pac-Man (Midway)','1980','Namco (Midway "
                      "license)','Y',",
                      "'mspacman','','N','Ms. Pac-Man`s Revenge','1981','Midway`s own','N',",
                      "'noyear','','N','No Year','?\?\?\?','Nobody','N',",
                      "'elevenyear','','N','Year Of Eleven','1980 / 1981','Somebody','Y',"}},
        // A history cut off by the end of the output ends the parse.
        ListInfoCase{"listinfo_cut_history.txt",
                     {"'galaxian','','N','Galaxian (Namco set 1)','1979','Namco','Y',"}}),
    // Named after the fixture, so a failure says which output it was.
    [](const ::testing::TestParamInfo<ListInfoCase>& info) {
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ListInfoParser, ASinkThatSaysStopEndsTheParse) {
    const std::string text = fixture("listinfo_sample.txt");
    LineReader reader(text);
    int games = 0;
    const bool complete = parse_listinfo([&](std::string& line) { return reader.next(line); },
                                         [&](const MameListEntry&) { return ++games < 2; });
    EXPECT_FALSE(complete);
    EXPECT_EQ(games, 2);
}

TEST(ListInfoParser, TheLineAfterAOneLineHistoryIsStillRead) {
    // The driver line follows the history at once.
    EXPECT_EQ(parsed_lines("game (\n\tname a\n\tdescription \"A\"\n\tmanufacturer \"M\"\n"
                           "\thistory \"short\"\n\tdriver ( status good )\n)\n"),
              std::vector<std::string>{"'a','','N','A','?\?\?\?','M','Y',"});
}

}  // namespace
}  // namespace tav::test
