// The main window's rules without widgets: the row getters, the window
// drag and clamp, the Explore submenu and the find box's jump.
#include "frontend/main_form_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "frontend/frontend.h"
#include "frontend/window_geometry.h"
#include "support/front_end_fixture.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

using platform::ShellOpenResult;
using ui::clamp_window_position;
using ui::WindowDrag;
using ui::WindowPoint;

// --- drag and clamp ---

struct ClampCase {
    // The top-left corner asked for, before clamping.
    WindowPoint wanted;
    // The corner clamp_window_position must return for a 400 x 300 window on a 1024 x 768 screen.
    WindowPoint expected;
};

// Runs KeepsPartOfTheWindowOnScreen once for each ClampCase in the Positions list.
class ClampTest : public ::testing::TestWithParam<ClampCase> {};

// A 400 x 300 window on a 1024 x 768 screen.
TEST_P(ClampTest, KeepsPartOfTheWindowOnScreen) {
    const ClampCase& c = GetParam();
    // The arguments after the wanted corner are the window's width and height, then the screen's
    // width and height.
    EXPECT_EQ(clamp_window_position(c.wanted, 400, 300, 1024, 768), c.expected);
}

// Each limit follows from the sizes: left -2000 becomes 50 - 400 = -350; right 5000 becomes 1024 -
// 50 = 974; top -900 becomes 50 - 300 = -250; bottom 5000 becomes 768 - 80 = 688. The last case
// sits exactly on the left and bottom limits and is returned unchanged.
INSTANTIATE_TEST_SUITE_P(Positions, ClampTest,
                         ::testing::Values(ClampCase{{100, 100}, {100, 100}},
                                           // far left: 50 pixels stay on screen
                                           ClampCase{{-2000, 100}, {-350, 100}},
                                           ClampCase{{5000, 100}, {974, 100}},
                                           ClampCase{{100, -900}, {100, -250}},
                                           // the bottom keeps 80 pixels
                                           ClampCase{{100, 5000}, {100, 688}},
                                           ClampCase{{-350, 688}, {-350, 688}}));

TEST(WindowDragTest, ReleaseKeepsTheCursorOffsetThenClamps) {
    WindowDrag drag;
    // Without a press there is no offset, so release answers an empty result and the window is not
    // moved.
    EXPECT_FALSE(drag.release({500, 500}, 400, 300, 1024, 768)) << "no press, no move";
    // The press stores where the cursor is inside the window: 30 across, 10 down.
    drag.press({30, 10});
    EXPECT_TRUE(drag.active());
    // The new corner is the cursor less the stored offset: 530 - 30 = 500 and 410 - 10 = 400,
    // which is already inside the limits.
    EXPECT_EQ(drag.release({530, 410}, 400, 300, 1024, 768), (WindowPoint{500, 400}));
    EXPECT_FALSE(drag.active()) << "the offset is reset after the move";
    // A second release with no new press is refused, the same as before any press.
    EXPECT_FALSE(drag.release({530, 410}, 400, 300, 1024, 768));
    drag.press({30, 10});
    // -3000 - 30 = -3030 lies past the left limit, so it is clamped to -350 while the 400 keeps
    // its value.
    EXPECT_EQ(drag.release({-3000, 410}, 400, 300, 1024, 768), (WindowPoint{-350, 400}));
}

// --- rules over a real game table ---

class MainFormRulesTest : public ProgramTest {
protected:
    // Declared before frontend, so the host is built first and frontend's reference to it is
    // valid.
    HeadlessHost host;
    Frontend frontend{*ctx, host};
    // Stays null if opening the game table fails, so every row helper depends on the constructor's
    // check passing.
    GameTable* table = nullptr;

    MainFormRulesTest() {
        // A failure is reported here, but the test body still runs.
        EXPECT_TRUE(frontend.open_game_table());
        table = frontend.table();
    }
    // The game at a table position, as the grid hands it to the rules.
    GameRow row(int position) const { return table->row_at(position).game; }

    // Appends the game to the catalogue in ctx and inserts its row into the open table, so both
    // stay in step.
    void add(const std::string& emu, const std::string& rom, const std::string& desc,
             const std::string& parent = "") {
        GameRow g;
        g.emuname = emu;
        g.romname = rom;
        g.romdesc = desc;
        g.parentrom = parent;
        // A game with no parent is stored as an original ('N'); naming a parent makes it a clone
        // ('Y').
        g.clone = parent.empty() ? 'N' : 'Y';
        ctx->games.push_back(g);
        insert_row(*ctx, g);
    }

    // An emulator "Gens" with a game folder, a screenshot folder and a program.
    void register_gens() {
        folder.write("gens/gens.exe", "exe");
        folder.write("gens/roms/sonic.zip", "zip");
        folder.write("gens/snap/sonic.png", "png");
        // The record runs gens.exe, written just above.
        eemurec gens = gens_record("gens.exe");
        // The first screenshot entry is empty, so explore must skip it and use "gens/snap/".
        gens.screenshotfolders = {"", "gens/snap/"};
        ctx->registry.emurecarray.push_back(gens);
        // Pushing a record does not refresh an emulator lookup cached earlier, so the cache is
        // emptied here.
        clear_find_emulator_cache(*ctx);
    }

    // Records what the desktop was asked to open and answers `result`.
    std::vector<std::string> opened;
    // The callable captures this and writes to opened, so it must not be used after the fixture is
    // gone.
    std::function<ShellOpenResult(const std::string&)> opener(ShellOpenResult result) {
        return [this, result](const std::string& target) {
            opened.push_back(target);
            return result;
        };
    }
};

TEST_F(MainFormRulesTest, RowGettersAnswerQuestionMarkWithoutASelectedGame) {
    // With no game the three getters answer "?" instead of a name.
    EXPECT_EQ(get_romname_from_stringgrid(nullptr), "?");
    EXPECT_EQ(get_emuname_from_stringgrid(nullptr), "?");
    EXPECT_EQ(get_romdesc_from_stringgrid(nullptr), "?");
    add("Gens", "sonic.zip", "Sonic");
    add("Gens", "ecco.zip", "Ecco");
    // Position 1 is the second row added, Ecco.
    const GameRow ecco = row(1);
    EXPECT_EQ(get_romname_from_stringgrid(&ecco), "ecco.zip");
    EXPECT_EQ(get_emuname_from_stringgrid(&ecco), "Gens");
    EXPECT_EQ(get_romdesc_from_stringgrid(&ecco), "Ecco");
    // screenshot_game carries over the row's file and emulator names.
    EXPECT_EQ(screenshot_game(ecco).romname, "ecco.zip");
    EXPECT_EQ(screenshot_game(ecco).emuname, "Gens");
}

TEST_F(MainFormRulesTest, FindBoxJumpsToTheExactDescriptionOnly) {
    // The same index is passed to every call; the results below show it follows the table's rows
    // as they change.
    DescriptionIndex index;
    EXPECT_FALSE(find_box_target(*table, "Sonic", index)) << "empty table";
    add("Gens", "sonic.zip", "Sonic");
    add("Gens", "ecco.zip", "Ecco");
    add("Snes9x", "ecco.smc", "Ecco");
    // Two rows read "Ecco", at positions 1 and 2; the trimmed text matches both and the lower
    // position wins.
    EXPECT_EQ(find_box_target(*table, "  Ecco ", index), 1)
        << "trimmed; the first of two in table order";
    EXPECT_FALSE(find_box_target(*table, "ECCO", index)) << "letter case counts";
    EXPECT_FALSE(find_box_target(*table, "Sonic the Hedgehog", index));
    // Text that is only spaces trims to nothing and finds no row.
    EXPECT_FALSE(find_box_target(*table, "  ", index));
    // The lookup follows the table's changes.
    add("Gens", "sonic2.zip", "Sonic the Hedgehog");
    // The new row is the fourth, position 3.
    EXPECT_EQ(find_box_target(*table, "Sonic the Hedgehog", index), 3);
    ASSERT_TRUE(table->move_to(0));
    ASSERT_TRUE(table->delete_current());
    EXPECT_EQ(find_box_target(*table, "Ecco", index), 0);
    // Deleting position 0 moves each later row up one: Ecco to 0 and "Sonic the Hedgehog" from 3
    // to 2.
    EXPECT_EQ(find_box_target(*table, "Sonic the Hedgehog", index), 2);
    // The deleted row's description no longer matches.
    EXPECT_FALSE(find_box_target(*table, "Sonic", index));
}

// The window hands over the description column its grid keeps: the lookup
// answers the same from it, and never from one read before the rows changed.
TEST_F(MainFormRulesTest, FindBoxUsesTheGridsColumnOnlyWhileItIsCurrent) {
    add("Gens", "sonic.zip", "Sonic");
    add("Gens", "ecco.zip", "ECCO");
    add("Snes9x", "ecco.smc", "Ecco");
    DescriptionIndex index;
    auto held =
        std::make_shared<const ColumnValues>(read_column_values(*table, GameField::romdesc, false));
    // "Ecco" matches only the Snes9x row at 2, because "ECCO" at 1 differs in letter case.
    EXPECT_EQ(find_box_target(*table, "Ecco", index, held), 2) << "letter case counts";
    EXPECT_EQ(find_box_target(*table, "ECCO", index, held), 1);
    EXPECT_FALSE(find_box_target(*table, "Sonic the Hedgehog", index, held));

    // The rows change; the column the grid still holds is from before.
    ASSERT_TRUE(table->move_to(0));
    ASSERT_TRUE(table->delete_current());
    add("Gens", "sonic2.zip", "Sonic the Hedgehog");
    // After the delete and the add the rows are ECCO, Ecco and "Sonic the Hedgehog", so the
    // answers come from the current table and not from the held column.
    EXPECT_EQ(find_box_target(*table, "Sonic the Hedgehog", index, held), 2);
    EXPECT_EQ(find_box_target(*table, "Ecco", index, held), 1);
    EXPECT_FALSE(find_box_target(*table, "Sonic", index, held));
    // A column of another field is not taken for the descriptions.
    held =
        std::make_shared<const ColumnValues>(read_column_values(*table, GameField::romname, false));
    // With a column of file names held, "ECCO" is still found among the descriptions, at position
    // 0.
    EXPECT_EQ(find_box_target(*table, "ECCO", index, held), 0);
}

TEST_F(MainFormRulesTest, FindBoxTextSelectsItsGameAndAMissLeavesTheSelection) {
    add("Gens", "sonic.zip", "Sonic");
    add("Gens", "ecco.zip", "Ecco");
    host.select_game(0);
    // The leading space is trimmed, so this selects Ecco at position 1.
    frontend.find_box_change(" Ecco");
    EXPECT_EQ(host.selected_game(), 1);
    frontend.find_box_change("Nothing Like It");
    // A miss and an empty text both leave Ecco selected.
    frontend.find_box_change("");
    EXPECT_EQ(host.selected_game(), 1);
}

TEST_F(MainFormRulesTest, ExploreOpensEachItemsFolder) {
    register_gens();
    folder.mkdir("copies");
    folder.mkdir("deleted");
    // The spaces around the folder are trimmed, so it resolves to "copies/".
    ctx->settings.copytarget = " copies/ ";
    ctx->settings.deletedgamesfolder = "deleted/";
    add("Gens", "sonic.zip", "Sonic");
    const GameRow sonic = row(0);
    const auto open = opener(ShellOpenResult::Opened);
    // The game folder is the one holding sonic.zip, "gens/roms/".
    explore(*ctx, ExploreItem::GameFolder, &sonic, "", open);
    explore(*ctx, ExploreItem::ScreenshotFolder, &sonic, "", open);  // first non-empty entry
    explore(*ctx, ExploreItem::EmulatorFolder, &sonic, "", open);
    explore(*ctx, ExploreItem::CopiedGames, &sonic, "", open);
    explore(*ctx, ExploreItem::DeletedGames, &sonic, "", open);
    const std::string p = folder.path();
    // Each opened path is the program folder followed by the relative folder, in the order the
    // items were explored.
    EXPECT_EQ(opened, (std::vector<std::string>{p + "gens/roms/", p + "gens/snap/", p + "gens/",
                                                p + "copies/", p + "deleted/"}));
    // Every folder was found and opened, so no message was shown.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormRulesTest, ExploreFindsFoldersIgnoringLetterCase) {
    register_gens();
    folder.mkdir("Copied Games");
    ctx->settings.copytarget = "COPIED GAMES/";
    explore(*ctx, ExploreItem::CopiedGames, nullptr, "", opener(ShellOpenResult::Opened));
    // The folder is named with the case it has on disk, not the case stored in the settings.
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "Copied Games/"});
}

TEST_F(MainFormRulesTest, ExploreUsesTheCurrentPictureFolderFirst) {
    register_gens();
    folder.mkdir("gens/flyers");
    add("Gens", "sonic.zip", "Sonic");
    const GameRow sonic = row(0);
    // The fourth argument, the folder of the picture now shown, takes priority over the emulator's
    // screenshot folders.
    explore(*ctx, ExploreItem::ScreenshotFolder, &sonic, "gens/flyers/",
            opener(ShellOpenResult::Opened));
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "gens/flyers/"});
}

TEST_F(MainFormRulesTest, ExploreOpensAMameClonesParentFolderWhenItsOwnFileIsMissing) {
    folder.write("roms/pacman.zip", "zip");
    ctx->settings.romfolders[0] = "roms/";
    // puckman.zip is not written, and its parent pacman.zip is in roms/.
    add("MAME", "puckman.zip", "Puck Man", "pacman.zip");
    const GameRow puckman = row(0);
    explore(*ctx, ExploreItem::GameFolder, &puckman, "", opener(ShellOpenResult::Opened));
    // The parent's file leads explore to roms/.
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "roms/"});
}

struct MissingCase {
    // The Explore item to open, and the exact text of the error it must show.
    ExploreItem item;
    const char* message;
};

// The ExploreMissingTest fixture is MainFormRulesTest given a MissingCase parameter.
class ExploreMissingTest : public MainFormRulesTest,
                           public ::testing::WithParamInterface<MissingCase> {};

// An unregistered emulator, no folders set: each item tells its own message,
// and the same when no game is selected (an empty catalogue).
TEST_P(ExploreMissingTest, AFolderNotSetOrGoneGivesTheItemsMessage) {
    ctx->settings.copytarget = "";
    // "gone/" is never created, so the deleted games folder does not exist.
    ctx->settings.deletedgamesfolder = "gone/";
    add("Removed Emulator", "game.zip", "Game");
    const GameRow game = row(0);
    explore(*ctx, GetParam().item, &game, "", opener(ShellOpenResult::Opened));
    // The second call has no game, as when the catalogue is empty.
    explore(*ctx, GetParam().item, nullptr, "", opener(ShellOpenResult::Opened));
    EXPECT_TRUE(opened.empty());
    // One message for each call, so both calls reach the item's own error.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.text, GetParam().message);
        EXPECT_EQ(shown.icon, Icon::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, ExploreMissingTest,
    ::testing::Values(
        MissingCase{ExploreItem::CopiedGames,
                    "Tavrin.exe's Game Copy folder has not been defined or does not exist.\n"
                    "Check the folder selected in the Copy Game Options window."},
        MissingCase{ExploreItem::DeletedGames,
                    "Tavrin.exe's Deleted Games folder has not been defined or does not exist.\n"
                    "Check the folder selected in the Delete Selected Games window."},
        MissingCase{ExploreItem::GameFolder,
                    "The folder containing the file for this game has not been defined or does "
                    "not exist.\nCheck the relevant Emulator's Options screen settings."},
        MissingCase{ExploreItem::ScreenshotFolder,
                    "This game either does not have a screenshot, or the Emulator's\n"
                    "screenshot folders are not correctly defined.\n"
                    "Check the Options screen's \"Screenshot Folder\" settings."},
        MissingCase{ExploreItem::EmulatorFolder,
                    "The Emulator folder for this game does not exist or is incorrectly "
                    "defined.\nCheck the Options screen's \"EMU Program Folder\" setting."}));

TEST_F(MainFormRulesTest, DesktopRefusalsGiveTheirMessages) {
    folder.mkdir("copies");
    ctx->settings.copytarget = "copies/";
    // Three calls, each making the desktop refuse in a different way.
    explore(*ctx, ExploreItem::CopiedGames, nullptr, "", opener(ShellOpenResult::NoAssociation));
    explore(*ctx, ExploreItem::CopiedGames, nullptr, "", opener(ShellOpenResult::Failed));
    explore(*ctx, ExploreItem::CopiedGames, nullptr, "", opener(ShellOpenResult::OtherError));
    // Only two messages, checked in the order the calls were made.
    ASSERT_EQ(dialogs.shown.size(), 2u) << "other refusals are not reported";
    EXPECT_EQ(dialogs.shown[0].text, "Unable to explore folder \"" + folder.path() +
                                         "copies/\", please check that it exists and\n"
                                         "that you have the appropriate access permissions.");
    EXPECT_EQ(dialogs.shown[1].text,
              "Unable to Explore the required folder, please check that it exists and\n"
              "that you have the appropriate access permissions.");
}

}  // namespace
}  // namespace tav::test
