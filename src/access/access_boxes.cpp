/*
 * Applies the click rules of the security controls to the settings and saves them after each
 * change. Each box handler first asks for the password when one is set and not yet given, then may
 * overrule the click, stores the flag and returns the state the box must show. PasswordEditor
 * keeps edit mode and the field text. It enters edit mode only when no password is set or the
 * password has been given, and it leaves edit mode once the confirmation matches and the new
 * password is stored.
 */
#include "access/access_boxes.h"

#include "config/settings.h"
#include "core/text.h"

namespace tav {

namespace {

bool needs_answer(const Context& ctx) {
    return password_set(ctx.settings) && !ctx.flags.unlocked;
}

// Each accepted or overruled click writes the whole settings file at once.
void store(Context& ctx, bool& flag, bool ticked) {
    flag = ticked;
    save_settings(ctx);
}

}  // namespace

std::string password_set_message(const std::string& password) {
    return "The Anti-Tamper Password has been set to \"" + password + "\" (no quotes).";
}

bool lock_box_clicked(Context& ctx, Lock lock, bool ticked) {
    if (needs_answer(ctx)) ask_password(ctx);
    // Without a password a lock cannot be ticked, unless the run is already unlocked.
    if (ticked && !password_set(ctx.settings) && !ctx.flags.unlocked) {
        ticked = false;
        ctx.dialogs.message(kNoPasswordSetMessage, Icon::Error);
    } else if (!ticked && needs_answer(ctx)) {
        // Only someone who gave the password removes a lock.
        ticked = true;
    }
    store(ctx, lock_flag(ctx.settings, lock), ticked);
    return ticked;
}

bool always_ask_box_clicked(Context& ctx, Lock lock, bool ticked) {
    bool* flag = always_ask_flag(ctx.settings, lock);
    if (!flag) return ticked;
    if (needs_answer(ctx)) ask_password(ctx);
    const bool noPassword = !password_set(ctx.settings);
    // An always-ask tick also needs the password to have been given. A refused answer is overruled
    // silently; the error box appears only when no password exists.
    if (ticked && (noPassword || !ctx.flags.unlocked)) {
        ticked = false;
        if (noPassword) ctx.dialogs.message(kNoPasswordSetMessage, Icon::Error);
    } else if (!ticked && needs_answer(ctx)) {
        ticked = true;
    }
    store(ctx, *flag, ticked);
    return ticked;
}

int PasswordEditor::max_length() {
    return static_cast<int>(kMaxPasswordLength);
}

void PasswordEditor::show_stored() {
    editing_ = false;
    passwordText_ = password_set(ctx_.settings) ? kPasswordMask : "";
}

void PasswordEditor::open() {
    show_stored();
}

void PasswordEditor::start_editing() {
    editing_ = true;
    passwordText_ = ctx_.settings.password;
}

void PasswordEditor::enter_password_field() {
    if (editing_) return;
    // The window is shown only when a password is set and not yet given; a refusal leaves edit
    // mode off.
    if (!password_set(ctx_.settings) || ctx_.flags.unlocked || ask_password(ctx_)) start_editing();
}

void PasswordEditor::confirmation_changed(const std::string& password,
                                          const std::string& confirmation) {
    if (!editing_) return;
    passwordText_ = password;
    // Until the texts match, the field keeps what was typed and edit mode goes on.
    if (!password_matches(password, confirmation)) return;
    const std::string chosen = trim(password);
    // A password the settings file cannot carry stays unset; editing goes on.
    if (!set_password(ctx_, chosen)) return;
    save_settings(ctx_);
    ctx_.dialogs.message(password_set_message(chosen));
    // Ends edit mode and shows the mask, because a password is now set.
    show_stored();
}

}  // namespace tav
