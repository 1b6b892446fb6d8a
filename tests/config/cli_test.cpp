// Runs the built tavrin-cli on fixture program folders.
#include <gtest/gtest.h>

#include "config_test_helpers.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using test::emu_line;

// Each test gets a fresh, empty program folder. run() starts the built binary named by TAVRIN_CLI
// in that folder with the given arguments.
class Cli : public ::testing::Test {
protected:
    test::CliRun run(const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, program.path(), args);
    }
    test::TempFolder program;
};

TEST_F(Cli, SettingsPrintsTheSettingsAfterStartUp) {
    // Key 2 is given twice with the same value and key 4 twice with different values. The output
    // keeps one 2 line and both 4 lines, and keys left out are printed with their defaults.
    program.write("TAVCFG/settings.txt",
                  crlf({"TAVRIN.EXE SETTIMGS", "2,ROMS/", "2,ROMS/", "4,SNAP/", "4,TITLES/",
                        "17,pacman", "19,pac", "24,/elsewhere/", "26,Y", "27,Y", "32,4"}));
    const test::CliRun r = run({"settings"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Key 22's default is an absolute path inside the program folder, so the expected text is
    // built around it.
    const std::string p = program.path();
    EXPECT_EQ(r.out,
              "TAVRIN.EXE SETTIMGS\r\n"
              "1,\r\n2,ROMS/\r\n3,MAME.EXE\r\n4,SNAP/\r\n4,TITLES/\r\n"
              "5,HI/\r\n6,SAMPLES/\r\n7,CFG/\r\n8,NVRAM/\r\n9,MEMCARD/\r\n10,INP/\r\n"
              "11,STA/\r\n12,ARTWORK/\r\n13,HISTORY.DAT\r\n14,MAMEINFO.DAT\r\n15,CHEAT.DAT\r\n"
              "16,-rompath\r\n17,pacman\r\n18,N\r\n19,pac\r\n20,N\r\n21,Y\r\n"
              "22," +
                  p +
                  "TAVCFG/Game_Copy_Folder/\r\n23,Y\r\n"
                  "24,/elsewhere/\r\n25,Y\r\n26,Y\r\n"
                  "30,\r\n32,4\r\n33,Y\r\n34,Y\r\n35,Y\r\n"
                  "37,N\r\n38,N\r\n39,N\r\n40,N\r\n41,N\r\n42,N\r\n43,N\r\n44,N\r\n45,Y\r\n46,Y\r\n"
                  "47,0\r\n48,2\r\n49,N\r\n50,N\r\n51,N\r\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, SettingsWithoutAFileGivesTheDefaults) {
    const test::CliRun r = run({"settings"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // rfind(..., 0) == 0 is a starts-with test: only the opening lines are pinned.
    EXPECT_EQ(r.out.rfind("TAVRIN.EXE SETTIMGS\r\n1,\r\n2,ROMS/\r\n3,MAME.EXE\r\n4,SNAP/\r\n", 0),
              0u)
        << r.out;
    // Key 24's default lies inside the program folder when no settings file sets it.
    EXPECT_NE(r.out.find("\r\n24," + program.path() + "TAVCFG/Deleted_Games_Folder/\r\n"),
              std::string::npos);
    EXPECT_FALSE(program.exists("TAVCFG"));  // printing writes nothing
}

// The registry has NES complete, record 2 holding only its status, and Gone active with no program
// on disk.
TEST_F(Cli, EmulatorsPrintsTheRegistryAndItsWarning) {
    program.write("NES/fceu", "");
    program.write("NES/ROMS/mario.nes", "");
    program.write("TAVCFG/emus.txt",
                  crlf({emu_line(1, 1, "NES"), emu_line(1, 2, "Y"), emu_line(1, 3, "fceu.exe"),
                        emu_line(1, 4, "NES/"), emu_line(1, 5, "NES/ROMS/"),
                        emu_line(1, 6, "*.nes"), emu_line(2, 2, "N"), emu_line(3, 1, "Gone"),
                        emu_line(3, 2, "Y"), emu_line(3, 3, "gone.exe")}));
    const test::CliRun r = run({"emulators"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Record 2 does not appear, Gone is printed as record 2 and set to N, and empty keys 9, 12 and
    // 15 are printed for each record.
    const std::string expected =
        "     1,  1,NES\r\n     1,  2,Y\r\n     1,  3,fceu.exe\r\n     1,  4,NES/\r\n"
        "     1,  5,NES/ROMS/\r\n     1,  6,*.nes\r\n     1,  9,\r\n     1, 12,\r\n"
        "     1, 15,\r\n"
        "     2,  1,Gone\r\n     2,  2,N\r\n     2,  3,gone.exe\r\n     2,  4,\r\n"
        "     2,  6,\r\n     2,  9,\r\n     2, 12,\r\n     2, 15,\r\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err,
              "Warning: The following Emulator was previously set to \"Active\" but\n"
              "has now been set to \"Inactive\" due to problems: -\n"
              "\n"
              "* Gone\n"
              "\n"
              "Please check the settings for this Emulator in the \"Emulator Settings\"\n"
              "screen.\n");
    // The deactivation was saved: a second run has nothing to warn about.
    EXPECT_EQ(program.read("TAVCFG/emus.txt"), expected);
    const test::CliRun again = run({"emulators"});
    EXPECT_EQ(again.out, expected);
    EXPECT_EQ(again.err, "");
}

// Extra arguments give exit code 2, nothing on stdout, and a usage line for that command on
// stderr.
TEST_F(Cli, ExtraArgumentsAreAUsageError) {
    for (const char* command : {"settings", "emulators"}) {
        const test::CliRun r = run({command, "extra"});
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_NE(r.err.find("usage: tavrin-cli " + std::string(command)), std::string::npos)
            << r.err;
    }
}

}  // namespace
}  // namespace tav
