// tavrin-cli export and make-gameinfo over a real program folder.
#include "access/access.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/storage.h"
#include "frontend/grid_layout.h"
#include "game_scan_fixtures.h"

namespace tav {
namespace {

// Each test runs the tool named by TAVRIN_CLI over this fixture's folder, so whatever a test sets
// up must be saved into that folder before the run.
class CliExport : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
        test::write_rom_zip(folder, "MAME/ROMS/1941.zip");
        folder.write("MAME/mame.exe", "#!/bin/sh\n");
        folder.write("ZINC/zinc.exe", "x");
        folder.write("ZINC/ROMS/sfex.zip", "x");
        // Two emulators: MAME with the two zips, and Zinc, whose one game is matched by *.zip in
        // ZINC/ROMS/.
        ctx->registry.emurecarray = {
            test::mame_record({"MAME/ROMS/"}, "MAME", "mame.exe"),
            test::make_emulator("Zinc", "ZINC/", "zinc.exe").games({"ZINC/ROMS/"}, "*.zip")};
        // The registry is saved before the rebuild so the tool finds both emulators; the rebuild
        // fills the game list that every export below reads.
        ASSERT_TRUE(save_other_emu_settings(*ctx));
        ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    }
    test::CliRun cli(const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, folder.path(), args);
    }
};

TEST_F(CliExport, ExportsTheSavedLayoutOrTheDefaultOne) {
    // Saving the registry already made the Zinc folder's gameinfo.dat.
    const test::CliRun plain = cli({"export", folder.path() + "games.csv", "--type", "csv"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.err.find("Game data successfully dumped to file \"" + folder.path() +
                             "games.csv.CSV\"."),
              std::string::npos)
        << plain.err;
    // With no saved layout the default columns are used and the lines end in CRLF. The Zinc game's
    // description is its file name, while its year and maker come from the gameinfo.dat that
    // saving the registry made.
    EXPECT_EQ(folder.read("games.csv.CSV"),
              test::crlf({"Game Description,Emulator,Game Filename,Year,Manufacturer",
                          "1941: Counter Attack (World 900227),MAME,1941.zip,1990,Capcom",
                          "Pac-Man (Midway),MAME,pacman.zip,1980,Namco (Midway license)",
                          "sfex.zip,Zinc,sfex.zip,1996,Capcom / Arika"}));

    // The layout shows only the file name and the year, sorted by year descending, and is saved
    // under the name the tool loads.
    GridLayout layout = design_grid_layout();
    for (auto& c : layout.columns)
        c.shown = c.column == GridColumn::romname || c.column == GridColumn::year;
    layout.sortColumn = GridColumn::year;
    layout.sortDescending = true;
    ASSERT_TRUE(save_grid_layout(tavcfg() + kGridLayoutFile, kGridLayoutName, layout));
    // No extension is given and the type is TXT, so the file is games.TXT. Its columns follow the
    // layout's order, are tab-separated, and the rows run 1996, 1990, 1980.
    const test::CliRun saved = cli({"export", folder.path() + "games", "--type", "TXT"});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(folder.read("games.TXT"), test::crlf({"Game Filename\tYear", "sfex.zip\t1996",
                                                    "1941.zip\t1990", "pacman.zip\t1980"}));
}

TEST_F(CliExport, ExportUsageErrors) {
    // Each shape exits 2 with the usage line: no file, no --type, --type without a value, an
    // unknown type, and a second file argument.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export"},
                                                 {"export", "x"},
                                                 {"export", "x", "--type"},
                                                 {"export", "x", "--type", "pdf"},
                                                 {"export", "x", "y", "--type", "csv"}}) {
        const test::CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("usage: tavrin-cli export FILE --type txt|csv|htm|xml|xls"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(CliExport, MakeGameinfoKeepsAnExistingFileUnlessTold) {
    // Saving the registry already wrote the Zinc text; the user's own replaces it.
    folder.write("ZINC/gameinfo.dat", "mine\r\n");
    // With a file already present, make-gameinfo refuses with exit 1 and leaves the user's text as
    // it was.
    const test::CliRun kept = cli({"make-gameinfo", "Zinc"});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(kept.err.find("This emulator already has a gameinfo.dat file which will be "
                            "overwritten."),
              std::string::npos)
        << kept.err;
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), "mine\r\n");

    // --overwrite replaces the file; the rfind at position 0 below only checks that the new text
    // starts with the header line.
    const test::CliRun replaced = cli({"make-gameinfo", "Zinc", "--overwrite"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("gameinfo.dat file created successfully from internal game data "
                                "list."),
              std::string::npos)
        << replaced.err;
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat").rfind("Tavrin.exe Gameinfo.dat file for Zinc", 0),
              0u);

    // MAME has no internal list, so the command exits 1 and makes no file; a missing emulator name
    // is a usage error and exits 2.
    const test::CliRun mame = cli({"make-gameinfo", "MAME"});
    EXPECT_EQ(mame.exitCode, 1);
    EXPECT_NE(mame.err.find("does not have an internal game info list"), std::string::npos)
        << mame.err;
    EXPECT_FALSE(folder.exists("MAME/gameinfo.dat"));

    EXPECT_EQ(cli({"make-gameinfo"}).exitCode, 2);
}

// No lock of its own guards either command: only the start-up lock, as for
// every command that starts the program.
TEST_F(CliExport, OnlyTheStartupLockGuardsThem) {
    // A password is set with every lock except Startup, and neither command asks for it.
    ctx->settings.password = "Abc";
    for (Lock l : kAllLocks)
        if (l != Lock::Startup) lock_flag(ctx->settings, l) = true;
    ASSERT_TRUE(save_settings(*ctx));
    const std::vector<std::string> exportArgs = {"export", folder.path() + "games", "--type",
                                                 "xml"};
    const std::vector<std::string> gameinfoArgs = {"make-gameinfo", "Zinc", "--overwrite"};
    for (const auto& args : {exportArgs, gameinfoArgs}) {
        const test::CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
        EXPECT_EQ(run.err.find("Password required"), std::string::npos) << run.err;
    }

    // The Startup lock alone makes both commands refuse with exactly one line on stderr.
    // --password placed before the command name lets them run, and the test passes abc against the
    // stored Abc.
    lock_flag(ctx->settings, Lock::Startup) = true;
    ASSERT_TRUE(save_settings(*ctx));
    for (const auto& args : {exportArgs, gameinfoArgs}) {
        const test::CliRun refused = cli(args);
        EXPECT_EQ(refused.exitCode, 1) << args[0];
        EXPECT_EQ(refused.err, "Password required\n") << args[0];
        std::vector<std::string> given = {"--password", "abc"};
        given.insert(given.end(), args.begin(), args.end());
        EXPECT_EQ(cli(given).exitCode, 0) << args[0];
    }
}

}  // namespace
}  // namespace tav
