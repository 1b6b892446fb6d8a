// tavrin-cli mame-game-list and verify-roms over a saved registry whose MAME
// is the stand-in.
#include <gtest/gtest.h>

#include "config/registry.h"
#include "tools_fixture.h"

namespace tav::test {
namespace {

class CliTools : public ToolsTest {
protected:
    CliTools() {
        // A second MAME first would be chosen by default; an emulator of
        // another kind is skipped.
        ctx->registry.emurecarray.insert(
            ctx->registry.emurecarray.begin(),
            make_emulator("Snes9x", kMameFolder, "snes9x").games({"roms2/"}, "*.zip").record());
        // The CLI runs as a separate process and sees only what is saved here, so every registry
        // change has to come before this call.
        EXPECT_TRUE(save_other_emu_settings(*ctx));
    }
    CliRun run(const std::vector<std::string>& args) {
        // With no desktop given, each run gets its own empty desktop folder.
        return run_cli(TAVRIN_CLI, folder.path(), args);
    }
};

TEST_F(CliTools, MameGameListAnswersYesAndWritesTheList) {
    folder.write("listxml.xml", generated_listxml(400));
    // env changes this process's environment, which run_program passes on to the CLI and from
    // there to the mame it starts.
    env.set("STANDIN_MAME_LISTXML", folder.path() + "listxml.xml");
    CliRun r = run({"mame-game-list"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Continue?\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Process complete.\n"), std::string::npos) << r.err;
    // The test expects the list written for 400 generated machines to equal
    // generated_gameinfo(400): a header line, then one line per machine.
    EXPECT_EQ(folder.read(std::string(kMameFolder) + "gameinfo.txt"), generated_gameinfo(400));

    // Naming the MAME record explicitly succeeds as well.
    r = run({"mame-game-list", "--emulator", "MAME"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(CliTools, MameGameListFailsWithoutAListOrAMame) {
    // The stand-in's own list is too small to be one.
    CliRun r = run({"mame-game-list"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Program did not receive game list from M.A.M.E.\n"), std::string::npos)
        << r.err;
    EXPECT_FALSE(folder.exists(std::string(kMameFolder) + "gameinfo.txt"));

    r = run({"mame-game-list", "--emulator", "Snes9x"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tavrin-cli mame-game-list: no MAME emulator Snes9x in the registry\n");
    r = run({"mame-game-list", "--emulator"});
    // A missing option value and an extra argument both give exit code 2, apart from the 1 of a
    // failed run.
    EXPECT_EQ(r.exitCode, 2);
    r = run({"mame-game-list", "extra"});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(CliTools, VerifyRomsWritesTheReportAndPrintsItsPath) {
    CliRun r = run({"verify-roms"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Standard output carries only the report path and a newline.
    EXPECT_EQ(r.out, folder.path() + "TAVCFG/verify.txt\n");
    const std::string report = folder.read("TAVCFG/verify.txt");
    // A path containing spaces has to reach the report whole.
    EXPECT_NE(report.find("Game file " + folder.path() + "ro ms 1/puckman.zip is good"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Game file " + folder.path() + "roms2/galaxian.zip is good"),
              std::string::npos)
        << report;

    r = run({"verify-roms", "--emulator", "Nothing"});
    // An unknown emulator name fails with 1.
    EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace tav::test
