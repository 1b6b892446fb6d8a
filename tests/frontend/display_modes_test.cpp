// The display modes without a display: the skins' numbers, the order the
// display mode button steps through, where a window is centred, the random
// play buttons' row, the flag file and layout dump, and the Donkey Kong
// animation driven tick by tick.
#include "frontend/display_modes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Lift = DonkeyKongAnimation::LiftPhase;

// One row per skin, checked field by field through skin_layout using the mode's integer value. A
// null hint means that skin's switch button has no hint text.
TEST(SkinLayouts, HoldTheSkinsNumbers) {
    struct Expected {
        DisplayMode mode;
        int width, height;
        int picture, pictureWidth, pictureHeight;
        SkinPoint origin;
        SkinRect grid;
        SkinPoint findBox;
        int findWidth;
        SkinColour findColour;
        std::string style;
        const char* hint;
        bool frameFlag;
    };
    const SkinColour blue{0, 0, 255}, green{0, 128, 0}, red{206, 0, 0};
    const Expected table[] = {
        {DisplayMode::Console,
         812,
         489,
         0,
         810,
         488,
         {249, 13},
         {106, 298, 601, 185},
         {270, 278},
         260,
         blue,
         "UserFormat4",
         "Switch to \"Einstein\" display mode",
         false},
        {DisplayMode::Einstein,
         633,
         591,
         4,
         633,
         587,
         {295, 20},
         {1, 347, 632, 239},
         {86, 327},
         260,
         blue,
         "UserFormat4",
         "Switch to rectangular display mode",
         false},
        {DisplayMode::Invader,
         832,
         654,
         28,
         832,
         654,
         {258, 18},
         {108, 304, 616, 244},
         {282, 566},
         270,
         green,
         "UserFormat1",
         nullptr,
         false},
        {DisplayMode::DonkeyKong,
         657,
         665,
         29,
         656,
         664,
         {265, 18},
         {17, 300, 620, 348},
         {19, 277},
         225,
         red,
         "UserFormat3",
         nullptr,
         true},
    };
    for (const Expected& e : table) {
        const SkinLayout& s = skin_layout(static_cast<int>(e.mode));
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.mode, e.mode);
        EXPECT_EQ(s.width, e.width);
        EXPECT_EQ(s.height, e.height);
        EXPECT_EQ(s.backgroundIndex, e.picture);
        EXPECT_EQ(s.backgroundWidth, e.pictureWidth);
        EXPECT_EQ(s.backgroundHeight, e.pictureHeight);
        EXPECT_EQ(s.picture, e.origin);
        EXPECT_EQ(s.grid, e.grid);
        EXPECT_EQ(s.findBox, e.findBox);
        EXPECT_EQ(s.findBoxWidth, e.findWidth);
        EXPECT_EQ(s.findBoxColour, e.findColour);
        EXPECT_EQ(s.gridStyle, e.style);
        if (e.hint)
            EXPECT_STREQ(s.switchHint, e.hint);
        else
            EXPECT_EQ(s.switchHint, nullptr);
        EXPECT_EQ(s.frameColourFlag, e.frameFlag);
    }
}

// Values such as -1, 4, 5 and 99 name no skin and fall back to the Console layout instead of
// failing.
TEST(SkinLayouts, OtherModeValuesApplyConsole) {
    for (int mode : {-1, 4, 5, 99}) EXPECT_EQ(skin_layout(mode).mode, DisplayMode::Console) << mode;
}

// Where a skin shows no caption or label, the element is outside the window.
TEST(SkinLayouts, CaptionsShowOnlyInConsoleAndTheSelectorLabelNotInInvader) {
    for (const SkinLayout& s : skin_layouts()) {
        SCOPED_TRACE(s.name);
        // Inside means 0 <= left < width and 0 <= top < height. A point exactly on the right or
        // bottom edge therefore already counts as outside.
        const auto inside = [&](SkinElement e) {
            const SkinPoint p = s.at(e);
            return p.left >= 0 && p.top >= 0 && p.left < s.width && p.top < s.height;
        };
        const bool console = s.mode == DisplayMode::Console;
        for (SkinElement caption : {SkinElement::OptionsCaption, SkinElement::RefreshCaption,
                                    SkinElement::HelpCaption, SkinElement::SwitchCaption})
            EXPECT_EQ(inside(caption), console);
        EXPECT_EQ(inside(SkinElement::SelectorLabel), s.mode != DisplayMode::Invader);
        EXPECT_EQ(inside(SkinElement::Font), s.mode == DisplayMode::DonkeyKong);
        EXPECT_TRUE(inside(SkinElement::Switch));
        EXPECT_TRUE(inside(SkinElement::Close));
    }
}

// From modes 0 to 2 the button steps to the next fixed skin with resizeable false. From 3 onward
// it asks for mode+1 with resizeable true, so 3 leads to 4 and 4 leads to 5.
TEST(DisplayModeButton, StepsThroughTheSkinsThenOpensTheResizeableMode) {
    const DisplayModeStep expected[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (int from = 0; from <= 4; ++from) {
        const DisplayModeStep step = next_display_mode(from);
        EXPECT_EQ(step.displaymode, expected[from].displaymode) << from;
        EXPECT_EQ(step.resizeable, expected[from].resizeable) << from;
    }
}

// Each axis is centred on its own as (screen - window) / 2 and clamped at 0 when the window is
// larger. For example 1280-832=448 gives left 224, 1024-654=370 gives top 185, and (1024-832)/2
// gives left 96.
TEST(CentredWindow, ClampsToTheScreen) {
    struct Case {
        int width, height, screenWidth, screenHeight;
        SkinPoint expected;
    };
    const Case cases[] = {
        {832, 654, 1280, 1024, {224, 185}},
        {832, 654, 1024, 600, {96, 0}},  // a screen lower than the window: top 0
        {832, 654, 800, 1024, {0, 185}},
        {657, 665, 657, 665, {0, 0}},  // exactly the screen's size
        {812, 489, 640, 480, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centred_window_position(c.width, c.height, c.screenWidth, c.screenHeight),
                  c.expected)
            << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
}

// Worked case: the grid's right edge is 106+601=707 and the row ends 16 short of it at 691. The
// three 22-wide buttons therefore cover 625 to 691, all at the grid's top of 298.
TEST(RandomPlayButtons, SitInARowAtTheGridsTopEndingSixteenPixelsFromItsRight) {
    const SkinRect grid{106, 298, 601, 185};  // right edge 707
    const auto row = random_button_positions(grid, 22);
    EXPECT_EQ(row[0], (SkinPoint{691 - 66, 298}));
    EXPECT_EQ(row[1], (SkinPoint{691 - 44, 298}));
    EXPECT_EQ(row[2], (SkinPoint{691 - 22, 298}));
}

// --- the Donkey Kong animation ---

class KongTest : public ::testing::Test {
protected:
    // The mouse right on the eyes' start, so they stay put.
    bool tick() { return kong.tick({89, 62}, {0, 0}); }
    // Each test gets a fresh object, so the lift starts at 226 and rising and the eyes start at
    // their starting places.
    DonkeyKongAnimation kong;
};

// Worked cycle: the lift goes from 226 to 148 in 78 one-pixel ticks, holds for ten ticks, takes 78
// ticks back to 226 and holds ten more. That is 176 ticks per cycle, and tick 177 starts rising
// again at 225.
TEST_F(KongTest, TheLiftRisesAPixelATickWaitsTenTicksAndFallsBack) {
    EXPECT_EQ(kong.lift_top(), 226);
    EXPECT_EQ(kong.lift_phase(), Lift::Rising);
    // 78 ticks up, one pixel each.
    for (int i = 1; i <= 78; ++i) {
        tick();
        ASSERT_EQ(kong.lift_top(), 226 - i) << "tick " << i;
    }
    EXPECT_EQ(kong.lift_phase(), Lift::WaitingAtTop);
    for (int i = 1; i <= 10; ++i) {
        tick();
        ASSERT_EQ(kong.lift_top(), 148) << "wait " << i;
    }
    EXPECT_EQ(kong.lift_phase(), Lift::Falling);
    for (int i = 1; i <= 78; ++i) {
        tick();
        ASSERT_EQ(kong.lift_top(), 148 + i) << "tick " << i;
    }
    EXPECT_EQ(kong.lift_phase(), Lift::WaitingAtBottom);
    for (int i = 1; i <= 10; ++i) {
        tick();
        ASSERT_EQ(kong.lift_top(), 226) << "wait " << i;
    }
    tick();
    EXPECT_EQ(kong.lift_top(), 225);
    EXPECT_EQ(kong.lift_phase(), Lift::Rising);
}

// The eyes move at most one pixel per axis, on ticks 1, 4, 7 and so on, toward the mouse with the
// window's offset taken into account. Here the left eye stays within x 85..87 and the right eye
// within x 91..93, both within y 58..60.
TEST_F(KongTest, TheEyesFollowTheMouseEveryThirdTickWithinTheirSockets) {
    // The mouse far to the lower right of a window at (100, 50).
    const SkinPoint mouse{2000, 2000};
    const SkinPoint window{100, 50};
    kong.tick(mouse, window);
    EXPECT_EQ(kong.left_eye(), (SkinPoint{87, 60}));  // held in its socket
    EXPECT_EQ(kong.right_eye(), (SkinPoint{92, 60}));
    kong.tick(mouse, window);
    kong.tick(mouse, window);
    EXPECT_EQ(kong.right_eye(), (SkinPoint{92, 60}));  // ticks 2 and 3 wait
    kong.tick(mouse, window);
    EXPECT_EQ(kong.right_eye(), (SkinPoint{93, 60}));
    for (int i = 0; i < 3; ++i) kong.tick(mouse, window);
    EXPECT_EQ(kong.right_eye(), (SkinPoint{93, 60}));

    // Up and to the left: the other ends of the sockets.
    kong.reset();
    // reset also restarts the every-third-tick count, so the tenth tick below is a moving one.
    for (int i = 0; i < 9; ++i) kong.tick({0, 0}, window);
    EXPECT_EQ(kong.left_eye(), (SkinPoint{85, 58}));
    EXPECT_EQ(kong.right_eye(), (SkinPoint{91, 58}));
    kong.tick(mouse, window);
    EXPECT_EQ(kong.right_eye(), (SkinPoint{92, 59}));
}

// From the reset value 0 the frame runs 1, 2, 3 and then wraps to 0. A fifth step brings it back
// to 1.
TEST_F(KongTest, SnoresCycleEveryNinthTick) {
    std::vector<int> shown;
    for (int i = 0; i < 37; ++i) {
        tick();
        shown.push_back(kong.snore());
    }
    // Steps on ticks 1, 10, 19, 28 and 37.
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[8], 1);
    EXPECT_EQ(shown[9], 2);
    EXPECT_EQ(shown[18], 3);
    EXPECT_EQ(shown[27], 0);
    EXPECT_EQ(shown[36], 1);
}

// The callback runs inside the outer tick while busy() is true, so the nested tick returns false
// and changes nothing. The lift moves only once, to 225, and the guard is cleared afterwards.
TEST_F(KongTest, ATickArrivingWhileOneRunsIsSkipped) {
    bool inner = true;
    EXPECT_TRUE(kong.tick({89, 62}, {0, 0}, [&] { inner = tick(); }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(kong.lift_top(), 225);
    EXPECT_FALSE(kong.busy());
}

// An exception thrown by the callback stays inside the tick: it still returns true, the busy guard
// is released, and the lift step made before the callback is kept. The next tick then takes the
// lift from 225 to 224.
TEST_F(KongTest, AFailingTickLeavesTheNextOneRunning) {
    EXPECT_TRUE(kong.tick({89, 62}, {0, 0}, [] { throw std::runtime_error("drawing failed"); }));
    EXPECT_FALSE(kong.busy());
    EXPECT_TRUE(tick());
    EXPECT_EQ(kong.lift_top(), 224);
}

// A hundred ticks with the mouse at the origin move the lift, the eyes and the snore away from
// their start. reset must restore every one of them, including the right eye's starting x of 91.
TEST_F(KongTest, ResetPutsEverythingBack) {
    for (int i = 0; i < 100; ++i) kong.tick({0, 0}, {0, 0});
    kong.reset();
    EXPECT_EQ(kong.lift_top(), 226);
    EXPECT_EQ(kong.lift_phase(), Lift::Rising);
    EXPECT_EQ(kong.left_eye(), (SkinPoint{87, 60}));
    EXPECT_EQ(kong.right_eye(), (SkinPoint{91, 60}));
    EXPECT_EQ(kong.snore(), 0);
}

// --- files in TAVCFG ---

class DisplayModeFiles : public test::ProgramTest {
protected:
    void SetUp() override { folder.mkdir("TAVCFG"); }
};

// In read-only mode the writer does nothing, so the flag file appears only after the second call.
// Its content is kRecModeLine followed by CRLF.
TEST_F(DisplayModeFiles, TheFlagFileIsWrittenUnlessReadOnly) {
    EXPECT_FALSE(recmode_file_exists(*ctx));
    ctx->flags.readonlymode = true;
    write_recmode_file(*ctx);
    EXPECT_FALSE(recmode_file_exists(*ctx));
    ctx->flags.readonlymode = false;
    write_recmode_file(*ctx);
    EXPECT_TRUE(recmode_file_exists(*ctx));
    EXPECT_EQ(folder.read("TAVCFG/RECMODE.TXT"), std::string(kRecModeLine) + "\r\n");
}

// The dump is a header comment, then Width and Height, then Left, Top, Width and Height for each
// named rectangle, with every line ending in CRLF. A successful write shows no dialog.
TEST_F(DisplayModeFiles, TheLayoutDumpGoesIntoTavcfg) {
    const std::string text = layout_dump_text(812, 489, {{"grid", SkinRect{106, 298, 601, 185}}});
    EXPECT_EQ(text,
              "// New form settings.\r\nWidth := 812;\r\nHeight := 489;\r\ngrid.Left := 106;\r\n"
              "grid.Top := 298;\r\ngrid.Width := 601;\r\ngrid.Height := 185;\r\n");
    EXPECT_TRUE(write_layout_dump(*ctx, text));
    EXPECT_EQ(folder.read("TAVCFG/layoutdump.txt"), text);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The injected fault lasts only for the inner block, so the report is checked after the block
// ends. A failed write returns false, shows one message naming the target path, and leaves no file
// behind.
TEST_F(DisplayModeFiles, AFailedLayoutDumpIsReported) {
    {
        platform::testing::FaultInjection faults;
        faults.writing_fails(ctx->tavcfg());
        EXPECT_FALSE(write_layout_dump(*ctx, "// New form settings.\r\n"));
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Can't write to " + ctx->tavcfg() + "layoutdump.txt - dump failed.");
    EXPECT_FALSE(folder.exists("TAVCFG/layoutdump.txt"));
}

}  // namespace
}  // namespace tav
