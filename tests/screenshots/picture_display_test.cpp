// Stepping through the picture folders by hand and on the automatic switch,
// fitting the picture into its box, and the view and copy-location commands.
#include <gtest/gtest.h>

#include "screenshot_fixture.h"

namespace tav {
namespace {

// Picture positions count from 1: position p names picturefolders[p - 1].
class PictureSwitch : public test::ScreenshotTest {
protected:
    void three_folders(int current) {
        state.picturefolders = {"A/", "B/", "C/"};
        state.currentpicture = current;
    }
};

TEST_F(PictureSwitch, NextAndPreviousWrapAndRemember) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    // A position outside 1 to 3 steps to the first folder going forward and to the last going
    // back.
    const Case cases[] = {
        {1, true, 2},  {2, true, 3},  {3, true, 1},                  // last wraps to the first
        {3, false, 2}, {2, false, 1}, {1, false, 3},                 // first wraps to the last
        {0, true, 1},  {9, true, 1},  {0, false, 3}, {9, false, 3},  // out of range
    };
    for (const auto& c : cases) {
        three_folders(c.from);
        state.autoswitch = true;
        // Cleared so the check below shows that the step itself wrote the remembered folder.
        ctx->settings.lastscreenshotfolder.clear();
        const bool show = c.next ? next_picture(*ctx, state) : previous_picture(*ctx, state);
        EXPECT_TRUE(show);
        EXPECT_EQ(state.currentpicture, c.to) << c.from << (c.next ? " next" : " previous");
        // Stepping by hand remembers the folder it lands on and also turns the automatic switch
        // off.
        EXPECT_EQ(ctx->settings.lastscreenshotfolder, state.picturefolders[c.to - 1]);
        EXPECT_FALSE(state.autoswitch);
    }
}

// With no folders both steps return false, still turn the automatic switch off and leave the
// remembered folder alone.
TEST_F(PictureSwitch, NothingToStepThroughWithoutFolders) {
    ctx->settings.lastscreenshotfolder = "A/";
    state.autoswitch = true;
    EXPECT_FALSE(next_picture(*ctx, state));
    EXPECT_FALSE(state.autoswitch);
    state.autoswitch = true;
    EXPECT_FALSE(previous_picture(*ctx, state));
    EXPECT_FALSE(state.autoswitch);
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "A/");
}

TEST_F(PictureSwitch, AutomaticSwitchStepsWithoutRemembering) {
    three_folders(1);
    ctx->settings.lastscreenshotfolder = "A/";
    // autoswitch_tick's result tells whether the timer keeps running.
    EXPECT_FALSE(autoswitch_tick(state));  // off: the timer stops, nothing moves
    EXPECT_EQ(state.currentpicture, 1);

    toggle_autoswitch(*ctx, state);
    EXPECT_TRUE(state.autoswitch);
    // The delay starts at 3 and the period is the delay times 1000 ms.
    EXPECT_EQ(switch_timer_period_ms(state), 3000);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(autoswitch_tick(state));
        seen.push_back(state.currentpicture);
    }
    // From position 1, four ticks wrap round as 2, 3, 1, 2, and the settings are never written.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "A/");

    // Turning it off remembers where it stopped.
    toggle_autoswitch(*ctx, state);
    EXPECT_FALSE(state.autoswitch);
    // Position 2 was the last step, so "B/" is remembered.
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "B/");
    EXPECT_FALSE(autoswitch_tick(state));
}

// Switched on with no folders, a tick still returns false.
TEST_F(PictureSwitch, TurningOffWithoutFoldersKeepsTheRememberedFolder) {
    ctx->settings.lastscreenshotfolder = "A/";
    toggle_autoswitch(*ctx, state);
    EXPECT_FALSE(autoswitch_tick(state));  // on, but nothing to switch
    toggle_autoswitch(*ctx, state);
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "A/");
}

TEST_F(PictureSwitch, DelayCyclesFromOneToNine) {
    std::vector<int> delays;
    for (int i = 0; i < 9; ++i) {
        change_switch_delay(state);
        delays.push_back(state.switchdelay);
    }
    // Each change adds 1, and 9 wraps to 1, so nine changes come back to the starting delay of 3.
    EXPECT_EQ(delays, (std::vector<int>{4, 5, 6, 7, 8, 9, 1, 2, 3}));
    EXPECT_EQ(switch_timer_period_ms(state), 3000);
    state.switchdelay = 0;  // never outside 1 to 9
    change_switch_delay(state);
    EXPECT_EQ(state.switchdelay, 1);
}

// Unlike turning it off with toggle_autoswitch, stop_autoswitch does not remember the folder, so
// "A/" stays although position 2 is current.
TEST_F(PictureSwitch, BusyControlsStopTheSwitch) {
    three_folders(2);
    ctx->settings.lastscreenshotfolder = "A/";
    toggle_autoswitch(*ctx, state);
    stop_autoswitch(state);
    EXPECT_FALSE(state.autoswitch);
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "A/");
}

// The scale is the smaller of box width / width, box height / height and 1. Halves round to even:
// 100 × 530 scales by 0.5 to 50 × 265, and x = 10 + 132.5 rounds to 10 + 132 = 142. 630 × 1060
// scales by 0.25, and its width of 157.5 rounds to 158.
TEST(FitPicture, ScalesDownKeepingShapeAndCentres) {
    const PictureRect box{10, 20, 315, 265};
    struct Case {
        int w, h;
        PictureRect expected;
    };
    const Case cases[] = {
        {640, 480, {10, 34, 315, 236}},   // wider: 236.25 high, centred vertically
        {200, 100, {68, 102, 200, 100}},  // smaller: never enlarged; 57.5 and 82.5 round to even
        {315, 265, {10, 20, 315, 265}},   // exact fit
        {100, 530, {142, 20, 50, 265}},   // taller
        {630, 1060, {88, 20, 158, 265}},  // both too big, height decides
        {1000, 10, {10, 151, 315, 3}},    // a thin strip
        {0, 0, {168, 152, 0, 0}},         // an empty picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit_picture(c.w, c.h, box), c.expected) << c.w << "x" << c.h;
}

// The size comes from fitting into the box, but centring uses the panel and drops the half. 200 ×
// 101 in 331 × 281 gives x = 131 / 2 = 65 and y = 180 / 2 = 90. 640 × 480 becomes 315 × 236, and y
// = 29 / 2 = 14.
TEST(FitPicture, BigMenuPanelCentresWithTruncation) {
    const PictureRect box{0, 0, 315, 265};
    EXPECT_EQ(fit_picture_in_panel(200, 101, box, {0, 0, 331, 281}),
              (PictureRect{65, 90, 200, 101}));
    EXPECT_EQ(fit_picture_in_panel(640, 480, box, {0, 0, 315, 265}),
              (PictureRect{0, 14, 315, 236}));
}

// A 10 × 8 picture gets 6 points in each of its 4 corners, 24 in all. Each point listed lies in
// one of those corner shapes.
TEST(FrameMarks, SixPixelsInEachCornerWithinThePicture) {
    const auto marks = frame_mark_points(10, 8);
    EXPECT_EQ(marks.size(), 24u);
    for (const auto& p :
         {std::pair{0, 0}, std::pair{2, 0}, std::pair{1, 1}, std::pair{0, 2}, std::pair{9, 0},
          std::pair{7, 0}, std::pair{0, 7}, std::pair{9, 7}, std::pair{8, 6}, std::pair{7, 7}})
        EXPECT_NE(std::find(marks.begin(), marks.end(), p), marks.end())
            << p.first << "," << p.second;
    // Tiny pictures: every point inside, none twice.
    EXPECT_EQ(frame_mark_points(1, 1), (std::vector<std::pair<int, int>>{{0, 0}}));
    // In small pictures the corner shapes overlap, so the points are clipped to the picture and
    // each is kept once: a 3 × 3 picture gets all 9 of its pixels.
    EXPECT_EQ(frame_mark_points(2, 2).size(), 4u);
    EXPECT_EQ(frame_mark_points(3, 3).size(), 9u);  // the corners meet
    EXPECT_TRUE(frame_mark_points(0, 5).empty());
}

// The opener passed in records each file and returns `answer`, so no program is started and every
// outcome can be chosen.
class PictureCommands : public test::ScreenshotTest {
protected:
    std::vector<std::string> opened;
    platform::ShellOpenResult answer = platform::ShellOpenResult::Opened;
    void view(const std::optional<ScreenshotGame>& r) {
        view_current_picture(*ctx, state, r, [this](const std::string& file) {
            opened.push_back(file);
            return answer;
        });
    }
};

// Only the GIF is opened, because GIF comes before BMP in the order of picture types.
TEST_F(PictureCommands, ViewOpensThePictureOfTheCurrentFolder) {
    picture("NES/snaps/Zelda.GIF");
    picture("NES/snaps/Zelda.bmp");
    state.picturefolders = {"NES/snaps/"};
    view(row("Zelda.nes", "NES"));
    EXPECT_EQ(opened, (std::vector<std::string>{path("NES/snaps/Zelda.GIF")}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PictureCommands, ViewOpensTodaysMameSnapshot) {
    picture("MAME/snap/pacman/0000.png");
    state.picturefolders = {"MAME/snap/"};
    view(row("pacman.zip", "MAME"));
    EXPECT_EQ(opened, (std::vector<std::string>{path("MAME/snap/pacman/0000.png")}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// No row, no current folder and a folder without the picture each show the "nothing" text.
// NoAssociation and Failed then have their own texts, and OtherError shows none. The opener runs
// only for the three calls made after the picture exists.
TEST_F(PictureCommands, ViewReportsWhatWentWrong) {
    const std::string nothing = "No recognised game/ROM picture file found - nothing to display.";
    view(std::nullopt);
    view(row("Zelda.nes", "NES"));  // no current folder
    state.picturefolders = {"NES/snaps/"};
    view(row("Zelda.nes", "NES"));  // no picture in it
    picture("NES/snaps/zelda.pcx");
    answer = platform::ShellOpenResult::NoAssociation;
    view(row("Zelda.nes", "NES"));
    answer = platform::ShellOpenResult::Failed;
    view(row("Zelda.nes", "NES"));
    answer = platform::ShellOpenResult::OtherError;  // not reported
    view(row("Zelda.nes", "NES"));

    std::vector<std::string> texts;
    for (const auto& s : dialogs.shown) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         nothing, nothing, nothing,
                         "The screenshot file \"" + path("NES/snaps/zelda.pcx") +
                             "\"\nHas no program assiociated with it - unable to open.",
                         "Windows failed to display the screenshot - unable to proceed."}));
    EXPECT_EQ(opened.size(), 3u);
}

// The blank first entry " " is passed over, and the folder is written as it is on disk ("snaps",
// not "Snaps"). The text is folder plus the game name without its extension. No row gives nullopt
// and an empty game name gives "".
TEST_F(PictureCommands, CopyLocationNamesFolderAndGame) {
    nes().screenshotfolders = {" ", "NES/Snaps/", "NES/titles/"};
    folder.mkdir("NES/snaps");
    EXPECT_EQ(picture_location_text(*ctx, state, std::nullopt), std::nullopt);
    EXPECT_EQ(picture_location_text(*ctx, state, row("", "NES")), "");
    // Without a current folder: the emulator's first screenshot folder, as it is on disk.
    EXPECT_EQ(picture_location_text(*ctx, state, row("Zelda.nes", "NES")), path("NES/snaps/Zelda"));
    state.picturefolders = {"NES/titles/"};
    EXPECT_EQ(picture_location_text(*ctx, state, row("Zelda.nes", "NES")),
              path("NES/titles/Zelda"));
}

}  // namespace
}  // namespace tav
