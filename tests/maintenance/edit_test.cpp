// Edit Game Details: the game names file, the table row and the list entry;
// and a rebuild after an import and an edit keeps both.
#include "catalogue/game_names_file.h"
#include "core/text.h"
#include "frontend/frontend.h"
#include "game_scan_fixtures.h"
#include "maintenance/game_data_import.h"
#include "maintenance/game_edit.h"
#include "maintenance_fixtures.h"
#include "platform/fault_injection.h"

namespace tav {
namespace {

class Edit : public test::MaintenanceTest {
protected:
    // Edits the game at its table position with the given values.
    EditOutcome edit(const std::string& romname, const GameEdit& values, int emulator = 1) {
        // The position is looked up first because apply_game_edit takes both the position and the
        // row read at it, and it changes the table row there as well as the list entry.
        const auto position = table->position_of(GameField::romname, romname);
        EXPECT_TRUE(position);
        GameRow row = table->row_at(*position).game;
        // Checks the row belongs to the expected emulator, 1 by default, so that a test reads the
        // names file of the emulator the game was really edited under: pacman.zip under 1 (MAME)
        // and Sonic.bin under 2 (GENS).
        EXPECT_EQ(row.emurecno.get(), emulator);
        return apply_game_edit(*ctx, *position, row, values);
    }
    // The description is always "Pac-Man", so two edits made with this helper differ only in
    // Genre, and an expected names line can be built from the same values.
    GameEdit genre(const std::string& g) {
        GameEdit e;
        e.romdesc = "Pac-Man";
        e.Genre = g;
        return e;
    }
    // Reads the names file in the emulator's folder and gives one string per line; the tests index
    // it with the header at 0 and the game lines after it.
    std::vector<std::string> name_lines(const char* emulatorFolder) const {
        std::vector<std::string> out;
        const std::string text =
            folder.read(std::string(emulatorFolder) + "/tavrin_exe_gamenames.txt");
        LineReader reader(text);
        std::string line;
        while (reader.next(line)) out.push_back(line);
        return out;
    }
};

// The file starts with a header and a galaga line. Two edits of pacman.zip must end with three
// lines: header, galaga untouched, and a single pacman line holding the second edit's values, so
// the second edit replaces the first line instead of adding another.
TEST_F(Edit, TwoEditsLeaveOneLineWithTheSecondValues) {
    folder.write("MAME/tavrin_exe_gamenames.txt",
                 test::crlf({game_names_header("mame.exe"), "\"galaga.zip\",\"Galaga\""}));
    ASSERT_EQ(edit("pacman.zip", genre("Maze")), EditOutcome::Applied);
    ASSERT_EQ(edit("pacman.zip", genre("Chase")), EditOutcome::Applied);
    const auto lines = name_lines("MAME");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "\"galaga.zip\",\"Galaga\"");  // other lines stay as they were
    EXPECT_EQ(lines[2], game_names_line("pacman.zip", game_names_values(genre("Chase"))));
    // Looked up by "pacman" here and by "pacman.zip" in the next test; both are expected to find
    // the entry.
    EXPECT_EQ(find_game_names_entry(*ctx, 1, "pacman")->Genre, "Chase");
    // The table row and the list entry follow.
    EXPECT_TRUE(table->locate(GameField::romname, "pacman.zip"));
    EXPECT_EQ(table->field_text("Genre"), "Chase");
    // genre() never sets adult, so the table's Mature field reads N.
    EXPECT_EQ(table->field_text("Mature"), "N");
    EXPECT_EQ(game("pacman.zip").Genre.str(), "Chase");
    EXPECT_EQ(game("pacman.zip").clone, 'N');
    // A successful edit marks the game list as changed and shows no message at all.
    EXPECT_TRUE(ctx->flags.gamelistchanged);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Worked trace: "  Pac-Man, 'Midway' version " loses its outer spaces, then the comma and both
// apostrophes become spaces, leaving three spaces before Midway and two after it. "\"Namco\""
// keeps its spaces as " Namco ", so the trimming happens before the quotes are replaced.
TEST_F(Edit, CommasAndQuotesBecomeSpaces) {
    GameEdit e;
    e.romdesc = "  Pac-Man, 'Midway' version ";
    e.manufacturer = "\"Namco\"";
    e.adult = true;
    ASSERT_EQ(edit("pacman.zip", e), EditOutcome::Applied);
    EXPECT_EQ(game("pacman.zip").romdesc.str(), "Pac-Man   Midway  version");
    EXPECT_EQ(game("pacman.zip").manufacturer.str(), " Namco ");
    EXPECT_EQ(game("pacman.zip").Mature, 'Y');
    EXPECT_EQ(find_game_names_entry(*ctx, 1, "pacman.zip")->romdesc, "Pac-Man   Midway  version");
}

// GENS has no names file; the edit creates one holding just the header, built from "Gens", and the
// one game line.
TEST_F(Edit, AnEmulatorWithoutANamesFileGetsOne) {
    ASSERT_EQ(edit("Sonic.bin", genre("Platform"), 2), EditOutcome::Applied);
    EXPECT_EQ(name_lines("GENS"),
              (std::vector<std::string>{
                  game_names_header("Gens"),
                  game_names_line("Sonic.bin", game_names_values(genre("Platform")))}));
}

// A failed write must leave everything as it was: the file keeps its bytes, and the list entry,
// the table row and the changed flag stay untouched.
TEST_F(Edit, AWriteProtectedNamesFileChangesNothing) {
    const std::string old = test::crlf({game_names_header("mame.exe"), "\"pacman.zip\",\"Old\""});
    folder.write("MAME/tavrin_exe_gamenames.txt", old);
    {
        platform::testing::FaultInjection faults;
        // folder.path() ends in a separator, which is why "MAME" is appended straight after it, as
        // in the expected message.
        faults.writing_fails(folder.path() + "MAME");
        EXPECT_EQ(edit("pacman.zip", genre("Maze")), EditOutcome::Failed);
    }
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{
                  "Error: Unable to access this emulator's tavrin_exe_gamenames.txt file in "
                  "folder\n" +
                  folder.path() +
                  "MAME/.\nPlease check that you have full read/write access to "
                  "that folder and try again."});
    EXPECT_EQ(folder.read("MAME/tavrin_exe_gamenames.txt"), old);
    EXPECT_EQ(game("pacman.zip").Genre.str(), "");
    EXPECT_TRUE(table->locate(GameField::romname, "pacman.zip"));
    EXPECT_EQ(table->field_text("Genre"), "");
    EXPECT_FALSE(ctx->flags.gamelistchanged);
}

// Free helper for the fixtures below, which derive from ProgramTest; the Edit fixture calls a
// message_texts() from its own base.
std::vector<std::string> message_texts_of(const test::RecordingDialogs& d) {
    std::vector<std::string> out;
    for (const auto& m : d.shown) out.push_back(m.text);
    return out;
}

// The whole road: a real rebuild through the front end, an import and an
// edit through its commands, then a forced rebuild keeps both.
class EditAndImportThenRebuild : public test::ProgramTest {
protected:
    // Hands back whatever answer the test stored for each dialog; an empty optional stands for a
    // dialog the user cancelled.
    struct Host : test::RecordingHost {
        std::optional<ImportRequest> import;
        std::optional<GameEdit> edit;
        std::optional<ImportRequest> ask_import_file() override { return import; }
        std::optional<GameEdit> ask_game_edit(const GameRow&) override { return edit; }
    };
    Host host;
    // Declared after host so host is constructed first; the front end is given a reference to it.
    Frontend frontend{*ctx, host};
};

TEST_F(EditAndImportThenRebuild, KeepsBoth) {
    folder.mkdir("TAVCFG");
    test::write_rom_zip(folder, "MAME/ROMS/1941.zip");
    test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
    folder.write("GENS/gens.exe", "x");
    folder.write("GENS/ROMS/sonic.bin", "x");
    ctx->registry.emurecarray = {
        test::mame_record({"MAME/ROMS/"}, "MAME", "mame.exe"),
        test::make_emulator("Gens", "GENS/", "gens.exe").games({"GENS/ROMS/"}, "*.bin")};
    // The first fill imports the data file of TAVCFG.
    folder.write("TAVCFG/Additional_NonMame_Info.dat",
                 test::crlf({"[emulator=gens.exe]", "[GENRE]", "sonic=Platform"}));
    ASSERT_TRUE(frontend.open_game_table());
    frontend.catalogue_refresh(false);
    // Three rows: the two MAME zips and the GENS sonic.bin found by its *.bin mask.
    ASSERT_EQ(frontend.table()->row_count(), 3);
    // The data file's key "sonic" under gens.exe reaches sonic.bin in this first fill.
    EXPECT_EQ(test::find_row(ctx->games, "sonic.bin")->Genre.str(), "Platform");

    // folder.write returns the written path, which becomes the file the import dialog hands back,
    // imported under the emulator named "MAME".
    host.import =
        ImportRequest{folder.write("genres.ini", test::crlf({"[Genre]", "1941=Shooter"})), "MAME"};
    EXPECT_EQ(frontend.import_game_data().kind, ImportOutcome::Kind::Read);
    EXPECT_EQ(message_texts_of(dialogs), std::vector<std::string>{import_completion_message(1)});

    host.select_game(*frontend.table()->position_of(GameField::romname, "pacman.zip"));
    GameEdit e = game_edit_of(*frontend.selected_game());
    e.Category = "Maze";
    host.edit = e;
    EXPECT_EQ(frontend.edit_selected_game(), EditOutcome::Applied);

    // A forced rebuild; the checks after it pass only if both the imported genre and the edited
    // category come back through it, alongside the data-file genre from the first fill.
    frontend.catalogue_refresh(true);
    const GameRow* g1941 = test::find_row(ctx->games, "1941.zip");
    const GameRow* pacman = test::find_row(ctx->games, "pacman.zip");
    const GameRow* sonic = test::find_row(ctx->games, "sonic.bin");
    ASSERT_TRUE(g1941 && pacman && sonic);
    EXPECT_EQ(g1941->Genre.str(), "Shooter");
    EXPECT_EQ(pacman->Category.str(), "Maze");
    EXPECT_EQ(pacman->romdesc.str(), e.romdesc);
    EXPECT_EQ(sonic->Genre.str(), "Platform");
    EXPECT_TRUE(frontend.table()->locate(GameField::romname, "1941.zip"));
    EXPECT_EQ(frontend.table()->field_text("Genre"), "Shooter");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The commands' guards: read-only mode, an empty catalogue and a lock that
// stays shut open no dialog and change nothing.
class MaintenanceCommands : public test::ProgramTest {
protected:
    // Records every lock query and dialog, in call order, in asked; open decides every lock, and
    // both dialogs always answer as cancelled.
    struct Host : test::RecordingHost {
        bool open = true;
        std::vector<std::string> asked;
        bool unlocked(Lock lock) override {
            // Any lock other than Lock::Import is recorded as the edit lock.
            asked.push_back(lock == Lock::Import ? "import lock" : "edit lock");
            return open;
        }
        std::optional<ImportRequest> ask_import_file() override {
            asked.push_back("import dialog");
            return std::nullopt;
        }
        std::optional<GameEdit> ask_game_edit(const GameRow&) override {
            asked.push_back("edit dialog");
            return std::nullopt;
        }
    };
    // Only GENS is set up and the table is opened without a refresh, so each test starts with an
    // empty catalogue.
    void SetUp() override {
        folder.mkdir("TAVCFG");
        folder.write("GENS/gens.exe", "x");
        folder.write("GENS/ROMS/sonic.bin", "x");
        ctx->registry.emurecarray = {
            test::make_emulator("Gens", "GENS/", "gens.exe").games({"GENS/ROMS/"}, "*.bin")};
        ASSERT_TRUE(frontend.open_game_table());
    }
    Host host;
    Frontend frontend{*ctx, host};
};

// Each guard is checked in turn: an empty catalogue refuses before any lock is asked; a shut lock
// is asked but opens no dialog; open locks reach the dialogs, whose cancel gives NotRead and
// Cancelled; read-only mode refuses before any lock.
TEST_F(MaintenanceCommands, GuardsComeBeforeTheDialogs) {
    // No games yet.
    EXPECT_EQ(frontend.import_game_data().kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(frontend.edit_selected_game(), EditOutcome::Ignored);
    EXPECT_TRUE(host.asked.empty());

    frontend.catalogue_refresh(true);
    // The refresh above fills the table with sonic.bin, so row 0 exists to select.
    host.select_game(0);
    host.open = false;
    EXPECT_EQ(frontend.import_game_data().kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(frontend.edit_selected_game(), EditOutcome::Ignored);
    EXPECT_EQ(host.asked, (std::vector<std::string>{"import lock", "edit lock"}));

    host.asked.clear();
    host.open = true;
    // Cleared so that only the host calls of the open-lock round are compared below; just the
    // import dialog causes them, the edit dialog none.
    host.calls.clear();
    EXPECT_EQ(frontend.import_game_data().kind, ImportOutcome::Kind::NotRead);
    EXPECT_EQ(frontend.edit_selected_game(), EditOutcome::Cancelled);
    EXPECT_EQ(host.asked, (std::vector<std::string>{"import lock", "import dialog", "edit lock",
                                                    "edit dialog"}));
    // The grid let go of the table around the import dialog and got it back.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "detached", "replaced 1", "idle"}));

    host.asked.clear();
    ctx->flags.readonlymode = true;
    EXPECT_EQ(frontend.import_game_data().kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(frontend.edit_selected_game(), EditOutcome::Ignored);
    EXPECT_TRUE(host.asked.empty());
    // Nothing reached the disk: no names file was created in GENS.
    EXPECT_FALSE(folder.exists("GENS/tavrin_exe_gamenames.txt"));
}

}  // namespace
}  // namespace tav
