/*
 * Watches one started emulator for its first seconds and turns the result into a verdict. begin
 * stores the child, program, error file and description. poll, wait and settle each end in
 * conclude, which treats only a nonzero exit status as failure, reads the error file in that case,
 * lets the child go and stops watching. launch_failed_message and last_lines build the text shown
 * for a failure.
 */
#include "launch/launch_watch.h"

#include <vector>

#include "core/text.h"

namespace tav {

std::string launch_failed_message(std::string_view program, int status,
                                  std::string_view errorLines) {
    std::string text = "The emulator " + std::string(program) +
                       " stopped as soon as it started (exit status " + std::to_string(status) +
                       ").";
    if (errorLines.empty())
        text += "\nIt wrote no error message.";
    else
        text += "\nIts last error messages were:\n" + std::string(errorLines);
    return text;
}

// Blank lines are dropped and the others right-trimmed. For example, "a\n\n b \nc" with a count of
// 2 gives " b\nc".
std::string last_lines(std::string_view text, std::size_t count) {
    std::vector<std::string> lines;
    LineReader reader(text);
    std::string line;
    while (reader.next(line))
        if (!trim(line).empty()) lines.push_back(trim_right(line));
    const std::size_t first = lines.size() > count ? lines.size() - count : 0;
    std::string out;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!out.empty()) out += '\n';
        out += lines[i];
    }
    return out;
}

void LaunchWatch::begin(platform::ChildProcess child, std::string program, std::string errorFile,
                        std::string description, Clock::time_point started) {
    // A child still being watched is let go without a verdict.
    if (watching_) child_.release();
    child_ = std::move(child);
    program_ = std::move(program);
    errorFile_ = std::move(errorFile);
    description_ = std::move(description);
    started_ = started;
    watching_ = true;
}

std::optional<LaunchWatch::Verdict> LaunchWatch::poll(Clock::time_point now) {
    if (!watching_) return std::nullopt;
    // A zero-millisecond wait only looks. An exit status of 0 ends the watch as not failed.
    if (const auto status = child_.wait_for(std::chrono::milliseconds(0))) return conclude(status);
    // Still running after 5000 ms counts as not failed.
    if (now - started_ >= kLaunchWatchTime) return conclude(std::nullopt);
    return std::nullopt;
}

LaunchWatch::Verdict LaunchWatch::wait() {
    // For example, a child started 3200 ms ago is waited on for up to 1800 ms. Once the time is
    // over, the wait is 0 ms.
    const auto left = kLaunchWatchTime - (Clock::now() - started_);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(left);
    return conclude(child_.wait_for(wait.count() > 0 ? wait : std::chrono::milliseconds(0)));
}

LaunchWatch::Verdict LaunchWatch::settle() {
    return conclude(child_.wait_for(std::chrono::milliseconds(0)));
}

LaunchWatch::Verdict LaunchWatch::conclude(std::optional<int> status) {
    Verdict v;
    v.program = program_;
    v.description = description_;
    if (status && *status != 0) {
        v.failed = true;
        v.status = *status;
        std::string text;
        // With no error file named, the text stays empty, so errorLines is empty and the message
        // says no error was written.
        if (!errorFile_.empty()) platform::read_file(errorFile_, text);
        v.errorLines = last_lines(text, kErrorLinesShown);
    }
    // A game that runs on is no longer watched; its end is collected by itself.
    child_.release();
    watching_ = false;
    return v;
}

}  // namespace tav
