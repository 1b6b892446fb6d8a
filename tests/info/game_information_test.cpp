/*
 * Checks how game information text is assembled. Emulators taken as MAME read the history.dat and
 * then the mameinfo.dat named in the settings, with parent-ROM banners when a parent is given.
 * Other emulators read the gameinfo.dat in their own folder: the game's section first, then
 * [global]. An InfoFileCache keeps the file indexes, and its builds() count shows when a file was
 * indexed, reused or skipped. parent_rom_name and game_info_query find the parent in ctx->games
 * before a query is built.
 */
#include "info/game_information.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using Lines = std::vector<std::string>;

// Fills only the three fields the parent lookup compares, so each row in a list differs just where
// a test needs it.
GameRow row(const char* emuname, const char* romname, const char* parent) {
    GameRow r;
    r.emuname = emuname;
    r.romname = romname;
    r.parentrom = parent;
    return r;
}

// A MAME installation with history.dat and mameinfo.dat, a registered MAME
// build and a registered Zinc with its gameinfo.dat.
class GameInformationTest : public test::ProgramTest {
protected:
    // The Zinc folder is registered with spaces around it and its gameinfo.dat is still found.
    // "Empty" has no gameinfo.dat, so it stands for an emulator without one.
    GameInformationTest() {
        ctx->settings.historyfile = "mame/history.dat";
        ctx->settings.mameinfofile = "mame/mameinfo.dat";
        folder.write("mame/history.dat",
                     crlf({"$info=puckman,pacman,", "$bio", "Pac history", "$end"}));
        folder.write("mame/mameinfo.dat", crlf({"$info=puckman", "$mame", "Pac info", "$end"}));
        folder.write("zinc/gameinfo.dat",
                     crlf({"Tavrin.exe Gameinfo.dat file for Zinc Version 0.9", "[global]",
                           "Zinc notes", "[sfex]", "Street Fighter EX"}));
        ctx->registry.emurecarray = {
            test::make_emulator("MAME 0.251", "mame/", "mame"),  // the program without its .EXE
            test::make_emulator("Zinc", " zinc/ ", "ZINC.EXE"),
            test::make_emulator("Empty", "nebula/", "nebulam2.exe")};
    }
    // Every call shares the fixture's one cache, so builds() adds up over all the calls in a test.
    Lines show(const std::string& emuname, const std::string& romname,
               const std::string& parent = "", bool adult = false) {
        return show_game_information(*ctx, cache, GameInfoQuery{emuname, romname, parent, adult});
    }
    InfoFileCache cache;
};

// Each entry opens with a line echoing its $info keys. The history entry puts its $bio text under
// "Game Biography: -" and is closed by a blank line before the mameinfo banner.
const Lines kPuckman = {kHistoryBanner,
                        "MAME Game Rom Filenames: puckman,pacman,",
                        "",
                        "Game Biography: -",
                        "Pac history",
                        "",
                        kMameinfoBanner,
                        "MAME Game Rom Filenames: puckman",
                        "Pac info"};

TEST_F(GameInformationTest, MameGamesShowHistoryThenMameinfo) {
    // The MAME of the settings (no registered emulator of that name)...
    EXPECT_EQ(show("MAME", "puckman.zip"), kPuckman);
    // ...and a registered MAME build read the files of the MAME in use.
    EXPECT_EQ(show("MAME 0.251", "puckman.zip"), kPuckman);
    // With parent "puckman" the lines of puckman are shown for pacmanx.zip, and both banners name
    // the parent in upper case.
    EXPECT_EQ(show("MAME", "pacmanx.zip", "puckman"),
              (Lines{"*** HISTORY.DAT INFORMATION FOR PARENT ROM PUCKMAN ***",
                     "MAME Game Rom Filenames: puckman,pacman,", "", "Game Biography: -",
                     "Pac history", "", "*** MAMEINFO.DAT INFORMATION FOR PARENT ROM PUCKMAN ***",
                     "MAME Game Rom Filenames: puckman", "Pac info"}));
}

TEST_F(GameInformationTest, OtherEmulatorsShowTheirGameinfoDat) {
    // The game's section comes first, then a blank line and the [global] text. other.zip has no
    // section of its own, so only the global part is shown.
    EXPECT_EQ(show("Zinc", "sfex.zip"), (Lines{kGameinfoBanner, "Street Fighter EX", "",
                                               kGameinfoGlobalBanner, "Zinc notes"}));
    EXPECT_EQ(show("Zinc", "other.zip"), (Lines{kGameinfoGlobalBanner, "Zinc notes"}));
    // No gameinfo.dat in the emulator's folder.
    EXPECT_EQ(show("Empty", "game.zip"), Lines{kNonMameGameLine});
    // Pins the exact wording, since the other tests compare only against the constant.
    EXPECT_EQ(std::string(kNonMameGameLine),
              "Non MAME Game - no further game information is available (no gameinfo.dat file "
              "present in the emulator folder?).");
}

// The same single line is shown for a MAME, a gameinfo.dat and an emulator without a file.
// builds() staying 0 proves that no file was opened to produce it.
TEST_F(GameInformationTest, AdultGameShowsOneLineAndReadsNothing) {
    const std::string adult =
        "This game contains unsuitable content and can't be played without entering the "
        "Tavrin.exe password.";
    EXPECT_EQ(show("MAME", "puckman.zip", "", true), Lines{adult});
    EXPECT_EQ(show("Zinc", "sfex.zip", "", true), Lines{adult});
    EXPECT_EQ(show("Empty", "game.zip", "", true), Lines{adult});
    EXPECT_EQ(cache.builds(), 0);
}

// A file name of only spaces counts as empty, even for an emulator that has information to give.
TEST_F(GameInformationTest, EmptyGameFileNameShowsNothing) {
    EXPECT_TRUE(show("MAME", "").empty());
    EXPECT_TRUE(show("Zinc", "  ").empty());
}

// The two pacman.zip rows show that the first match wins ("puckman", not "second"). The names are
// compared case for case. game_info_query ignores the row's own parentrom ("ignored") and uses the
// looked-up "pacman", and adultGate follows the bool argument.
TEST_F(GameInformationTest, ParentComesFromTheFirstMatchingGameOfTheList) {
    ctx->games = {row("MAME", "pacman.zip", "puckman"), row("MAME", "pacman.zip", "second"),
                  row("Other", "mspacman.zip", "wrong"), row("MAME", "mspacman.zip", "pacman")};
    EXPECT_EQ(parent_rom_name(*ctx, "MAME", "pacman.zip"), "puckman");
    EXPECT_EQ(parent_rom_name(*ctx, "MAME", "mspacman.zip"), "pacman");
    EXPECT_EQ(parent_rom_name(*ctx, "MAME", "PACMAN.ZIP"), "");  // exact comparison
    EXPECT_EQ(parent_rom_name(*ctx, "mame", "pacman.zip"), "");
    const GameInfoQuery q = game_info_query(*ctx, row("MAME", "mspacman.zip", "ignored"), true);
    EXPECT_EQ(q.emuname, "MAME");
    EXPECT_EQ(q.romname, "mspacman.zip");
    EXPECT_EQ(q.parentrom, "pacman");
    EXPECT_TRUE(q.adultGate);
}

// Four calls build three indexes: history.dat, mameinfo.dat and Zinc's gameinfo.dat. The second
// MAME and second Zinc calls reuse them.
TEST_F(GameInformationTest, FilesAreIndexedOnceAndAgainWhenTheyChange) {
    show("MAME", "puckman.zip");
    show("MAME", "pacman.zip");
    show("Zinc", "sfex.zip");
    show("Zinc", "other.zip");
    EXPECT_EQ(cache.builds(), 3);

    // Rewritten in place, then replaced by a file of the same size: each change shows.
    folder.write("mame/history.dat",
                 crlf({"$info=puckman,pacman,", "$bio", "Newer history", "$end"}));
    // Index 4 is the biography text line of the history entry, as in kPuckman.
    EXPECT_EQ(show("MAME", "puckman.zip").at(4), "Newer history");
    // "Newer history" and "Third story!!" are both 13 characters, so the file keeps its size. The
    // rebuild still happens, which shows that size alone is not what marks a change. Only
    // history.dat is rebuilt, bringing the total to 5.
    ASSERT_TRUE(platform::replace_file_atomically(
        folder.path() + "mame/history.dat",
        crlf({"$info=puckman,pacman,", "$bio", "Third story!!", "$end"})));
    EXPECT_EQ(show("MAME", "puckman.zip").at(4), "Third story!!");
    EXPECT_EQ(cache.builds(), 5);

    // A removed file is missing at once.
    ASSERT_TRUE(platform::remove_file(folder.path() + "zinc/gameinfo.dat"));
    // The removed file gives the no-gameinfo line right away rather than an index kept from
    // before.
    EXPECT_EQ(show("Zinc", "sfex.zip"), Lines{kNonMameGameLine});
}

// Each GameInformation holds its own cache. Two identical shows build two indexes, and a second
// owner builds its own two without adding to the first. The overload without a cache returns the
// same lines.
TEST_F(GameInformationTest, EachOwnerKeepsItsOwnIndexes) {
    const GameInfoQuery q{"MAME", "puckman.zip", "", false};
    GameInformation first;
    EXPECT_EQ(first.show(*ctx, q), kPuckman);
    EXPECT_EQ(first.show(*ctx, q), kPuckman);
    EXPECT_EQ(first.cache().builds(), 2);  // history.dat and mameinfo.dat, once each

    // Another owner reads the files for itself; the first one's indexes are untouched.
    GameInformation second;
    EXPECT_EQ(second.show(*ctx, q), kPuckman);
    EXPECT_EQ(second.cache().builds(), 2);
    EXPECT_EQ(first.cache().builds(), 2);

    // A one-off text keeps nothing and gives the same lines.
    EXPECT_EQ(show_game_information(*ctx, q), kPuckman);
}

}  // namespace
}  // namespace tav
