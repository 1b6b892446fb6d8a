// The catalogue refresh: load or rebuild, the sorted fill, the imports of
// a first fill, the count shown, cancellation.
#include "catalogue/catalogue_rebuild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "frontend/frontend.h"
#include "game_scan_fixtures.h"
#include "maintenance/game_data_import.h"

namespace tav {
namespace {

class Rebuild : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(frontend.open_game_table());
        table = frontend.table();
    }

    // MAME with puckman and galaga; Gens with two games; an inactive MAME.
    void two_emulators() {
        test::write_rom_zip(folder, "MAME/ROMS/puckman.zip");
        test::write_rom_zip(folder, "MAME/ROMS/galaga.zip");
        folder.write("EMUS/GENS/gens.exe", "x");
        folder.write("GENS/ROMS/sonic.bin", "x");
        folder.write("GENS/ROMS/Columns.bin", "x");
        eemurec off = test::mame_record({"MAME/ROMS/"}, "Old MAME");
        off.status = "N";
        off.programfolder = "OLDMAME/";
        ctx->registry.emurecarray = {
            test::mame_record({"MAME/ROMS/"}),
            test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE").games({"GENS/ROMS/"}, "*.bin"),
            off};
    }
    void refresh(bool force) { frontend.catalogue_refresh(force); }
    std::vector<std::string> table_romnames() const {
        std::vector<std::string> out;
        for (int i = 0; i < table->row_count(); ++i)
            out.push_back(table->row_at(i).game.romname.str());
        return out;
    }

    test::RecordingHost host;
    test::RecordingData data;
    Frontend frontend{*ctx, host, data};
    GameTable* table = nullptr;
};

TEST_F(Rebuild, FillsTheTableSortedAndNumberedAndShowsTheCount) {
    two_emulators();
    refresh(true);
    // Sorted by emulator and file name, ignoring case.
    EXPECT_EQ(table_romnames(),
              (std::vector<std::string>{"Columns.bin", "sonic.bin", "galaga.zip", "puckman.zip"}));
    EXPECT_EQ(test::romnames(ctx->games), table_romnames());
    for (int i = 0; i < table->row_count(); ++i) EXPECT_EQ(table->row_at(i).uniquenumber, i + 1);
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
    EXPECT_TRUE(ctx->flags.gamelistchanged);
    EXPECT_EQ(frontend.game_count_label(), "4 Games");
    EXPECT_EQ(frontend.big_menu_caption(), "Tavrin.exe: Emulator Frontend  (4 Games)");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"detached", "replaced 4"}));
    // The progress window counts the emulators, and is closed at the end.
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.position, 3);
    EXPECT_FALSE(progress.open);
    // The rebuild leaves the Settings MAME block on the last MAME build.
    EXPECT_EQ(ctx->settings.romfolders[0], "MAME/ROMS/");
}

TEST_F(Rebuild, FirstStartWithNoEmulatorsShowsZeroGames) {
    refresh(false);
    EXPECT_TRUE(ctx->games.empty());
    EXPECT_TRUE(table->is_empty());
    EXPECT_EQ(frontend.game_count_label(), "0 Games");
    EXPECT_EQ(frontend.big_menu_caption(), "Tavrin.exe: Emulator Frontend  (0 Games)");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"detached", "find list", "replaced 0"}));
    EXPECT_TRUE(frontend.find_lists().active().empty());
    EXPECT_EQ(progress.maximum, 1);
}

TEST_F(Rebuild, FirstFillImportsTheDataFilesAndFillsAgainNumberedFromOne) {
    two_emulators();
    // The MAME build's data file, in another letter case.
    const std::string datafile = folder.write("MAME/TAVRIN_EXE_DATAFILE_mame.DAT", "x");
    refresh(false);
    EXPECT_EQ(data.imports, (std::vector<std::string>{tavcfg() + "Additional_NonMame_Info.dat",
                                                      tavcfg() + "wizsort.ini", datafile}));
    ASSERT_EQ(table->row_count(), 4);
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
    EXPECT_EQ(table->row_at(0).uniquenumber, 1);
    EXPECT_EQ(table->row_at(3).uniquenumber, 4);
    EXPECT_EQ(frontend.game_count_label(), "4 Games");
}

// The wizsort.ini import leaves a copy of itself as the MAME build's data
// file: the same bytes are not imported twice in one rebuild.
TEST_F(Rebuild, ADataFileWithTheBytesOfOneImportedBeforeIsNotImportedAgain) {
    two_emulators();
    folder.write("TAVCFG/wizsort.ini", "[DRIVER]\r\npuckman=pacman.cpp\r\n");
    const std::string datafile =
        folder.write("MAME/Tavrin_exe_datafile_mame.dat", "[DRIVER]\r\npuckman=pacman.cpp\r\n");
    refresh(false);
    EXPECT_EQ(data.imports, (std::vector<std::string>{tavcfg() + "Additional_NonMame_Info.dat",
                                                      tavcfg() + "wizsort.ini"}));

    // One byte more and it is read.
    folder.write("MAME/Tavrin_exe_datafile_mame.dat", "[DRIVER]\r\npuckman=pacman.cpp\r\n ");
    data.imports.clear();
    reset_game_list(ctx->games);
    refresh(true);
    EXPECT_EQ(data.imports, (std::vector<std::string>{tavcfg() + "Additional_NonMame_Info.dat",
                                                      tavcfg() + "wizsort.ini", datafile}));
}

// A Refresh that finds what the table holds leaves the table file alone; a
// game whose file changed is written again.
TEST_F(Rebuild, RefreshThatFindsNothingNewLeavesTheTableFileAlone) {
    two_emulators();
    refresh(false);
    const std::string file = tavcfg() + "GAMESTBL2.DAT";
    const auto stamp = platform::file_stamp(file);
    ASSERT_TRUE(stamp);
    const std::vector<std::string> names = table_romnames();
    refresh(true);
    EXPECT_EQ(platform::file_stamp(file), stamp);
    EXPECT_EQ(table_romnames(), names);
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
    EXPECT_EQ(table->current_position(), 0);
    EXPECT_EQ(frontend.game_count_label(), "4 Games");

    folder.write("GENS/ROMS/sonic.bin", std::string(5000, 'x'));
    refresh(true);
    EXPECT_NE(platform::file_stamp(file), stamp);
    ASSERT_EQ(table_romnames(), names);
    EXPECT_EQ(table->row_at(1).game.thefilesize.get(), 4);
    EXPECT_EQ(table->row_at(3).uniquenumber, 4);
}

// A game more or less renumbers the rows: the table is emptied (on another
// thread, with this many games, while the list is sorted) and filled again.
TEST_F(Rebuild, AGameMoreOrLessFillsTheTableAgainInOrder) {
    folder.write("EMUS/GENS/gens.exe", "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE").games({"GENS/ROMS/"}, "*.bin")};
    for (int i = 0; i < 1500; ++i)
        folder.write("GENS/ROMS/game " + std::to_string(i) + ".bin", "x");
    refresh(false);
    ASSERT_EQ(table->row_count(), 1500);
    for (const char* step : {"add", "remove", "remove more"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "add")
            folder.write("GENS/ROMS/game 0a.bin", "x");
        else if (std::string(step) == "remove")
            std::filesystem::remove(folder.path() + "GENS/ROMS/game 0a.bin");
        else
            std::filesystem::remove(folder.path() + "GENS/ROMS/game 1.bin");
        refresh(true);
        EXPECT_TRUE(table->holds_rows(1, ctx->games.data(), ctx->games.size()));
        EXPECT_EQ(table_romnames(), test::romnames(ctx->games));
        EXPECT_EQ(table->row_at(table->row_count() - 1).uniquenumber, table->row_count());
        EXPECT_EQ(ctx->lastUniqueNumber, table->row_count());
    }
    EXPECT_EQ(table->row_count(), 1499);
}

// With this many games the shipped data files are read ahead while the
// list is sorted and the old rows deleted while they are imported: the
// values still reach their games, and the table holds them.
TEST_F(Rebuild, ManyGamesTakeTheDataFilesValuesAsFew) {
    folder.write("EMUS/GENS/gens.exe", "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE").games({"GENS/ROMS/"}, "*.bin")};
    std::vector<std::string> lines = {"[emulator=gens.exe]", "[Genre]"};
    for (int i = 0; i < 1500; ++i) {
        const std::string name = "game " + std::to_string(i);
        folder.write("GENS/ROMS/" + name + ".bin", "x");
        if (i % 3 == 0) lines.push_back(name + "=Genre " + std::to_string(i));
    }
    folder.write("TAVCFG/Additional_NonMame_Info.dat", test::crlf(lines));
    GameDataImport importer;
    test::RecordingHost otherHost;
    Frontend withImports{*ctx, otherHost, importer};
    withImports.catalogue_refresh(false);
    ASSERT_EQ(ctx->games.size(), 1500u);
    ASSERT_EQ(table->row_count(), 1500);
    for (int p = 0; p < table->row_count(); ++p) {
        const GameRow& g = table->row_at(p).game;
        const int i = std::stoi(g.romname.str().substr(5));
        EXPECT_EQ(g.Genre.str(), i % 3 ? "" : "Genre " + std::to_string(i)) << g.romname.view();
    }
}

// Two files of one emulator whose names differ only in their extension
// share a name for the imports: a value goes to the first in the table's
// order, whatever order the folders were read in.
TEST_F(Rebuild, AnImportedValueForANameTwoFilesShareGoesToTheFirstInTheTablesOrder) {
    folder.write("EMUS/GENS/gens.exe", "x");
    folder.write("GENS/A/Sonic.zip", "x");
    folder.write("GENS/B/sonic.bin", "x");
    ctx->registry.emurecarray = {test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE")
                                     .games({"GENS/A/", "GENS/B/"}, "*.zip;*.bin")};
    folder.write("TAVCFG/Additional_NonMame_Info.dat",
                 test::crlf({"[emulator=gens.exe]", "[Genre]", "sonic=Platform"}));
    Frontend real{*ctx, host, game_data_import()};
    real.catalogue_refresh(false);
    ASSERT_EQ(table_romnames(), (std::vector<std::string>{"sonic.bin", "Sonic.zip"}));
    EXPECT_EQ(table->row_at(0).game.Genre.str(), "Platform");
    EXPECT_EQ(table->row_at(1).game.Genre.str(), "");
}

TEST_F(Rebuild, RescanOfACatalogueWithGamesDoesNotImportAgain) {
    two_emulators();
    refresh(false);
    ASSERT_EQ(data.imports.size(), 2u);
    data.imports.clear();
    folder.write("GENS/ROMS/zany.bin", "x");
    refresh(true);
    EXPECT_TRUE(data.imports.empty());
    EXPECT_EQ(table->row_count(), 5);
    EXPECT_EQ(frontend.game_count_label(), "5 Games");
}

TEST_F(Rebuild, SavedListsLoadUnlessTheRebuildIsForced) {
    two_emulators();
    refresh(true);
    save_game_lists(*ctx);
    ctx->flags.gamelistchanged = false;
    folder.write("GENS/ROMS/zany.bin", "x");

    EXPECT_FALSE(catalogue_load(*ctx, false, progress, data));
    EXPECT_EQ(table->row_count(), 4);
    EXPECT_FALSE(ctx->flags.gamelistchanged);

    EXPECT_TRUE(catalogue_load(*ctx, true, progress, data));
    EXPECT_EQ(table->row_count(), 5);
    EXPECT_TRUE(ctx->flags.gamelistchanged);
}

TEST_F(Rebuild, EmptySavedListIsRebuilt) {
    two_emulators();
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - 0 games known.\r\n");
    EXPECT_TRUE(catalogue_load(*ctx, false, progress, data));
    EXPECT_EQ(table->row_count(), 4);
}

TEST_F(Rebuild, ClosingTheSplashStopsTheRebuild) {
    folder.write("EMU/emu", "x");
    for (int i = 0; i < 40; ++i) folder.write("ROMS/g" + std::to_string(i) + ".bin", "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Emu", "EMU/", "emu").games({"ROMS/"}, "*.bin"),
        test::make_emulator("Emu 2", "EMU/", "emu").games({"ROMS/"}, "*.bin")};
    ctx->settings.findhistory = {"g1.bin"};
    progress.stopAfter = 10;
    refresh(false);
    EXPECT_TRUE(ctx->flags.loadcancelled);
    EXPECT_EQ(ctx->games.size(), 10u);
    // The table holds what was reached; nothing more runs.
    EXPECT_EQ(table->row_count(), 10);
    EXPECT_TRUE(data.imports.empty());
    // The find list keeps what it had: a cancelled load does not rebuild it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"detached", "replaced 10"}));
}

TEST_F(Rebuild, FindListIsRebuiltWhenThereAreGamesAndAHistory) {
    two_emulators();
    ctx->settings.findhistory = {"Not A Game", "Galaga (Namco rev. B)", "sonic.bin"};
    refresh(true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"detached", "find list", "replaced 4"}));
    // Only the entries naming a game of the catalogue, in history order.
    EXPECT_EQ(frontend.find_lists().active(),
              (std::vector<std::string>{"Galaga (Namco rev. B)", "sonic.bin"}));
    EXPECT_EQ(frontend.find_lists().selected(), 0);
}

TEST_F(Rebuild, NothingHappensWhileTerminating) {
    two_emulators();
    ctx->flags.terminating = true;
    refresh(true);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(ctx->games.empty());
    EXPECT_EQ(frontend.game_count_label(), "0 Games");
}

TEST_F(Rebuild, DatafilePathIsBesideTheProgram) {
    ctx->registry.emurecarray = {test::mame_record({"ROMS/"}, "MAME", "MAME.EXE")};
    EXPECT_EQ(emulator_datafile_path(*ctx, 1), folder.path() + "MAME/Tavrin_exe_datafile_MAME.dat");
}

// Dies, as a killed process does, when the scan reaches its `at`th game.
class DyingData : public test::RecordingData {
public:
    explicit DyingData(int at) : at_(at) {}
    const GameNamesEntry* find_game_names_entry(Context& ctx, int emulator,
                                                std::string_view gameFile) override {
        if (++seen_ == at_) ::_exit(0);
        return RecordingData::find_game_names_entry(ctx, emulator, gameFile);
    }

private:
    int at_;
    int seen_ = 0;
};

class KilledRebuild : public test::ProgramTest {
protected:
    int rows_after_opening() {
        test::RecordingHost host;
        Frontend fe(*ctx, host);
        return fe.open_game_table() ? fe.table()->row_count() : -1;
    }
};

TEST_F(KilledRebuild, TableKeepsItsRowsWhenTheScanIsKilled) {
    folder.mkdir("TAVCFG");
    folder.write("EMUS/GENS/gens.exe", "x");
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        folder.write("GENS/ROMS/" + std::string(name), "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE").games({"GENS/ROMS/"}, "*.bin")};
    {
        test::RecordingHost host;
        test::RecordingData data;
        Frontend fe(*ctx, host, data);
        ASSERT_TRUE(fe.open_game_table());
        fe.catalogue_refresh(true);
        ASSERT_EQ(fe.table()->row_count(), 3);
    }
    folder.write("GENS/ROMS/d.bin", "x");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::RecordingHost host;
        DyingData data(2);
        Frontend fe(*ctx, host, data);
        if (!fe.open_game_table()) ::_exit(3);
        fe.catalogue_refresh(true);
        ::_exit(4);  // the scan should have died first
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(rows_after_opening(), 3);
}

}  // namespace
}  // namespace tav
