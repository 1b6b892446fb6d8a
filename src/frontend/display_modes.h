// The main window's display modes: the four skins' layouts as data, the
// order the display mode button steps through, where a skin's window is
// centred, the flag file that brings the Re-sizeable mode back at the next
// start, and the Donkey Kong skin's animation. Plain data and arithmetic, so
// all of it is tested without a display; the window only draws it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/context.h"

namespace tav {

enum class DisplayMode { Console = 0, Einstein = 1, Invader = 2, DonkeyKong = 3, Resizeable = 4 };
inline constexpr int kSkinCount = 4;

struct SkinPoint {
    int left = 0;
    int top = 0;
    friend bool operator==(const SkinPoint&, const SkinPoint&) = default;
};

struct SkinRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }   // one past the last column
    int bottom() const { return top + height; }  // one past the last row
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

struct SkinColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const SkinColour&, const SkinColour&) = default;
};

// The elements a skin places besides the picture, the grid and the find box.
enum class SkinElement {
    Options,
    Refresh,
    Help,
    Switch,
    NextPicture,
    PreviousPicture,
    AutoSwitch,
    Delay,
    Minimise,
    Close,
    Font,
    OptionsCaption,
    RefreshCaption,
    HelpCaption,
    SwitchCaption,
    GameCount,
    SelectorLabel,
    Count
};
inline constexpr std::size_t kSkinElementCount = static_cast<std::size_t>(SkinElement::Count);

// The colours of the game count and "Game Selector" labels.
enum class SkinLabelColours {
    WindowText,   // the system's window text colour
    BrightGreen,  // both bright green
    WhiteAndRed   // the count white, "Game Selector" red
};

// Where elements go that a skin does not show: outside the window.
inline constexpr SkinPoint kOutsideWindow{-500, -500};

struct SkinLayout {
    DisplayMode mode;
    const char* name;  // as the display mode menu names it
    int width;         // the window
    int height;
    int backgroundIndex;  // the background and shape picture in the window's picture list
    int backgroundWidth;
    int backgroundHeight;
    SkinPoint picture;  // the picture box's origin
    SkinRect grid;
    SkinPoint findBox;
    int findBoxWidth;
    SkinColour findBoxColour;
    const char* gridStyle;
    const char* switchHint;  // the display mode button's new hint; nullptr leaves it
    bool frameColourFlag;    // the picture's corner marks red
    SkinLabelColours labelColours;
    std::array<SkinPoint, kSkinElementCount> elements;

    SkinPoint at(SkinElement element) const { return elements[static_cast<std::size_t>(element)]; }
};

// The skin a `displaymode` value applies: any value other than 0 to 3 gives Console.
const SkinLayout& skin_layout(int displaymode);
// The four skins, in mode order.
const std::array<SkinLayout, kSkinCount>& skin_layouts();

// The display mode button's hint before any skin changes it.
inline constexpr const char* kInitialSwitchHint = "Switch display mode";
// The display mode menu's captions, in mode order (0 to 4).
inline constexpr std::array<const char*, 5> kDisplayModeMenu = {"Console", "Einstein", "Invader",
                                                                "Donkey Kong", "Re-sizeable"};

// The display mode button: the next `displaymode`, and whether it opens the
// Re-sizeable window (at 4 and beyond) rather than applying a skin.
struct DisplayModeStep {
    int displaymode = 0;
    bool resizeable = false;
};
DisplayModeStep next_display_mode(int displaymode);

// A window of `width` x `height` centred on a screen: each coordinate is 0
// when the window is not smaller than the screen that way.
SkinPoint centred_window_position(int width, int height, int screenWidth, int screenHeight);

// The three random play buttons ("Play random game", "... for current
// emulator", "Stop random play"), each `buttonWidth` wide, in a row at the
// grid's top edge and ending 16 pixels left of its right edge, clear of
// the scroll bar.
std::array<SkinPoint, 3> random_button_positions(const SkinRect& grid, int buttonWidth);

// --- RECMODE.TXT: the program was closed in the Re-sizeable mode ---

inline constexpr const char* kRecModeLine =
    "Tavrin.exe form state flag file - this file can be safely deleted at any time.";
inline constexpr int kRecModeDelayMs = 100;

bool recmode_file_exists(const Context& ctx);
// Writes the flag file (nothing in read-only mode; failures are ignored).
void write_recmode_file(Context& ctx);

// --- the layout dump, a developer aid for coding a new skin ---

inline constexpr const char* kLayoutDumpFile = "layoutdump.txt";
// The dump's lines: "// New form settings." then one assignment per line.
std::string layout_dump_text(int width, int height,
                             const std::vector<std::pair<std::string, SkinRect>>& elements);
// Writes the dump into TAVCFG; false (and the user told) when it cannot.
bool write_layout_dump(Context& ctx, const std::string& text);

// --- the Donkey Kong skin's animation ---

class DonkeyKongAnimation {
public:
    static constexpr int kTickMs = 50;
    static constexpr int kLiftLeft = 25;
    static constexpr int kLiftLowest = 226;   // the lift's top at the bottom of its run
    static constexpr int kLiftHighest = 148;  // and at the top
    static constexpr int kLiftWait = 10;      // ticks at each end
    static constexpr int kEyeSize = 4;
    static constexpr SkinPoint kLeftEyeStart{87, 60};
    static constexpr SkinPoint kRightEyeStart{91, 60};
    static constexpr SkinPoint kSnorePlace{87, 218};

    enum class LiftPhase { Rising = 1, WaitingAtTop = 2, Falling = 3, WaitingAtBottom = 4 };

    DonkeyKongAnimation() { reset(); }
    // Lift at the bottom rising, eyes at their start, counters 0, no snore.
    void reset();

    // One tick: the lift, then every third tick the eyes (towards `mouse`,
    // in screen coordinates, for a window whose top-left corner is
    // `window`), then every ninth tick the snore. `shown` runs at the end
    // of the tick to draw the new state. A tick that arrives while one runs
    // is skipped (false); a failure skips the tick's remaining steps.
    bool tick(SkinPoint mouse, SkinPoint window, const std::function<void()>& shown = {});

    bool busy() const { return busy_; }
    int lift_top() const { return liftTop_; }
    LiftPhase lift_phase() const { return phase_; }
    int lift_wait() const { return wait_; }
    SkinPoint left_eye() const { return leftEye_; }
    SkinPoint right_eye() const { return rightEye_; }
    // 0 for none, else which of the three snore pictures is shown.
    int snore() const { return snore_; }

private:
    void step_lift();
    void step_eyes(SkinPoint mouse, SkinPoint window);
    void step_snore();

    bool busy_ = false;
    int liftTop_ = kLiftLowest;
    LiftPhase phase_ = LiftPhase::Rising;
    int wait_ = 0;
    int eyeStep_ = 0;
    int snoreCounter_ = 0;
    int snore_ = 0;
    SkinPoint leftEye_ = kLeftEyeStart;
    SkinPoint rightEye_ = kRightEyeStart;
};

}  // namespace tav
