// The Refresh command of the main window and the big-menu window: the
// refresh dialog's choice, the emulator scan when asked for, then the game
// scan. The windows supply the dialogs through RefreshSteps.
#pragma once

#include "core/context.h"

namespace tav {

// The refresh dialog's answer.
enum class RefreshChoice {
    Cancelled = -1,
    EmulatorsAndGames = 0,  // "Scan for new Emulators and Games"
    GamesOnly = 1,          // "Scan for new Games only"
};

// What the command needs of the windows.
class RefreshSteps {
public:
    virtual ~RefreshSteps() = default;
    // The refresh lock: asks the password when the lock is in force and it
    // has not been given in this run; false when it was refused. The locks
    // arrive with the access control; until then nothing is locked.
    virtual bool refresh_unlocked() { return true; }
    // Shows the refresh dialog modally.
    virtual RefreshChoice show_refresh_dialog() = 0;
    // Shows the emulator scan dialog in normal mode; true when a scan was
    // started in it.
    virtual bool show_emulator_scan_dialog() = 0;
    virtual void scan_for_games() = 0;
};

// The command. Before the program is ready (ctx.flags.ready) it goes
// straight to the game scan.
void refresh_command(Context& ctx, RefreshSteps& steps);

}  // namespace tav
