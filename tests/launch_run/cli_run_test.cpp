// tavrin-cli command-line and launch on a program folder with a saved
// catalogue, a MAME installation and a registry emulator whose programs are
// the stand-in emulator.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/list_files.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "launch/launch_watch.h"
#include "launch_fixture.h"
#include "platform/platform.h"

namespace tav::test {
namespace {

// Each case runs tavrin-cli as a separate process on this folder. pacman.zip exists under both
// MAME and Snes9x, so one romname can match two rows, and gone.smc is catalogued with no file
// behind it.
class CliLaunch : public LaunchTest {
protected:
    CliLaunch() {
        setup_mame();
        folder.write("MAME/roms/pacman.zip", "x");
        add_snes9x({"-x", "<gamedir><gamename>"});
        folder.write("Games/SNES/mario.smc", "x");
        folder.write("Games/SNES/pacman.zip", "x");
        // The registry emulators must be on disk because the cli process reads its own settings,
        // not this process's memory.
        EXPECT_TRUE(save_other_emu_settings(*ctx));
        const std::vector<GameRow> games = {
            game("MAME", "pacman.zip", "Pac-Man"), game("Snes9x", "mario.smc", "Mario"),
            game("Snes9x", "pacman.zip", "Pac-Man SNES"), game("Snes9x", "gone.smc", "Gone")};
        // The catalogue goes to gameslst.txt for the cli. set_games builds the same rows in this
        // process, so expected texts can be computed here.
        folder.write("TAVCFG/gameslst.txt", games_list_text(games));
        set_games(games);
    }

    CliRun run(const std::vector<std::string>& args) {
        close_game_table(*ctx, table);  // the cli holds the table exclusively
        return run_cli(TAVRIN_CLI, folder.path(), args);
    }
};

// The expected output is what the launcher in this process produces for the same row. The cli's
// stdout must match it byte for byte, plus a newline.
TEST_F(CliLaunch, CommandLinePrintsTheRunParametersOfTheFirstMatchingRow) {
    // What the front end copies for the row, with the default set loaded as
    // start-up leaves it.
    load_mame_game_settings(*ctx, "default");
    select("pacman.zip");
    const auto expected = launcher.game_run_parameters_text(selected);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(
        expected->rfind("MAME.EXE pacman.zip -rompath " + folder.path() + "MAME/roms/ -sound ", 0),
        0u)
        << *expected;

    // Without --emulator, the MAME row is used, since it is the first of the two pacman.zip rows.
    CliRun r = run({"command-line", "pacman.zip"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, *expected + "\n");

    // The name matches regardless of letter case. --emulator narrows the match to the Snes9x row,
    // whose template "-x <gamedir><gamename>" expands to -x and the full game path.
    r = run({"command-line", "PACMAN.ZIP", "--emulator", "Snes9x"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "snes9x -x " + folder.path() + "Games/SNES/pacman.zip\n");
}

// A name absent from the catalogue and a catalogued file found in no folder both exit 1 with a
// message on stderr. A missing name argument exits 2.
TEST_F(CliLaunch, CommandLineRefusesWhatItCannotFind) {
    CliRun r = run({"command-line", "galaga.zip"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tavrin-cli command-line: no game galaga.zip in the catalogue\n");
    r = run({"command-line", "gone.smc"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "tavrin-cli command-line: the file gone.smc is in none of the emulator's "
              "folders\n");
    r = run({"command-line"});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(CliLaunch, LaunchStartsTheEmulatorOfAMameAndARegistryGame) {
    // The MAME game runs with the MAME folder as working directory and the romname as first
    // argument, as recorded by the program the fixture copied there.
    CliRun r = run({"launch", "pacman.zip"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->cwd, folder.path() + "MAME");
    ASSERT_GE(rec->args.size(), 3u);
    EXPECT_EQ(rec->args[0], "pacman.zip");

    r = run({"launch", "mario.smc", "--emulator", "Snes9x"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->cwd, folder.path() + "Emus/Snes9x");
    EXPECT_EQ(rec->args, (std::vector<std::string>{"-x", folder.path() + "Games/SNES/mario.smc"}));
    // The launch remembered the game in settings.txt.
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("17,Mario"), std::string::npos);
}

TEST_F(CliLaunch, LaunchPrintsTheMessagesTheFrontEndWouldShow) {
    const CliRun r = run({"launch", "gone.smc"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "Can't locate the file gone.smc please check that the file does exist\n"
              "via the \"Find Files Or Folders\" facility from the \"Start\" button, note down\n"
              "the location and then correct your folder settings via the \"options\" facility\n"
              "within this program.\n");
}

// The MAME program is replaced, by copy and rename as in install_standin, with one that rejects
// -dd. The cli waits out the first seconds, exits 1 with the front end's failure message and
// leaves settings.txt as it was.
TEST_F(CliLaunch, LaunchWaitsTheFirstSecondsAndExitsOneWhenTheGameFailsAtOnce) {
    // Today's MAME, refusing an option the user added.
    const std::string program = folder.path() + "MAME/mame";
    std::filesystem::copy_file(TAVRIN_STAND_IN_MAME, program + ".new");
    std::filesystem::rename(program + ".new", program);
    set_factory_default_game_values(*ctx);
    ctx->mameOptions.options.additionalparameters = {"-dd"};
    ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
    const std::string settingsBefore = folder.read("TAVCFG/settings.txt");

    const CliRun r = run({"launch", "pacman.zip"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, launch_failed_message(program, 6, "Error: unknown option: -dd") + "\n");
    EXPECT_EQ(folder.read("TAVCFG/settings.txt"), settingsBefore);
}

}  // namespace
}  // namespace tav::test
