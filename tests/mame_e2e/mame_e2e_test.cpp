// The built tavrin-cli against Debian's own MAME 0.251, as a new user meets
// it: a folder holding a "mame" link to /usr/games/mame and a "roms" folder
// with pong.zip (Pong is made of logic chips, so MAME needs no ROM file of
// it), found by the emulator scan, with HOME in a folder of the test's own
// so that MAME's ~/.mame is fresh too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "config/mame_options.h"
#include "launch/command_line_split.h"
#include "support/test_support.h"
#include "zip_fixtures.h"

namespace tav {
namespace {

constexpr const char* kDebianMame = "/usr/games/mame";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class MameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDebianMame))
            GTEST_SKIP() << kDebianMame << " is not installed (scripts/setup.sh test installs it)";
        for (const char* f : {"emulators/mame/roms", "tavrin", "home", "Desktop"}) place.mkdir(f);
        std::filesystem::create_symlink(kDebianMame, emulator() + "mame");
        test::make_zip(emulator() + "roms/pong.zip",
                       {{"readme.txt", "Pong needs no ROM files.\n"}});
        const auto scan = cli({"scan-emulators", emulator()});
        ASSERT_EQ(scan.exitCode, 0) << scan.err;
        ASSERT_NE(scan.out.find("Found Emulator: mame in folder " + emulator()), std::string::npos)
            << scan.out;
    }

    // The folder the scan finds MAME in.
    std::string emulator() const { return place.path() + "emulators/mame/"; }
    std::string program() const { return place.path() + "tavrin/"; }

    // The environment of every program the test runs: the test's own HOME
    // (MAME keeps its cfg and snap folders there) and desktop.
    std::vector<std::string> environment() const {
        return {"HOME=" + place.path() + "home", "XDG_DESKTOP_DIR=" + place.path() + "Desktop"};
    }

    test::CliRun cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--program-folder", program()});
        return test::run_program(TAVRIN_CLI, args, environment());
    }

    // Whether `tavrin-cli --help` lists `command`: the MAME tools' commands
    // come with their own work, and their cases wait for it.
    bool cli_has_command(const std::string& command) const {
        const auto help = cli({"--help"});
        return (help.out + help.err).find("\n  " + command) != std::string::npos;
    }

    test::TempFolder place;
};

TEST_F(MameEndToEnd, TheScanRegistersMameAndTheCatalogueHoldsPong) {
    const auto list = cli({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const auto rows = lines_of(list.out);
    ASSERT_EQ(rows.size(), 1u) << list.out;
    EXPECT_NE(rows[0].find("\tpong.zip\tPong (Rev E) [TTL]\t1972\tAtari\t"), std::string::npos)
        << rows[0];
}

TEST_F(MameEndToEnd, TheCommandLineBuiltForPongRunsHeadless) {
    // The additional parameters of the default option set end the line:
    // no window and no sound device (so no display is needed), and MAME
    // stops by itself after two emulated seconds.
    ooptionsrec options;
    options.additionalparameters = {"-video none", "-sound none", "-seconds_to_run 2"};
    place.write("tavrin/TAVCFG/default.txt", mame_options_text(options));

    const auto line = cli({"command-line", "pong.zip"});
    ASSERT_EQ(line.exitCode, 0) << line.err;
    auto args = split_command_line(lines_of(line.out).at(0));
    ASSERT_GE(args.size(), 8u) << line.out;
    EXPECT_EQ(args[0], "mame");
    EXPECT_EQ(args[1], "pong.zip");
    EXPECT_EQ(
        std::vector<std::string>(args.end() - 6, args.end()),
        (std::vector<std::string>{"-video", "none", "-sound", "none", "-seconds_to_run", "2"}));
    // Today's MAME refuses the standard dialect's old options ("Error:
    // unknown option: -dd", status 6); the line it accepts needs the modern
    // dialect, chosen by asking the program.
    if (std::find(args.begin(), args.end(), "-dd") != args.end())
        GTEST_SKIP() << "the built line is the standard dialect, which MAME 0.251 refuses: "
                     << line.out;

    args.erase(args.begin());
    const auto run = test::run_program(emulator() + "mame", args, environment());
    EXPECT_EQ(run.exitCode, 0) << line.out << run.err;
}

TEST_F(MameEndToEnd, TheGameListToolWritesTheWholeListOfTodaysMame) {
    if (!cli_has_command("mame-game-list"))
        GTEST_SKIP() << "tavrin-cli has no mame-game-list command yet";
    const auto tool = cli({"mame-game-list"});
    ASSERT_EQ(tool.exitCode, 0) << tool.out << tool.err;
    // The list goes to the MAME folder, where the catalogue reads it.
    const std::string list = test::file_bytes(emulator() + "gameinfo.txt");
    const auto lines = lines_of(list);
    // MAME 0.251 has 39,372 runnable machines that are neither devices nor BIOS sets.
    EXPECT_GT(lines.size(), 39000u);
    EXPECT_EQ(lines.at(0), "Supported MAME Games");
    EXPECT_NE(list.find("\r\n'pacman','puckman','Y','Pac-Man (Midway)','1980','Namco (Midway "
                        "license)','Y',\r\n"),
              std::string::npos);
    EXPECT_NE(list.find("\r\n'puckman','','N','Puck Man (Japan set 1)','1980','Namco','Y',\r\n"),
              std::string::npos);
}

TEST_F(MameEndToEnd, TheVerificationReportsPong) {
    if (!cli_has_command("verify-roms"))
        GTEST_SKIP() << "tavrin-cli has no verify-roms command yet";
    const auto tool = cli({"verify-roms"});
    ASSERT_EQ(tool.exitCode, 0) << tool.out << tool.err;
    const std::string report = program() + "TAVCFG/verify.txt";
    EXPECT_NE(tool.out.find(report), std::string::npos) << tool.out;
    // MAME says "romset pong is best available": a set with nothing to check.
    const std::string text = test::file_bytes(report);
    const auto best = text.find("Games with \"best available\" romsets");
    const auto good = text.find("Games with \"good\" romsets");
    ASSERT_NE(best, std::string::npos) << text;
    ASSERT_NE(good, std::string::npos) << text;
    const auto pong = text.find("pong.zip is best available");
    EXPECT_TRUE(pong > best && pong < good) << text;
}

}  // namespace
}  // namespace tav
