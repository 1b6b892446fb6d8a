// The anti-tamper password: which feature each lock guards, when a lock is
// in force, the adult gate on games marked adult, and asking the password.
// A correct answer anywhere unlocks the program until it ends.
#pragma once

#include <string>
#include <string_view>

#include "core/context.h"
#include "records/game_row.h"
#include "records/settings_record.h"

namespace tav {

// The features a password can lock, one per Settings lock flag.
enum class Lock {
    Startup,     // lockstartup: program start
    Refresh,     // lockrefresh: refresh button, caption, "Refresh Game List", scans
    AdultGame,   // lockadult: playing, picture and information of adult games
    Options,     // lockoptions: game options button, caption, "Game Options"
    Screenshot,  // lockscreenshot: "Take Screenshot", "View/Edit Currently Displayed Screenshot"
    Edit,        // lockedit: "Edit Game Details"
    Import,      // lockimport: "Import Additional Game Data" started by the user
    Delete,      // lockdelete: "Delete Selected Games"
    Copy,        // lockcopy: "Copy Selected Games To Another Folder"
};

inline constexpr Lock kAllLocks[] = {Lock::Startup, Lock::Refresh,    Lock::AdultGame,
                                     Lock::Options, Lock::Screenshot, Lock::Edit,
                                     Lock::Import,  Lock::Delete,     Lock::Copy};

// The caption of the lock's check box on the options dialog's security page.
const char* lock_caption(Lock lock);

// The Settings flag that turns the lock on.
bool& lock_flag(Settings& settings, Lock lock);
bool lock_flag(const Settings& settings, Lock lock);

// The always-ask flag of a lock (deletealwaysask, copyalwaysask); null for
// locks that have none.
bool* always_ask_flag(Settings& settings, Lock lock);

// The password as compared: without leading and trailing blanks. Empty:
// no password is set.
std::string effective_password(const Settings& settings);
bool password_set(const Settings& settings);

// True when `typed` is the password: both trimmed, letter case ignored.
bool password_matches(std::string_view typed, std::string_view password);

// The lock's flag is on, a password is set and nobody gave it this run.
bool lock_in_force(const Context& ctx, Lock lock);

// The game is marked adult: its Mature field is exactly "Y".
inline bool is_adult_game(char mature) {
    return mature == 'Y';
}
// The adult gate holds for a game: the adult lock is in force and the game
// is marked adult.
bool adult_gate(const Context& ctx, char mature);
inline bool adult_gate(const Context& ctx, const GameRow& row) {
    return adult_gate(ctx, row.Mature);
}

// The password window would be shown for the feature now: its lock is in
// force or, for deleting and copying, its always-ask flag is on (even
// after the password was given).
bool must_ask(const Context& ctx, Lock lock);

// Shows the password window (ctx.dialogs.ask_password) once; a correct
// answer sets ctx.flags.unlocked. True when the password was given. Any
// failure of the window counts as not given.
bool ask_password(Context& ctx);

// The entry point of a locked feature: asks the password when must_ask
// holds. True when the feature may go on.
bool ask_unlock(Context& ctx, Lock lock);

// The entry point of playing a game: asks the password only while the
// adult gate holds for it. True when the game may start.
bool ask_play(Context& ctx, char mature);

}  // namespace tav
