// Stepping through the current game's picture folders: the next and previous
// picture buttons, the automatic switch and its delay.
#pragma once

#include "core/context.h"
#include "info/screenshot_folders.h"

namespace tav {

// Next and previous picture buttons: the automatic switch goes off, the
// current folder steps with wrap-around and is remembered in
// lastscreenshotfolder. True when the picture must be shown again.
bool next_picture(Context& ctx, ScreenshotState& state);
bool previous_picture(Context& ctx, ScreenshotState& state);
// The automatic switch button; turning it off remembers the current folder.
void toggle_autoswitch(Context& ctx, ScreenshotState& state);
// One timer tick: steps to the next folder while the switch is on (not
// remembered). True when the picture must be shown again.
bool autoswitch_tick(ScreenshotState& state);
// The delay button: 1 to 9 seconds, after 9 back to 1.
void change_switch_delay(ScreenshotState& state);
// The controls are disabled for a long operation.
void stop_autoswitch(ScreenshotState& state);
// The switch timer runs exactly while autoswitch is on, with this period.
inline int switch_timer_period_ms(const ScreenshotState& state) {
    return state.switchdelay * 1000;
}

}  // namespace tav
