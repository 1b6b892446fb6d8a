/*
 * Tests the gameinfo.txt reader. parse_gameinfo_line turns one line of apostrophe-quoted,
 * comma-separated values into a MameListEntry, and format_gameinfo_line writes one back.
 * read_gameinfo_txt looks for the file in a given folder, checks its first line and returns a
 * status, the path it used and the games in file order. The fixture supplies a temporary folder, a
 * context and a dialog recorder, so each case checks the result, whether the file still exists and
 * which message, if any, was shown.
 */
#include "catalogue/gameinfo_txt.h"

#include <gtest/gtest.h>

#include "core/context.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Expected message when the file is found but its header is wrong and the load was not cancelled;
// its second line is the folder argument joined with the file name.
const std::string kTooOld =
    "Unable to load game list from file: -\nMAME/gameinfo.txt\n"
    "The file was created using an older version of Tavrin.exe which is no\n"
    "longer compatible with this version. You should create a new list via\n"
    "the \"Create New Game List\" facility on the options screen.\n"
    "The program will use it's own internal list in the meantime.";

TEST(GameInfoLine, ValuesInOrderWithBackquotesAsApostrophes) {
    // The seven values map in order to name, parent, clone flag, description, year, maker and
    // working flag; a backquote inside a value reads as an apostrophe, so "Pac `Man" gives "Pac
    // 'Man".
    const MameListEntry e = parse_gameinfo_line("'puckman','','N','Pac `Man','1980','Namco','Y',");
    EXPECT_EQ(e, (MameListEntry{"puckman", "", false, "Pac 'Man", "1980", "Namco", true}));
}

TEST(GameInfoLine, MissingOrBrokenValues) {
    struct Case {
        const char* line;
        MameListEntry entry;
    };
    const Case cases[] = {
        {"'pacman','puckman','Y','Pac-Man','1980','Midway','N',",
         {"pacman", "puckman", true, "Pac-Man", "1980", "Midway", false}},
        // Clone and working are yes/no tests.
        {"'a','','y ','d','19xx','m',' y',", {"a", "", true, "d", "19xx", "m", true}},
        // Cut short: the missing values are empty.
        {"'a','b'", {"a", "b", false, "", "", "", false}},
        // A value not starting with an apostrophe is empty and stays on the line.
        {"'a',x,'b'", {"a", "", false, "", "", "", false}},
        // No closing apostrophe: the rest of the line is the value.
        {"'a','no end", {"a", "no end", false, "", "", "", false}},
        {"", {}},
    };
    // Streaming the line into the failure message names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(parse_gameinfo_line(c.line), c.entry) << c.line;
}

TEST(GameInfoLine, WrittenLineReadsBack) {
    const MameListEntry e{"boggy84", "", false, "Boggy '84", "1983", "Kaneko's", true};
    // Writing reverses the reading rule: each apostrophe in a value becomes a backquote, flags
    // become 'Y' or 'N', and every value, the last included, is followed by a comma.
    EXPECT_EQ(format_gameinfo_line(e), "'boggy84','','N','Boggy `84','1983','Kaneko`s','Y',");
    // Reading the written line gives back the same entry, so both functions agree on every field.
    EXPECT_EQ(parse_gameinfo_line(format_gameinfo_line(e)), e);
}

class GameInfoTxtTest : public test::ProgramTest {
protected:
    // Files go under the MAME subfolder of the test folder; the full path is returned for the
    // open-failure test.
    std::string write(const std::string& contents, const std::string& name = "gameinfo.txt") {
        return folder.write("MAME/" + name, contents);
    }
};

TEST_F(GameInfoTxtTest, MissingFileMeansTheBuiltInListWithoutAMessage) {
    // No file means Missing with no dialog, so the caller can use its built-in list silently.
    const GameInfoTxt r = read_gameinfo_txt(*ctx, "MAME/");
    EXPECT_EQ(r.status, GameInfoTxtStatus::Missing);
    EXPECT_TRUE(r.games.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameInfoTxtTest, ValidFileGivesItsGamesInFileOrder) {
    // Found whatever its letter case; LF-only lines and a blank line are fine.
    write(
        "Supported MAME Games\r\n"
        "'puckman','','N','Pac `Man','1980','Namco','Y',\r\n"
        "\r\n"
        "'pacman','puckman','Y','Pac-Man','1980','Midway','Y',\n",
        "GameInfo.TXT");
    // The folder is given without a trailing slash and the file name differs in letter case, yet
    // it is found; CRLF and LF line ends both work, and the blank line adds no game.
    const GameInfoTxt r = read_gameinfo_txt(*ctx, "MAME");
    EXPECT_EQ(r.status, GameInfoTxtStatus::Complete);
    ASSERT_EQ(r.games.size(), 2u);
    EXPECT_EQ(r.games[0].description, "Pac 'Man");
    EXPECT_EQ(r.games[1].name, "pacman");
    EXPECT_TRUE(r.games[1].clone);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameInfoTxtTest, WrongHeaderIsRejectedDeletedAndReported) {
    // Rejected: a trailing space after the header, lower case, an empty file, and the right header
    // with three extra bytes before it; the header must match exactly.
    const char* headers[] = {"Supported MAME Games \r\n'a','','N','d','1980','m','Y',\r\n",
                             "supported mame games\r\n", "",
                             "\xEF\xBB\xBFSupported MAME Games\r\n"};
    for (const char* text : headers) {
        SCOPED_TRACE(text);
        // Cleared each round so the size check counts only this file's message.
        dialogs.shown.clear();
        write(text);
        const GameInfoTxt r = read_gameinfo_txt(*ctx, "MAME/");
        EXPECT_EQ(r.status, GameInfoTxtStatus::Rejected);
        EXPECT_TRUE(r.games.empty());
        // A rejected file is deleted, so the next start does not meet it again.
        EXPECT_FALSE(folder.exists("MAME/gameinfo.txt"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, kTooOld);
    }
}

TEST_F(GameInfoTxtTest, ReadOnlyModeLeavesAnUnusableFileInPlace) {
    // In read-only mode the file is still reported, but it is not deleted.
    ctx->flags.readonlymode = true;
    write("Supported MAME Games \r\n");
    EXPECT_EQ(read_gameinfo_txt(*ctx, "MAME/").status, GameInfoTxtStatus::Rejected);
    EXPECT_TRUE(folder.exists("MAME/gameinfo.txt"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kTooOld);
}

TEST_F(GameInfoTxtTest, CancelledLoadDeletesWithoutAMessage) {
    // With loadcancelled set, the bad file is deleted without a message.
    ctx->flags.loadcancelled = true;
    write("old list\r\n");
    EXPECT_EQ(read_gameinfo_txt(*ctx, "MAME/").status, GameInfoTxtStatus::Rejected);
    EXPECT_FALSE(folder.exists("MAME/gameinfo.txt"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GameInfoTxtTest, FileThatCannotBeOpenedIsReported) {
    const std::string path = write("Supported MAME Games\r\n");
    // While faults lives, opening this path fails even though the file exists.
    platform::testing::FaultInjection faults;
    faults.opening_fails(path);
    EXPECT_EQ(read_gameinfo_txt(*ctx, "MAME/").status, GameInfoTxtStatus::Rejected);
    EXPECT_FALSE(folder.exists("MAME/gameinfo.txt"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // An open failure has its own message, not the too-old one, and the file is still deleted.
    EXPECT_EQ(dialogs.shown[0].text,
              "Unable to load game list from file: -\nMAME/gameinfo.txt\n"
              "The program will use it's own internal list instead.");
}

TEST_F(GameInfoTxtTest, EmptyMameFolderMeansTheProgramFolder) {
    folder.write("gameinfo.txt", "Supported MAME Games\r\n'a','','N','d','1980','m','Y',\r\n");
    // With an empty folder the file is looked for directly in the test folder, and the returned
    // path is the bare name.
    const GameInfoTxt r = read_gameinfo_txt(*ctx, "");
    EXPECT_EQ(r.path, "gameinfo.txt");
    EXPECT_EQ(r.status, GameInfoTxtStatus::Complete);
    EXPECT_EQ(r.games.size(), 1u);
}

}  // namespace
}  // namespace tav
