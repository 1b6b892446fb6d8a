// The main window's display modes on Qt's offscreen platform: the skin a
// fresh settings file opens in, each skin's size and places, the display
// mode button and its menu, centring on a low screen, the window's outline
// and background colour, the Re-sizeable mode's return at start-up, and the
// Donkey Kong decorations.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "config/settings.h"
#include "frontend/display_modes.h"
#include "support/front_end_fixture.h"
#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/big_menu_form.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/magnifier.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/skin_art.h"

namespace tav::test {
namespace {

using ui::TmainForm;

class DisplayModeTest : public ProgramTest {
protected:
    void SetUp() override {
        write_front_end_folder(folder, *ctx, "/bin/true",
                               {{"ecco.zip", "Ecco the Dolphin", QColor(20, 60, 220)},
                                {"sonic.zip", "Sonic the Hedgehog", {}}},
                               {"Sonic the Hedgehog"});
    }

    void start(TmainForm& w) {
        w.show();
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }

    // The display mode settings.txt holds now.
    std::string saved_mode() const {
        const std::string text = folder.read("TAVCFG/settings.txt");
        const auto at = text.find("\r\n32,");
        return at == std::string::npos ? ""
                                       : text.substr(at + 5, text.find("\r\n", at + 2) - at - 5);
    }

    static QRect geometry_of(const SkinRect& r) { return QRect(r.left, r.top, r.width, r.height); }

    static void expect_skin(TmainForm& w, DisplayMode mode) {
        const SkinLayout& skin = skin_layout(static_cast<int>(mode));
        SCOPED_TRACE(skin.name);
        ASSERT_NE(w.skin(), nullptr);
        EXPECT_EQ(w.skin()->mode, mode);
        EXPECT_EQ(w.size(), QSize(skin.width, skin.height));
        EXPECT_EQ(w.picture()->pos(), QPoint(skin.picture.left, skin.picture.top));
        EXPECT_EQ(w.picture()->box().left, skin.picture.left);
        EXPECT_EQ(w.picture()->box().top, skin.picture.top);
        EXPECT_EQ(w.grid()->geometry(), geometry_of(skin.grid));
        EXPECT_EQ(w.findBox()->geometry().topLeft(), QPoint(skin.findBox.left, skin.findBox.top));
        EXPECT_EQ(w.findBox()->width(), skin.findBoxWidth);
        const SkinColour c = skin.findBoxColour;
        EXPECT_EQ(w.findBox()->palette().color(QPalette::Base), QColor(c.red, c.green, c.blue));
        const bool kong = mode == DisplayMode::DonkeyKong;
        EXPECT_EQ(w.picture()->frame_colour(), kong ? QColor(255, 0, 0) : QColor(67, 89, 198));
        EXPECT_EQ(w.fontButton()->isVisible(), kong);
        EXPECT_EQ(w.kongTimer().isActive(), kong);
        EXPECT_EQ(w.kongLift()->isVisible(), kong);
        for (QLabel* eye : w.kongEyes()) EXPECT_EQ(eye->isVisible(), kong);
        // The random play buttons end 16 pixels left of the grid's right edge.
        const QList<QWidget*> random = w.randomPlayButtons();
        ASSERT_EQ(random.size(), 3);
        EXPECT_EQ(random[2]->geometry().right() + 1, skin.grid.right() - 16);
        EXPECT_EQ(random[0]->y(), skin.grid.top);
        EXPECT_LT(random[0]->x(), random[1]->x());
        EXPECT_LT(random[1]->x(), random[2]->x());
    }
};

TEST_F(DisplayModeTest, ASettingsFileWithoutADisplayModeOpensInInvader) {
    folder.write("TAVCFG/settings.txt", "TAVRIN.EXE SETTIMGS\r\n17,Sonic the Hedgehog\r\n");
    TmainForm w(*ctx);
    start(w);
    expect_skin(w, DisplayMode::Invader);
    EXPECT_TRUE(wait_for([&] { return w.picture()->isVisible(); }));
}

TEST_F(DisplayModeTest, TheMenuAppliesEachSkinAndSavesIt) {
    TmainForm w(*ctx);
    start(w);
    auto menu = w.make_display_mode_menu();
    std::vector<QString> captions;
    for (QAction* a : menu->actions()) captions.push_back(a->text());
    EXPECT_EQ(captions, (std::vector<QString>{"Console", "Einstein", "Invader", "Donkey Kong",
                                              "Re-sizeable"}));
    for (int mode : {3, 0, 1, 2, 3}) {
        menu->actions()[mode]->trigger();
        expect_skin(w, static_cast<DisplayMode>(mode));
        EXPECT_EQ(ctx->settings.displaymode, mode);
        EXPECT_EQ(saved_mode(), std::to_string(mode));
    }
    // The picture comes back in its new place.
    ASSERT_TRUE(wait_for([&] { return w.picture()->isVisible(); }));
    EXPECT_TRUE(dialogs.shown.empty());

    // The Re-sizeable mode: the big-menu window takes over.
    menu->actions()[4]->trigger();
    EXPECT_EQ(ctx->settings.displaymode, 4);
    EXPECT_TRUE(w.bigMenu()->isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.kongTimer().isActive());
}

TEST_F(DisplayModeTest, TheButtonFourTimesFromConsoleGoesThroughEverySkinToTheResizeableMode) {
    ctx->settings.displaymode = 0;
    ASSERT_TRUE(save_settings(*ctx));
    TmainForm w(*ctx);
    start(w);
    expect_skin(w, DisplayMode::Console);
    EXPECT_EQ(w.switchButton()->toolTip(), "Switch to \"Einstein\" display mode");

    const auto click = [&] {
        QTest::mouseClick(w.switchButton(), Qt::LeftButton, {}, QPoint(12, 12));
    };
    click();
    expect_skin(w, DisplayMode::Einstein);
    EXPECT_EQ(w.switchButton()->toolTip(), "Switch to rectangular display mode");
    EXPECT_EQ(saved_mode(), "1");
    click();
    expect_skin(w, DisplayMode::Invader);
    // Invader leaves the hint as the skin before it set it.
    EXPECT_EQ(w.switchButton()->toolTip(), "Switch to rectangular display mode");
    click();
    expect_skin(w, DisplayMode::DonkeyKong);
    EXPECT_TRUE(dialogs.shown.empty());
    // The fourth click opens the big-menu window; the mode is saved at the close.
    click();
    EXPECT_TRUE(w.bigMenu()->isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ctx->settings.displaymode, 4);
    EXPECT_EQ(saved_mode(), "3");
}

TEST_F(DisplayModeTest, EachSkinIsCentredOnTheScreen) {
    TmainForm w(*ctx);
    start(w);
    const QRect screen = w.screen()->geometry();
    for (int mode = 0; mode < kSkinCount; ++mode) {
        w.set_display_mode(mode);
        const SkinLayout& skin = skin_layout(mode);
        const SkinPoint at =
            centred_window_position(skin.width, skin.height, screen.width(), screen.height());
        EXPECT_EQ(w.pos(), QPoint(screen.left() + at.left, screen.top() + at.top)) << skin.name;
    }
}

// CTest runs this one on an offscreen screen of 1024 x 600 (low_screen.json).
TEST_F(DisplayModeTest, OnALowScreenTheWindowIsAtTheTop) {
    TmainForm w(*ctx);
    start(w);
    const QRect screen = w.screen()->geometry();
    if (screen.height() >= 665) GTEST_SKIP() << "needs the low screen CTest gives it";
    w.set_display_mode(static_cast<int>(DisplayMode::DonkeyKong));
    EXPECT_EQ(w.y(), screen.top());
    EXPECT_EQ(w.x(), screen.left() + (screen.width() - 657) / 2);
    // Console fits: centred both ways.
    w.set_display_mode(static_cast<int>(DisplayMode::Console));
    EXPECT_EQ(w.pos(), QPoint(screen.left() + (screen.width() - 812) / 2,
                              screen.top() + (screen.height() - 489) / 2));
}

TEST_F(DisplayModeTest, TheOutlineFollowsTheSkinPictureWhileTransparentFormsAreOn) {
    ctx->settings.displaymode = 2;
    TmainForm w(*ctx);
    start(w);
    ASSERT_TRUE(ctx->settings.transparentforms);
    const QImage& invader = ui::skin_background(2);
    // The eye holes and the corner beside a feeler are transparent in the picture.
    const QPoint eyeHole(200, 128), corner(2, 2), grid(300, 400);
    ASSERT_EQ(qAlpha(invader.pixel(eyeHole)), 0);
    ASSERT_EQ(qAlpha(invader.pixel(corner)), 0);
    EXPECT_FALSE(w.window_shape().contains(eyeHole));
    EXPECT_FALSE(w.window_shape().contains(corner));
    EXPECT_TRUE(w.window_shape().contains(grid));

    w.set_transparent_forms(false);
    EXPECT_FALSE(ctx->settings.transparentforms);
    EXPECT_EQ(w.window_shape(), QRegion(w.rect()));

    // Switched on again, a new skin's outline is its own picture's.
    w.set_transparent_forms(true);
    w.set_display_mode(0);
    EXPECT_FALSE(w.window_shape().contains(QPoint(1, 1)));
    EXPECT_TRUE(w.window_shape().contains(QPoint(400, 300)));
    // The strip of the window beyond the picture is not part of the outline.
    EXPECT_FALSE(w.window_shape().contains(QPoint(811, 250)));
}

TEST_F(DisplayModeTest, TheBackgroundColourShowsWhereThePictureIsTransparent) {
    ctx->settings.transparentforms = false;
    ctx->settings.backgroundcolour = 0x0000ff;  // red, as the settings keep colours
    ASSERT_TRUE(save_settings(*ctx));
    TmainForm w(*ctx);
    start(w);
    EXPECT_EQ(w.background_colour(), QColor(255, 0, 0));
    const QImage before = w.grab().toImage();
    EXPECT_EQ(before.pixelColor(2, 2), QColor(255, 0, 0));

    w.set_background_colour(QColor(0, 128, 255));
    EXPECT_EQ(ctx->settings.backgroundcolour, 0xff8000);
    EXPECT_EQ(w.grab().toImage().pixelColor(2, 2), QColor(0, 128, 255));
}

// Every element a skin shows lies on its picture's opaque parts, so the
// cut outline never cuts a control away.
TEST_F(DisplayModeTest, EveryShownElementLiesOnTheSkinPicture) {
    TmainForm w(*ctx);
    start(w);
    for (int mode = 0; mode < kSkinCount; ++mode) {
        w.set_display_mode(mode);
        const QImage& picture = ui::skin_background(mode);
        const QRegion shape = w.window_shape();
        for (QWidget* child :
             w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isHidden()) continue;
            const QRect r = child->geometry();
            if (!r.intersects(w.rect())) continue;  // placed outside: not shown
            for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                EXPECT_TRUE(picture.rect().contains(p) && qAlpha(picture.pixel(p)) == 255 &&
                            shape.contains(p))
                    << skin_layout(mode).name << ": " << child->metaObject()->className() << " "
                    << child->toolTip().toStdString() << " at " << p.x() << "," << p.y();
            }
        }
    }
}

TEST_F(DisplayModeTest, ClosedInTheResizeableModeTheButtonRunsOnceAfterTheStart) {
    // The flag file and Invader stored: a skin is not applied at start, the
    // button runs 100 ms after the splash closes and moves on to Donkey Kong.
    ctx->settings.displaymode = 2;
    ASSERT_TRUE(save_settings(*ctx));
    folder.write("TAVCFG/RECMODE.TXT", std::string(kRecModeLine) + "\r\n");
    TmainForm w(*ctx);
    start(w);
    EXPECT_FALSE(folder.exists("TAVCFG/RECMODE.TXT"));
    ASSERT_TRUE(wait_for([&] { return w.skin()->mode == DisplayMode::DonkeyKong; }));
    expect_skin(w, DisplayMode::DonkeyKong);
    EXPECT_EQ(ctx->settings.displaymode, 3);
}

TEST_F(DisplayModeTest, TheDonkeyKongDecorationsFollowTheAnimation) {
    ctx->settings.displaymode = 3;
    ASSERT_TRUE(save_settings(*ctx));
    TmainForm w(*ctx);
    start(w);
    EXPECT_EQ(w.kongLift()->pos(), QPoint(25, 226));
    EXPECT_EQ(w.kongEyes()[0]->pos(), QPoint(87, 60));
    EXPECT_EQ(w.kongEyes()[1]->pos(), QPoint(91, 60));
    for (QLabel* snore : w.kongSnores()) {
        EXPECT_FALSE(snore->isVisible());
        EXPECT_EQ(snore->pos(), QPoint(87, 218));
    }
    // The timer is stopped so the ticks below are the only ones.
    const_cast<QTimer&>(w.kongTimer()).stop();
    w.kong_tick();
    EXPECT_EQ(w.kongLift()->pos(), QPoint(25, w.kongAnimation().lift_top()));
    EXPECT_EQ(w.kongSnores()[0]->isVisible(), w.kongAnimation().snore() == 1);

    // Another skin hides them; showing the window again resets the animation.
    w.set_display_mode(0);
    EXPECT_FALSE(w.kongLift()->isVisible());
    EXPECT_FALSE(w.kongTimer().isActive());
    EXPECT_EQ(w.kongAnimation().lift_top(), 226);
}

TEST_F(DisplayModeTest, TheLayoutDumpIsWrittenIntoTavcfg) {
    TmainForm w(*ctx);
    start(w);
    w.set_display_mode(0);
    w.dump_layout();
    const std::string dump = folder.read("TAVCFG/layoutdump.txt");
    EXPECT_EQ(dump.rfind("// New form settings.\r\nWidth := 812;\r\nHeight := 489;\r\n", 0), 0u)
        << dump;
    EXPECT_NE(dump.find("grid.Left := 106;\r\ngrid.Top := 298;\r\n"), std::string::npos);
    // Its button is never shown.
    bool hiddenDumpButton = false;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == "Dump Controls") hiddenDumpButton = b->isHidden();
    EXPECT_TRUE(hiddenDumpButton);
}

}  // namespace
}  // namespace tav::test
