// Helpers shared by the tests: every test runs in its own temporary program
// folder and records what the program would show the user.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/host.h"
#include "support/emulator_builder.h"

namespace tav::test {

// Records every message and answers each with a queued answer, or with the
// message's default answer when the queue is empty.
class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        Icon icon;
        Buttons buttons;
    };
    Answer message(const std::string& text, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    std::optional<std::string> pick_folder(const std::string& title,
                                           const std::string& initialFolder) override;

    std::vector<Shown> shown;
    std::vector<Answer> answers;                      // taken from the front
    std::vector<std::optional<std::string>> folders;  // answers of pick_folder
};

// Counts steps; stops after `stopAfter` pumps when it is not negative. Each
// pump runs `onPump` (when set) after counting, as a window's event would.
class RecordingProgress : public Progress {
public:
    void start(int maximum, const std::string& message, bool stoppable) override;
    void show_stoppable_message(const std::string& message) override;
    void step(int n) override { position += n; }
    void set_position(int p) override { position = p; }
    void close() override { open = false; }
    void pump() override;
    bool stop_requested() const override { return stopAfter >= 0 && pumps >= stopAfter; }

    int maximum = 0;
    int position = 0;
    int pumps = 0;
    int stopAfter = -1;
    bool open = false;
    std::vector<std::string> messages;
    std::function<void()> onPump;
};

// A fresh program folder under the system's temporary folder, removed at the
// end of the test (write bits are restored first so removal cannot fail).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }  // with trailing '/'
    // Writes a file (making parent folders); `rel` is relative to path().
    std::string write(const std::string& rel, const std::string& contents) const;
    std::string read(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    std::string mkdir(const std::string& rel) const;

private:
    std::string path_;
};

// Lines joined as the program's files have them: each ended with CR LF (or `end`).
inline std::string crlf(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const auto& l : lines) text += l + end;
    return text;
}

// Writes a file the emulator scan takes for a program (a shell script with
// its execute bits set) at `rel`; answers its path.
std::string write_program(const TempFolder& folder, const std::string& rel);

// Asks `done` until it answers true or `timeout` has passed and answers
// whether it did. Between two asks runs the waiting step: a 10 ms sleep, or,
// in the Qt test programs (support/qt_test_main.cpp), Qt's pending events for
// up to 10 ms.
bool wait_for(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Replaces the waiting step of wait_for (an empty one restores the sleep).
void set_wait_step(std::function<void()> step);

// What a run of a program printed and how it ended.
struct CliRun {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell), capturing both output streams. The
// environment is the test's own, with the "NAME=value" entries of
// `environment` added or replacing those of the same name.
CliRun run_program(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});

// Runs the built tavrin-cli (its path in `cli`) over a program folder, with
// `desktop` as its desktop folder; by default an empty one of its own, so
// that no read-only marker of the machine applies.
CliRun run_cli(const std::string& cli, const std::string& programFolder,
               const std::vector<std::string>& args, const std::string& desktop = {});

// A test with its own program folder, a context over it, and the working
// folder set to the program folder as the program runs.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    TempFolder folder;
    RecordingDialogs dialogs;
    RecordingProgress progress;
    std::unique_ptr<Context> ctx;
    std::string tavcfg() const { return ctx->tavcfg(); }

private:
    std::string oldCwd_;
};

}  // namespace tav::test
