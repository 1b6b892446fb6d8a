// The main window's rules without widgets: the row getters, the window
// drag and clamp, the Explore submenu and the find box's jump.
#include "frontend/main_form_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "support/front_end_fixture.h"
#include "support/test_support.h"
#include "frontend/window_geometry.h"

namespace tav::test {
namespace {

using platform::ShellOpenResult;
using ui::clamp_window_position;
using ui::WindowDrag;
using ui::WindowPoint;

// --- drag and clamp ---

struct ClampCase {
    WindowPoint wanted;
    WindowPoint expected;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

// A 400 x 300 window on a 1024 x 768 screen.
TEST_P(ClampTest, KeepsPartOfTheWindowOnScreen) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(clamp_window_position(c.wanted, 400, 300, 1024, 768), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ClampTest,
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
    EXPECT_FALSE(drag.release({500, 500}, 400, 300, 1024, 768)) << "no press, no move";
    drag.press({30, 10});
    EXPECT_TRUE(drag.active());
    EXPECT_EQ(drag.release({530, 410}, 400, 300, 1024, 768), (WindowPoint{500, 400}));
    EXPECT_FALSE(drag.active()) << "the offset is reset after the move";
    EXPECT_FALSE(drag.release({530, 410}, 400, 300, 1024, 768));
    drag.press({30, 10});
    EXPECT_EQ(drag.release({-3000, 410}, 400, 300, 1024, 768), (WindowPoint{-350, 400}));
}

// --- rules over a real game table ---

class MainFormRulesTest : public ProgramTest {
protected:
    std::unique_ptr<GameTable> table;

    MainFormRulesTest() { table = open_game_table(*ctx); }
    ~MainFormRulesTest() override { close_game_table(*ctx, table); }

    void add(const std::string& emu, const std::string& rom, const std::string& desc,
             const std::string& parent = "") {
        GameRow g;
        g.emuname = emu;
        g.romname = rom;
        g.romdesc = desc;
        g.parentrom = parent;
        g.clone = parent.empty() ? 'N' : 'Y';
        ctx->games.push_back(g);
        insert_row(*ctx, g);
    }

    // An emulator "Gens" with a game folder, a screenshot folder and a program.
    void register_gens() {
        folder.write("gens/gens.exe", "exe");
        folder.write("gens/roms/sonic.zip", "zip");
        folder.write("gens/snap/sonic.png", "png");
        eemurec gens = gens_record("gens.exe");
        gens.screenshotfolders = {"", "gens/snap/"};
        ctx->registry.emurecarray.push_back(gens);
        clear_find_emulator_cache(*ctx);
    }

    // Records what the desktop was asked to open and answers `result`.
    std::vector<std::string> opened;
    std::function<ShellOpenResult(const std::string&)> opener(ShellOpenResult result) {
        return [this, result](const std::string& target) {
            opened.push_back(target);
            return result;
        };
    }
};

TEST_F(MainFormRulesTest, RowGettersAnswerQuestionMarkOnAnEmptyTable) {
    EXPECT_EQ(get_romname_from_stringgrid(*ctx), "?");
    EXPECT_EQ(get_emuname_from_stringgrid(*ctx), "?");
    EXPECT_EQ(get_romdesc_from_stringgrid(*ctx), "?");
    EXPECT_FALSE(current_screenshot_game(*ctx));
    add("Gens", "sonic.zip", "Sonic");
    ASSERT_TRUE(table->first());
    EXPECT_EQ(get_romname_from_stringgrid(*ctx), "sonic.zip");
    EXPECT_EQ(get_emuname_from_stringgrid(*ctx), "Gens");
    EXPECT_EQ(get_romdesc_from_stringgrid(*ctx), "Sonic");
    ASSERT_TRUE(current_screenshot_game(*ctx));
    EXPECT_EQ(current_screenshot_game(*ctx)->romname, "sonic.zip");
}

TEST_F(MainFormRulesTest, FindBoxJumpsToTheExactDescriptionOnly) {
    DescriptionIndex index;
    EXPECT_FALSE(find_box_target(*ctx, "Sonic", index)) << "empty table";
    add("Gens", "sonic.zip", "Sonic");
    add("Gens", "ecco.zip", "Ecco");
    add("Snes9x", "ecco.smc", "Ecco");
    ASSERT_TRUE(table->first());
    EXPECT_EQ(find_box_target(*ctx, "  Ecco ", index), 1) << "trimmed; the first of two in table order";
    EXPECT_EQ(table->current_position(), 1);
    EXPECT_FALSE(find_box_target(*ctx, "ECCO", index)) << "letter case counts";
    EXPECT_FALSE(find_box_target(*ctx, "Sonic the Hedgehog", index));
    EXPECT_FALSE(find_box_target(*ctx, "  ", index));
    EXPECT_EQ(table->current_position(), 1) << "a miss leaves the current row";
    // The lookup follows the table's changes.
    add("Gens", "sonic2.zip", "Sonic the Hedgehog");
    EXPECT_EQ(find_box_target(*ctx, "Sonic the Hedgehog", index), 3);
    ASSERT_TRUE(table->move_to(0));
    ASSERT_TRUE(table->delete_current());
    EXPECT_EQ(find_box_target(*ctx, "Ecco", index), 0);
    EXPECT_EQ(find_box_target(*ctx, "Sonic the Hedgehog", index), 2);
    EXPECT_FALSE(find_box_target(*ctx, "Sonic", index));
}

TEST_F(MainFormRulesTest, ExploreOpensEachItemsFolder) {
    register_gens();
    folder.mkdir("copies");
    folder.mkdir("deleted");
    ctx->settings.copytarget = " copies/ ";
    ctx->settings.deletedgamesfolder = "deleted/";
    add("Gens", "sonic.zip", "Sonic");
    ASSERT_TRUE(table->first());
    const auto open = opener(ShellOpenResult::Opened);
    explore(*ctx, ExploreItem::GameFolder, "", open);
    explore(*ctx, ExploreItem::ScreenshotFolder, "", open);  // first non-empty entry
    explore(*ctx, ExploreItem::EmulatorFolder, "", open);
    explore(*ctx, ExploreItem::CopiedGames, "", open);
    explore(*ctx, ExploreItem::DeletedGames, "", open);
    const std::string p = folder.path();
    EXPECT_EQ(opened, (std::vector<std::string>{p + "gens/roms/", p + "gens/snap/", p + "gens/",
                                                p + "copies/", p + "deleted/"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormRulesTest, ExploreFindsFoldersIgnoringLetterCase) {
    register_gens();
    folder.mkdir("Copied Games");
    ctx->settings.copytarget = "COPIED GAMES/";
    explore(*ctx, ExploreItem::CopiedGames, "", opener(ShellOpenResult::Opened));
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "Copied Games/"});
}

TEST_F(MainFormRulesTest, ExploreUsesTheCurrentPictureFolderFirst) {
    register_gens();
    folder.mkdir("gens/flyers");
    add("Gens", "sonic.zip", "Sonic");
    ASSERT_TRUE(table->first());
    explore(*ctx, ExploreItem::ScreenshotFolder, "gens/flyers/", opener(ShellOpenResult::Opened));
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "gens/flyers/"});
}

TEST_F(MainFormRulesTest, ExploreOpensAMameClonesParentFolderWhenItsOwnFileIsMissing) {
    folder.write("roms/pacman.zip", "zip");
    ctx->settings.romfolders[0] = "roms/";
    add("MAME", "puckman.zip", "Puck Man", "pacman.zip");
    ASSERT_TRUE(table->first());
    explore(*ctx, ExploreItem::GameFolder, "", opener(ShellOpenResult::Opened));
    EXPECT_EQ(opened, std::vector<std::string>{folder.path() + "roms/"});
}

struct MissingCase {
    ExploreItem item;
    const char* message;
};

class ExploreMissingTest : public MainFormRulesTest,
                           public ::testing::WithParamInterface<MissingCase> {};

// An unregistered emulator, no folders set: each item tells its own message.
TEST_P(ExploreMissingTest, AFolderNotSetOrGoneGivesTheItemsMessage) {
    ctx->settings.copytarget = "";
    ctx->settings.deletedgamesfolder = "gone/";
    add("Removed Emulator", "game.zip", "Game");
    ASSERT_TRUE(table->first());
    explore(*ctx, GetParam().item, "", opener(ShellOpenResult::Opened));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, GetParam().message);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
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
    explore(*ctx, ExploreItem::CopiedGames, "", opener(ShellOpenResult::NoAssociation));
    explore(*ctx, ExploreItem::CopiedGames, "", opener(ShellOpenResult::Failed));
    explore(*ctx, ExploreItem::CopiedGames, "", opener(ShellOpenResult::OtherError));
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
