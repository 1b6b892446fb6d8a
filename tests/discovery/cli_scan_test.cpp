// Runs the built tavrin-cli scan-emulators on a fixture tree.
#include <gtest/gtest.h>

#include "discovery/scan_test_helpers.h"
#include "support/test_support.h"

namespace tav {
namespace {

class CliScanTest : public ::testing::Test {
protected:
    CliScanTest() {
        // Kept with its trailing slash so that the tests can append names such as "emu" directly;
        // drive below follows the same rule.
        program = tree.mkdir("prog") + "/";
        tree.mkdir("prog/TAVCFG");
        drive = tree.path() + "drive/";
        test::write_program(tree, "drive/emu/mame");
        test::write_files(tree, "drive/emu/roms/", {"pacman.zip", "galaga.zip"});
        test::write_program(tree, "drive/system/x64");
        test::write_files(tree, "drive/system/deep/", {"a.d64"});
        test::write_program(tree, "drive/system/deep/zinc");
    }
    // Runs the built command-line program (TAVRIN_CLI) against the given program folder; the tests
    // check the CliRun's exitCode and out.
    static test::CliRun run(const std::string& program, const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, program, args);
    }
    test::TempFolder tree;
    std::string program;
    std::string drive;
};

TEST_F(CliScanTest, RegistersSavesAndPrintsTheResultLines) {
    // Scanning only drive/emu keeps x64 and zinc out of the output, and --log also makes the
    // command write TAVCFG/ScanLog.txt.
    const test::CliRun r = run(program, {"scan-emulators", "--log", drive + "emu"});
    ASSERT_EQ(r.exitCode, 0);
    const std::string expected = "Found Emulator: mame in folder " + drive +
                                 "emu/\n"
                                 "Found a game/rom folder for emulator \"MAME Emulator\" \"" +
                                 drive +
                                 "emu/roms/\"\n"
                                 "Added \"MAME Emulator\" as a new emulator.\n"
                                 "Game folder \"../drive/emu/roms/\" contained 2 game(s).\n";
    EXPECT_EQ(r.out, expected);
    // Each line is record number, field number, value and CR LF; the folders are stored relative
    // to prog/, hence "../drive/...".
    EXPECT_EQ(tree.read("prog/TAVCFG/emus.txt"),
              "     1,  1,MAME Emulator\r\n"
              "     1,  2,Y\r\n"
              "     1,  3,mame\r\n"
              "     1,  4,../drive/emu/\r\n"
              "     1,  5,../drive/emu/roms/\r\n"
              "     1,  6,*.zip\r\n"
              "     1,  9,\r\n"
              "     1, 12,N\r\n"
              "     1, 14,-rompath <gamedir> <gamename>\r\n"
              "     1, 15,\r\n");
    // The log holds the same lines with CR LF.
    std::string log = expected;
    // After each replacement p skips the inserted CR LF pair, so the same '\n' is not found again;
    // "a\nb" becomes "a\r\nb".
    for (std::size_t p = 0; (p = log.find('\n', p)) != std::string::npos; p += 2)
        log.replace(p, 1, "\r\n");
    EXPECT_EQ(tree.read("prog/TAVCFG/ScanLog.txt"), log);
    EXPECT_FALSE(tree.exists("prog/TAVCFG/scandata.txt"));  // the dialog's, not the command's
}

TEST_F(CliScanTest, ExcludeNonGameUsesTheNonGameFolderList) {
    // An entry for the drive's SYSTEM/ folder, written in upper case: with --exclude-non-game, x64
    // (directly in system/) is still found but system/deep/ is not entered, so zinc is missed.
    tree.write("prog/TAVCFG/scandata.txt",
               "Tavrin.exe Scan Settings - you can safely delete this file at any time.\r\n"
               "  3" +
                   drive + "SYSTEM/\r\n");
    // Scans the whole drive with the optional flag and returns which of the three names have a
    // "Found Emulator: " line, listed in the fixed order mame, x64, zinc rather than in output
    // order.
    auto found = [&](const std::string& flags) {
        std::vector<std::string> args = {"scan-emulators"};
        if (!flags.empty()) args.push_back(flags);
        args.push_back(drive);
        const test::CliRun r = run(program, args);
        EXPECT_EQ(r.exitCode, 0);
        std::vector<std::string> names;
        for (const char* name : {"mame", "x64", "zinc"})
            if (r.out.find(std::string("Found Emulator: ") + name + " ") != std::string::npos)
                names.push_back(name);
        return names;
    };
    EXPECT_EQ(found("--exclude-non-game"), (std::vector<std::string>{"mame", "x64"}));
    EXPECT_EQ(found(""), (std::vector<std::string>{"mame", "x64", "zinc"}));
    // Neither run passed --log, so no log file appears.
    EXPECT_FALSE(tree.exists("prog/TAVCFG/ScanLog.txt"));
}

TEST_F(CliScanTest, NothingFoundAndBadArguments) {
    tree.mkdir("empty");
    // An empty folder is not an error: exit code 0, no output and no emus.txt.
    test::CliRun r = run(program, {"scan-emulators", tree.path() + "empty"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(tree.exists("prog/TAVCFG/emus.txt"));

    // Exit code 2 for an unknown option or a second folder, 1 for a folder that does not exist.
    EXPECT_EQ(run(program, {"scan-emulators", "--bogus"}).exitCode, 2);
    EXPECT_EQ(run(program, {"scan-emulators", "/a", "/b"}).exitCode, 2);
    EXPECT_EQ(run(program, {"scan-emulators", tree.path() + "missing"}).exitCode, 1);
}

}  // namespace
}  // namespace tav
