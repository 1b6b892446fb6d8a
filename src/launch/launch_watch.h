// The first seconds of a started emulator: one that ends at once with a
// failure status (an option it refuses, a missing file) is shown to the user
// with the end of its error output instead of counting as played.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tav {

// How long a started emulator is watched, and how often it is looked at.
inline constexpr std::chrono::milliseconds kLaunchWatchTime{5000};
inline constexpr std::chrono::milliseconds kLaunchWatchTick{200};
// Lines of the error output the message shows.
inline constexpr std::size_t kErrorLinesShown = 5;
// The file in TAVCFG that takes the error output of the last emulator started.
inline constexpr const char* kLastErrorFile = "lasterror.txt";

// The message for an emulator that ended within the first seconds with a
// failure status: the program, the status and the last lines of its error
// output (`errorLines`, one line each, may be empty).
std::string launch_failed_message(std::string_view program, int status,
                                  std::string_view errorLines);

// The last `count` lines of a text that are not blank, one per line, with no
// line break after the last.
std::string last_lines(std::string_view text, std::size_t count);

class LaunchWatch {
public:
    using Clock = std::chrono::steady_clock;

    struct Verdict {
        bool failed = false;
        int status = 0;           // the exit status when it failed
        std::string program;      // as the message names it
        std::string errorLines;   // the last lines of its error output
        std::string description;  // the game's, to be remembered when it did not fail
    };

    // Watches a started child whose error output goes to `errorFile`.
    void begin(platform::ChildProcess child, std::string program, std::string errorFile,
               std::string description, Clock::time_point started = Clock::now());
    bool watching() const { return watching_; }

    // A look without waiting: the verdict once the program has ended or the
    // watch time is over (it is then let go, still running); nullopt before.
    std::optional<Verdict> poll(Clock::time_point now = Clock::now());
    // Waits for what the watch time decides.
    Verdict wait();
    // The verdict at once: ended with a failure status, or else not failed.
    Verdict settle();

private:
    Verdict conclude(std::optional<int> status);

    platform::ChildProcess child_;
    std::string program_;
    std::string errorFile_;
    std::string description_;
    Clock::time_point started_{};
    bool watching_ = false;
};

}  // namespace tav
