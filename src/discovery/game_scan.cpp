/*
 * Runs the game scan. The form's controls are disabled, the catalogue is refreshed, and the table
 * is moved back to the last game played. The controls are then enabled again, even when a step
 * throws.
 */
#include "discovery/game_scan.h"

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/text.h"

namespace tav {

namespace {

// Runs `action` and swallows what it throws.
template <typename F>
void guarded(F&& action) {
    // Drops every exception so that the calls paired after it (restore_cursor,
    // enable_form_controls) still run.
    try {
        action();
    } catch (...) {
    }
}

// Steps 3 to 5: back to the last game played.
void select_last_game(Context& ctx, GameScanWindow& window) {
    GameTable* table = ctx.table;
    // There is nothing to select in an empty table, and no window work is done once the program is
    // terminating.
    if (!table || table->is_empty() || ctx.flags.terminating) return;
    window.show_busy_cursor();
    guarded([&] {
        const std::string lastgame = trim(ctx.settings.lastgame);
        // With no last game the find box is left as it is, but the current row's MAME options
        // still load and the timer still starts.
        if (!lastgame.empty()) {
            if (table->locate(GameField::romdesc, lastgame))
                window.select_find_entry(lastgame);
            else
                window.select_find_entry(std::nullopt);
        }
        if (!ctx.flags.terminating) {
            window.load_mame_game_settings(table->field_text("romname"));
            window.start_selection_timer();
        }
    });
    window.restore_cursor();
}

}  // namespace

void scan_for_games(Context& ctx, Progress& splash, GameScanWindow& window, AdditionalData& data) {
    window.disable_form_controls();
    guarded([&] {
        catalogue_refresh(ctx, true, true, splash, window, data);
        select_last_game(ctx, window);
    });
    window.enable_form_controls();
}

}  // namespace tav
