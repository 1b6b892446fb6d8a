// Window supervision for MAME running in a window: once a second the
// desktop's top-level windows are searched for the game's window; while it
// is open the front end is minimised, and when it has gone the front end
// comes back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "launch/launch_host.h"
#include "platform/platform.h"

namespace tav {

// Titles that never take part: the desktop's own windows, the front end's
// ("TAVRIN" or "MAINFORM" in the first 20 characters) and the development
// tool's (Qt Creator, or a C++ source file name in the first 20 characters).
bool is_excluded_window_title(std::string_view title);

struct WindowPair {
    bool found = false;
    // The emulator's other window (its title holds the program name but not
    // the game's); 0 when it has none.
    std::uint64_t second = 0;
};

// The pair among `windows`: a visible, not excluded window whose title
// (upper-cased) holds both the game file name and the program name, each
// less its extension, and the first such window holding only the program
// name. A program that opens no second window still counts as found.
WindowPair find_window_pair(const std::vector<platform::TopWindow>& windows,
                            std::string_view gameFile, std::string_view programName);

class WindowSupervisor {
public:
    WindowSupervisor(Context& ctx, LaunchHost& host) : ctx_(ctx), host_(host) {}

    // After a windowed MAME start: remembers the game and program, clears
    // both flags and starts the timer.
    void start(std::string_view gameFile, std::string_view programName);
    void stop();
    // One tick of the 1-second timer.
    void tick();

    bool running() const { return running_; }
    bool minimised() const { return minimised_; }
    bool restored() const { return restored_; }

private:
    // nullopt when the windows cannot be listed.
    std::optional<WindowPair> search(bool allowMinimise);

    Context& ctx_;
    LaunchHost& host_;
    // Asked once a second while a game runs: one connection for all of it.
    platform::DesktopWindows windows_;
    std::string gameFile_;
    std::string programName_;
    bool running_ = false;
    bool minimised_ = false;
    bool restored_ = false;
};

}  // namespace tav
