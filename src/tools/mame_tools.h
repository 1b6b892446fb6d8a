// The two MAME tools of the options dialog: a new game list (gameinfo.txt in
// the MAME folder) and the ROM verification report (TAVCFG/verify.txt), each
// made by running the MAME of an emulator record. The dialog and tavrin-cli
// both call them; what they need of the windows is MameToolsHost.
#pragma once

#include <string>

#include "core/context.h"
#include "platform/platform.h"

namespace tav {

// What the tools ask of whoever starts them.
class MameToolsHost {
public:
    virtual ~MameToolsHost() = default;
    // The report runs with the game table closed and the grid with its
    // random-play buttons hidden and disabled; restore_catalogue reopens and
    // shows them (called whenever release_catalogue was).
    virtual void release_catalogue() {}
    virtual void restore_catalogue() {}
    // Opens the finished report with the desktop's handler.
    virtual platform::ShellOpenResult open_report(const std::string& path) {
        return platform::shell_open(path);
    }
};

enum class ToolOutcome {
    Completed,  // the file is in place and "Process complete." (or the report) was shown
    Declined,   // the user answered No
    Stopped,    // Stop was pressed; the earlier file is untouched
    Failed,     // the user was told why; the earlier file is untouched
};

// The new game list from MAME's -listinfo, or -listxml when this MAME
// refuses -listinfo, for the MAME emulator record `emulator` (1-based).
// gameinfo.txt is replaced only when the whole list was written.
ToolOutcome create_mame_game_list(Context& ctx, int emulator);

// The ROM verification report of every game folder of record `emulator`,
// from -verifysets, or -verifyroms when this MAME refuses -verifysets.
ToolOutcome verify_mame_roms(Context& ctx, int emulator, MameToolsHost& host);

// Where the report goes: TAVCFG/verify.txt.
std::string verify_report_path(const Context& ctx);

}  // namespace tav
