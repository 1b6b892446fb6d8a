// The big-menu window (the Re-sizeable display mode) on Qt's offscreen
// platform: the main window's parts move in and back, the standard button
// and its menu, closing it ends the program and the next start reopens it,
// its geometry and grid font files, its smallest size and its web site.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

#include "config/settings.h"
#include "frontend/big_menu_rules.h"
#include "frontend/display_modes.h"
#include "info/game_information.h"
#include "support/front_end_fixture.h"
#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/big_menu_form.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/magnifier.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

namespace tav::test {
namespace {

using ui::TBigMenuForm;
using ui::TmainForm;

// Each test starts from a folder written with a launch command of /bin/true and two games, each
// given a colour. The helpers show the main window and wait until it is ready, enter the big-menu
// window the way a user would, and rebuild the context to act as a second run over the same
// folder.
class BigMenuTest : public ProgramTest {
protected:
    void SetUp() override {
        write_front_end_folder(folder, *ctx, "/bin/true",
                               {{"ecco.zip", "Ecco the Dolphin", QColor(20, 60, 220)},
                                {"sonic.zip", "Sonic the Hedgehog", QColor(18, 201, 77)}},
                               {"Sonic the Hedgehog"});
    }

    // An ASSERT inside this void helper only returns from the helper, so a test that calls it
    // keeps running after a failed start and its own checks then fail too.
    void start(TmainForm& w) {
        w.show();
        // Loading ends some time after show(), so the state is polled; any state other than Ready
        // after loading counts as a failed start.
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }

    // The main window in Donkey Kong, then the display mode button once more.
    void enter_from_kong(TmainForm& w) {
        // The display mode button is clicked once more after Donkey Kong is set, and the assertion
        // below shows that this click lands on the big-menu window.
        w.set_display_mode(static_cast<int>(DisplayMode::DonkeyKong));
        // The click at (12, 12) falls inside the button, so the button's own click handling runs
        // rather than a direct call.
        QTest::mouseClick(w.switchButton(), Qt::LeftButton, {}, QPoint(12, 12));
        ASSERT_TRUE(w.bigMenu()->isVisible());
    }

    // A second run of the program over the same folder.
    void restart() { ctx = std::make_unique<Context>(folder.path(), dialogs, progress); }
};

// Checks every part that moves into the big-menu window, then every part that returns when the
// standard button takes the program back to Console.
TEST_F(BigMenuTest, TheMainWindowsPartsMoveInAndBack) {
    TmainForm w(*ctx);
    start(w);
    enter_from_kong(w);
    TBigMenuForm* big = w.bigMenu();
    EXPECT_TRUE(big->active());
    EXPECT_TRUE(w.resizeable_mode());
    // In the Re-sizeable mode only the big-menu window is shown; the main window stays hidden
    // while its widgets live in the big menu.
    EXPECT_FALSE(w.isVisible());
    // Mode 4 is the Re-sizeable mode; Console is 0, as checked after the return.
    EXPECT_EQ(ctx->settings.displaymode, 4);
    EXPECT_EQ(big->windowTitle(), "Tavrin.exe: Emulator Frontend  (2 Games)");
    EXPECT_EQ(w.grid()->window(), big);
    // The grid, the find box and the random play buttons are re-parented into the big menu's
    // areas, not copied, so the same widgets are compared before and after.
    EXPECT_EQ(w.grid()->parentWidget(), big->gridArea());
    EXPECT_EQ(w.findBox()->parentWidget(), big->middleStrip());
    EXPECT_EQ(w.findBox()->pos(), QPoint(2, 0));
    EXPECT_EQ(w.findBox()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(w.picture()->window(), big);
    EXPECT_EQ(w.picture()->pos(), QPoint(0, 0));
    // The magnifier is hidden here and shown again once the Console skin is applied.
    EXPECT_FALSE(w.magnifier()->isVisible());
    for (QWidget* b : w.randomPlayButtons()) EXPECT_EQ(b->parentWidget(), big->gridArea());
    // The selected game's picture and information text.
    ASSERT_TRUE(wait_for([&] { return w.picture()->isVisible(); }));
    // The frame is black in the big menu but (67, 89, 198) in the Console skin, so this colour
    // shows which host painted the picture.
    EXPECT_EQ(w.picture()->frame_colour(), QColor(0, 0, 0));
    EXPECT_EQ(big->informationText()->toPlainText().toStdString(), kNonMameGameLine);
    EXPECT_EQ(big->standardButton()->toolTip(), "Switch to \"Game Console\" display mode");
    // Every control the long operations lock includes the window's own.
    for (QWidget* control : big->lockable_controls())
        EXPECT_TRUE(w.lockable_controls().contains(control));

    // The standard button: back to Console, the parts at home again.
    QTest::mouseClick(big->standardButton(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_FALSE(big->isVisible());
    EXPECT_FALSE(big->active());
    EXPECT_TRUE(w.isVisible());
    ASSERT_NE(w.skin(), nullptr);
    EXPECT_EQ(w.skin()->mode, DisplayMode::Console);
    EXPECT_EQ(ctx->settings.displaymode, 0);
    // Back home, the grid takes the Console skin's rectangle from skin_layout(0).
    const SkinRect grid = skin_layout(0).grid;
    EXPECT_EQ(w.grid()->parentWidget(), w.centralWidget());
    EXPECT_EQ(w.grid()->geometry(), QRect(grid.left, grid.top, grid.width, grid.height));
    EXPECT_EQ(w.findBox()->parentWidget(), w.centralWidget());
    EXPECT_EQ(w.picture()->parentWidget(), w.centralWidget());
    EXPECT_TRUE(w.magnifier()->isVisible());
    // Leaving the big menu writes its geometry file.
    EXPECT_TRUE(folder.exists("TAVCFG/BIGFORM.TXT"));
    ASSERT_TRUE(wait_for([&] { return w.picture()->isVisible(); }));
    EXPECT_EQ(w.picture()->frame_colour(), QColor(67, 89, 198));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(BigMenuTest, TheStandardButtonsMenuChoosesTheSkin) {
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    TBigMenuForm* big = w.bigMenu();
    ASSERT_TRUE(big->isVisible());
    auto menu = big->make_mode_menu();
    std::vector<QString> captions;
    for (QAction* a : menu->actions()) captions.push_back(a->text());
    EXPECT_EQ(captions, (std::vector<QString>{"Console", "Einstein", "Invader", "Donkey Kong",
                                              "Re-sizable"}));
    // The current mode is both checked and disabled, and triggering it anyway leaves the big menu
    // open.
    EXPECT_TRUE(menu->actions()[4]->isChecked());
    EXPECT_FALSE(menu->actions()[4]->isEnabled());
    menu->actions()[4]->trigger();  // already in it: nothing happens
    EXPECT_TRUE(big->isVisible());
    // Action 3 is Donkey Kong, whose skin starts the Kong animation timer.
    menu->actions()[3]->trigger();
    EXPECT_FALSE(big->isVisible());
    EXPECT_EQ(w.skin()->mode, DisplayMode::DonkeyKong);
    EXPECT_TRUE(w.kongTimer().isActive());
    // The settings line keyed 32 holds the display mode, so "32,3" shows Donkey Kong was saved.
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n32,3\r\n"), std::string::npos);
}

TEST_F(BigMenuTest, ClosingItEndsTheProgramAndTheNextStartReopensIt) {
    {
        TmainForm w(*ctx);
        start(w);
        enter_from_kong(w);
        // Closing the big-menu window closes the whole program: the state becomes Closed, the flag
        // file is written with its single header line, and mode 4 is saved.
        w.bigMenu()->close();
        EXPECT_EQ(w.state(), TmainForm::State::Closed);
        EXPECT_EQ(folder.read("TAVCFG/RECMODE.TXT"),
                  "Tavrin.exe form state flag file - this file can be safely deleted at any "
                  "time.\r\n");
        EXPECT_TRUE(folder.exists("TAVCFG/BIGFORM.TXT"));
        EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n32,4\r\n"), std::string::npos);
    }
    // The next start: the Re-sizeable mode comes back 100 ms after it.
    restart();
    {
        TmainForm w(*ctx);
        start(w);
        // The big menu comes back after a delay, so its visibility is polled instead of checked at
        // once.
        ASSERT_TRUE(wait_for([&] { return w.bigMenu()->isVisible(); }));
        EXPECT_FALSE(w.isVisible());
        // The flag file is consumed at start-up, so a later run without a new close reopens in
        // Console.
        EXPECT_FALSE(folder.exists("TAVCFG/RECMODE.TXT"));
        // Closing the main window (the system ending the program) also leaves the flag.
        w.close();
        // Closing the main window writes the flag again while the big menu is the active display.
        EXPECT_TRUE(folder.exists("TAVCFG/RECMODE.TXT"));
        EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n32,4\r\n"), std::string::npos);
    }
    // Without the flag file the stored mode 4 gives Console.
    ASSERT_TRUE(platform::remove_file(folder.path() + "TAVCFG/RECMODE.TXT"));
    restart();
    TmainForm w(*ctx);
    start(w);
    // Waiting 300 ms, well past the 100 ms delay, gives a wrong reopening the time to show before
    // the checks.
    QTest::qWait(300);
    EXPECT_FALSE(w.bigMenu()->isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.skin()->mode, DisplayMode::Console);
}

TEST_F(BigMenuTest, TheGeometryComesBackMaximisedWithThePicturePanelsWidth) {
    // The stored geometry is position (30, 40), size 900 x 560 and a picture panel width of 400,
    // all checked below.
    write_big_form(*ctx, 30, 40, 900, 560, false, 400);
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    TBigMenuForm* big = w.bigMenu();
    EXPECT_EQ(big->pos(), QPoint(30, 40));
    EXPECT_EQ(big->size(), QSize(900, 560));
    EXPECT_EQ(big->picturePanel()->width(), 400);
    big->showMaximized();
    // The short wait lets the maximise take effect before the standard button writes the geometry
    // file.
    QTest::qWait(50);
    big->standardButton()->click();
    // After maximising, the file holds a Y line followed by the panel width 400.
    EXPECT_NE(folder.read("TAVCFG/BIGFORM.TXT").find("\r\nY\r\n400\r\n"), std::string::npos)
        << folder.read("TAVCFG/BIGFORM.TXT");

    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    // The next entry into the Re-sizeable mode restores the maximised state and the same panel
    // width.
    EXPECT_TRUE(big->isMaximized());
    EXPECT_EQ(big->picturePanel()->width(), 400);
}

TEST_F(BigMenuTest, AFourthLineThatIsNotANumberKeepsTheSizeAndAnOffScreenPlaceComesBack) {
    const std::string header = std::string(kBigFormHeader) + "\r\n";
    // The file lines after the header are 50, 60, "wide", 500 and N; the third line is not a
    // number.
    folder.write("TAVCFG/BIGFORM.TXT", header + "50\r\n60\r\nwide\r\n500\r\nN\r\n");
    TmainForm w(*ctx);
    start(w);
    TBigMenuForm* big = w.bigMenu();
    // The size before the first entry is the window's own designed size, which the bad line must
    // leave unchanged.
    const QSize design = big->size();
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    EXPECT_EQ(big->pos(), QPoint(50, 60));
    // The position still applies even though the width line is rejected.
    EXPECT_EQ(big->size(), design);

    // Left where a screen was once: brought back onto this one.
    big->standardButton()->click();
    // A stored place of (9000, 9000) lies beyond the offscreen screen.
    folder.write("TAVCFG/BIGFORM.TXT", header + "9000\r\n9000\r\n900\r\n500\r\nN\r\n");
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    const QRect screen = big->screen()->availableGeometry();
    // Only an overlap with the available area is required, not an exact position.
    EXPECT_TRUE(screen.intersects(QRect(big->pos(), big->size())))
        << big->pos().x() << "," << big->pos().y();
}

TEST_F(BigMenuTest, ItNeverGetsSmallerThan668By365) {
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    TBigMenuForm* big = w.bigMenu();
    big->resize(500, 300);
    // 500 x 300 is below the smallest size, so both sides clamp to 668 x 365.
    EXPECT_EQ(big->size(), QSize(668, 365));
    big->resize(700, 400);
    EXPECT_EQ(big->size(), QSize(700, 400));
    // The resize rule: the find box follows the information text's width.
    QTest::qWait(20);
    EXPECT_EQ(w.findBox()->width(), big->informationText()->width() + 55);
}

TEST_F(BigMenuTest, TheGridFontHoldsInEveryMode) {
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    TBigMenuForm* big = w.bigMenu();
    // From the checks below, 13 is the point size, the first true is bold and {200, 0, 0} is the
    // text colour.
    const GridFont font{"Serif", 13, true, false, false, false, {200, 0, 0}, 1};
    big->apply_grid_font(font);
    big->standardButton()->click();
    // Leaving the big menu saves the font, and reading it back gives the same value.
    EXPECT_EQ(read_grid_font(*ctx), font);
    // Applying a skin loads it again: a font changed meanwhile is replaced.
    w.grid()->view()->setFont(QFont("Sans", 7));
    w.set_display_mode(1);
    // Applying a skin reloads the saved font, so the Sans 7 set directly on the view is replaced
    // by the stored Serif 13 bold.
    w.switch_to_correct_form();
    EXPECT_EQ(w.grid()->view()->font().pointSize(), 13);
    EXPECT_TRUE(w.grid()->view()->font().bold());
    EXPECT_EQ(w.grid()->view()->palette().color(QPalette::Text), QColor(200, 0, 0));
}

// The Donkey Kong skin's font button chooses the grid font too; it is kept
// when the program closes.
TEST_F(BigMenuTest, TheFontButtonsChoiceIsKeptAtClose) {
    // Donkey Kong is saved before the window is built, because only that skin shows the font
    // button.
    ctx->settings.displaymode = 3;
    ASSERT_TRUE(save_settings(*ctx));
    TmainForm w(*ctx);
    start(w);
    ASSERT_TRUE(w.fontButton()->isVisible());
    // The dialog handler is registered before the click, since the click opens the dialog and this
    // handler is what answers it.
    when_shown<QFontDialog>([](QFontDialog* dialog) {
        QFont font("Serif");
        font.setPointSize(15);
        font.setItalic(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    QTest::mouseClick(w.fontButton(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(w.grid()->view()->font().pointSize(), 15);
    EXPECT_TRUE(w.grid()->view()->font().italic());
    // Choosing a font does not write the file at once; only after the close does read_grid_font
    // find size 15 italic.
    EXPECT_FALSE(folder.exists("TAVCFG/BIGFONTA.TXT"));
    w.close();
    const auto kept = read_grid_font(*ctx);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->size, 15);
    EXPECT_TRUE(kept->italic);
}

// A game's window takes the screen: the front end steps aside with the
// window it shows, and the hidden main window stays hidden.
TEST_F(BigMenuTest, SteppingAsideForAGameMinimisesTheBigMenuWindow) {
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(static_cast<int>(DisplayMode::Resizeable));
    TBigMenuForm* big = w.bigMenu();
    big->showMaximized();
    // Stepping aside minimises the big menu, and the main window, hidden in this mode, stays
    // hidden.
    w.step_aside(true);
    EXPECT_TRUE(big->isMinimized());
    EXPECT_FALSE(w.isVisible());
    w.step_aside(false);
    EXPECT_FALSE(big->isMinimized());
    // Stepping back restores the maximised state the window had before.
    EXPECT_TRUE(big->isMaximized());
    EXPECT_TRUE(big->isVisible());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(BigMenuTest, TheWebSiteLabelTellsWhenTheBrowserCannotBeOpened) {
    TmainForm w(*ctx);
    start(w);
    TBigMenuForm* big = w.bigMenu();
    std::string opened;
    // The opener is passed in, so no browser is started; an Opened result gets the address and
    // shows no dialog.
    big->open_web_site([&](const std::string& address) {
        opened = address;
        return platform::ShellOpenResult::Opened;
    });
    EXPECT_FALSE(opened.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    for (auto failure :
         {platform::ShellOpenResult::NoAssociation, platform::ShellOpenResult::Failed})
        big->open_web_site([&](const std::string&) { return failure; });
    // Each failure result, NoAssociation and Failed, shows one dialog, so two calls give two
    // dialogs.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Unable to connect to the website, please connect manually using yourweb browser.");
}

}  // namespace
}  // namespace tav::test
