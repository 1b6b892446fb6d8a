#include "discovery/refresh_command.h"

namespace tav {

void refresh_command(Context& ctx, RefreshSteps& steps) {
    if (ctx.flags.ready) {
        if (!steps.refresh_unlocked()) return;
        switch (steps.show_refresh_dialog()) {
            case RefreshChoice::Cancelled:
                return;
            case RefreshChoice::EmulatorsAndGames:
                // Closing the scan dialog without a scan cancels the refresh.
                if (!steps.show_emulator_scan_dialog()) return;
                break;
            case RefreshChoice::GamesOnly:
                break;
        }
    }
    steps.scan_for_games();
}

}  // namespace tav
