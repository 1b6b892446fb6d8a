// The game scan: rebuilds the catalogue from every emulator's game files
// and brings the main window back to the last game played. Run by the
// Refresh command and by the first start after the emulator scan.
#pragma once

#include <optional>
#include <string>

#include "catalogue/additional_data.h"
#include "catalogue/catalogue_rebuild.h"

namespace tav {

struct Context;
class Progress;

// The main window's share of the game scan. Every call does nothing by
// default, which is what tavrin-cli uses.
class GameScanWindow : public CatalogueView {
public:
    virtual void disable_form_controls() {}
    virtual void enable_form_controls() {}
    virtual void show_busy_cursor() {}
    virtual void restore_cursor() {}
    // Selects the find box's entry whose text equals `text`; no entry when
    // `text` is nullopt or no entry equals it.
    virtual void select_find_entry(const std::optional<std::string>& /*text*/) {}
    // The MAME options of a game (or "default").
    virtual void load_mame_game_settings(const std::string& /*romname*/) {}
    // The selection timer that shows the current game's picture and text.
    virtual void start_selection_timer() {}
};

// `scan_for_games`: catalogue refresh with a forced rebuild, then the table
// moves to the game of the last launch (Settings `lastgame`, matched
// against `romdesc`), its MAME options are loaded and the selection timer
// starts. The window's controls are disabled throughout and enabled again
// in every case. `splash` shows the rebuild's progress.
void scan_for_games(Context& ctx, Progress& splash, GameScanWindow& window,
                    AdditionalData& data = default_additional_data());

}  // namespace tav
