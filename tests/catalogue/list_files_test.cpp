/*
 * Tests the two saved game-list files in TAVCFG. lastgifo1.txt holds fixed 658-byte binary
 * records, read by decode_binary_list and written by binary_list_bytes. gameslst.txt holds a
 * header with a game count and twenty coded lines per game, written by games_list_text and read by
 * parse_games_list. save_game_lists writes both under a progress window. load_saved_list rebuilds
 * ctx->games from the binary copy, the text copy or the table's own rows, depending on which are
 * whole and from the latest save, and refills the table when needed. The fixture simulates a
 * restart by saving and then clearing the in-memory state.
 */
#include "catalogue/list_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_table.h"
#include "catalogue_test_helpers.h"
#include "core/context.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::expect_same_game;
using test::sample_game;

// One lastgifo1.txt record made byte by byte from the file's layout, with
// `filler` in every byte a field does not use.
std::string handmade_record(char filler) {
    // Each text field is one length byte followed by its capacity in characters, so a field at
    // offset o with capacity c ends at o + c. For example, the name at 0 with capacity 30 takes
    // bytes 0 to 30, and the record number starts at 31.
    std::string r(658, filler);
    auto text = [&](std::size_t offset, std::size_t capacity, const std::string& s) {
        // A text longer than its slot would spill into the next field; the assertion stops the
        // helper in that case.
        ASSERT_LE(s.size(), capacity);
        // The length byte comes first, then the characters; bytes after them keep the filler.
        r[offset] = static_cast<char>(s.size());
        r.replace(offset + 1, s.size(), s);
    };
    auto int32 = [&](std::size_t offset, std::uint32_t v) {
        // Least significant byte first, so 3 becomes 03 00 00 00.
        for (int k = 0; k < 4; ++k) r[offset + k] = static_cast<char>(v >> (8 * k));
    };
    text(0, 30, "MAME");
    int32(31, 3);
    text(35, 100, "pacman.zip");
    text(136, 65, "Pac-Man");
    text(202, 4, "1980");
    text(207, 40, "Namco");
    text(248, 10, "2003-01-05");
    // Clone and working are bare flag bytes with no length byte.
    r[259] = 'N';
    r[260] = 'Y';
    text(261, 40, "puckman.zip");
    text(302, 150, "ROMS/");
    int32(453, 0xFFFFFFFE);  // -2 kilobytes: the sign survives
    text(457, 40, "Maze");
    text(498, 50, "Maze / Collect");
    text(549, 20, "pacman");
    text(570, 12, "224x288");
    text(583, 10, "0.36");
    // The mature flag is likewise a single byte.
    r[594] = 'Y';
    text(595, 20, "");
    text(616, 39, std::string(39, 'S'));
    // The last two bytes are the trailer, low byte first, so 0x34 then 0x12 reads as 0x1234.
    r[656] = 0x34;
    r[657] = 0x12;
    return r;
}

// The same game as handmade_record, built as a GameRow field by field.
GameRow handmade_game() {
    GameRow g;
    g.emuname = "MAME";
    g.emurecno = 3;
    g.romname = "pacman.zip";
    g.romdesc = "Pac-Man";
    g.year = "1980";
    g.manufacturer = "Namco";
    g.date = "2003-01-05";
    g.clone = 'N';
    g.working = 'Y';
    g.parentrom = "puckman.zip";
    g.therompath = "ROMS/";
    g.thefilesize = -2;
    g.Genre = "Maze";
    g.Category = "Maze / Collect";
    g.Driver = "pacman";
    g.Resolution = "224x288";
    g.VerAdded = "0.36";
    g.Mature = 'Y';
    g.BIOS = "";
    g.ROMSET = std::string(39, 'S');
    g.trailer = 0x1234;
    return g;
}

TEST(BinaryList, RecordIsReadFieldByField) {
    std::vector<GameRow> games;
    // Bytes past a text's length are not significant.
    ASSERT_TRUE(decode_binary_list(handmade_record('\xAA'), games));
    ASSERT_EQ(games.size(), 1u);
    const GameRow& g = games[0];
    EXPECT_EQ(g.emuname.view(), "MAME");
    EXPECT_EQ(g.emurecno.get(), 3);
    EXPECT_EQ(g.romname.view(), "pacman.zip");
    EXPECT_EQ(g.romdesc.view(), "Pac-Man");
    EXPECT_EQ(g.year.view(), "1980");
    EXPECT_EQ(g.manufacturer.view(), "Namco");
    EXPECT_EQ(g.date.view(), "2003-01-05");
    EXPECT_EQ(g.clone, 'N');
    EXPECT_EQ(g.working, 'Y');
    EXPECT_EQ(g.parentrom.view(), "puckman.zip");
    EXPECT_EQ(g.therompath.view(), "ROMS/");
    EXPECT_EQ(g.thefilesize.get(), -2);
    EXPECT_EQ(g.Genre.view(), "Maze");
    EXPECT_EQ(g.Category.view(), "Maze / Collect");
    EXPECT_EQ(g.Driver.view(), "pacman");
    EXPECT_EQ(g.Resolution.view(), "224x288");
    EXPECT_EQ(g.VerAdded.view(), "0.36");
    EXPECT_EQ(g.Mature, 'Y');
    EXPECT_EQ(g.BIOS.view(), "");
    EXPECT_EQ(g.ROMSET.view(), std::string(39, 'S'));
    EXPECT_EQ(g.trailer.get(), 0x1234);
}

TEST(BinaryList, RecordIsWrittenByteForByte) {
    const std::vector<GameRow> games = {handmade_game()};
    // Writing fills unused bytes with zero, so the output equals the record built with a '\0'
    // filler.
    EXPECT_EQ(binary_list_bytes(games), handmade_record('\0'));
}

TEST(BinaryList, OnlyWholeUndamagedRecordsAreRead) {
    const std::string one = handmade_record('\0');
    std::string damaged = one + one;
    // Offset 202 in the second record is the year's length byte.
    damaged[658 + 202] = 9;  // year length 9 in a 4-character slot
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::size_t count;
    };
    const Case cases[] = {
        {"two records", one + one, true, 2},        {"657 bytes", one.substr(0, 657), false, 0},
        {"one byte too many", one + "x", false, 0}, {"empty", "", false, 0},
        {"damaged length", damaged, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts with three rows, so a failed decode must empty it, and a good one must
        // replace them.
        std::vector<GameRow> games(3);
        EXPECT_EQ(decode_binary_list(c.bytes, games), c.ok);
        EXPECT_EQ(games.size(), c.count);
    }
}

TEST(GamesListText, OneGameIsTwentyCodedLines) {
    // Each code is padded to two columns before its comma. Code 18 holds BIOS and code 19 the
    // mature flag, the reverse of their binary order, and the trailer is not written.
    const std::string expected =
        "Tavrin.exe Games List - 1 games known.\r\n"
        "1 ,MAME\r\n2 ,3\r\n3 ,pacman.zip\r\n4 ,Pac-Man\r\n5 ,1980\r\n6 ,Namco\r\n"
        "7 ,2003-01-05\r\n8 ,N\r\n9 ,Y\r\n10,puckman.zip\r\n11,ROMS/\r\n12,-2\r\n13,Maze\r\n"
        "14,Maze / Collect\r\n15,pacman\r\n16,224x288\r\n17,0.36\r\n18,\r\n19,Y\r\n"
        "20," +
        std::string(39, 'S') + "\r\n";
    EXPECT_EQ(games_list_text({handmade_game()}), expected);
}

TEST(GamesListText, HeaderCount) {
    // The count follows the expected prefix. Digits alone still count, while a word, a missing
    // number, another prefix or an empty line give 0.
    const std::pair<const char*, int> cases[] = {
        {"Tavrin.exe Games List - 12 games known.", 12},
        {"Tavrin.exe Games List - 0 games known.", 0},
        {"Tavrin.exe Games List - 7", 7},
        {"Tavrin.exe Games List -", 0},
        {"Tavrin.exe Games List - many games known.", 0},
        {"Other Games List - 5 games known.", 0},
        {"", 0},
    };
    for (const auto& [line, count] : cases) EXPECT_EQ(games_list_header_count(line), count) << line;
}

TEST(GamesListText, ReaderIgnoresWhatItDoesNotKnowAndCutsLongValues) {
    // A code 4 before any code 1 is dropped, and "1 ," starts a game with its value trimmed. A
    // line without a comma and the codes 21 and "x" are skipped. The 80-character description is
    // cut to 65, "8 ," gives a blank clone flag, "Yes" keeps 'Y' and "  1 2" reads as 12. The next
    // "1 ," ends the first game, and the unterminated last line still counts.
    const std::string text =
        "Tavrin.exe Games List - 2 games known.\n"
        "4 ,before any game\n"
        "1 ,  MAME  \n"
        "no comma here\n"
        "3 ,pacman.zip\n"
        "21,unknown code\n"
        "x ,not a code\n"
        "4 ," +
        std::string(80, 'd') +
        "\n"
        "8 ,\n"
        "19,Yes\n"
        "12,  1 2\n"
        "1 ,Nes\n"
        "3 ,zelda.nes";  // cut short: no line end, fields missing
    std::vector<GameRow> games;
    // The return value is the number of games passed to the callback.
    EXPECT_EQ(parse_games_list(text, [&](const GameRow& g) { games.push_back(g); }), 2);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].emuname.view(), "MAME");
    EXPECT_EQ(games[0].romname.view(), "pacman.zip");
    EXPECT_EQ(games[0].romdesc.view(), std::string(65, 'd'));
    EXPECT_EQ(games[0].clone, ' ');
    EXPECT_EQ(games[0].Mature, 'Y');
    EXPECT_EQ(games[0].thefilesize.get(), 12);
    EXPECT_EQ(games[1].emuname.view(), "Nes");
    EXPECT_EQ(games[1].romname.view(), "zelda.nes");
    EXPECT_EQ(games[1].romdesc.view(), "");
}

// --- Save and load through TAVCFG ---

class ListFilesTest : public test::ProgramTest {
protected:
    // Opened from ctx by open(); tests close it with close_game_table before opening it again.
    std::unique_ptr<GameTable> table;
    // Handed to load_saved_list; it records maximum, position and pumps, and stops the load after
    // stopAfter pumps.
    test::RecordingProgress splash;

    void open() { table = open_game_table(*ctx); }
    void set_games(int n) {
        ctx->games.clear();
        for (int i = 0; i < n; ++i) ctx->games.push_back(sample_game(i));
    }
    // Saves the list as it is and forgets it, as a shutdown and a new start do.
    std::vector<GameRow> save_and_forget() {
        // Set because save_game_lists writes nothing for an unchanged list.
        ctx->flags.gamelistchanged = true;
        save_game_lists(*ctx);
        auto saved = ctx->games;
        ctx->games.clear();
        ctx->flags.gamelistchanged = false;
        // Reset so a later load must restore the counter itself.
        ctx->lastUniqueNumber = 0;
        return saved;
    }
    void expect_same_list(const std::vector<GameRow>& a, const std::vector<GameRow>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            expect_same_game(a[i], b[i]);
        }
    }
    std::vector<std::string> table_romnames() const {
        std::vector<std::string> out;
        for (int i = 0; i < table->row_count(); ++i)
            out.push_back(table->row_at(i).game.romname.str());
        return out;
    }
};

TEST_F(ListFilesTest, SaveWritesBothFilesUnderTheProgressWindow) {
    open();
    set_games(3);
    save_and_forget();
    // The header is 40 bytes including CRLF.
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt").substr(0, 40),
              "Tavrin.exe Games List - 3 games known.\r\n");
    // The binary copy is 658 bytes per game.
    EXPECT_EQ(folder.read("TAVCFG/lastgifo1.txt").size(), 3u * 658);
    // progress is the fixture's own recorder, separate from splash: one message, maximum and
    // position equal to the game count, and the window closed at the end.
    EXPECT_EQ(progress.messages,
              std::vector<std::string>{"Saving game data to database, please wait."});
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.position, 3);
    EXPECT_FALSE(progress.open);
}

TEST_F(ListFilesTest, SaveThatCannotWriteSaysWhyAndKeepsTheFilesItHad) {
    open();
    set_games(3);
    save_and_forget();
    const std::string text = folder.read("TAVCFG/gameslst.txt");
    const std::string binary = folder.read("TAVCFG/lastgifo1.txt");
    set_games(5);
    ctx->flags.gamelistchanged = true;
    ListSave result;
    {
        platform::testing::FaultInjection faults;
        // While faults lives, writing into the TAVCFG folder fails.
        faults.writing_fails(tavcfg());
        result = save_game_lists(*ctx);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Cannot create a file in \"" + tavcfg() + "\".");
    // The files from the previous three-game save stay as they were.
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt"), text);
    EXPECT_EQ(folder.read("TAVCFG/lastgifo1.txt"), binary);
    // Nothing to save is no failure.
    ctx->flags.gamelistchanged = false;
    EXPECT_TRUE(save_game_lists(*ctx).ok);
    ctx->flags.gamelistchanged = true;
    // With faults gone, saving the five games succeeds.
    EXPECT_TRUE(save_game_lists(*ctx).ok);
}

TEST_F(ListFilesTest, NothingIsSavedInReadOnlyModeOrWhenTheListDidNotChange) {
    open();
    set_games(2);
    ctx->flags.gamelistchanged = false;
    save_game_lists(*ctx);
    ctx->flags.gamelistchanged = true;
    ctx->flags.readonlymode = true;
    save_game_lists(*ctx);
    // An unchanged list and read-only mode each skip both files and the progress window.
    EXPECT_FALSE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_FALSE(folder.exists("TAVCFG/lastgifo1.txt"));
    EXPECT_TRUE(progress.messages.empty());
}

TEST_F(ListFilesTest, BinaryListRestoresTheListWithoutTouchingTheTable) {
    open();
    set_games(5);
    ctx->games[2].romdesc = "caf\xe9 \x01 tab\t";  // any byte survives
    fill_table_from_list(*ctx);
    const auto saved = save_and_forget();
    // The text copy is not read when the binary one is whole and of the
    // same save (as many games).
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - 5 games known.\r\n1 ,Other\r\n");
    // Kept to show that the load leaves the table unchanged.
    const auto generation = table->generation();

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    expect_same_list(ctx->games, saved);
    EXPECT_EQ(ctx->lastUniqueNumber, 5);
    // Loaded from the binary copy, the list matches the save, so nothing needs writing at
    // shutdown.
    EXPECT_FALSE(ctx->flags.gamelistchanged);
    EXPECT_EQ(table->generation(), generation);
}

TEST_F(ListFilesTest, BinaryListRefillsATableThatWasMadeAfresh) {
    open();
    set_games(4);
    fill_table_from_list(*ctx);
    const auto saved = save_and_forget();
    table->empty_table();  // as after a damaged GAMESTBL2.DAT was created again

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    expect_same_list(ctx->games, saved);
    // The binary copy is still used, and the emptied table gets its four rows back.
    EXPECT_EQ(table->row_count(), 4);
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
}

TEST_F(ListFilesTest, TextListRoundTripFillsListAndTableInFileOrder) {
    open();
    set_games(25);
    // In the text copy CR and LF each become a space, as the check below expects.
    ctx->games[3].romdesc = "two\r\nlines";
    const auto saved = save_and_forget();
    // Without the binary copy, only the text copy can be read.
    fs::remove(tavcfg() + "lastgifo1.txt");
    table->empty_table();

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    ASSERT_EQ(ctx->games.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        GameRow expected = saved[i];
        if (i == 3) expected.romdesc = "two  lines";  // a line break cannot split the game
        expect_same_game(ctx->games[i], expected);
        // Rows get unique numbers 1, 2, ... in file order.
        EXPECT_EQ(table->row_at(static_cast<int>(i)).uniquenumber, static_cast<int>(i) + 1);
        EXPECT_EQ(table->row_at(static_cast<int>(i)).game.romname.view(), saved[i].romname.view());
    }
    EXPECT_EQ(ctx->lastUniqueNumber, 25);
    // A text load marks the list changed, so both files are written again at shutdown.
    EXPECT_TRUE(ctx->flags.gamelistchanged);
    // Reserved for exactly the header's count.
    EXPECT_EQ(ctx->games.capacity(), 25u);
    // Splash: maximum 100, one step every round(25 / 100) = 0 -> every game.
    EXPECT_EQ(splash.maximum, 100);
    EXPECT_EQ(splash.position, 25);
}

TEST_F(ListFilesTest, UnusableBinaryListFallsBackToTheTextList) {
    // Short by one byte, one byte extra, empty, and a length of 250 at the second record's
    // rom-name byte, whose slot holds 100.
    const std::pair<const char*, std::function<void(std::string&)>> spoilers[] = {
        {"657 bytes", [](std::string& b) { b.resize(657); }},
        {"one byte too many", [](std::string& b) { b += 'x'; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"damaged length byte", [](std::string& b) { b[658 + 35] = static_cast<char>(250); }},
    };
    open();
    for (const auto& [name, spoil] : spoilers) {
        SCOPED_TRACE(name);
        set_games(3);
        const auto saved = save_and_forget();
        std::string bytes = folder.read("TAVCFG/lastgifo1.txt");
        spoil(bytes);
        folder.write("TAVCFG/lastgifo1.txt", bytes);
        table->empty_table();

        EXPECT_TRUE(load_saved_list(*ctx, splash));
        expect_same_list(ctx->games, saved);
        // The fallback marks the list changed, so the binary copy is rewritten.
        EXPECT_TRUE(ctx->flags.gamelistchanged);
        EXPECT_EQ(table->row_count(), 3);
    }
}

TEST_F(ListFilesTest, InMemoryTableNeverReadsTheBinaryListAndFillsSorted) {
    // Read-only mode gives an in-memory table, as the assertion checks.
    ctx->flags.readonlymode = true;
    open();
    ASSERT_TRUE(table->in_memory());
    // Text list in unsorted order, a different binary list beside it.
    ctx->games = {sample_game(1, "Nes", "b.nes"), sample_game(2, "MAME", "z.zip"),
                  sample_game(3, "MAME", "a.zip")};
    folder.write("TAVCFG/gameslst.txt", games_list_text(ctx->games));
    // A binary copy of an unrelated game; its content must not show up in the list.
    folder.write("TAVCFG/lastgifo1.txt", std::string(binary_list_bytes({sample_game(9)})));
    ctx->games.clear();

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    ASSERT_EQ(ctx->games.size(), 3u);
    // Sorted by emulator name, then rom name: both games of the first emulator name come before
    // b.nes.
    EXPECT_EQ(ctx->games[0].romname.view(), "a.zip");
    EXPECT_EQ(ctx->games[2].romname.view(), "b.nes");
    EXPECT_EQ(table_romnames(), (std::vector<std::string>{"a.zip", "z.zip", "b.nes"}));
    EXPECT_EQ(ctx->lastUniqueNumber, 3);
}

TEST_F(ListFilesTest, TextListWithoutGamesLoadsNothing) {
    // A zero count, another header and an empty file all make the load fail.
    const char* headers[] = {
        "Tavrin.exe Games List - 0 games known.\r\n1 ,MAME\r\n3 ,pacman.zip\r\n",
        "Some other file - 5 games known.\r\n1 ,MAME\r\n",
        "",
    };
    open();
    for (const char* text : headers) {
        SCOPED_TRACE(text);
        ctx->games = {sample_game(1)};
        folder.write("TAVCFG/gameslst.txt", text);
        EXPECT_FALSE(load_saved_list(*ctx, splash));
        // Unlike a missing file, a text copy without games clears the list, the counter and the
        // table.
        EXPECT_TRUE(ctx->games.empty());
        EXPECT_EQ(ctx->lastUniqueNumber, 0);
        EXPECT_TRUE(table->is_empty());
    }
}

TEST_F(ListFilesTest, WithoutTheTextListNothingIsLoadedAndTheListStays) {
    open();
    set_games(2);
    save_and_forget();
    fs::remove(tavcfg() + "gameslst.txt");
    ctx->games = {sample_game(7)};
    EXPECT_FALSE(load_saved_list(*ctx, splash));
    EXPECT_EQ(ctx->games.size(), 1u);  // untouched: the rebuild decides
}

TEST_F(ListFilesTest, TextListCutShortLoadsWhatIsThere) {
    open();
    set_games(10);
    save_and_forget();
    fs::remove(tavcfg() + "lastgifo1.txt");
    std::string text = folder.read("TAVCFG/gameslst.txt");
    // Cut in the middle of the seventh game's lines.
    text.resize(text.rfind("1 ,MAME", text.find("game6.zip")) + 40);
    folder.write("TAVCFG/gameslst.txt", text);

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    // The cut game still counts, with its missing fields empty.
    ASSERT_EQ(ctx->games.size(), 7u);
    EXPECT_EQ(ctx->games[6].romname.view(), "game6.zip");
    EXPECT_EQ(table->row_count(), 7);
}

TEST_F(ListFilesTest, ClosingTheSplashStopsTheTextListButKeepsListAndTableAlike) {
    open();
    set_games(30);
    save_and_forget();
    fs::remove(tavcfg() + "lastgifo1.txt");
    // Each line read is one pump.
    splash.stopAfter = 100;  // lines

    EXPECT_TRUE(load_saved_list(*ctx, splash));
    EXPECT_TRUE(ctx->flags.loadcancelled);
    EXPECT_EQ(splash.pumps, 100);
    EXPECT_EQ(ctx->games.size(), 5u);  // 100 lines: five whole games
    EXPECT_EQ(table->row_count(), 5);
    // The list, table and counter agree on five games.
    EXPECT_EQ(ctx->lastUniqueNumber, 5);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The table is committed first, then gameslst.txt, then lastgifo1.txt: a
// kill between two of them leaves them from different saves.
TEST_F(ListFilesTest, FilesOfDifferentSavesAreNotMixed) {
    open();
    set_games(3);
    fill_table_from_list(*ctx);
    save_and_forget();
    const std::string oldBinary = folder.read("TAVCFG/lastgifo1.txt");

    // Killed after gameslst.txt: the text copy of 4 games is the newer.
    set_games(4);
    ctx->games[3].romname = "newest.zip";
    table->empty_table();
    ctx->lastUniqueNumber = 0;
    fill_table_from_list(*ctx);
    const auto four = save_and_forget();
    // Puts back the three-game binary copy; its count differs from the text's four, so the text
    // copy is read.
    folder.write("TAVCFG/lastgifo1.txt", oldBinary);
    EXPECT_TRUE(load_saved_list(*ctx, splash));
    ASSERT_EQ(ctx->games.size(), 4u);
    EXPECT_EQ(ctx->games[3].romname.view(), "newest.zip");
    EXPECT_EQ(table->row_count(), 4);
    EXPECT_TRUE(ctx->flags.gamelistchanged);

    // Killed after the table's commit: its 6 rows are the newest set.
    set_games(6);
    table->empty_table();
    ctx->lastUniqueNumber = 0;
    fill_table_from_list(*ctx);
    const std::vector<std::string> rows = table_romnames();
    ctx->games.clear();
    ctx->lastUniqueNumber = 0;
    ctx->flags.gamelistchanged = false;
    EXPECT_TRUE(load_saved_list(*ctx, splash));
    // The list is taken from the table's rows, in the table's order.
    EXPECT_EQ(test::romnames(ctx->games), rows);
    EXPECT_EQ(ctx->lastUniqueNumber, 6);
    EXPECT_EQ(table->row_count(), 6);
    // The lists are written again at shutdown.
    EXPECT_TRUE(ctx->flags.gamelistchanged);
}

TEST_F(ListFilesTest, ListBeyondTheLimitIsNotLoaded) {
    open();
    const std::string file = tavcfg() + "gameslst.txt";
    folder.write("TAVCFG/gameslst.txt",
                 "Tavrin.exe Games List - 2000001 games known.\r\n1 ,MAME\r\n3 ,a.zip\r\n");
    EXPECT_FALSE(load_saved_list(*ctx, splash));
    EXPECT_TRUE(ctx->games.empty());
    EXPECT_TRUE(table->is_empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The saved game list \"" + file +
                                         "\" holds more than 2000000 games, more than the "
                                         "program can load.\nThe games will be scanned again.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
}

// The ordered read goes through the index: one that lost entries, or one
// whose read fails part way, shows part of the games as if they were all.
// The table is then created again and filled from the lists.
TEST_F(ListFilesTest, DamagedTableIsRefilledFromTheLists) {
    // Each helper damages the table file on disk: one drops index entries, the other makes one
    // entry unreadable.
    const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
        {"index lost entries", [](const std::string& dat) { test::lose_index_entries(dat, 59); }},
        {"index entry unreadable",
         [](const std::string& dat) { test::spoil_index_entry(dat, 100); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        open();
        table->empty_table();
        ctx->lastUniqueNumber = 0;
        set_games(303);
        fill_table_from_list(*ctx);
        save_and_forget();
        // Closed first, so the damage hits the file and not an open table.
        close_game_table(*ctx, table);
        damage(tavcfg() + "GAMESTBL2.DAT");

        open();
        EXPECT_TRUE(load_saved_list(*ctx, splash));
        EXPECT_EQ(ctx->games.size(), 303u);
        EXPECT_EQ(table->row_count(), 303);
        // After the refill, the table order equals the list order.
        EXPECT_EQ(table_romnames(), test::romnames(ctx->games));
        close_game_table(*ctx, table);
    }
}

// A table that a read found damaged (the grid, say, before a refresh)
// cannot be trusted however it is emptied: the rebuild starts from a fresh one.
TEST_F(ListFilesTest, RebuildOfADamagedTableStartsFromAFreshOne) {
    open();
    set_games(303);
    fill_table_from_list(*ctx);
    close_game_table(*ctx, table);
    test::spoil_index_entry(tavcfg() + "GAMESTBL2.DAT", 100);

    open();
    // Reopening the damaged table marks it unusable.
    EXPECT_FALSE(table->usable());
    NullProgress quiet;
    rebuild_catalogue(*ctx, true, quiet);  // no emulators: no games
    EXPECT_TRUE(ctx->games.empty());
    // The rebuild replaced the damaged table with a fresh, empty one.
    EXPECT_TRUE(table->usable());
    EXPECT_EQ(table->row_count(), 0);
    close_game_table(*ctx, table);
    // What the next start finds.
    open();
    EXPECT_TRUE(table->usable());
    EXPECT_EQ(table->row_count(), 0);
}

}  // namespace
}  // namespace tav
