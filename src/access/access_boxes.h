// The click rules of the security controls: the nine lock boxes, the
// always-ask boxes of the copy and delete dialogs, and the password field
// with its confirmation. Plain rules over the context; the widgets in
// src/ui only show their answers.
#pragma once

#include <string>

#include "access/access.h"

namespace tav {

inline constexpr const char* kNoPasswordSetMessage =
    "No Anti-Tamper Password has been set - you must go to the Options\n"
    "screen \"Tavrin.exe Settings\" page and set one up before you can\n"
    "enable it.";

// What the password field shows while a password is set and not edited.
inline constexpr const char* kPasswordMask = "**********";

// The captions of the always-ask boxes of the delete and copy dialogs.
inline constexpr const char* kDeleteAlwaysAskCaption =
    "Always request password before deleting games? (even if already given)";
inline constexpr const char* kCopyAlwaysAskCaption =
    "Always request password before copying games? (even if already given)";
inline constexpr const char* kPasswordSoundsCaption = "Play password sound effects?";

// The message after the password was set ("" when it was removed).
std::string password_set_message(const std::string& password);

// A lock box was clicked and now shows `ticked`: asks the password when one
// is set and not given yet, refuses a tick without a password (the error
// box) and an untick without the password, stores the flag and saves the
// settings. Answers the state the box must show.
bool lock_box_clicked(Context& ctx, Lock lock, bool ticked);

// An always-ask box (Lock::Delete or Lock::Copy) was clicked: the same
// asking, but a tick needs the password given as well. Stores the flag and
// saves the settings; answers the state the box must show.
bool always_ask_box_clicked(Context& ctx, Lock lock, bool ticked);

// The password field of the options dialog and its confirmation field.
class PasswordEditor {
public:
    explicit PasswordEditor(Context& ctx) : ctx_(ctx) {}

    // The dialog opens: the mask when a password is set, edit mode off.
    void open();
    // The password field gets the focus: edit mode starts when no password
    // is set or it was given, else after the password window accepted it.
    void enter_password_field();
    // The confirmation field changed or got the focus, with both texts.
    // When they match (trimmed, any letter case) the password becomes the
    // first one trimmed, is saved and announced, and edit mode ends.
    void confirmation_changed(const std::string& password, const std::string& confirmation);

    bool editing() const { return editing_; }
    // What the password field shows; the confirmation field is shown (with
    // its label) only while editing and then starts empty.
    const std::string& password_text() const { return passwordText_; }
    bool confirmation_visible() const { return editing_; }
    // Most characters the fields take: what settings.txt can store.
    static int max_length();

private:
    void start_editing();
    void show_stored();

    Context& ctx_;
    bool editing_ = false;
    std::string passwordText_;
};

}  // namespace tav
