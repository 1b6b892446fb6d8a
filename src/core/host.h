// How the rules reach the user: messages, questions, folder pickers and
// progress. The Qt layer implements these with windows; tavrin-cli writes to
// stderr and takes default answers; tests use a recorder.
#pragma once

#include <optional>
#include <string>

namespace tav {

enum class Icon { Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Retry, Yes, No };

// What the password window is asked and what it reports back.
struct PasswordQuestion {
    std::string password;      // as set; compared trimmed, in any letter case
    bool sounds = true;        // its sound effects may play
    bool soundFailed = false;  // set by the window when a sound failed
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box. Line breaks in `text` are '\n'. `defaultAnswer` is
    // what a headless host answers.
    virtual Answer message(const std::string& text, Icon icon = Icon::Information,
                           Buttons buttons = Buttons::Ok, Answer defaultAnswer = Answer::Ok) = 0;
    // Folder picker; the chosen folder, or nullopt when cancelled.
    virtual std::optional<std::string> pick_folder(const std::string& title,
                                                   const std::string& initialFolder) = 0;
    // The anti-tamper password window, modal: true when the text typed is
    // the password. Without a window nobody can answer, so the password is
    // not given.
    virtual bool ask_password(PasswordQuestion& /*question*/) { return false; }
};

// Dialogs that show nothing: every message answers its default answer and
// every folder picker is cancelled. For callers with no window and no user.
class NullDialogs final : public Dialogs {
public:
    Answer message(const std::string&, Icon, Buttons, Answer defaultAnswer) override {
        return defaultAnswer;
    }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

// Progress and cancellation of a long loop. Loops call pump() after each
// item and then test stop_requested().
class Progress {
public:
    virtual ~Progress() = default;
    virtual void start(int maximum, const std::string& message, bool stoppable) = 0;
    // Message and Stop button, no bar.
    virtual void show_stoppable_message(const std::string& message) = 0;
    virtual void step(int n = 1) = 0;
    virtual void set_position(int position) = 0;
    virtual void close() = 0;
    // Lets the window process pending events (at most every few ms).
    virtual void pump() = 0;
    virtual bool stop_requested() const = 0;
};

// A progress that shows nothing and never stops: for callers with no window.
class NullProgress final : public Progress {
public:
    void start(int, const std::string&, bool) override {}
    void show_stoppable_message(const std::string&) override {}
    void step(int) override {}
    void set_position(int) override {}
    void close() override {}
    void pump() override {}
    bool stop_requested() const override { return false; }
};

}  // namespace tav
