// A program folder whose dialogs answer the password window from a queue
// and record each time it was shown.
#pragma once

#include <deque>
#include <string>

#include "access/access.h"
#include "config/settings.h"
#include "support/test_support.h"

namespace tav::test {

// The password window's answers: each is the text typed into it.
class PasswordDialogs : public RecordingDialogs {
public:
    bool ask_password(PasswordQuestion& question) override {
        ++asked;
        lastSounds = question.sounds;
        question.soundFailed = failSound;
        if (typed.empty()) return false;  // cancelled
        const std::string text = typed.front();
        typed.pop_front();
        return password_matches(text, question.password);
    }
    bool failSound = false;  // the window reports a failed sound
    std::deque<std::string> typed;
    int asked = 0;
    bool lastSounds = false;
};

class AccessTest : public ::testing::Test {
protected:
    AccessTest() : ctx(folder.path(), dialogs, progress) { folder.mkdir("TAVCFG"); }

    // The password and the locks, as settings.txt would give them.
    void lock(const std::string& password, std::initializer_list<Lock> locks) {
        ctx.settings.password = password;
        for (Lock l : locks) lock_flag(ctx.settings, l) = true;
    }

    // The delete lock as settings.txt holds it now.
    bool reloaded_lock() {
        PasswordDialogs other;
        Context fresh(folder.path(), other, progress);
        load_settings(fresh, false);
        return fresh.settings.lockdelete;
    }

    TempFolder folder;
    PasswordDialogs dialogs;
    NullProgress progress;
    Context ctx;
};

}  // namespace tav::test
