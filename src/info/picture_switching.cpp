/*
 * Steps the 1-based currentpicture index through picturefolders, with wrap-around. Button steps
 * turn the automatic switch off and store the new current folder in the settings; timer ticks step
 * without storing anything.
 */
#include "info/picture_switching.h"

namespace tav {

namespace {

// Out-of-range values restart at 1; with 3 folders, 3 goes to 1 and 0 goes to 1.
void step_forward(ScreenshotState& state) {
    const int count = static_cast<int>(state.picturefolders.size());
    if (state.currentpicture < 1 || state.currentpicture >= count)
        state.currentpicture = 1;
    else
        ++state.currentpicture;
}

// Mirror of step_forward: with 3 folders, 1 goes to 3 and 5 goes to 3. Callers check that the list
// is not empty first.
void step_back(ScreenshotState& state) {
    const int count = static_cast<int>(state.picturefolders.size());
    if (state.currentpicture <= 1 || state.currentpicture > count)
        state.currentpicture = count;
    else
        --state.currentpicture;
}

}  // namespace

bool next_picture(Context& ctx, ScreenshotState& state) {
    state.autoswitch = false;
    if (state.picturefolders.empty()) return false;
    step_forward(state);
    ctx.settings.lastscreenshotfolder = current_picture_folder(state);
    return true;
}

bool previous_picture(Context& ctx, ScreenshotState& state) {
    state.autoswitch = false;
    if (state.picturefolders.empty()) return false;
    step_back(state);
    ctx.settings.lastscreenshotfolder = current_picture_folder(state);
    return true;
}

void toggle_autoswitch(Context& ctx, ScreenshotState& state) {
    state.autoswitch = !state.autoswitch;
    if (!state.autoswitch && !state.picturefolders.empty())
        ctx.settings.lastscreenshotfolder = current_picture_folder(state);
}

bool autoswitch_tick(ScreenshotState& state) {
    if (!state.autoswitch || state.picturefolders.empty()) return false;
    step_forward(state);
    return true;
}

void change_switch_delay(ScreenshotState& state) {
    // Cycles 1 to 9: 9 goes to 1, and any value below 1 is reset to 1.
    state.switchdelay =
        (state.switchdelay >= 9 || state.switchdelay < 1) ? 1 : state.switchdelay + 1;
}

void stop_autoswitch(ScreenshotState& state) {
    state.autoswitch = false;
}

}  // namespace tav
