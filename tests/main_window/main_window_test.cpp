// The main window on a fixture catalogue: it opens on the game played last
// with its picture, plays games from the grid and the find box, throttles
// the picture through the selection timer, locks its controls for long
// work, offers every command on its context menu and keeps the grid layout.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "config/registry.h"
#include "config/settings.h"
#include "frontend/grid_columns.h"
#include "launch/random_play.h"
#include "support/front_end_fixture.h"
#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/magnifier.h"
#include "ui/picture_box.h"
#include "ui/screenshot_panel.h"
#include "ui/startup_form.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using test::wait_for;
using ui::TmainForm;

// One colour per game's picture, so the shown picture tells which game it is.
const QColor kSonicColour(18, 201, 77);
const QColor kEccoColour(20, 60, 220);

// An emulator "Gens" whose program is the stand-in emulator, three games of
// which two have pictures, the saved lists, and Sonic played last.
class MainWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        recordPath = folder.path() + "started.txt";
        ::setenv("TAVRIN_STANDIN_RECORD", recordPath.c_str(), 1);
        write_front_end_folder(folder, *ctx, TAVRIN_STANDIN_PATH,
                               {{"columns.zip", "Columns", {}},
                                {"ecco.zip", "Ecco the Dolphin", kEccoColour},
                                {"sonic.zip", "Sonic the Hedgehog", kSonicColour}},
                               {"Sonic the Hedgehog", "A Game No Longer Found"});
    }
    void TearDown() override { ::unsetenv("TAVRIN_STANDIN_RECORD"); }

    void start(TmainForm& w) {
        w.show();
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }

    // The game the commands act on.
    static std::string selected_romname(TmainForm& w) {
        const auto game = w.frontend().selected_game();
        return game ? game->romname.str() : "";
    }
    // The file name shown in the grid's highlighted row.
    static std::string highlighted_romname(TmainForm& w) {
        const QModelIndex current = w.grid()->view()->currentIndex();
        return current.siblingAtColumn(static_cast<int>(GridColumn::romname))
            .data()
            .toString()
            .toStdString();
    }

    // The colour in the middle of the shown picture.
    static QColor shown_colour(TmainForm& w) {
        const QImage& image = w.picture()->shown_image();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // The stand-in emulator's record of its arguments, once it has started.
    std::string wait_started() {
        if (!wait_for([&] { return fs::exists(recordPath); }, std::chrono::seconds(10))) return {};
        return folder.read("started.txt");
    }

    static std::vector<QString> captions(const QMenu* menu) {
        std::vector<QString> out;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator()) out.push_back(a->text());
        return out;
    }

    std::string recordPath;
};

TEST_F(MainWindowTest, OpensOnTheLastPlayedGameWithItsPicture) {
    TmainForm w(*ctx);
    start(w);
    EXPECT_EQ(w.gameCountText(), "3 Games");
    EXPECT_EQ(selected_romname(w), "sonic.zip");
    EXPECT_EQ(highlighted_romname(w), "sonic.zip");
    // Only remembered games that still exist are offered; the history keeps all.
    ASSERT_EQ(w.findBox()->count(), 1);
    EXPECT_EQ(w.findBox()->itemText(0), "Sonic the Hedgehog");
    EXPECT_EQ(ctx->settings.findhistory.size(), 2u);
    ASSERT_TRUE(wait_for([&] { return !w.picture()->stock_shown(); }));
    EXPECT_EQ(shown_colour(w), kSonicColour);
    // The box takes its design size in the window's layout.
    EXPECT_TRUE(w.picture()->isVisible());
    EXPECT_EQ(w.picture()->size(), QSize(315, 265));
    EXPECT_TRUE(w.magnifier()->isVisible());
    EXPECT_TRUE(w.picture()->geometry().intersects(w.magnifier()->geometry()));
    for (QWidget* control : w.lockable_controls()) EXPECT_TRUE(control->isEnabled());
}

TEST_F(MainWindowTest, DoubleClickOnARowPlaysItsGame) {
    TmainForm w(*ctx);
    start(w);
    QTreeView* view = w.grid()->view();
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QRect cell = view->visualRect(current);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    const std::string record = wait_started();
    EXPECT_NE(record.find("arg=" + folder.path() + "gens/roms/sonic.zip"), std::string::npos)
        << record;
    EXPECT_EQ(ctx->settings.lastgame, "Sonic the Hedgehog");
    EXPECT_EQ(w.findBox()->itemText(0), "Sonic the Hedgehog");
}

TEST_F(MainWindowTest, FindBoxJumpsToAGameAndEnterPlaysIt) {
    TmainForm w(*ctx);
    start(w);
    w.findBox()->setEditText("Ecco the Dolphin");
    // The jump refreshes the picture at once, without the timer.
    EXPECT_EQ(selected_romname(w), "ecco.zip");
    EXPECT_EQ(highlighted_romname(w), "ecco.zip");
    EXPECT_EQ(shown_colour(w), kEccoColour);
    w.findBox()->setEditText("ecco the dolphin");
    w.findBox()->setEditText("Nothing Like It");
    EXPECT_EQ(selected_romname(w), "ecco.zip") << "no exact match leaves the row";

    QTest::keyClick(w.findBox()->lineEdit(), Qt::Key_Return);
    const std::string record = wait_started();
    EXPECT_NE(record.find("gens/roms/ecco.zip"), std::string::npos) << record;
    // The started game goes first in both lists.
    ASSERT_TRUE(wait_for([&] { return w.findBox()->count() == 2; }));
    EXPECT_EQ(w.findBox()->itemText(0), "Ecco the Dolphin");
    EXPECT_EQ(w.findBox()->itemText(1), "Sonic the Hedgehog");
    EXPECT_EQ(ctx->settings.findhistory.front(), "Ecco the Dolphin");
}

// The drawn game is the one highlighted, and the one the countdown starts.
TEST_F(MainWindowTest, RandomPlayHighlightsTheGameItStarts) {
    TmainForm w(*ctx);
    start(w);
    ASSERT_EQ(highlighted_romname(w), "sonic.zip");
    RandomPlay& random = w.frontend().random_play();
    for (int i = 0; i < 200 && highlighted_romname(w) == "sonic.zip"; ++i)
        random.play_random_game();
    const std::string drawn = highlighted_romname(w);
    ASSERT_NE(drawn, "sonic.zip");
    EXPECT_EQ(selected_romname(w), drawn);
    for (int i = 0; i < RandomPlay::kCountdownTicks; ++i) random.tick();
    const std::string record = wait_started();
    EXPECT_NE(record.find("gens/roms/" + drawn), std::string::npos) << record;
}

TEST_F(MainWindowTest, FastScrollingShowsOnlyTheFinalRowsPicture) {
    TmainForm w(*ctx);
    start(w);
    ASSERT_TRUE(
        wait_for([&] { return !w.selectionTimer().isActive() && !w.picture()->stock_shown(); }));
    QSignalSpy shown(w.screenshots(), &ui::ScreenshotPanel::pictureShown);
    // Three row changes within the timer's 100 ms: one picture, the last row's.
    w.grid()->view()->setFocus();
    for (const char* rom : {"columns.zip", "sonic.zip", "ecco.zip"}) {
        const auto position = ctx->table->position_of(GameField::romname, rom);
        ASSERT_TRUE(position);
        w.grid()->set_current_table_position(*position);
        w.request_selection_refresh();
        EXPECT_TRUE(w.selectionTimer().isActive());
    }
    EXPECT_EQ(shown.count(), 0);
    ASSERT_TRUE(wait_for([&] { return !w.selectionTimer().isActive(); }));
    QTest::qWait(150);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shown_colour(w), kEccoColour);
}

TEST_F(MainWindowTest, LongWorkLocksTheControlsButNotCloseMinimiseOrRandomPlay) {
    TmainForm w(*ctx);
    start(w);
    w.screenshots()->toggle_autoswitch();
    ASSERT_TRUE(w.screenshots()->state().autoswitch);
    w.disable_form_controls();
    for (QWidget* control : w.lockable_controls())
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_FALSE(w.screenshots()->state().autoswitch) << "the automatic switch stops";
    EXPECT_TRUE(w.closeButton()->isEnabled());
    EXPECT_TRUE(w.minimiseButton()->isEnabled());
    // The main window's own buttons: the tool windows it owns keep theirs.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (b->window() == &w) {
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        }
    }
    w.enable_form_controls();
    for (QWidget* control : w.lockable_controls()) EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(w.screenshots()->state().autoswitch) << "enabling changes nothing else";
}

TEST_F(MainWindowTest, ContextMenuOffersEveryCommandInOrder) {
    TmainForm w(*ctx);
    start(w);
    const auto menu = w.make_game_context_menu();
    EXPECT_EQ(
        captions(menu.get()),
        (std::vector<QString>{
            "Play", "Game Options", "Game Properties", "Edit Game Details",
            "Copy Selected Games To Another Folder", "Delete Selected Games",
            "Copy Game Screenshot Info to Clipboard", "Copy game run parameters to Clipboard",
            "View/Edit Currently Displayed Screenshot", "Take Screenshot", "Refresh Game List",
            "Edit Game Display Grid Columns", "Export Game Display Grid Data or Game Info Files",
            "Import Additional Game Data", "Explore Tavrin.exe Folders"}));
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->text(), "Play");
    const QList<QAction*> actions = menu->actions();
    const auto submenu = [&](const QString& caption) -> QMenu* {
        for (QAction* a : actions)
            if (a->text() == caption) return a->menu();
        return nullptr;
    };
    QMenu* exportMenu = submenu("Export Game Display Grid Data or Game Info Files");
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(
        captions(exportMenu),
        (std::vector<QString>{"Export Game Display Grid data to text, csv, Excel, HTML or XML file",
                              "Create gameinfo.dat game info file for this emulator"}));
    QMenu* explore = submenu("Explore Tavrin.exe Folders");
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(captions(explore),
              (std::vector<QString>{
                  "Expore Selected Game's Folder", "Explore Selected Game's Screenshot Folder",
                  "Explore Selected Game's Emulator Folder", "Explore Copied Games Folder",
                  "Explore Deleted Games Folder"}));

    // "Copy Game Screenshot Info to Clipboard": the picture's folder and name.
    ASSERT_TRUE(wait_for([&] { return !w.picture()->stock_shown(); }));
    for (QAction* a : actions)
        if (a->text() == "Copy Game Screenshot Info to Clipboard") a->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              folder.path() + "gens/snap/sonic");
}

TEST_F(MainWindowTest, GridLayoutIsKeptUnlessReadOnly) {
    {
        TmainForm w(*ctx);
        start(w);
        w.grid()->set_column_shown(GridColumn::manufacturer, false);
        w.grid()->sort_by(GridColumn::romdesc, Qt::DescendingOrder);
        w.close();
        ASSERT_EQ(w.state(), TmainForm::State::Closed);
    }
    ASSERT_TRUE(folder.exists("TAVCFG/gridstatus1.TXT"));
    // The next run of the program.
    ctx = std::make_unique<Context>(folder.path(), dialogs, progress);
    {
        TmainForm w(*ctx);
        start(w);
        EXPECT_FALSE(w.grid()->column_shown(GridColumn::manufacturer));
        EXPECT_EQ(w.grid()->sort_column(), GridColumn::romdesc);
        EXPECT_EQ(w.grid()->sort_order(), Qt::DescendingOrder);
        // In read-only mode a changed layout is not stored.
        ctx->flags.readonlymode = true;
        w.grid()->set_column_shown(GridColumn::manufacturer, true);
        const std::string before = folder.read("TAVCFG/gridstatus1.TXT");
        w.close();
        EXPECT_EQ(folder.read("TAVCFG/gridstatus1.TXT"), before);
    }
}

}  // namespace
}  // namespace tav::test
