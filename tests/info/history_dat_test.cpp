/*
 * Tests the history.dat and mameinfo.dat blocks: block calls show_dat_block for a rom name and an
 * optional parent, against a stored path relative to the program folder that defaults to the
 * kind's file under mame/. kHistory mixes the case of its markers, repeats one name across two
 * entries and ends inside an unclosed entry. The expected lines cover banners, parent fallback,
 * not-found text and missing-file text. The last two tests check append_history_entry's display
 * rules and HistoryDatIndex's offsets and keys on their own.
 */
#include "info/history_dat.h"

#include <gtest/gtest.h>

#include <sstream>

#include "info/game_information.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using Lines = std::vector<std::string>;

const std::string kHistory = crlf({
    "## history.dat for tests",
    "$info=pacman,puckman,",
    "$bio",
    "Pac-Man (c) 1980 Namco.  ",
    "",
    "   ",
    "TRIVIA:",
    "- Puck Man was its first name.",
    "$end",
    "",
    "$info=mspacman",
    "$bio",
    "Ms. Pac-Man.",
    "$END",
    "$INFO=Galaga,GalagaO",
    "$bio",
    "Galaga.",
    "$end of entry",
    "$info=mspacman,dkong,",
    "$bio",
    "Second entry naming mspacman: never shown.",
    "$end",
    "$info=pacmanf,",
    "$bio",
    "An entry cut off by the end of the file",
});

// The entry as displayed: the name list becomes a filenames line with an empty line after it, and
// $bio becomes "Game Biography: -". The empty and spaces-only lines before "TRIVIA:" come out as
// one empty line. An empty line also follows "TRIVIA:", though the file has none there.
const Lines kPacmanEntry = {"MAME Game Rom Filenames: pacman,puckman,",
                            "",
                            "Game Biography: -",
                            "Pac-Man (c) 1980 Namco.",
                            "",
                            "TRIVIA:",
                            "",
                            "- Puck Man was its first name."};

const std::string kMameinfo = crlf({
    "# MAMEINFO.DAT",
    "$info=puckman",
    "$mame",
    "Driver notes:",
    "- 0.30: added",
    "$end",
});

// Appending helper that lets expected blocks be written as a banner vector plus an entry vector; a
// is taken by value and returned extended.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DatBlockTest : public test::ProgramTest {
protected:
    Lines block(DatFile kind, const std::string& romname, const std::string& parent = "",
                const std::string& file = "") {
        Lines lines;
        // An explicit file wins; otherwise the kind picks the default path under mame/.
        const std::string stored = !file.empty()              ? file
                                   : kind == DatFile::history ? "mame/history.dat"
                                                              : "mame/mameinfo.dat";
        show_dat_block(*ctx, cache, kind, lines, parent, romname, stored, false);
        return lines;
    }
    // The first line of history's not-found text, naming the stored path exactly as passed.
    std::string notFound(const std::string& romname) const {
        return "The History.dat file \"mame/history.dat\" does not have an entry for " + romname +
               ", so no historical information can be displayed.";
    }
    InfoFileCache cache;
};

TEST_F(DatBlockTest, HistoryEntriesAreFoundByAnyOfTheirNames) {
    folder.write("mame/history.dat", kHistory);
    const Lines pacman = Lines{kHistoryBanner} + kPacmanEntry;
    EXPECT_EQ(block(DatFile::history, "pacman.zip"), pacman);
    EXPECT_EQ(block(DatFile::history, "puckman.zip"), pacman);
    // Any name in the $info list finds the entry, in any letter case and with the .zip extension
    // dropped.
    EXPECT_EQ(block(DatFile::history, "PUCKMAN.ZIP"), pacman);
    // The first entry that names the game is shown; "$END" and "$end of
    // entry" end entries too.
    EXPECT_EQ(block(DatFile::history, "mspacman.zip"),
              (Lines{kHistoryBanner, "MAME Game Rom Filenames: mspacman", "", "Game Biography: -",
                     "Ms. Pac-Man."}));
    // A name is never found inside a longer one.
    EXPECT_EQ(block(DatFile::history, "spacman.zip").at(0), notFound("spacman.zip"));
}

TEST_F(DatBlockTest, NameLastInItsListIsFoundWithoutAClosingComma) {
    // Lists in real history.dat files often end without a comma; a name
    // standing last is found like any other, still only as a whole name.
    folder.write("mame/history.dat", kHistory);
    EXPECT_EQ(block(DatFile::history, "galagao.zip"),
              (Lines{kHistoryBanner, "MAME Game Rom Filenames: Galaga,GalagaO", "",
                     "Game Biography: -", "Galaga."}));
    // Single-entry file whose list ends without a comma, so mspacman stands last in it.
    folder.write("mame/history.dat", crlf({"$info=pacman,mspacman", "$bio", "Both.", "$end"}));
    const Lines both = {kHistoryBanner, "MAME Game Rom Filenames: pacman,mspacman", "",
                        "Game Biography: -", "Both."};
    EXPECT_EQ(block(DatFile::history, "mspacman.zip"), both);
    EXPECT_EQ(block(DatFile::history, "pacman.zip"), both);
    // A tail of a listed name is still not found.
    EXPECT_EQ(block(DatFile::history, "acman.zip").at(0), notFound("acman.zip"));
}

TEST_F(DatBlockTest, CloneWithoutEntryShowsItsParents) {
    folder.write("mame/history.dat", kHistory);
    folder.write("mame/mameinfo.dat", kMameinfo);
    // pacmanm has no entry, so the parent's entry is shown under a banner naming the parent in
    // upper case, instead of the normal banner.
    EXPECT_EQ(block(DatFile::history, "pacmanm.zip", "puckman"),
              Lines{"*** HISTORY.DAT INFORMATION FOR PARENT ROM PUCKMAN ***"} + kPacmanEntry);
    const Lines parentInfo = {"",
                              "*** MAMEINFO.DAT INFORMATION FOR PARENT ROM PUCKMAN ***",
                              "MAME Game Rom Filenames: puckman",
                              "",
                              "Driver notes:",
                              "",
                              "- 0.30: added"};
    // pacman has no mameinfo entry, only puckman does. Mameinfo blocks open with an empty line,
    // which history blocks do not.
    EXPECT_EQ(block(DatFile::mameinfo, "pacman.zip", "puckman"), parentInfo);
    // Its own entry comes first.
    EXPECT_EQ(block(DatFile::mameinfo, "puckman.zip", "other").at(1), kMameinfoBanner);
}

TEST_F(DatBlockTest, EntryRunningToTheEndOfTheFileIsNotFound) {
    folder.write("mame/history.dat", kHistory);
    // Nothing of the cut-off entry is shown: the parent's entry follows...
    EXPECT_EQ(block(DatFile::history, "pacmanf.zip", "puckman"),
              Lines{"*** HISTORY.DAT INFORMATION FOR PARENT ROM PUCKMAN ***"} + kPacmanEntry);
    // ...or the not-found lines.
    EXPECT_EQ(block(DatFile::history, "pacmanf.zip"),
              (Lines{notFound("pacmanf.zip"),
                     "You can download the latest version of history.dat from "
                     "https://www.arcade-history.com/",
                     ""}));
}

TEST_F(DatBlockTest, NotFoundLines) {
    folder.write("mame/history.dat", kHistory);
    folder.write("mame/mameinfo.dat", kMameinfo);
    const Lines history = {notFound("xyz.zip"),
                           "You can download the latest version of history.dat from "
                           "https://www.arcade-history.com/",
                           ""};
    EXPECT_EQ(block(DatFile::history, "xyz.zip"), history);
    // A parent without its own entry gives the same not-found lines as no parent.
    EXPECT_EQ(block(DatFile::history, "xyz.zip", "abc"), history);
    // The mameinfo text puts its empty line first and has none at the end; history's text is the
    // other way round.
    EXPECT_EQ(block(DatFile::mameinfo, "xyz.zip"),
              (Lines{"",
                     "The MameInfo.dat file \"mame/mameinfo.dat\" does not have an entry for "
                     "xyz.zip, so no additional MAME related information can be displayed.",
                     "You can download the latest version of MameInfo.dat from "
                     "https://mameinfo.mameworld.info/"}));
}

TEST_F(DatBlockTest, MissingFileLinesNameTheMameFolder) {
    // The lines send the user to the MAME folder, where MAME users keep both
    // files, even when the file setting points somewhere else.
    ctx->settings.mamefolder = "mame/";
    const std::string mame = folder.path() + "mame/";
    // The folder in the message is the full path of the settings' folder, not the folder of the
    // stored file path.
    EXPECT_EQ(block(DatFile::history, "pacman.zip", "", "data/history.dat"),
              (Lines{"No History.dat file is present in folder \"" + mame + "\".",
                     "History.dat contains historical information relating to MAME games and can "
                     "be downloaded from https://www.arcade-history.com/",
                     ""}));
    EXPECT_EQ(block(DatFile::mameinfo, "pacman.zip", "", "data/mameinfo.dat"),
              (Lines{"", "No MameInfo.dat file is present in folder \"" + mame + "\".",
                     "MameInfo.dat contains MAME development information and lists of "
                     "recommended games (etc) and can be downloaded from "
                     "https://mameinfo.mameworld.info/"}));
    // The stored folder is trimmed and given its separator; an empty one is
    // the program folder.
    ctx->settings.mamefolder = " mame ";
    // " mame " is trimmed and given its separator, so it yields the same folder as "mame/".
    EXPECT_EQ(block(DatFile::history, "pacman.zip").at(0),
              "No History.dat file is present in folder \"" + mame + "\".");
    ctx->settings.mamefolder.clear();
    // An empty folder setting names the program folder itself.
    EXPECT_EQ(block(DatFile::history, "pacman.zip").at(0),
              "No History.dat file is present in folder \"" + folder.path() + "\".");
}

TEST_F(DatBlockTest, FilesAreFoundIgnoringLetterCase) {
    folder.write("MAME/History.DAT", kHistory);
    // The stored path mame/history.dat still finds MAME/History.DAT.
    EXPECT_EQ(block(DatFile::history, "pacman.zip").at(0), kHistoryBanner);
}

TEST_F(DatBlockTest, LfFileAndLastLineWithoutLineEnd) {
    folder.write("mame/mameinfo.dat", "$info=puckman\n$mame\nLast:\n$end");
    // LF endings still split lines, and a final $end with no line end still closes the entry. The
    // empty line after "Last:" has no blank line in the file behind it.
    EXPECT_EQ(block(DatFile::mameinfo, "puckman.zip"),
              (Lines{"", kMameinfoBanner, "MAME Game Rom Filenames: puckman", "", "Last:", ""}));
}

TEST(HistoryEntryLines, DisplayRules) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // Only the exact lower-case $bio, with or without trailing spaces, and $mame are markers.
    // $mame yields no line at all, while $BIO, $MAME, $story and an indented " $bio" stay as
    // trimmed text. In the Title case the leading spaces go and an empty line comes before it.
    const Case cases[] = {
        {"$info=a,b,\r\n", {"MAME Game Rom Filenames: a,b,"}},
        {"$INFO=a\r\n", {"MAME Game Rom Filenames: a"}},
        {"$bio\r\n$bio  \r\n", {"", "Game Biography: -", "", "Game Biography: -"}},
        // Only the exact lower-case markers are special; other "$" lines stay.
        {"$BIO\r\n$mame\r\n$MAME\r\n$story\r\n", {"$BIO", "$MAME", "$story"}},
        {"  Title:  \r\n\r\ntext\r\n", {"", "Title:", "", "text"}},
        {" $bio\r\n", {"$bio"}},
    };
    for (const Case& c : cases) {
        Lines lines;
        append_history_entry(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(HistoryDatIndex, EntriesOfAStream) {
    std::istringstream in("$info=a,b\n$end\n#$info=c\n $info=d\n$info = e\n$info=,,f ,\n$end");
    const auto index = HistoryDatIndex::build(in);
    // "$info=a,b" and "$info=,,f ," start the two entries. "#$info=c", the indented " $info=d" and
    // "$info = e", with a space before '=', start none.
    EXPECT_EQ(index.entry_count(), 2u);
    ASSERT_TRUE(index.find("B").has_value());
    EXPECT_EQ(index.find("B")->begin, 0u);
    // "$info=a,b\n" is 10 bytes, so entry B spans from 0 to 10, the offset where its $end line
    // starts.
    EXPECT_EQ(index.find("B")->end, 10u);
    // Only an unindented "$info=" starts an entry.
    EXPECT_FALSE(index.find("C").has_value());
    EXPECT_FALSE(index.find("D").has_value());
    EXPECT_FALSE(index.find("E").has_value());
    // F is found from ",,f ,", so the empty names between commas are skipped and the space after f
    // is trimmed.
    EXPECT_TRUE(index.find("F").has_value());
    // An empty key never matches, even though the list had empty items.
    EXPECT_FALSE(index.find("").has_value());
    EXPECT_FALSE(index.find("b").has_value());  // keys come upper-cased
}

}  // namespace
}  // namespace tav
