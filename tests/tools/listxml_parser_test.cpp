// The -listxml parser over a fixture of today's MAME output.
#include "tools/listxml_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tav::test {
namespace {

// Joined by plain concatenation, so TAVRIN_TOOLS_FIXTURES has to end with a separator.
const std::string kSample = std::string(TAVRIN_TOOLS_FIXTURES) + "listxml_sample.xml";

std::string sample_text() {
    // Read in binary so the size compared with the progress byte count is the file's exact size.
    std::ifstream in(kSample, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Devices, the BIOS set, the machine without a driver and the 12-character
// year give no line; entities are decoded, the text is Latin-1.
const std::vector<std::string> kExpected = {
    "'mslug','neogeo','N','Metal Slug - Super Vehicle-001','1996','Nazca','Y',",
    "'pacman','puckman','Y','Pac-Man (Midway)','1980','Namco (Midway license)','Y',",
    "'qbert','','N','Q*bert`s \"Qubes\" & more <3> A','1983','D&G`s Gottlieb','N',",
    "'pokestad','','N','Pok\xE9mon Stadium - \"\xA3"
    "5\" ?','1999','Nintendo? / \xC5sa "
    "M\xFCller','N',",
    "'noyear','','N','No Year','?\?\?\?','Nobody','Y',",
    "'puckman','','N','Puck Man (Japan set 1)','1980','Namco','Y',",
};

// The lines of the text fed in blocks of `block` bytes.
std::vector<std::string> fed_in_blocks(const std::string& text, std::size_t block,
                                       ListXmlStatus* status = nullptr) {
    std::vector<std::string> lines;
    ListXmlParser parser([&](const MameListEntry& game) {
        lines.push_back(format_gameinfo_line(game));
        return true;
    });
    std::size_t at = 0;
    while (true) {
        // n is the bytes left, capped at block; last is set on the call that reaches the end. For
        // example, 10 bytes in blocks of 4 are fed as 4, 4 and 2, with last only on the third.
        // Empty text is fed once with n = 0 and last set, so the parser still gets its end signal.
        const std::size_t n = std::min(block, text.size() - at);
        const bool last = at + n == text.size();
        // The loop ends only when feed answers false.
        if (!parser.feed(text.data() + at, n, last)) break;
        at += n;
    }
    // status is optional; callers that pass nullptr check only the lines.
    if (status) *status = parser.status();
    return lines;
}

TEST(ListXmlParser, ReadsTheFileIntoGameInfoLines) {
    std::vector<std::string> lines;
    std::size_t bytes = 0;
    const ListXmlStatus status = parse_listxml_file(
        kSample,
        [&](const MameListEntry& game) {
            lines.push_back(format_gameinfo_line(game));
            return true;
        },
        [&](std::size_t n) {
            bytes += n;
            return true;
        });
    EXPECT_EQ(status, ListXmlStatus::Complete);
    EXPECT_EQ(lines, kExpected);
    EXPECT_EQ(bytes, sample_text().size());
}

TEST(ListXmlParser, GivesTheSameGamesWhateverTheBlocksAreCutAt) {
    // Text, names and entities split across blocks must come out whole.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        ListXmlStatus status{};
        EXPECT_EQ(fed_in_blocks(sample_text(), block, &status), kExpected) << block;
        EXPECT_EQ(status, ListXmlStatus::Complete);
    }
}

TEST(ListXmlParser, OutputCutShortOrNotXmlIsBroken) {
    const std::string text = sample_text();
    ListXmlStatus status{};
    // MAME killed half way: the games before the cut were seen, the list is
    // still not complete.
    const auto lines =
        fed_in_blocks(text.substr(0, text.find("<machine name=\"noyear\"")), 100, &status);
    EXPECT_EQ(status, ListXmlStatus::Broken);
    EXPECT_EQ(lines.size(), 4u);
    // status is overwritten by each call, so every assertion checks only the run before it.
    fed_in_blocks("Error: unknown option: -listxml\n", 100, &status);
    EXPECT_EQ(status, ListXmlStatus::Broken);
    fed_in_blocks("", 100, &status);
    EXPECT_EQ(status, ListXmlStatus::Broken);
    // A missing file answers Broken instead of throwing.
    EXPECT_EQ(parse_listxml_file(kSample + ".missing", [](const MameListEntry&) { return true; }),
              ListXmlStatus::Broken);
}

TEST(ListXmlParser, StopsWhenTheSinkOrTheCallerSaysSo) {
    int games = 0;
    // The sink answers true for the first game (1 < 2) and false for the second, so parsing stops
    // after two games with status Stopped.
    EXPECT_EQ(parse_listxml_file(kSample, [&](const MameListEntry&) { return ++games < 2; }),
              ListXmlStatus::Stopped);
    EXPECT_EQ(games, 2);
    games = 0;
    // A progress callback answering false stops the parse even though the sink keeps accepting.
    EXPECT_EQ(parse_listxml_file(
                  kSample,
                  [&](const MameListEntry&) {
                      ++games;
                      return true;
                  },
                  [](std::size_t) { return false; }),
              ListXmlStatus::Stopped);
}

TEST(ListXmlParser, OlderListsNameTheirMachinesGame) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<mame build=\"0.150\">\n"
        "<game name=\"galaxian\"><description>Galaxian</description><year>1979</year>"
        "<manufacturer>Namco</manufacturer><driver status=\"good\"/></game>\n</mame>\n";
    // The machine element is named game here, inside a mame root element.
    EXPECT_EQ(fed_in_blocks(text, 64),
              std::vector<std::string>{"'galaxian','','N','Galaxian','1979','Namco','Y',"});
}

TEST(Utf8ToLatin1, KeepsLatin1AndReplacesTheRest) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xC2\xA3", "caf\xE9 \xA3"},
        {"\xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x9C"
         "d\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6",
         "'q' \"d\" - ..."},
        {"\xCE\xB2 \xF0\x9F\x98\x80", "? ?"},
        {"line\nbreak\ttab", "line break tab"},
        {"bad \xC3", "bad ?"},
        {"\xFF", "?"},
    };
    // The failure message shows the input that failed.
    for (const Case& c : cases) EXPECT_EQ(utf8_to_latin1(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tav::test
