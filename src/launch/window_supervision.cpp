/*
 * Watches the desktop's top-level windows, once per timer tick, for the window of a game just
 * started. WindowSupervisor moves through two phases. Until the game window is seen, it searches,
 * minimises the emulator's second window and then steps the front end aside. After that it
 * searches without minimising until the window is gone, then stops and brings the front end back.
 * A failed listing or any exception stops supervision.
 */
#include "launch/window_supervision.h"

#include "config/registry.h"
#include "core/text.h"
#include "launch/launcher.h"

namespace tav {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

bool is_excluded_window_title(std::string_view title) {
    const std::string up = upper(title);
    // Only the first 20 upper-cased characters are tested for the front end's and the source-file
    // marks; the other marks may appear anywhere in the title.
    const std::string_view head = std::string_view(up).substr(0, 20);
    return contains(up, "PROGRAM MANAGER") || contains(up, "INTERNET EXPLORER") ||
           contains(head, "TAVRIN") || contains(head, "MAINFORM") || contains(up, "QT CREATOR") ||
           contains(head, ".CPP") || contains(head, ".H ");
}

WindowPair find_window_pair(const std::vector<platform::TopWindow>& windows,
                            std::string_view gameFile, std::string_view programName) {
    const std::string game = upper(strip_short_extension(gameFile));
    const std::string program = upper(strip_short_extension(programName));
    WindowPair pair;
    // An empty name is contained in every title, so nothing is searched unless both names are
    // non-empty.
    if (game.empty() || program.empty()) return pair;
    for (const auto& w : windows) {
        if (!w.visible || w.title.empty() || is_excluded_window_title(w.title)) continue;
        const std::string title = upper(w.title);
        if (!contains(title, program)) continue;
        if (contains(title, game)) {
            pair.found = true;
        } else if (pair.second == 0) {
            pair.second = w.handle;
        }
    }
    // Emulators here get no console window of their own, so the game's
    // window alone makes the pair; a second window is minimised when there is one.
    if (!pair.found) pair.second = 0;
    return pair;
}

void WindowSupervisor::start(std::string_view gameFile, std::string_view programName) {
    gameFile_ = lower_case(gameFile);
    programName_ = std::string(programName);
    minimised_ = false;
    restored_ = false;
    running_ = true;
    host_.set_timer(LaunchTimer::Supervision, true);
}

void WindowSupervisor::stop() {
    running_ = false;
    host_.set_timer(LaunchTimer::Supervision, false);
}

std::optional<WindowPair> WindowSupervisor::search(bool allowMinimise) {
    ctx_.progress.pump();
    const auto windows = windows_.list_top_windows();
    if (!windows) return std::nullopt;
    const WindowPair pair = find_window_pair(*windows, gameFile_, programName_);
    if (pair.found && pair.second != 0 && allowMinimise) windows_.minimise_window(pair.second);
    return pair;
}

void WindowSupervisor::tick() {
    if (!running_) return;
    try {
        if (!minimised_) {
            const auto pair = search(true);
            // A window list that cannot be obtained ends supervision, in either phase.
            if (!pair) return stop();
            if (pair->found) {
                host_.step_aside(true);
                // Once this is set, later ticks take the second branch, which no longer minimises
                // anything.
                minimised_ = true;
            }
        } else if (!restored_) {
            const auto pair = search(false);
            if (!pair) return stop();
            if (!pair->found) {
                restored_ = true;
                // stop() comes before step_aside(false), so the timer is off and running() is
                // false while the front end comes back.
                stop();
                // Coming back also brings the selected game's picture up to date.
                host_.step_aside(false);
            }
        }
    } catch (...) {
        stop();
    }
}

}  // namespace tav
