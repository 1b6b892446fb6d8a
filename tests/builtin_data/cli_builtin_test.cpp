// Runs the built tavrin-cli builtin-list.
#include <gtest/gtest.h>

#include "catalogue/builtin_data.h"
#include "core/text.h"
#include "support/test_support.h"

namespace tav {
namespace {

// One value of a game list line: the text between apostrophes, then the comma.
std::string take_value(std::string_view& line) {
    if (line.empty() || line[0] != '\'') return {};
    const std::size_t close = line.find('\'', 1);
    if (close == std::string_view::npos) return {};
    std::string value(line.substr(1, close - 1));
    line.remove_prefix(std::min(line.size(), close + 2));
    return value;
}

TEST(CliBuiltinList, PrintsTheBuiltinListAsAGameListFile) {
    test::TempFolder program;
    const test::CliRun r = test::run_cli(TAVRIN_CLI, program.path(), {"builtin-list"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.out.rfind("Supported MAME Games\r\n", 0), 0u);
    EXPECT_NE(r.out.find("\r\n'pacman','puckman','Y','Pac-Man (Midway)','1980',"
                         "'Namco (Midway license)','Y',\r\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\r\n'boggy84','','N','Boggy `84','1983','Kaneko','Y',\r\n"),
              std::string::npos);

    // Read back as a game list file is read, it gives the list entry for entry.
    const auto& games = builtin_mame_games();
    LineReader reader(r.out);
    std::string line;
    ASSERT_TRUE(reader.next(line));
    std::size_t i = 0;
    while (reader.next(line)) {
        ASSERT_LT(i, games.size());
        std::string_view rest(line);
        const BuiltinMameGame& g = games[i++];
        for (std::string_view want :
             {g.setname, g.parent, g.clone, g.description, g.year, g.manufacturer, g.working})
            ASSERT_EQ(take_value(rest), want) << line;
        ASSERT_TRUE(rest.empty()) << line;
    }
    EXPECT_EQ(i, games.size());
}

TEST(CliBuiltinList, RefusesArguments) {
    test::TempFolder program;
    const test::CliRun r = test::run_cli(TAVRIN_CLI, program.path(), {"builtin-list", "extra"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tav
