// What the launch, random play and window supervision need of the windows
// around them. Every call does nothing by default, so a window that is not
// built yet is a named no-op; the front end overrides what it has, tests
// record the calls.
#pragma once

#include <string>

namespace tav {

class LaunchHost {
public:
    virtual ~LaunchHost() = default;

    // Adult gate for the current row: true when the game may start (asks
    // the password when the gate holds).
    virtual bool adult_gate_allows() { return true; }
    // Options lock: true when the options may open (asks the password).
    virtual bool options_lock_allows() { return true; }
    // The options window on a target game; empty texts for no target.
    virtual void open_game_options(const std::string& /*emulator*/, const std::string& /*game*/,
                                   int /*emuNumber*/) {}

    // Releases the sound device for the emulator.
    virtual void stop_sound_effects() {}
    // The screenshot display's current folder; "" when there is none.
    virtual std::string current_picture_folder() { return {}; }
    // The screenshot capture tool: its folder (absolute) and file name; its
    // picture cleared and placed.
    virtual void prepare_capture_tool(const std::string& /*folder*/,
                                      const std::string& /*fileName*/) {}
    virtual void refresh_capture_window_list() {}
    // The visible find box list gets the started game first.
    virtual void add_to_active_find_list(const std::string& /*description*/) {}
    virtual void focus_game_grid() {}
    // The picture and information of the current row: at once, or through
    // the selection timer.
    virtual void refresh_selection_now() {}
    virtual void request_selection_refresh() {}

    // The front end steps aside while a windowed game runs.
    virtual void minimise_front_end() {}
    virtual void restore_front_end() {}

    // The two timers: window supervision (1 s) and the random-play
    // countdown (100 ms). Their ticks call WindowSupervisor::tick and
    // RandomPlay::tick.
    virtual void set_supervision_timer(bool /*running*/) {}
    virtual void set_random_timer(bool /*running*/) {}
};

}  // namespace tav
