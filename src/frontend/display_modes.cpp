/*
 * Holds the four skins' layouts as constant tables and answers lookups into them, works out window
 * and button positions, writes the Re-sizeable flag file and the layout dump into the storage
 * folder, and runs the Donkey Kong animation. The layout functions only read the tables or do
 * arithmetic. The animation object keeps all of its own state: each tick runs three steppers in a
 * fixed order (lift, then eyes, then snore), each with its own counter. A busy flag kept across
 * ticks stops a second tick from running inside one that has not finished.
 */
#include "frontend/display_modes.h"

#include <algorithm>

#include "core/host.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The find box colours, as red, green and blue from 0 to 255, used by the kSkins entries below.
constexpr SkinColour kBlue{0, 0, 255};
constexpr SkinColour kDarkGreen{0, 128, 0};
constexpr SkinColour kKongRed{206, 0, 0};

using E = SkinElement;

// Each skin's element places, in SkinElement order. The buttons are 24
// pixels square, the captions about 40 x 16; they sit on the opaque parts
// of the skin's own artwork (skin_art.cpp draws wells under them).
constexpr std::array<SkinPoint, kSkinElementCount> kConsoleElements = {{
    {72, 80},    // Options
    {72, 150},   // Refresh
    {716, 80},   // Help
    {716, 150},  // Switch
    {672, 222},  // NextPicture
    {588, 222},  // PreviousPicture
    {616, 222},  // AutoSwitch
    {646, 224},  // Delay
    {706, 18},   // Minimise
    {736, 18},   // Close
    kOutsideWindow,
    {64, 60},    // OptionsCaption
    {64, 130},   // RefreshCaption
    {714, 60},   // HelpCaption
    {708, 130},  // SwitchCaption
    {548, 281},  // GameCount
    {178, 281},  // SelectorLabel
}};

// Einstein shows no captions and no Font button: kOutsideWindow moves those elements off the
// window rather than hiding them. Of the four skins, only Donkey Kong places the Font button.
constexpr std::array<SkinPoint, kSkinElementCount> kEinsteinElements = {{
    {22, 252},   // Options
    {54, 252},   // Refresh
    {86, 252},   // Help
    {118, 252},  // Switch
    {258, 252},  // NextPicture
    {178, 252},  // PreviousPicture
    {206, 252},  // AutoSwitch
    {234, 254},  // Delay
    {572, 295},  // Minimise
    {600, 295},  // Close
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    {360, 329},  // GameCount
    {88, 308},   // SelectorLabel
}};

constexpr std::array<SkinPoint, kSkinElementCount> kInvaderElements = {{
    {150, 160},  // Options
    {150, 200},  // Refresh
    {658, 160},  // Help
    {658, 200},  // Switch
    {454, 600},  // NextPicture
    {362, 600},  // PreviousPicture
    {392, 600},  // AutoSwitch
    {424, 602},  // Delay
    {698, 26},   // Minimise
    {726, 26},   // Close
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    {566, 569},  // GameCount
    kOutsideWindow,
}};

constexpr std::array<SkinPoint, kSkinElementCount> kDonkeyKongElements = {{
    {160, 60},   // Options
    {160, 96},   // Refresh
    {160, 132},  // Help
    {160, 168},  // Switch
    {606, 190},  // NextPicture
    {606, 100},  // PreviousPicture
    {606, 130},  // AutoSwitch
    {608, 162},  // Delay
    {596, 22},   // Minimise
    {624, 22},   // Close
    {160, 204},  // Font
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    kOutsideWindow,
    {256, 280},  // GameCount
    {19, 258},   // SelectorLabel
}};

// The entries must stay in DisplayMode order, because skin_layout indexes this array by the mode
// number. Each entry's fields follow SkinLayout's declaration order: the window size, the
// background index and size, the picture origin, the grid, the find box place, width and colour,
// the grid style, the switch hint, the corner flag, the label colours and the elements.
constexpr std::array<SkinLayout, kSkinCount> kSkins = {{
    {DisplayMode::Console,
     "Console",
     812,
     489,
     0,
     810,
     488,
     {249, 13},
     {106, 298, 601, 185},
     {270, 278},
     260,
     kBlue,
     "UserFormat4",
     "Switch to \"Einstein\" display mode",
     false,
     SkinLabelColours::WindowText,
     kConsoleElements},
    {DisplayMode::Einstein,
     "Einstein",
     633,
     591,
     4,
     633,
     587,
     {295, 20},
     {1, 347, 632, 239},
     {86, 327},
     260,
     kBlue,
     "UserFormat4",
     "Switch to rectangular display mode",
     false,
     SkinLabelColours::BrightGreen,
     kEinsteinElements},
    {DisplayMode::Invader,
     "Invader",
     832,
     654,
     28,
     832,
     654,
     {258, 18},
     {108, 304, 616, 244},
     {282, 566},
     270,
     kDarkGreen,
     "UserFormat1",
     nullptr,
     false,
     SkinLabelColours::WindowText,
     kInvaderElements},
    {DisplayMode::DonkeyKong,
     "Donkey Kong",
     657,
     665,
     29,
     656,
     664,
     {265, 18},
     {17, 300, 620, 348},
     {19, 277},
     225,
     kKongRed,
     "UserFormat3",
     nullptr,
     true,
     SkinLabelColours::WhiteAndRed,
     kDonkeyKongElements},
}};

// The room left for the grid's vertical scroll bar (19 pixels, less the
// grid's 3-pixel border).
constexpr int kScrollBarRoom = 19 - 3;

}  // namespace

const std::array<SkinLayout, kSkinCount>& skin_layouts() {
    return kSkins;
}

const SkinLayout& skin_layout(int displaymode) {
    // Out-of-range values, such as 4 (Re-sizeable) or -1, fall back to Console instead of indexing
    // past the array.
    if (displaymode < 0 || displaymode >= kSkinCount) return kSkins[0];
    return kSkins[static_cast<std::size_t>(displaymode)];
}

DisplayModeStep next_display_mode(int displaymode) {
    DisplayModeStep step;
    // Nothing wraps back to 0 here. From 3 (Donkey Kong) the step gives 4 with resizeable true,
    // and from 4 it gives 5, still resizeable.
    step.displaymode = displaymode + 1;
    step.resizeable = step.displaymode >= static_cast<int>(DisplayMode::Resizeable);
    return step;
}

// Example: an 812 x 489 window on a 1920 x 1080 screen goes to (554, 295), because integer
// division drops the half pixel of 591 / 2.
SkinPoint centred_window_position(int width, int height, int screenWidth, int screenHeight) {
    // A window not smaller than the screen keeps its top (or left) edge on
    // it, where the title-less window can still be dragged.
    return {width < screenWidth ? (screenWidth - width) / 2 : 0,
            height < screenHeight ? (screenHeight - height) / 2 : 0};
}

std::array<SkinPoint, 3> random_button_positions(const SkinRect& grid, int buttonWidth) {
    // Example: the Console grid {106, 298, 601, 185} has its right edge at 707, which less 16
    // gives 691. With 75-pixel buttons, the buttons start at 466, 541 and 616, and the last one
    // ends at 691.
    const int right = grid.right() - kScrollBarRoom;
    return {{{right - 3 * buttonWidth, grid.top},
             {right - 2 * buttonWidth, grid.top},
             {right - buttonWidth, grid.top}}};
}

// --- RECMODE.TXT ---

bool recmode_file_exists(const Context& ctx) {
    return platform::find_existing(storage_folder(ctx) + kRecModeFile).has_value();
}

void write_recmode_file(Context& ctx) {
    // In read-only mode nothing is written. Otherwise the write's result is thrown away.
    if (ctx.flags.readonlymode) return;
    platform::replace_file_atomically(storage_folder(ctx) + kRecModeFile,
                                      std::string(kRecModeLine) + "\r\n");
}

// --- the layout dump ---

std::string layout_dump_text(int width, int height,
                             const std::vector<std::pair<std::string, SkinRect>>& elements) {
    // Each line ends in CR LF. Every element adds four assignments (Left, Top, Width, Height) in
    // the order `elements` gives them.
    std::string text = "// New form settings.\r\n";
    text += "Width := " + std::to_string(width) + ";\r\n";
    text += "Height := " + std::to_string(height) + ";\r\n";
    for (const auto& [name, r] : elements) {
        text += name + ".Left := " + std::to_string(r.left) + ";\r\n";
        text += name + ".Top := " + std::to_string(r.top) + ";\r\n";
        text += name + ".Width := " + std::to_string(r.width) + ";\r\n";
        text += name + ".Height := " + std::to_string(r.height) + ";\r\n";
    }
    return text;
}

bool write_layout_dump(Context& ctx, const std::string& text) {
    const std::string path = storage_folder(ctx) + kLayoutDumpFile;
    // In read-only mode no write is tried, but the user still gets the same failure message as
    // when the write fails.
    if (!ctx.flags.readonlymode && platform::replace_file_atomically(path, text)) return true;
    ctx.dialogs.message("Can't write to " + path + " - dump failed.");
    return false;
}

// --- the Donkey Kong animation ---

void DonkeyKongAnimation::reset() {
    // busy_ is left as it is, so a reset called from inside a tick does not lift the guard on
    // re-entry.
    liftTop_ = kLiftLowest;
    phase_ = LiftPhase::Rising;
    wait_ = 0;
    eyeStep_ = 0;
    snoreCounter_ = 0;
    snore_ = 0;
    leftEye_ = kLeftEyeStart;
    rightEye_ = kRightEyeStart;
}

bool DonkeyKongAnimation::tick(SkinPoint mouse, SkinPoint window,
                               const std::function<void()>& shown) {
    // A tick that starts while another is still running (for instance from inside `shown`) returns
    // false without stepping anything.
    if (busy_) return false;
    busy_ = true;
    try {
        step_lift();
        step_eyes(mouse, window);
        step_snore();
        if (shown) shown();
    } catch (...) {
        // The tick's remaining steps are skipped; the next one starts afresh.
    }
    // busy_ is cleared after the catch, so a step that throws never leaves the animation stuck and
    // skipping every later tick.
    busy_ = false;
    return true;
}

void DonkeyKongAnimation::step_lift() {
    switch (phase_) {
        case LiftPhase::Rising:
            // The lift moves one pixel per tick. Going from 226 up to 148 takes 78 ticks, then it
            // waits 10, falls for 78 and waits 10 again: a cycle of 176 ticks, or 8.8 seconds at
            // 50 ms a tick.
            if (--liftTop_ <= kLiftHighest) {
                liftTop_ = kLiftHighest;
                wait_ = kLiftWait;
                phase_ = LiftPhase::WaitingAtTop;
            }
            break;
        case LiftPhase::WaitingAtTop:
            if (--wait_ <= 0) phase_ = LiftPhase::Falling;
            break;
        case LiftPhase::Falling:
            if (++liftTop_ >= kLiftLowest) {
                liftTop_ = kLiftLowest;
                wait_ = kLiftWait;
                phase_ = LiftPhase::WaitingAtBottom;
            }
            break;
        case LiftPhase::WaitingAtBottom:
            if (--wait_ <= 0) phase_ = LiftPhase::Rising;
            break;
    }
}

void DonkeyKongAnimation::step_eyes(SkinPoint mouse, SkinPoint window) {
    // eyeStep_ counts down 2, 1, 0, so the eyes move on every third tick. Because reset leaves the
    // counter at 0, the first tick after a reset moves them at once.
    if (eyeStep_ > 0) {
        --eyeStep_;
        return;
    }
    eyeStep_ = 2;
    const auto follow = [&](SkinPoint& eye, int lowestLeft, int highestLeft) {
        // The mouse is compared with the eye's centre in screen coordinates. Example: with the
        // window at (100, 50) and the left eye at (87, 60), the centre is (189, 112), and a mouse
        // at (300, 40) moves the eye to (88, 59).
        const int centreX = window.left + eye.left + kEyeSize / 2;
        const int centreY = window.top + eye.top + kEyeSize / 2;
        if (mouse.left < centreX) --eye.left;
        if (mouse.left > centreX) ++eye.left;
        if (mouse.top < centreY) --eye.top;
        if (mouse.top > centreY) ++eye.top;
        // Each eye stays inside a 3 x 3 box: columns 85 to 87 for the left eye, 91 to 93 for the
        // right, and rows 58 to 60 for both. Each step moves it by at most one pixel on each axis.
        eye.left = std::clamp(eye.left, lowestLeft, highestLeft);
        eye.top = std::clamp(eye.top, 58, 60);
    };
    follow(leftEye_, 85, 87);
    follow(rightEye_, 91, 93);
}

void DonkeyKongAnimation::step_snore() {
    // This is the same countdown pattern as the eyes: snore_ advances on every ninth tick and
    // cycles 0, 1, 2, 3, so the no-snore state 0 is one state in four.
    if (snoreCounter_ > 0) {
        --snoreCounter_;
        return;
    }
    snoreCounter_ = 8;
    snore_ = (snore_ + 1) % 4;
}

}  // namespace tav
