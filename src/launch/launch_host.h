// What the launch, random play and window supervision need of the program
// around them, in the program's own terms. Every call does nothing by
// default, so a part that is not built yet is a named no-op; the front end
// overrides what it has, tests record the calls.
#pragma once

#include <string>

namespace tav {

// The features a password can lock.
enum class Lock { Startup, Refresh, AdultGame, Options, Edit, Import };

// The options window's target: the emulator ("MAME" for every MAME build,
// "" for none), the game file in lower case and the emulator's number.
struct OptionsTarget {
    std::string emulator;
    std::string game;
    int emuNumber = 0;
    bool operator==(const OptionsTarget&) const = default;
};

// The timers: window supervision (1 s), the random-play countdown (100 ms)
// and the look at a started emulator's first seconds (kLaunchWatchTick).
// Their ticks call WindowSupervisor::tick, RandomPlay::tick and
// GameLauncher::watch_tick.
enum class LaunchTimer { Supervision, RandomCountdown, FirstSeconds };

class LaunchHost {
public:
    virtual ~LaunchHost() = default;

    // True when the feature may be used now (asks the password while a
    // lock holds).
    virtual bool unlocked(Lock) { return true; }
    virtual void open_options(const OptionsTarget&) {}
    // The screenshot display's current folder; "" when there is none.
    virtual std::string current_picture_folder() { return {}; }

    // A game is about to start: sounds let go of the device, the capture
    // tool gets the game's screenshot folder (absolute) and file name.
    virtual void game_starting(const std::string& /*captureFolder*/,
                               const std::string& /*captureName*/) {}
    // It started: its description is first in the find history.
    virtual void game_started(const std::string& /*description*/) {}
    // Random play drew the game at this table position: it is the selection now.
    virtual void select_game(int /*position*/) {}
    // The front end steps aside while a windowed game runs, and comes back.
    virtual void step_aside(bool /*aside*/) {}
    virtual void set_timer(LaunchTimer, bool /*running*/) {}
};

}  // namespace tav
