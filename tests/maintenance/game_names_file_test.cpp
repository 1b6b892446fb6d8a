// The game names file: its lines written and read back, the lookup the
// rebuild makes, and values holding quotes.
#include "catalogue/game_names_file.h"

#include "maintenance_fixtures.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace tav {
namespace {

// Fields are separated by commas outside quotes, and either quote kind may enclose a field. Spaces
// around a field are trimmed. Text after a closing quote is dropped up to the next comma, so
// "\"d.zip\"junk,next" gives two fields. A lone trailing quote gives an empty field, and an empty
// line gives no fields.
TEST(GameNamesLine, FieldsAreSplitAsWrittenOrQuotedEitherWay) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"\"a.zip\",\"Desc, with comma\",\"\"", {"a.zip", "Desc, with comma", ""}},
        {"  'b.zip' , plain , \"x\"  ", {"b.zip", "plain", "x"}},
        {"c.zip,'quoted',\"", {"c.zip", "quoted", ""}},
        {"\"d.zip\"junk,next", {"d.zip", "next"}},
        // An unquoted field loses one quote of either kind at each end.
        {"e.zip,'half", {"e.zip", "half"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_game_names_line(c.line), c.fields) << c.line;
}

// Values with quotes of their own: a double quote is written as an
// apostrophe (the enclosing quote would end the field), and an apostrophe
// at either end of a value stays.
TEST(GameNamesLine, ValuesWithQuotesComeBackWhole) {
    struct Case {
        const char* written;
        const char* readBack;
    };
    const Case cases[] = {
        {"Pac-Man \"Plus\", Midway", "Pac-Man 'Plus', Midway"},
        {"\"Quoted\"", "'Quoted'"},
        {"'Allo 'Allo!", "'Allo 'Allo!"},
        {"Players'", "Players'"},
        {"Two\r\nlines", "Two  lines"},
    };
    // The same text is written into both the description and the genre, so two quoted positions
    // are checked. Each of CR and LF becomes one space: "Two\r\nlines" reads back as "Two  lines".
    for (const auto& c : cases) {
        GameNamesEntry v;
        v.romdesc = c.written;
        v.manufacturer = "Maker";
        v.Genre = c.written;
        v.clone = 'Y';
        v.Mature = 'N';
        const auto fields = split_game_names_line(game_names_line("game.zip", v));
        // A written line always splits back into fourteen fields, so commas or quotes inside
        // values never shift the later fields.
        ASSERT_EQ(fields.size(), 14u) << c.written;
        const GameNamesEntry back = game_names_entry(fields);
        EXPECT_EQ(back.romdesc, c.readBack);
        EXPECT_EQ(back.manufacturer, "Maker") << c.written;
        EXPECT_EQ(back.Genre, c.readBack);
        EXPECT_EQ(back.clone, 'Y') << c.written;
    }
}

// The fixture's emulator folders hold the names file; names() reads the one in the given folder.
class GameNamesFile : public test::MaintenanceTest {
protected:
    std::string names(const char* emulatorFolder) const {
        return folder.read(std::string(emulatorFolder) + "/tavrin_exe_gamenames.txt");
    }
};

// Only games with a value of their own are written, sorted by file name, so 1941.zip comes before
// pacman.zip. Unset clone and Mature marks are written as a single space. A double quote in a
// description is written as an apostrophe.
TEST_F(GameNamesFile, WritesTheGamesWithSomethingToSayAndReadsThemBack) {
    GameRow& pacman = game("pacman.zip");
    pacman.romdesc = "Pac-Man \"Deluxe\"";
    pacman.Genre = "Maze";
    pacman.clone = 'N';
    pacman.Mature = 'Y';
    game("1941.zip").Category = "Shooter";
    ASSERT_TRUE(write_game_names_file(*ctx, 1));
    const std::string header = game_names_header("mame.exe");
    EXPECT_EQ(names("MAME"),
              test::crlf({header,
                          "\"1941.zip\",\"\",\"\",\"\",\"\",\"\",\"Shooter\",\"\",\"\",\"\",\"\","
                          "\"\",\" \",\" \"",
                          "\"pacman.zip\",\"Pac-Man 'Deluxe'\",\"\",\"\",\"\",\"Maze\",\"\",\"\","
                          "\"\",\"\",\"\",\"\",\"N\",\"Y\""}));
    EXPECT_TRUE(
        header.starts_with("Tavrin.exe Gamelist file for mame.exe. File format is: "
                           "\"Game Filename\", \"Game Description\""));

    // The lookup ignores the extension and the letter case.
    const auto entry = find_game_names_entry(*ctx, 1, "PACMAN");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->romdesc, "Pac-Man 'Deluxe'");
    EXPECT_EQ(entry->Genre, "Maze");
    EXPECT_EQ(entry->clone, 'N');
    EXPECT_EQ(entry->Mature, 'Y');
    // 1941.zip was written with a blank clone mark, yet the lookup returns 'N', so a blank mark
    // reads back as 'N'.
    EXPECT_EQ(find_game_names_entry(*ctx, 1, "1941.zip")->clone, 'N');
    EXPECT_FALSE(find_game_names_entry(*ctx, 1, "galaga"));
    // Emulator 2 is Gens, whose folder has no names file, so every lookup there finds nothing.
    EXPECT_FALSE(find_game_names_entry(*ctx, 2, "pacman"));  // Gens has no file
}

// The first lookup reads the file. After the rewrite, the same call must return the new value
// rather than one kept from the first reading.
TEST_F(GameNamesFile, LookupSeesAFileReplacedSinceItWasRead) {
    folder.write("GENS/tavrin_exe_gamenames.txt",
                 test::crlf({game_names_header("gens.exe"), "\"Sonic.bin\",\"Old\""}));
    EXPECT_EQ(find_game_names_entry(*ctx, 2, "sonic.bin")->romdesc, "Old");
    game("Sonic.bin", 2).romdesc = "New";
    ASSERT_TRUE(write_game_names_file(*ctx, 2));
    EXPECT_EQ(find_game_names_entry(*ctx, 2, "sonic.bin")->romdesc, "New");
}

// A scan holds the files while it looks up every game it finds; the next
// scan must still see a file replaced in between.
TEST_F(GameNamesFile, EachHoldSeesTheFileAsItIsWhenTheHoldBegins) {
    folder.write("GENS/tavrin_exe_gamenames.txt",
                 test::crlf({game_names_header("gens.exe"), "\"Sonic.bin\",\"Old\""}));
    {
        // While held, lookups in the scope use the file as it was when the hold began. A hold
        // taken after the rewrite sees "New".
        const GameNamesFilesHeld held;
        EXPECT_EQ(find_game_names_entry(*ctx, 2, "sonic.bin")->romdesc, "Old");
        EXPECT_FALSE(find_game_names_entry(*ctx, 2, "tails.bin"));
    }
    game("Sonic.bin", 2).romdesc = "New";
    ASSERT_TRUE(write_game_names_file(*ctx, 2));
    const GameNamesFilesHeld held;
    EXPECT_EQ(find_game_names_entry(*ctx, 2, "sonic.bin")->romdesc, "New");
}

// The file name here is upper case, and the first line is blank. Of the two lines for sonic.bin in
// different letter case, "First" wins though it is second in the file. So a duplicate is settled
// by sorted order, not by file order.
TEST_F(GameNamesFile, DuplicateLinesGiveTheFirstInSortedOrder) {
    folder.write("GENS/TAVRIN_EXE_GAMENAMES.TXT",
                 test::crlf({"", "\"sonic.bin\",\"Second\"", "  \"Sonic.BIN\",\"First\"",
                             "\"sonic.rom\",\"Third\""}));
    EXPECT_EQ(find_game_names_entry(*ctx, 2, "Sonic.bin")->romdesc, "First");
}

// Writes to the MAME folder are made to fail, so the call returns false and the old file keeps its
// bytes. Read-only mode also returns false and writes nothing.
TEST_F(GameNamesFile, ReplacesTheFileAtomically) {
    folder.write("MAME/tavrin_exe_gamenames.txt", "old\r\n");
    game("pacman.zip").Genre = "Maze";
    {
        platform::testing::FaultInjection faults;
        faults.writing_fails(folder.path() + "MAME");
        EXPECT_FALSE(write_game_names_file(*ctx, 1));
    }
    EXPECT_EQ(names("MAME"), "old\r\n");
    ctx->flags.readonlymode = true;
    EXPECT_FALSE(write_game_names_file(*ctx, 1));
    EXPECT_EQ(names("MAME"), "old\r\n");
}

}  // namespace
}  // namespace tav
