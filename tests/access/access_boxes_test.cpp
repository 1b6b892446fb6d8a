// The click rules of the lock boxes and the always-ask boxes, and setting
// the password in the options dialog's fields.
#include "access/access_boxes.h"

#include <gtest/gtest.h>

#include <optional>

#include "access_fixture.h"
#include "config/settings.h"

namespace tav::test {
namespace {

// What the settings file holds after a click.
Settings reloaded(const TempFolder& folder) {
    // A fresh Context on the same folder reads settings.txt from disk, so it sees only what the
    // code under test saved, not ctx's settings in memory.
    PasswordDialogs dialogs;
    NullProgress progress;
    Context fresh(folder.path(), dialogs, progress);
    load_settings(fresh, false);
    return fresh.settings;
}

// One row of a rule table: the password set, whether the answer was already given this run, what
// is typed, the state the user clicked the box to, the state the rule leaves, and whether the
// password window and the no-password error appear.
struct BoxCase {
    const char* name;
    const char* password;
    bool unlocked;
    std::optional<const char*> typed;  // nullopt: the window is cancelled
    bool ticked;                       // the box's state after the user's click
    bool shown;                        // the state the rule leaves
    bool asked;
    bool error;
};

class BoxRules : public AccessTest {
protected:
    void check(const BoxCase& c, Lock lock, bool alwaysAsk) {
        // Settings, flags and the dialog records are reset so each row starts alike whatever
        // earlier rows and locks left behind.
        ctx.settings = Settings{};
        ctx.settings.password = c.password;
        ctx.flags.unlocked = c.unlocked;
        dialogs.asked = 0;
        dialogs.shown.clear();
        dialogs.typed.clear();
        // At most one answer is queued, so a second window in the same row would find the queue
        // empty and count as cancelled.
        if (c.typed) dialogs.typed.push_back(*c.typed);
        const bool shown = alwaysAsk ? always_ask_box_clicked(ctx, lock, c.ticked)
                                     : lock_box_clicked(ctx, lock, c.ticked);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(dialogs.asked, c.asked ? 1 : 0) << c.name;
        // ASSERT stops the row before shown[0] is read when no error box was recorded.
        ASSERT_EQ(dialogs.shown.size(), c.error ? 1u : 0u) << c.name;
        if (c.error) {
            EXPECT_EQ(dialogs.shown[0].text, kNoPasswordSetMessage);
            EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
        }
        // Stored and saved at once, not only on the dialog's Apply.
        Settings saved = reloaded(folder);
        // The flag on disk must equal the state the rule returned, so a refused tick is saved as
        // off.
        const bool flag = alwaysAsk ? *always_ask_flag(saved, lock) : lock_flag(saved, lock);
        EXPECT_EQ(flag, c.shown) << c.name;
    }
};

TEST_F(BoxRules, ALockBoxNeedsAPasswordToTickAndTheAnswerToUntick) {
    // For example, "untick, wrong answer" has password Abc and typed abd: the window opens once
    // and the box goes back to ticked. " ABC " matches because the answer is trimmed and any case.
    // Ticking with a password set and no answer yet asks, but the box stays ticked even after the
    // wrong "x".
    const BoxCase cases[] = {
        {"no password: tick refused", "", false, std::nullopt, true, false, false, true},
        {"no password: untick", "", false, std::nullopt, false, false, false, false},
        {"untick, window cancelled", "Abc", false, std::nullopt, false, true, true, false},
        {"untick, wrong answer", "Abc", false, "abd", false, true, true, false},
        {"untick, right answer", "Abc", false, " ABC ", false, false, true, false},
        {"tick after a wrong answer", "Abc", false, "x", true, true, true, false},
        {"untick once given", "Abc", true, std::nullopt, false, false, false, false},
        {"tick once given", "Abc", true, std::nullopt, true, true, false, false},
    };
    // The same table holds for each of these three lock boxes.
    for (Lock lock : {Lock::Delete, Lock::AdultGame, Lock::Startup})
        for (const auto& c : cases) check(c, lock, false);
}

TEST_F(BoxRules, AnAlwaysAskBoxNeedsThePasswordGivenToTick) {
    // Unlike a lock box, ticking here keeps the tick only with the right answer: "nope" leaves it
    // unticked, while a cancelled untick leaves it ticked.
    const BoxCase cases[] = {
        {"no password: tick refused", "", false, std::nullopt, true, false, false, true},
        {"tick, wrong answer", "Abc", false, "nope", true, false, true, false},
        {"tick, right answer", "Abc", false, "abc", true, true, true, false},
        {"untick, cancelled", "Abc", false, std::nullopt, false, true, true, false},
        {"untick once given", "Abc", true, std::nullopt, false, false, false, false},
        {"tick once given", "Abc", true, std::nullopt, true, true, false, false},
    };
    for (Lock lock : {Lock::Delete, Lock::Copy})
        for (const auto& c : cases) check(c, lock, true);
}

TEST_F(AccessTest, TheConfirmationInAnyCaseSetsThePasswordAsTyped) {
    PasswordEditor editor(ctx);
    editor.open();
    EXPECT_EQ(editor.password_text(), "");
    EXPECT_FALSE(editor.confirmation_visible());
    // No password yet: editing starts without asking.
    editor.enter_password_field();
    EXPECT_TRUE(editor.editing());
    EXPECT_TRUE(editor.confirmation_visible());
    EXPECT_EQ(dialogs.asked, 0);
    // The partial confirmations "A" and "AB" store and show nothing. "ABC" matches " Abc " trimmed
    // and in any case, and the password is then stored trimmed in the first field's letters.
    editor.confirmation_changed(" Abc ", "A");
    editor.confirmation_changed(" Abc ", "AB");
    EXPECT_TRUE(editor.editing());
    EXPECT_TRUE(dialogs.shown.empty());
    editor.confirmation_changed(" Abc ", "ABC");
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(ctx.settings.password, "Abc");
    EXPECT_EQ(reloaded(folder).password, "Abc");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The Anti-Tamper Password has been set to \"Abc\" (no quotes).");
    // Once stored, the field shows the mask instead of the password.
    EXPECT_EQ(editor.password_text(), kPasswordMask);
}

TEST_F(AccessTest, EditingASetPasswordNeedsTheAnswerAndEmptyingRemovesIt) {
    lock("Abc", {Lock::Options});
    PasswordEditor editor(ctx);
    editor.open();
    EXPECT_EQ(editor.password_text(), kPasswordMask);
    // A wrong answer keeps the field masked and not editable.
    dialogs.typed = {"wrong"};
    editor.enter_password_field();
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(editor.password_text(), kPasswordMask);
    dialogs.typed = {"abc"};
    editor.enter_password_field();
    EXPECT_TRUE(editor.editing());
    // The right answer also unlocks the run, as any correct answer in the password window does.
    EXPECT_TRUE(ctx.flags.unlocked);
    EXPECT_EQ(editor.password_text(), "Abc");  // plain text while editing

    // Both fields empty: the password is removed.
    editor.confirmation_changed("", "");
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(ctx.settings.password, "");
    EXPECT_EQ(reloaded(folder).password, "");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text,
              "The Anti-Tamper Password has been set to \"\" (no quotes).");
    EXPECT_EQ(editor.password_text(), "");
    // Now nothing asks, whatever the flags say.
    ctx.flags.unlocked = false;
    // With the password empty, ask_unlock goes on without a window, so the count stays at the two
    // earlier windows.
    EXPECT_TRUE(ask_unlock(ctx, Lock::Options));
    EXPECT_EQ(dialogs.asked, 2);
}

TEST_F(AccessTest, TheLongestStorablePasswordCanBeTypedInTheFields) {
    // The field's limit equals the stored limit, so a password of exactly kMaxPasswordLength
    // characters survives the trip through settings.txt.
    EXPECT_EQ(PasswordEditor::max_length(), static_cast<int>(kMaxPasswordLength));
    const std::string longest(kMaxPasswordLength, 'k');
    PasswordEditor editor(ctx);
    editor.open();
    editor.enter_password_field();
    editor.confirmation_changed(longest, longest);
    EXPECT_EQ(reloaded(folder).password, longest);
}

}  // namespace
}  // namespace tav::test
