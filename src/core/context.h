// The program's global state, in one object passed by reference: the
// program folder, the flags, the settings, the emulator registry and the
// in-memory game list. The front end holds one for the whole run; tests and
// tavrin-cli build their own over a program folder of their choice.
#pragma once

#include <string>
#include <vector>

#include "core/host.h"
#include "records/emulator_record.h"
#include "records/game_row.h"
#include "records/mame_options_record.h"
#include "records/settings_record.h"

namespace tav {

class GameTable;

struct Flags {
    bool readonlymode = false;     // marker on the desktop at start; never changes afterwards
    bool firstrun = false;         // the welcome scan ran during this start
    bool gamelistchanged = false;  // in-memory list differs from the saved list files
    bool loadcancelled = false;    // the splash was closed while loading
    bool soundsavailable = false;
    bool ready = false;        // set early in the first show of the main window
    bool reshow = false;       // display-mode switch: do not run start-up again
    bool terminating = false;  // the application was told to end
    bool delaying = false;     // a delay() is waiting; a nested one returns at once
    bool unlocked = false;     // the anti-tamper password was given this run; never cleared
    bool soundfailed = false;  // a password sound failed: the password window stays silent
};

struct Context {
    Context(std::string programFolder, Dialogs& dialogs, Progress& progress);

    // Folder of the executable, with a trailing separator; the working folder.
    const std::string programFolder;
    // programFolder + "TAVCFG/".
    std::string tavcfg() const { return programFolder + "TAVCFG/"; }
    std::string desktopFolder;

    Dialogs& dialogs;
    Progress& progress;  // the progress window of long operations

    Flags flags;
    Settings settings;
    EmulatorRegistry registry;
    // The MAME option set in memory and the name of the set it holds.
    MameOptionsState mameOptions;

    // In-memory game list and the last unique number handed out.
    std::vector<GameRow> games;
    int lastUniqueNumber = 0;

    // The game table, owned by whoever opened it (front end, cli, test).
    GameTable* table = nullptr;
};

}  // namespace tav
