/*
 * Maps each Lock to its check-box caption and its Settings flag, and decides when the password
 * window is due. lock_in_force needs three things at once: the lock's flag on, a password that is
 * not blank after trimming, and ctx.flags.unlocked still false. must_ask adds the always-ask
 * flags, which only Delete and Copy have. ask_password shows the window through ctx.dialogs and
 * records success and any sound failure in ctx.flags, which every later check reads. ask_unlock
 * and ask_play are the entry points, and they skip the window when nothing holds.
 */
#include "access/access.h"

#include "core/text.h"

namespace tav {

const char* lock_caption(Lock lock) {
    switch (lock) {
        case Lock::Startup:
            return "Program start up?";
        case Lock::Refresh:
            return "Access to the game refresh/scan options?";
        case Lock::AdultGame:
            return "Access to games that contain \"adult\" content?";
        case Lock::Options:
            return "Access to the tavrin.exe options window?";
        case Lock::Screenshot:
            return "Access to the \"take screenshot\" and \"edit screenshot\" options?";
        case Lock::Edit:
            return "Editing game details?";
        case Lock::Import:
            return "Importing game details?";
        case Lock::Delete:
            return "Deleting games?";
        case Lock::Copy:
            return "Copying games?";
    }
    // Reached only for a value outside the enum, which gets an empty caption.
    return "";
}

bool& lock_flag(Settings& s, Lock lock) {
    switch (lock) {
        case Lock::Startup:
            return s.lockstartup;
        case Lock::Refresh:
            return s.lockrefresh;
        case Lock::AdultGame:
            return s.lockadult;
        case Lock::Options:
            return s.lockoptions;
        case Lock::Screenshot:
            return s.lockscreenshot;
        case Lock::Edit:
            return s.lockedit;
        case Lock::Import:
            return s.lockimport;
        case Lock::Delete:
            return s.lockdelete;
        case Lock::Copy:
            return s.lockcopy;
    }
    // A value outside the enum falls back to lockstartup, so the reference is always valid.
    return s.lockstartup;
}

bool lock_flag(const Settings& s, Lock lock) {
    // The mutable overload's reference is copied into the returned bool, so nothing is written
    // through the cast.
    return lock_flag(const_cast<Settings&>(s), lock);
}

bool* always_ask_flag(Settings& s, Lock lock) {
    if (lock == Lock::Delete) return &s.deletealwaysask;
    if (lock == Lock::Copy) return &s.copyalwaysask;
    return nullptr;
}

std::string effective_password(const Settings& s) {
    return trim(s.password);
}

bool password_set(const Settings& s) {
    return !effective_password(s).empty();
}

// Both sides are trimmed and upper-cased, so " secret " typed against "SECRET" matches.
bool password_matches(std::string_view typed, std::string_view password) {
    return upper(trim(typed)) == upper(trim(password));
}

bool lock_in_force(const Context& ctx, Lock lock) {
    return lock_flag(ctx.settings, lock) && password_set(ctx.settings) && !ctx.flags.unlocked;
}

bool adult_gate(const Context& ctx, char mature) {
    return is_adult_game(mature) && lock_in_force(ctx, Lock::AdultGame);
}

bool must_ask(const Context& ctx, Lock lock) {
    // A lock in force asks before the always-ask flag is even looked at.
    if (lock_in_force(ctx, lock)) return true;
    // Without a password there is nothing to ask, whatever settings.txt says.
    const bool* always = always_ask_flag(const_cast<Settings&>(ctx.settings), lock);
    // Both conditions are needed: the always-ask flag exists and is on, and a password is set.
    return always && *always && password_set(ctx.settings);
}

bool ask_password(Context& ctx) {
    bool given = false;
    PasswordQuestion question{effective_password(ctx.settings),
                              ctx.settings.passwordsounds && !ctx.flags.soundfailed};
    // Any exception from the dialog is caught and counts as a refusal, so a broken window never
    // unlocks.
    try {
        given = ctx.dialogs.ask_password(question);
    } catch (...) {
        given = false;
    }
    // A sound that failed keeps every later password window silent.
    if (question.soundFailed) ctx.flags.soundfailed = true;
    // Nothing here clears unlocked again, so one correct answer lasts for the rest of the run.
    if (given) ctx.flags.unlocked = true;
    return given;
}

bool ask_unlock(Context& ctx, Lock lock) {
    if (!must_ask(ctx, lock)) return true;
    return ask_password(ctx);
}

bool ask_play(Context& ctx, char mature) {
    if (!adult_gate(ctx, mature)) return true;
    return ask_password(ctx);
}

}  // namespace tav
