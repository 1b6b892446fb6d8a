// Both tools against Debian's MAME 0.251 (skipped where it is not
// installed), with its home folder in the test's own folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/text.h"
#include "platform/platform.h"
#include "tools_fixture.h"

namespace tav::test {
namespace {

const char* const kDebianMame = "/usr/games/mame";

class RealMame : public ToolsTest {
protected:
    RealMame() {
        ::unlink((mame() + "mame").c_str());
        EXPECT_EQ(::symlink(kDebianMame, (mame() + "mame").c_str()), 0);
        env.set("HOME", folder.mkdir("home"));
        // Pong has no ROM files: an empty archive holds the whole set.
        folder.write("roms/pong.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        ctx->registry.emurecarray = {
            make_emulator("MAME", kMameFolder, "mame").games({"roms/"}, "*.zip").record()};
    }
};

TEST_F(RealMame, ListsEveryRunnableMachineAndVerifiesPong) {
    if (!platform::file_exists(kDebianMame)) GTEST_SKIP() << "no " << kDebianMame;
    ASSERT_EQ(create_mame_game_list(*ctx, 1), ToolOutcome::Completed) << messages().back();
    const std::string list = folder.read(std::string(kMameFolder) + "gameinfo.txt");
    LineReader reader(list);
    std::string line;
    int lines = 0;
    bool pacman = false, puckman = false;
    while (reader.next(line)) {
        ++lines;
        pacman |= line ==
                  "'pacman','puckman','Y','Pac-Man (Midway)','1980','Namco (Midway license)','Y',";
        puckman |= line == "'puckman','','N','Puck Man (Japan set 1)','1980','Namco','Y',";
    }
    EXPECT_GT(lines, 39000);
    EXPECT_TRUE(pacman);
    EXPECT_TRUE(puckman);

    ASSERT_EQ(verify_mame_roms(*ctx, 1, host), ToolOutcome::Completed) << messages().back();
    const std::string report = folder.read("TAVCFG/verify.txt");
    EXPECT_NE(report.find("Game file " + folder.path() +
                          "roms/pong.zip is best available - file size       0 Kb "
                          "(\"*Not Recognised*\")"),
              std::string::npos)
        << report;
    // Today's MAME names every set it knows; only the folder's own is listed.
    EXPECT_NE(report.find("Games with other verification information: -\r\n" +
                          std::string(44, '-') + "\r\nTotal number of games in this category: 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(files_in(kMameFolder), (std::vector<std::string>{"gameinfo.txt", "mame"}));
}

}  // namespace
}  // namespace tav::test
