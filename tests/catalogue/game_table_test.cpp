/*
 * Exercises the games table file GAMESTBL2.DAT through GameTable and the functions
 * open_game_table, close_game_table, insert_row and fill_table_from_list, all of which work on the
 * shared program context ctx. Opening creates, reuses or recreates the file, or falls back to
 * memory, and sets ctx->table, ctx->flags and dialogs. Rows are read by position in MainIndex
 * (uniquenumber) order, moved through with first and locate, changed with update_current and
 * delete_current, and read in bulk by column. A Batch delays change listeners to its end, and
 * holds_rows and update_to_rows compare a list with the stored rows.
 */
#include "catalogue/game_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "catalogue_test_helpers.h"
#include "core/context.h"
#include "core/text.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::sample_game;

// A fixture on test::ProgramTest, which supplies ctx, folder, dialogs and tavcfg(). table owns the
// GameTable made by open(), and while it is open ctx->table points at it.
class GameTableTest : public test::ProgramTest {
protected:
    std::unique_ptr<GameTable> table;

    std::string dat() const { return tavcfg() + "GAMESTBL2.DAT"; }
    void open() { table = open_game_table(*ctx); }
    // After close_game_table, ctx->table is null, as the first test checks.
    void close() { close_game_table(*ctx, table); }

    // Inserts games named by their romname, for the current counter.
    void add(std::initializer_list<std::pair<std::string, std::string>> emuAndRom) {
        // n starts again at 1 on every call, so sample_game's other fields repeat between calls.
        // The row numbers come from ctx->lastUniqueNumber inside insert_row, not from n.
        int n = 0;
        for (const auto& [emu, rom] : emuAndRom) insert_row(*ctx, sample_game(++n, emu, rom));
    }
    std::vector<std::string> romnames() const {
        std::vector<std::string> out;
        // Reads by position from 0 to row_count()-1, so the names come in index order, which need
        // not be insertion order.
        for (int i = 0; i < table->row_count(); ++i)
            out.push_back(table->row_at(i).game.romname.str());
        return out;
    }
};

// --- Opening ---

TEST_F(GameTableTest, CreatesTheTableFileWithItsFieldsIndexAndDescription) {
    open();
    ASSERT_TRUE(table);
    EXPECT_EQ(ctx->table, table.get());
    EXPECT_FALSE(table->in_memory());
    EXPECT_TRUE(folder.exists("TAVCFG/GAMESTBL2.DAT"));
    // The index lives inside the one file.
    EXPECT_FALSE(folder.exists("TAVCFG/GAMESTBL2.IDX"));
    EXPECT_FALSE(ctx->flags.gamelistchanged);
    EXPECT_TRUE(dialogs.shown.empty());
    close();
    EXPECT_EQ(ctx->table, nullptr);

    sqlite3* db = nullptr;
    // The file is opened read-only with SQLite directly, so the schema is checked as stored,
    // without going through GameTable.
    ASSERT_EQ(sqlite3_open_v2(dat().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto rows = [&](const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += " ";
                const auto* t = sqlite3_column_text(st, c);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    };
    // Column types come back as declared. Only uniquenumber is NOT NULL, and "notnull" is quoted
    // because it is an SQL keyword.
    EXPECT_EQ(rows("SELECT name, type, \"notnull\" FROM pragma_table_info('GAMESTBL2')"),
              (std::vector<std::string>{"uniquenumber INTEGER 1",
                                        "emuname VARCHAR(30) 0",
                                        "emurecno INTEGER 0",
                                        "romname VARCHAR(100) 0",
                                        "romdesc VARCHAR(65) 0",
                                        "year VARCHAR(4) 0",
                                        "manufacturer VARCHAR(40) 0",
                                        "date DATE 0",
                                        "clone CHAR(1) 0",
                                        "working CHAR(1) 0",
                                        "parentrom VARCHAR(40) 0",
                                        "therompath VARCHAR(150) 0",
                                        "thefilesize REAL 0",
                                        "Genre VARCHAR(40) 0",
                                        "Category VARCHAR(50) 0",
                                        "Driver VARCHAR(20) 0",
                                        "Resolution VARCHAR(12) 0",
                                        "VerAdded VARCHAR(10) 0",
                                        "Mature CHAR(1) 0",
                                        "BIOS VARCHAR(20) 0",
                                        "ROMSET VARCHAR(40) 0"}));
    EXPECT_EQ(rows("SELECT name FROM pragma_index_list('GAMESTBL2')"),
              std::vector<std::string>{"MainIndex"});
    EXPECT_EQ(rows("SELECT name FROM pragma_index_info('MainIndex')"),
              std::vector<std::string>{"uniquenumber"});
    // GAMESTBL2_INFO holds name and value pairs describing the table; ordering by name makes the
    // comparison stable.
    EXPECT_EQ(rows("SELECT name, value FROM GAMESTBL2_INFO ORDER BY name"),
              (std::vector<std::string>{"description Tavrin Frontend Games Table", "locale 2057",
                                        "localename English, United Kingdom"}));
    sqlite3_close(db);
}

TEST_F(GameTableTest, ReopeningKeepsTheRows) {
    open();
    add({{"MAME", "pacman.zip"}, {"MAME", "galaga.zip"}});
    close();
    open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->row_count(), 2);
    EXPECT_EQ(romnames(), (std::vector<std::string>{"pacman.zip", "galaga.zip"}));
    EXPECT_FALSE(ctx->flags.gamelistchanged);
}

TEST_F(GameTableTest, FindsTheTableFileWhateverItsLetterCase) {
    open();
    add({{"MAME", "pacman.zip"}});
    close();
    // With the file renamed to lower case, open must use it as it is; the row count shows its data
    // was kept, and no upper-case file is made beside it.
    fs::rename(dat(), tavcfg() + "gamestbl2.dat");
    open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->row_count(), 1);
    EXPECT_FALSE(folder.exists("TAVCFG/GAMESTBL2.DAT"));
}

// A file that is no usable table is deleted and made again, empty; the
// saved lists then refill it.
TEST_F(GameTableTest, UnusableTableFileIsCreatedAgain) {
    using Spoil = std::function<void(const test::TempFolder&, const std::string& dat)>;
    const std::string rel = "TAVCFG/GAMESTBL2.DAT";
    struct Case {
        const char* name;
        Spoil spoil;
    };
    // The spoilers fill the file with one repeated byte, leave it empty, cut it to a third,
    // overwrite every seventh byte from offset 4096 on, point a cell past its page, or leave a
    // valid SQLite file with another schema.
    const std::vector<Case> cases = {
        {"garbage", [&](const test::TempFolder& f,
                        const std::string&) { f.write(rel, std::string(5000, '\x5a')); }},
        {"empty file", [&](const test::TempFolder& f, const std::string&) { f.write(rel, ""); }},
        {"truncated",
         [&](const test::TempFolder& f, const std::string&) {
             const std::string whole = f.read(rel);
             f.write(rel, whole.substr(0, whole.size() / 3));
         }},
        {"damaged pages",
         [&](const test::TempFolder& f, const std::string&) {
             std::string whole = f.read(rel);
             for (std::size_t i = 4096; i < whole.size(); i += 7) whole[i] = '\xff';
             f.write(rel, whole);
         }},
        {"a cell outside its page",
         [](const test::TempFolder&, const std::string& dat) { test::spoil_table_cell(dat); }},
        {"other database",
         [](const test::TempFolder&, const std::string& dat) {
             fs::remove(dat);
             sqlite3* db = nullptr;
             sqlite3_open(dat.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE other (x INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter and the flag are reset in each round, so every case starts like a fresh run.
        ctx->lastUniqueNumber = 0;
        ctx->flags.gamelistchanged = false;
        open();
        {
            // The 300 rows make GAMESTBL2 span several pages; spoil_table_cell needs this, since
            // it asserts that the root is an interior page.
            GameTable::Batch batch(table.get());
            for (int i = 0; i < 300; ++i) insert_row(*ctx, sample_game(i));
        }
        close();
        // A stale IDX file is put in place so the test can see that recreating the table removes
        // it as well.
        folder.write("TAVCFG/GAMESTBL2.IDX", "old index");
        c.spoil(folder, dat());

        open();
        ASSERT_TRUE(table);
        EXPECT_FALSE(ctx->flags.terminating);
        // gamelistchanged tells the program to refill the new, empty table from its saved lists;
        // no dialog is shown for this kind of damage.
        EXPECT_TRUE(ctx->flags.gamelistchanged);
        EXPECT_TRUE(table->is_empty());
        EXPECT_FALSE(folder.exists("TAVCFG/GAMESTBL2.IDX"));
        EXPECT_TRUE(dialogs.shown.empty());
        // The new table works.
        insert_row(*ctx, sample_game(1));
        EXPECT_EQ(table->row_count(), 1);
        close();
    }
}

// The quick check passes such a file: the index is compared with the rows.
TEST_F(GameTableTest, TableWhoseIndexLostEntriesIsCreatedAgain) {
    open();
    {
        GameTable::Batch batch(table.get());
        for (int i = 0; i < 303; ++i) insert_row(*ctx, sample_game(i));
    }
    close();
    test::lose_index_entries(dat(), 59);
    ctx->flags.gamelistchanged = false;

    open();
    ASSERT_TRUE(table);
    EXPECT_TRUE(ctx->flags.gamelistchanged);
    EXPECT_TRUE(table->is_empty());
    EXPECT_TRUE(table->usable());
}

// A read that meets damage the opening check cannot see shows no rows,
// never the part before the damage as if it were all.
TEST_F(GameTableTest, ReadThatMeetsADamagedFileShowsNoRowsUntilTheTableIsMadeAgain) {
    open();
    {
        GameTable::Batch batch(table.get());
        for (int i = 0; i < 303; ++i) insert_row(*ctx, sample_game(i));
    }
    close();
    // Breaks index entry 100 so that an ordered read fails partway through, which the checks made
    // on opening do not catch.
    test::spoil_index_entry(dat(), 100);

    open();
    ASSERT_TRUE(table);
    // The count is 0, not the 100 rows read before the damage: a partial read is dropped whole.
    EXPECT_EQ(table->row_count(), 0);
    EXPECT_TRUE(table->is_empty());
    EXPECT_TRUE(table->damaged());
    EXPECT_FALSE(table->usable());

    int heard = 0;
    table->set_change_listener([&] { ++heard; });
    // recreate replaces the damaged file with an empty table on disk and notifies the listener
    // once.
    EXPECT_TRUE(table->recreate());
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(table->damaged());
    EXPECT_TRUE(table->usable());
    EXPECT_FALSE(table->in_memory());
    insert_row(*ctx, sample_game(1));
    EXPECT_EQ(table->row_count(), 1);
    close();
    // The file made again is the table from now on.
    open();
    EXPECT_EQ(table->row_count(), 1);
}

TEST_F(GameTableTest, TableThatCannotBeMadeEndsTheProgram) {
    // A folder at the file's path can neither be opened as a table nor replaced, so open gives no
    // table, sets terminating, and shows one dialog naming the path.
    folder.mkdir("TAVCFG/GAMESTBL2.DAT");  // a folder in the table's place
    open();
    EXPECT_FALSE(table);
    EXPECT_EQ(ctx->table, nullptr);
    EXPECT_TRUE(ctx->flags.terminating);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Unable to open database work table \"" + tavcfg() +
                                         "GAMESTBL2.DAT\",\nprogram can't run.");
}

TEST_F(GameTableTest, TableHeldByAnotherUserIsNotDeleted) {
    open();
    add({{"MAME", "pacman.zip"}});
    // Moving the table out keeps the first handle open while ctx->table is cleared, so a second
    // open meets a file that is held.
    auto first = std::move(table);
    ctx->table = nullptr;

    open();  // the first one still holds it exclusively
    EXPECT_FALSE(table);
    EXPECT_TRUE(ctx->flags.terminating);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The failed open must not have deleted or emptied the file: the first handle still sees its
    // row.
    EXPECT_EQ(first->row_count(), 1);
    first.reset();

    // terminating is cleared so the next open goes ahead; with the first handle released, it finds
    // the row again.
    ctx->flags.terminating = false;
    open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->row_count(), 1);
}

TEST_F(GameTableTest, ClearsTheReadOnlyAttributeOfBothFilesOfThePair) {
    open();
    close();
    folder.write("TAVCFG/GAMESTBL2.IDX", "");
    // Both files get the read-only attribute. The DAT's attribute is checked right after open, and
    // the IDX's after close.
    platform::set_read_only(dat(), true);
    platform::set_read_only(tavcfg() + "GAMESTBL2.IDX", true);
    open();
    ASSERT_TRUE(table);
    EXPECT_FALSE(platform::is_read_only(dat()));
    // gamelistchanged stays false, because clearing an attribute does not make a new table.
    EXPECT_FALSE(ctx->flags.gamelistchanged);
    close();
    EXPECT_FALSE(platform::is_read_only(tavcfg() + "GAMESTBL2.IDX"));
}

TEST_F(GameTableTest, ReadOnlyModeKeepsTheTableInMemoryAndTouchesNoFile) {
    open();
    add({{"MAME", "pacman.zip"}});
    close();
    platform::set_read_only(dat(), true);
    const std::string before = folder.read("TAVCFG/GAMESTBL2.DAT");

    // In read-only mode open gives an empty in-memory table even though the file holds a row. The
    // file's bytes and its attribute are left as they were.
    ctx->flags.readonlymode = true;
    open();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->in_memory());
    EXPECT_TRUE(table->is_empty());
    add({{"MAME", "galaga.zip"}, {"MAME", "digdug.zip"}});
    EXPECT_EQ(table->row_count(), 2);
    close();
    EXPECT_TRUE(platform::is_read_only(dat()));
    EXPECT_EQ(folder.read("TAVCFG/GAMESTBL2.DAT"), before);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameTableTest, FolderThatCannotBeWrittenGivesAnInMemoryTable) {
    folder.mkdir("TAVCFG");
    platform::testing::FaultInjection faults;
    // writing_fails on the TAVCFG folder makes creating the file fail, and open falls back to
    // memory instead of ending the program.
    faults.writing_fails(tavcfg());
    open();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->in_memory());
    add({{"MAME", "pacman.zip"}});
    EXPECT_EQ(table->row_count(), 1);
    EXPECT_FALSE(folder.exists("TAVCFG/GAMESTBL2.DAT"));
}

// --- Rows ---

TEST_F(GameTableTest, InsertKeepsTheFieldsAndNumbersRowsInOrder) {
    open();
    GameRow g = sample_game(3);
    g.romdesc = std::string(70, 'd');  // longer than the field
    g.romname = "caf\xe9.zip";         // 8-bit text kept as it is
    insert_row(*ctx, g);
    insert_row(*ctx, sample_game(4));
    // Each insert_row advances lastUniqueNumber, so two rows get the numbers 1 and 2.
    EXPECT_EQ(ctx->lastUniqueNumber, 2);
    ASSERT_EQ(table->row_count(), 2);
    const TableRow& r = table->row_at(0);
    EXPECT_EQ(r.uniquenumber, 1);
    // romdesc holds 65 characters, so the expected game is cut the same way before the fields are
    // compared.
    g.romdesc = std::string(65, 'd');
    test::expect_same_game(r.game, g);
    EXPECT_EQ(table->row_at(1).uniquenumber, 2);
}

TEST_F(GameTableTest, SameGameInTwoFoldersGivesTwoRowsWithConsecutiveNumbers) {
    open();
    GameRow a = sample_game(1, "MAME", "pacman.zip"), b = a;
    a.therompath = "ROMS/";
    b.therompath = "ROMS2/";
    // Nothing merges rows by emulator and romname: the same game in two folders gives two rows.
    insert_row(*ctx, a);
    insert_row(*ctx, b);
    ASSERT_EQ(table->row_count(), 2);
    EXPECT_EQ(table->row_at(0).uniquenumber, 1);
    EXPECT_EQ(table->row_at(1).uniquenumber, 2);
    EXPECT_EQ(table->row_at(0).game.therompath.view(), "ROMS/");
    EXPECT_EQ(table->row_at(1).game.therompath.view(), "ROMS2/");
}

TEST_F(GameTableTest, DateTextBecomesADateOnlyWhenItIsARealDay) {
    struct Case {
        const char* text;
        const char* stored;
    };
    // A real day is stored as written. Month 0 or 13, February 31, year 0000 or 2800, empty text
    // and letters all become 1899-12-30, the day numbered 0. The accepted range shown runs from
    // 0001-01-01 to 2799-12-31.
    const Case cases[] = {
        {"2003-01-05", "2003-01-05"}, {"2004-02-29", "2004-02-29"}, {"2003-13-01", "1899-12-30"},
        {"2003-02-31", "1899-12-30"}, {"2003-00-10", "1899-12-30"}, {"2800-01-01", "1899-12-30"},
        {"0000-01-01", "1899-12-30"}, {"", "1899-12-30"},           {"abcd-ef-gh", "1899-12-30"},
        {"1899-12-30", "1899-12-30"}, {"0001-01-01", "0001-01-01"}, {"2799-12-31", "2799-12-31"},
    };
    open();
    for (const Case& c : cases) {
        GameRow g = sample_game(1);
        g.date = c.text;
        insert_row(*ctx, g);
    }
    // Every row is there, also those with an impossible day.
    ASSERT_EQ(table->row_count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < table->row_count(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(table->row_at(i).game.date.view(), cases[i].stored);
    }
}

TEST_F(GameTableTest, FieldsByNameIgnoreLetterCase) {
    open();
    GameRow g = sample_game(5);
    g.Mature = 'Y';
    g.date = "2003-01-05";
    g.thefilesize = 4096;
    insert_row(*ctx, g);
    // first() makes the single row current; the field_* reads then use the current row and match
    // field names in any letter case.
    ASSERT_TRUE(table->first());
    EXPECT_EQ(table->field_text("MATURE"), "Y");
    EXPECT_EQ(table->field_text("romNAME"), "game5.zip");
    EXPECT_EQ(table->field_text("Genre"), "Maze");
    EXPECT_EQ(table->field_int("UniqueNumber"), 1);
    // sample_game(5) gives emurecno 5 % 7 = 5.
    EXPECT_EQ(table->field_int("emurecno"), 5);
    EXPECT_DOUBLE_EQ(table->field_real("THEFILESIZE"), 4096.0);
    EXPECT_EQ(table->field_date("Date"), (TableDate{2003, 1, 5}));
    // Traced: 2 days to 1900-01-01, then 103 years of 365 days plus 25 leap days to 2003-01-01,
    // then 4 more days: 37626.
    EXPECT_DOUBLE_EQ(table->field_real("date"), 37626.0);  // days since 1899-12-30
    EXPECT_EQ(table->field_text("date"), "2003-01-05");
    // An unknown field name gives "" or 0 instead of failing.
    EXPECT_EQ(table->field_text("nosuchfield"), "");
    EXPECT_EQ(table->field_int("nosuchfield"), 0);
    EXPECT_EQ(find_game_field("veradded"), GameField::VerAdded);
    // find_game_field ignores letter case but nothing else, so a trailing blank means no such
    // field.
    EXPECT_FALSE(find_game_field("Mature "));
}

TEST_F(GameTableTest, EmptyTableHasNoCurrentRow) {
    open();
    EXPECT_TRUE(table->is_empty());
    EXPECT_FALSE(table->first());
    // With no rows the position is -1, and row_at(0) gives an empty row numbered 0 instead of
    // failing.
    EXPECT_EQ(table->current_position(), -1);
    EXPECT_EQ(table->field_text("romname"), "");
    EXPECT_FALSE(table->current_row());
    EXPECT_EQ(table->row_at(0).uniquenumber, 0);

    add({{"MAME", "pacman.zip"}, {"MAME", "galaga.zip"}});
    EXPECT_FALSE(table->is_empty());
    // empty_table removes every row and leaves no current row.
    table->empty_table();
    EXPECT_TRUE(table->is_empty());
    EXPECT_EQ(table->current_position(), -1);
}

TEST_F(GameTableTest, LocateMovesToTheFirstMatchingRow) {
    open();
    GameRow a = sample_game(1, "MAME", "a.zip"), b = sample_game(2, "MAME", "b.zip"),
            c = sample_game(3, "MAME", "c.zip");
    b.romdesc = "Pac-Man";
    c.romdesc = "Pac-Man";
    for (const GameRow& g : {a, b, c}) insert_row(*ctx, g);
    table->first();

    // The field name is matched in any letter case, and locate stops at the first matching row,
    // b.zip at position 1, not c.zip.
    EXPECT_TRUE(table->locate("ROMDESC", "Pac-Man"));
    EXPECT_EQ(table->current_position(), 1);
    EXPECT_EQ(table->field_text("romname"), "b.zip");

    // Not found: the current row stays.
    EXPECT_FALSE(table->locate("romdesc", "pac-man"));
    // Field names ignore case but values do not: "pac-man" finds nothing.
    EXPECT_FALSE(table->locate("nosuchfield", "x"));
    EXPECT_EQ(table->current_position(), 1);

    EXPECT_TRUE(table->locate("uniquenumber", "3"));
    EXPECT_EQ(table->field_text("romname"), "c.zip");
    // For a numeric field, a value that is not a number matches no row.
    EXPECT_FALSE(table->locate("uniquenumber", "three"));
    EXPECT_TRUE(table->locate("date", "2003-01-05"));
    // Every row has this date and row 0 is the one found, even though row 2 was current, so the
    // search starts from the top.
    EXPECT_EQ(table->current_position(), 0);
}

TEST_F(GameTableTest, UpdateAndDeleteTheCurrentRow) {
    open();
    add({{"MAME", "a.zip"}, {"MAME", "b.zip"}, {"MAME", "c.zip"}});
    ASSERT_TRUE(table->locate("romname", "b.zip"));
    GameRow edited = table->current_row()->game;
    edited.romdesc = "Edited";
    edited.Mature = 'Y';
    // update_current changes only the game fields; the row keeps its uniquenumber 2.
    EXPECT_TRUE(table->update_current(edited));
    EXPECT_EQ(table->row_at(1).game.romdesc.view(), "Edited");
    EXPECT_EQ(table->row_at(1).uniquenumber, 2);

    EXPECT_TRUE(table->delete_current());
    EXPECT_EQ(romnames(), (std::vector<std::string>{"a.zip", "c.zip"}));
    EXPECT_EQ(table->field_text("romname"), "c.zip");  // the next row
    EXPECT_TRUE(table->delete_current());
    EXPECT_EQ(table->field_text("romname"), "a.zip");  // the new last row
    EXPECT_TRUE(table->delete_current());
    EXPECT_TRUE(table->is_empty());
    // With no rows left there is no current row, and the delete returns false.
    EXPECT_FALSE(table->delete_current());
}

TEST_F(GameTableTest, ListenersOfADeleteFindTheNextRowCurrentAlready) {
    open();
    add({{"MAME", "a.zip"}, {"MAME", "b.zip"}, {"MAME", "c.zip"}, {"MAME", "d.zip"}});
    std::vector<std::string> heard;
    // The listener reads the table at the moment it is called, which shows which row is current
    // after each delete.
    table->set_change_listener([&] {
        heard.push_back(std::to_string(table->current_position()) + " " +
                        table->field_text("romname") + " " + std::to_string(table->row_count()));
    });
    ASSERT_TRUE(table->locate("romname", "b.zip"));
    ASSERT_TRUE(table->delete_current());
    ASSERT_TRUE(table->locate("romname", "d.zip"));
    ASSERT_TRUE(table->delete_current());
    {
        GameTable::Batch batch(table.get());
        table->first();
        ASSERT_TRUE(table->delete_current());
        ASSERT_TRUE(table->delete_current());
    }
    // Traced: deleting b at position 1 leaves c current at 1 with 3 rows. Deleting d, the last
    // row, makes the new last row c current, at 1 with 2 rows. The two deletes inside the batch
    // are heard once, after it, with no row left.
    EXPECT_EQ(heard, (std::vector<std::string>{"1 c.zip 3", "1 c.zip 2", "-1  0"}));
    EXPECT_EQ(table->column_texts(GameField::romname), std::vector<std::string>{});
}

TEST_F(GameTableTest, ReadersSeeEveryChangeAndListenersHearOncePerBatch) {
    open();
    int heard = 0;
    table->set_change_listener([&] { ++heard; });
    // generation changes with every write and stays the same when nothing is written; the
    // update_to_rows tests rely on this.
    const auto before = table->generation();
    insert_row(*ctx, sample_game(1));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(table->row_at(0).game.romname.view(), "game1.zip");
    {
        GameTable::Batch batch(table.get());
        for (int i = 2; i <= 50; ++i) insert_row(*ctx, sample_game(i));
        EXPECT_EQ(table->row_count(), 50);  // visible inside the batch
        EXPECT_EQ(heard, 1);
    }
    EXPECT_EQ(heard, 2);
    EXPECT_NE(table->generation(), before);

    // A cached row is not served after the row changed.
    table->first();
    GameRow g = sample_game(1);
    g.romname = "changed.zip";
    // row_at(0) must read the updated row, not a copy held from before the change.
    table->update_current(g);
    EXPECT_EQ(table->row_at(0).game.romname.view(), "changed.zip");
}

// --- Whole columns ---

TEST_F(GameTableTest, ColumnReadsGiveEveryRowInPositionOrderAsTheRowsShowIt) {
    open();
    // Numbers inserted out of order, so the file's own order is not the
    // index order; a changed and a deleted row; odd dates and empty marks.
    const int uniques[] = {7, 2, 9, 2, 4, 1};
    for (int i = 0; i < 6; ++i) {
        GameRow g = sample_game(uniques[i]);
        g.date = i % 2 ? "2004-02-29" : "2003-02-31";
        g.clone = i == 3 ? ' ' : g.clone;
        g.year = i == 4 ? "19x5" : "1983";
        g.thefilesize = -5 + i * 1000;
        // insert takes the number directly instead of using ctx's counter, so the number 2 can be
        // given twice.
        ASSERT_TRUE(table->insert(uniques[i], g));
    }
    ASSERT_TRUE(table->locate("uniquenumber", "4"));
    GameRow edited = table->current_row()->game;
    edited.romdesc = "Edited";
    ASSERT_TRUE(table->update_current(edited));
    ASSERT_TRUE(table->locate("uniquenumber", "9"));
    // After row 4 is edited and row 9 deleted, the 5 rows left are numbered 7, 2, 2, 4 and 1 in
    // insertion order.
    ASSERT_TRUE(table->delete_current());
    ASSERT_EQ(table->row_count(), 5);

    // Every field is checked, including the numeric ones. The numbers must match the per-row
    // conversion: integer fields as stored, the date as a day number, and any other field through
    // text_to_real of its text.
    for (int f = 0; f < static_cast<int>(GameField::Count); ++f) {
        const auto field = static_cast<GameField>(f);
        SCOPED_TRACE(game_field_info(field).name);
        const auto texts = table->column_texts(field);
        const auto numbers = table->column_numbers(field);
        ASSERT_EQ(texts.size(), 5u);
        ASSERT_EQ(numbers.size(), 5u);
        // Both from one read give the same.
        std::vector<std::string> together;
        // for_each_column_text_and_number passes each text to the callback and returns the
        // numbers, so one read gives both.
        EXPECT_EQ(table->for_each_column_text_and_number(
                      field, [&](std::string_view t) { together.emplace_back(t); }),
                  numbers);
        EXPECT_EQ(together, texts);
        for (int i = 0; i < 5; ++i) {
            const TableRow row = table->row_at(i);
            EXPECT_EQ(texts[static_cast<std::size_t>(i)], field_text(row, field)) << "row " << i;
            double expected = 0;
            switch (field) {
                case GameField::uniquenumber:
                    expected = row.uniquenumber;
                    break;
                case GameField::emurecno:
                    expected = row.game.emurecno.get();
                    break;
                case GameField::thefilesize:
                    expected = row.game.thefilesize.get();
                    break;
                case GameField::date:
                    expected = date_serial(date_from_row_text(row.game.date.view()));
                    break;
                default:
                    expected = text_to_real(field_text(row, field));
            }
            EXPECT_DOUBLE_EQ(numbers[static_cast<std::size_t>(i)], expected) << "row " << i;
        }
    }
    // Index order: 1, 2, 2 (first inserted first), 4, 7.
    EXPECT_EQ(table->column_texts(GameField::uniquenumber),
              (std::vector<std::string>{"1", "2", "2", "4", "7"}));
    EXPECT_EQ(table->column_texts(GameField::romdesc)[3], "Edited");
    // Traced: thefilesize is -5 + 1000·i over insertion order i, and the rows left by number are 1
    // (i=5), 2 (i=1), 2 (i=3), 4 (i=4) and 7 (i=0), which gives 4995, 995, 2995, 3995 and -5.
    EXPECT_EQ(table->column_numbers(GameField::thefilesize),
              (std::vector<double>{4995, 995, 2995, 3995, -5}));
    EXPECT_EQ(table->column_texts(GameField::date)[0], "2004-02-29");
    // Row 7 was inserted at i=0 with "2003-02-31", so it is stored as day 0; the first row (i=5)
    // has the real day 2004-02-29.
    EXPECT_EQ(table->column_texts(GameField::date)[4], "1899-12-30");
    EXPECT_EQ(table->column_numbers(GameField::date)[4], 0.0);
    // The blank clone mark of the second row numbered 2 comes back as " ", not as empty.
    EXPECT_EQ(table->column_texts(GameField::clone)[2], " ");

    // The whole-row walk gives the same rows in the same order, and stops
    // when asked to.
    std::vector<int> positions;
    EXPECT_TRUE(table->for_each_row([&](int position, const TableRow& row) {
        const TableRow expected = table->row_at(position);
        for (int f = 0; f < static_cast<int>(GameField::Count); ++f)
            EXPECT_EQ(field_text(row, static_cast<GameField>(f)),
                      field_text(expected, static_cast<GameField>(f)))
                << "row " << position << " field " << f;
        positions.push_back(position);
        return true;
    }));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4}));
    int handed = 0;
    // for_each_row stops when the callback returns false and then returns false itself: the first
    // call gives true and the second false, so two rows are handed over.
    EXPECT_FALSE(table->for_each_row([&](int, const TableRow&) { return ++handed < 2; }));
    EXPECT_EQ(handed, 2);
}

// Numbers beyond 32 bits (a table another program changed) keep their
// rows in index order, found at their positions.
TEST_F(GameTableTest, NumbersBeyondThirtyTwoBitsKeepTheIndexOrder) {
    open();
    add({{"MAME", "a.zip"}, {"MAME", "b.zip"}, {"MAME", "c.zip"}});
    close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dat().c_str(), &db), SQLITE_OK);
    // Both values exceed 32 bits. The large uniquenumber puts a.zip last, while b.zip's large
    // rowid must not move it from first place.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE GAMESTBL2 SET uniquenumber = 5000000000 WHERE romname = 'a.zip';"
                           "UPDATE GAMESTBL2 SET rowid = 6000000000 WHERE romname = 'b.zip';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    open();
    const std::vector<std::string> order = {"b.zip", "c.zip", "a.zip"};
    EXPECT_EQ(romnames(), order);
    EXPECT_EQ(table->column_texts(GameField::romname), order);
    // position_of gives the index position of the row holding that value.
    EXPECT_EQ(table->position_of(GameField::romname, "a.zip"), 2);
    ASSERT_TRUE(table->locate(GameField::romname, "b.zip"));
    EXPECT_EQ(table->current_position(), 0);
    ASSERT_TRUE(table->delete_current());
    EXPECT_EQ(romnames(), (std::vector<std::string>{"c.zip", "a.zip"}));
}

TEST_F(GameTableTest, ColumnReadsOfAnEmptyTableOrNoFieldGiveNothingToRead) {
    open();
    EXPECT_TRUE(table->column_texts(GameField::romdesc).empty());
    EXPECT_TRUE(table->column_numbers(GameField::date).empty());
    add({{"MAME", "a.zip"}, {"MAME", "b.zip"}});
    // GameField::Count names no field, so every row reads as "" and 0.
    EXPECT_EQ(table->column_texts(GameField::Count), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(table->column_numbers(GameField::Count), (std::vector<double>{0, 0}));
    // Filled in order, the rows' positions follow the file's own order.
    for (const GameField field : {GameField::Count, GameField::romname, GameField::thefilesize}) {
        std::vector<std::string> texts;
        EXPECT_EQ(table->for_each_column_text_and_number(
                      field, [&](std::string_view t) { texts.emplace_back(t); }),
                  table->column_numbers(field));
        EXPECT_EQ(texts, table->column_texts(field));
    }
    // A later change is seen by the next read.
    insert_row(*ctx, sample_game(3, "MAME", "c.zip"));
    EXPECT_EQ(table->column_texts(GameField::romname),
              (std::vector<std::string>{"a.zip", "b.zip", "c.zip"}));
}

// --- Sorted fill ---

TEST_F(GameTableTest, SortedFillOrdersByEmulatorAndFileNameIgnoringCase) {
    open();
    // Traced with the folded keys emuname+romname: "amigaz.adf" (7), "mamegalaga.zip" (2, 3),
    // "mamepac" (6), "mamepac.zip" (4), "mamepacman.zip" (0, 5), then "neszelda.nes" (1).
    const std::vector<std::pair<std::string, std::string>> list = {
        {"MAME", "pacman.zip"}, {"Nes", "zelda.nes"}, {"MAME", "Galaga.zip"},
        {"mame", "galaga.zip"}, {"MAME", "pac.zip"},  {"MAME", "pacman.zip"},
        {"MAME", "pac"},        {"Amiga", "z.adf"},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameRow g = sample_game(static_cast<int>(i), list[i].first, list[i].second);
        g.therompath = "FOLDER" + std::to_string(i) + "/";
        ctx->games.push_back(g);
    }
    // With the counter at 0, the fill numbers the sorted rows from 1 upward and sorts ctx->games
    // into the same order.
    ctx->lastUniqueNumber = 0;
    fill_table_from_list(*ctx);

    // "pac" before "pac.zip" (a name that starts another comes first);
    // equal names keep their list order (Galaga/galaga, the two pacman.zip).
    const std::vector<std::string> folders = {"FOLDER7/", "FOLDER2/", "FOLDER3/", "FOLDER6/",
                                              "FOLDER4/", "FOLDER0/", "FOLDER5/", "FOLDER1/"};
    ASSERT_EQ(table->row_count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table->row_at(i).game.therompath.view(), folders[i]) << "row " << i;
        EXPECT_EQ(table->row_at(i).uniquenumber, i + 1);
        // The list is in the same order as the table.
        EXPECT_EQ(ctx->games[i].therompath.view(), folders[i]);
    }
    EXPECT_EQ(ctx->lastUniqueNumber, 8);
    // After a fill, the first row is current.
    EXPECT_EQ(table->current_position(), 0);
}

TEST_F(GameTableTest, SortedFillKeepsListOrderOfEqualNamesPastNinePositions) {
    // Twelve rows of the same game: positions 9, 10 and 11 must not trade
    // places because "10" is less than "9" as text.
    open();
    for (int i = 0; i < 12; ++i) {
        GameRow g = sample_game(i, "MAME", "pacman.zip");
        // thefilesize records each row's list position, so any swap among the twelve equal names
        // shows.
        g.thefilesize = i;
        ctx->games.push_back(g);
    }
    fill_table_from_list(*ctx);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table->row_at(i).game.thefilesize.get(), i);
}

// A fill stores many rows to a statement, then the rest one by one: every
// field of every row comes back, numbered on from the last number given.
TEST_F(GameTableTest, SortedFillOfManyRowsKeepsEveryFieldAndNumbersOn) {
    open();
    // The single row takes number 1, so the filled rows are numbered 2 to 38 and follow it in
    // index order.
    insert_row(*ctx, sample_game(99, "Amiga", "first.adf"));
    for (int i = 0; i < 37; ++i) {
        char name[16];
        // Zero-padded names sort in list order, so ctx->games[i] lines up with row i+1.
        std::snprintf(name, sizeof name, "game%02d.zip", i);
        ctx->games.push_back(sample_game(i, "MAME", name));
    }
    fill_table_from_list(*ctx);
    ASSERT_EQ(table->row_count(), 38);
    EXPECT_EQ(ctx->lastUniqueNumber, 38);
    for (int i = 0; i < 37; ++i) {
        const TableRow& r = table->row_at(i + 1);
        EXPECT_EQ(r.uniquenumber, i + 2);
        test::expect_same_game(r.game, ctx->games[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(table->current_position(), 0);
}

// Rows added at the end are placed in the order as SQLite numbers them,
// without reading the order back; wherever that does not hold the order is
// read again. Either way the positions must be those a fresh open reads.
TEST_F(GameTableTest, RowsAddedAtTheEndTakeThePositionsTheFileGivesThem) {
    struct Case {
        const char* name;
        std::vector<int> before;  // numbers of rows inserted one by one first
        const char* sql;          // run on the closed file, then reopened
        bool empty;               // emptied in the batch before the fill
        int first;                // number of the first of 20 filled rows
    };
    // Each case sets up different rowid and number layouts before the fill. For example, a row
    // numbered 30 followed by rows filled from 1 puts the filled rows in front of it by index, so
    // their positions cannot simply be appended after it.
    const Case cases[] = {
        {"an emptied table", {1, 2, 3}, nullptr, true, 1},
        {"after rows in order", {1, 2, 3}, nullptr, false, 4},
        {"after rows whose rowids run against their numbers", {5, 2}, nullptr, false, 6},
        {"after rows partly out of rowid order", {2, 1, 3}, nullptr, false, 4},
        {"numbers below the last row's", {30}, nullptr, false, 1},
        {"numbers equal to the last row's", {1, 2}, nullptr, false, 2},
        {"a larger rowid held by an earlier row",
         {1, 2, 3},
         "UPDATE GAMESTBL2 SET rowid = 6000000000 WHERE uniquenumber = 2",
         false,
         4},
        {"an empty table whose rows were deleted by another program",
         {1, 2, 3},
         "DELETE FROM GAMESTBL2",
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dat());
        open();
        for (int unique : c.before)
            ASSERT_TRUE(table->insert(
                unique, sample_game(unique, "MAME", "before" + std::to_string(unique))));
        if (c.sql) {
            close();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(dat().c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            open();
            // The DELETE case expects no rows after reopening, the UPDATE case still 3.
            ASSERT_EQ(table->row_count(), c.sql[0] == 'D' ? 0 : 3);
        }
        // A column read maps rowids to positions, which the fill must renew.
        table->column_texts(GameField::romname);
        std::vector<GameRow> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(sample_game(i, "MAME", "fill" + std::to_string(i)));
        {
            GameTable::Batch batch(table.get());
            if (c.empty) table->empty_table();
            // insert_rows stores the 20 rows numbered upward from c.first.
            ASSERT_TRUE(table->insert_rows(c.first, rows.data(), rows.size()));
        }
        // The last filled row is current; the single ones after the 16 come last.
        const std::vector<std::string> seen = romnames();
        std::vector<int> numbers;
        for (int i = 0; i < table->row_count(); ++i)
            numbers.push_back(table->row_at(i).uniquenumber);
        // The column read must give the order that row_at gives after the fill.
        EXPECT_EQ(table->column_texts(GameField::romname), seen);
        close();
        // Reopening drops every position worked out in memory; the order and the numbers read
        // afresh must be the same.
        open();
        EXPECT_EQ(romnames(), seen);
        std::vector<int> reread;
        for (int i = 0; i < table->row_count(); ++i)
            reread.push_back(table->row_at(i).uniquenumber);
        EXPECT_EQ(reread, numbers);
        // In every case, positions follow the order of the numbers.
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        close();
    }
}

// A rebuild keeps a table that already holds its list: every field, the
// numbers and the count must match, or the table is written again.
TEST_F(GameTableTest, HoldsRowsOnlyWhenEveryStoredFieldMatches) {
    open();
    for (int i = 0; i < 20; ++i) ctx->games.push_back(sample_game(i, "MAME"));
    fill_table_from_list(*ctx);
    const std::vector<GameRow> rows = ctx->games;
    EXPECT_TRUE(table->holds_rows(1, rows.data(), rows.size()));
    // holds_rows needs the same first number and the same count: rows shifted by one, or one row
    // short, do not match.
    EXPECT_FALSE(table->holds_rows(2, rows.data(), rows.size()));
    EXPECT_FALSE(table->holds_rows(1, rows.data(), rows.size() - 1));

    const std::pair<const char*, std::function<void(GameRow&)>> changes[] = {
        {"emuname", [](GameRow& g) { g.emuname = "MAME2"; }},
        {"emurecno", [](GameRow& g) { g.emurecno = 40; }},
        {"romname", [](GameRow& g) { g.romname = "other.zip"; }},
        {"romdesc", [](GameRow& g) { g.romdesc = "Other"; }},
        {"year", [](GameRow& g) { g.year = "1981"; }},
        {"manufacturer", [](GameRow& g) { g.manufacturer = "Other"; }},
        {"date", [](GameRow& g) { g.date = "2003-01-06"; }},
        {"clone", [](GameRow& g) { g.clone = g.clone == 'Y' ? 'N' : 'Y'; }},
        {"working", [](GameRow& g) { g.working = 'N'; }},
        {"parentrom", [](GameRow& g) { g.parentrom = "other.zip"; }},
        {"therompath", [](GameRow& g) { g.therompath = "OTHER/"; }},
        {"thefilesize", [](GameRow& g) { g.thefilesize = 1; }},
        {"Genre", [](GameRow& g) { g.Genre = "Other"; }},
        {"Category", [](GameRow& g) { g.Category = "Other"; }},
        {"Driver", [](GameRow& g) { g.Driver = "other"; }},
        {"Resolution", [](GameRow& g) { g.Resolution = "1x1"; }},
        {"VerAdded", [](GameRow& g) { g.VerAdded = "0.1"; }},
        {"Mature", [](GameRow& g) { g.Mature = 'Y'; }},
        {"BIOS", [](GameRow& g) { g.BIOS = "other"; }},
        {"ROMSET", [](GameRow& g) { g.ROMSET = "Split"; }},
        {"a trailing blank", [](GameRow& g) { g.romdesc = "Game number 7 "; }},
    };
    // Each change touches row 7 alone. The last change adds only a trailing blank, so stored text
    // must be compared with its blanks kept.
    for (const auto& [field, change] : changes) {
        std::vector<GameRow> changed = rows;
        change(changed[7]);
        EXPECT_FALSE(table->holds_rows(1, changed.data(), changed.size())) << field;
        // Written again, the row holds the change, and then the old value.
        // From the second round on the rows are compared with what was
        // written last rather than read back.
        EXPECT_TRUE(table->update_to_rows(1, changed.data(), changed.size(), 1)) << field;
        EXPECT_TRUE(table->holds_rows(1, changed.data(), changed.size())) << field;
        test::expect_same_game(table->row_at(7).game, changed[7]);
        EXPECT_TRUE(table->update_to_rows(1, rows.data(), rows.size(), 1)) << field;
        EXPECT_TRUE(table->holds_rows(1, rows.data(), rows.size())) << field;
        test::expect_same_game(table->row_at(7).game, rows[7]);
    }

    // An unreadable date is stored as the table's own date for it: the
    // same row again matches.
    ctx->games = rows;
    ctx->games[3].date = "no date";
    table->empty_table();
    ctx->lastUniqueNumber = 0;
    fill_table_from_list(*ctx);
    // "no date" is stored as 1899-12-30, and holds_rows compares the list's date the same way, so
    // the list matches the table it was filled into.
    EXPECT_TRUE(table->holds_rows(1, ctx->games.data(), ctx->games.size()));
}

// A Refresh that finds a few files changed writes only their rows; one
// that cannot keep every row's number changes nothing and leaves the fill
// to its caller.
TEST_F(GameTableTest, UpdatingToRowsWritesTheFewThatDifferOrNothing) {
    open();
    for (int i = 0; i < 20; ++i) ctx->games.push_back(sample_game(i, "MAME"));
    fill_table_from_list(*ctx);
    const std::vector<GameRow> rows = ctx->games;
    const std::uint64_t before = table->generation();
    EXPECT_TRUE(table->update_to_rows(1, rows.data(), rows.size(), 0));
    // An equal list returns true without writing anything, so generation is unchanged.
    EXPECT_EQ(table->generation(), before);  // nothing was written

    std::vector<GameRow> changed = rows;
    changed[0].thefilesize = 99;
    changed[19].romdesc = "Last";
    const std::vector<GameRow> shorter(rows.begin(), rows.end() - 1);
    const struct {
        const char* name;
        int firstUnique;
        const std::vector<GameRow>& rows;
        std::size_t most;
    } refused[] = {
        {"more rows differ than allowed", 1, changed, 1},
        {"every row would take another number", 2, rows, 20},
        {"a row less", 1, shorter, 20},
    };
    // Each refusal returns false and leaves the table holding the original rows: two changed rows
    // against a most of 1, a first number of 2 that would renumber all 20 rows, and a list one row
    // short.
    for (const auto& c : refused) {
        EXPECT_FALSE(table->update_to_rows(c.firstUnique, c.rows.data(), c.rows.size(), c.most))
            << c.name;
        EXPECT_TRUE(table->holds_rows(1, rows.data(), rows.size())) << c.name;
    }

    // With most at 2, both changed rows are written, and row 19 keeps its number 20.
    EXPECT_TRUE(table->update_to_rows(1, changed.data(), changed.size(), 2));
    EXPECT_TRUE(table->holds_rows(1, changed.data(), changed.size()));
    EXPECT_EQ(table->row_at(0).game.thefilesize.get(), 99);
    EXPECT_EQ(table->row_at(19).game.romdesc.str(), "Last");
    EXPECT_EQ(table->row_at(19).uniquenumber, 20);
    EXPECT_NE(table->generation(), before);
}

// After a compare the table remembers what it holds; a change made any
// other way must not pass for the rows compared before.
TEST_F(GameTableTest, RowsChangedOtherwiseSinceTheLastCompareAreWrittenBack) {
    // One change goes through update_current. The other empties the table and refills the same
    // numbers inside a batch. Both must make the rows remembered from the last compare count for
    // nothing.
    const std::pair<const char*, std::function<void(GameTable&, const std::vector<GameRow>&)>>
        changes[] = {
            {"a row edited",
             [](GameTable& t, const std::vector<GameRow>& rows) {
                 ASSERT_TRUE(t.locate(GameField::romname, rows[5].romname.str()));
                 GameRow g = t.current_row()->game;
                 g.romdesc = "Edited";
                 ASSERT_TRUE(t.update_current(g));
             }},
            {"the rows written again with another in one place",
             [](GameTable& t, const std::vector<GameRow>& rows) {
                 std::vector<GameRow> other = rows;
                 other[5].romdesc = "Edited";
                 GameTable::Batch batch(&t);
                 t.empty_table();
                 ASSERT_TRUE(t.insert_rows(1, other.data(), other.size()));
             }},
        };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        fs::remove(dat());
        ctx->games.clear();
        ctx->lastUniqueNumber = 0;
        open();
        for (int i = 0; i < 20; ++i) ctx->games.push_back(sample_game(i, "MAME"));
        fill_table_from_list(*ctx);
        const std::vector<GameRow> rows = ctx->games;
        // This compare makes the table remember the written rows; the change below then goes
        // behind that record.
        ASSERT_TRUE(table->update_to_rows(1, rows.data(), rows.size(), 1));
        change(*table, rows);
        ASSERT_EQ(table->row_at(5).game.romdesc.view(), "Edited");
        // holds_rows must see the edited row 5 instead of trusting the remembered rows.
        EXPECT_FALSE(table->holds_rows(1, rows.data(), rows.size()));
        EXPECT_TRUE(table->update_to_rows(1, rows.data(), rows.size(), 1));
        test::expect_same_game(table->row_at(5).game, rows[5]);
        close();
    }
}

// A large table is read, or its rows hashed, on two threads: both ways must
// find exactly the rows that differ, in either half.
TEST_F(GameTableTest, ManyRowsAreComparedByReadingAndByWhatWasWritten) {
    open();
    for (int i = 0; i < 3000; ++i) ctx->games.push_back(sample_game(i, "MAME"));
    fill_table_from_list(*ctx);
    const std::vector<GameRow> rows = ctx->games;
    std::vector<GameRow> changed = rows;
    // The changes at rows 10 and 2990 fall in the first and second half of the 3000 rows.
    changed[10].thefilesize = 12345;
    changed[2990].romdesc = "Changed";
    const auto unchanged = [&](const std::vector<GameRow>& list, const char* step) {
        const std::uint64_t before = table->generation();
        EXPECT_TRUE(table->update_to_rows(1, list.data(), list.size(), 2)) << step;
        EXPECT_EQ(table->generation(), before) << step << ": a row was written";
    };
    unchanged(rows, "read back");
    // The first call reads the rows back; the second compares against what the first recorded.
    unchanged(rows, "against what was written");
    ASSERT_TRUE(table->update_to_rows(1, changed.data(), changed.size(), 2));
    EXPECT_EQ(table->row_at(10).game.thefilesize.get(), 12345);
    EXPECT_EQ(table->row_at(2990).game.romdesc.view(), "Changed");
    unchanged(changed, "after the change, against what was written");
    close();
    // Reopening drops the remembered rows, so the next compare reads the file again.
    open();
    unchanged(changed, "after the change, read back");
    // Against the original list two rows differ, more than the most of 1, so nothing is written
    // and the call returns false.
    EXPECT_FALSE(table->update_to_rows(1, rows.data(), rows.size(), 1));
}

// The sort order against a plain stable sort of the folded keys, on names
// that share long starts, differ in letter case and hold odd bytes, in no
// order or in runs already in order.
TEST(GameSortOrder, AgreesWithAStableSortOfTheFoldedNames) {
    // The fixed seed makes every round the same on each run.
    std::mt19937 random(20261213);
    // The ten literal bytes mix upper and lower case, punctuation, control and high bytes, and NUL
    // is appended on its own so the alphabet has 11 bytes.
    const std::string letters = std::string("aAbB.~ \x01\x7f\xe9", 10) + std::string(1, '\0');
    const auto name = [&](std::size_t longest) {
        std::string s(random() % (longest + 1), 'a');
        // Mostly a shared start, so the first sixteen bytes often tie.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (i > 12 || random() % 4 == 0) s[i] = letters[random() % letters.size()];
        return s;
    };
    const auto folded_row = [](const GameRow& g) {
        // The reference key is emuname then romname, followed by byte 1. std::string's < compares
        // bytes as unsigned char, so 0xe9 sorts after every ASCII byte.
        std::string k = g.emuname.str() + g.romname.str() + "\x01";
        for (char& c : k)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return k;
    };
    for (int round = 0; round < 40; ++round) {
        // The first 20 rounds use 200 names, and the later rounds use 2000.
        std::vector<GameRow> games(round < 20 ? 200 : 2000);
        for (GameRow& g : games) {
            g.emuname = random() % 3 ? std::string("MAME") : name(8);
            g.romname = name(30);
        }
        // From round 20 on the list comes as 1 to 20 runs in order, as
        // folders found one after another give it, some names in two runs;
        // every other such round with a part in no order among them.
        if (round >= 20) {
            // Every seventh entry is copied from position i*3 modulo the size, making repeated
            // names that can fall into different runs.
            for (std::size_t i = 7; i < games.size(); i += 7)
                games[i] = games[i * 3 % games.size()];
            // Rounds 20 to 39 cut the list into 1 to 20 runs, each sorted by the folded key.
            const std::size_t runs = static_cast<std::size_t>(round - 19);
            const auto at = [&](std::size_t i) {
                return games.begin() + static_cast<std::ptrdiff_t>(i);
            };
            for (std::size_t r = 0; r < runs; ++r)
                std::stable_sort(at(r * games.size() / runs), at((r + 1) * games.size() / runs),
                                 [&](const GameRow& a, const GameRow& b) {
                                     return folded_row(a) < folded_row(b);
                                 });
            // Odd rounds shuffle positions 700 to 999, so some runs hold a stretch in no order.
            if (round % 2) std::shuffle(at(700), at(1000), random);
        }
        const auto folded = [&](std::size_t i) { return folded_row(games[i]); };
        std::vector<std::uint32_t> expected(games.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<std::uint32_t>(i);
        // A stable sort of the indexes keeps equal keys in list order, and game_sort_order must
        // return exactly this permutation.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return folded(a) < folded(b); });
        ASSERT_EQ(game_sort_order(games), expected) << "round " << round;
    }
}

TEST_F(GameTableTest, FillOfAnEmptyListLeavesTheTableAlone) {
    open();
    fill_table_from_list(*ctx);
    EXPECT_TRUE(table->is_empty());
    // An empty list inserts nothing and leaves the counter at 0.
    EXPECT_EQ(ctx->lastUniqueNumber, 0);
}

}  // namespace
}  // namespace tav
