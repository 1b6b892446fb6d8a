// The catalogue refresh: fills the in-memory game list and the game table,
// from the list files saved at the last shutdown or, when they are missing,
// unusable or a rebuild is forced, from scratch by the game discovery over
// every emulator of the registry. Then shows the count of games.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/additional_data.h"

namespace tav {

struct Context;
class Progress;

// "<n> Games".
std::string game_count_label(int count);
// The big-menu window's caption for a count label:
// "Tavrin.exe: Emulator Frontend  (<label>)".
std::string big_menu_caption(std::string_view label);

// The windows' share of a refresh. Every call does nothing by default.
class CatalogueView {
public:
    virtual ~CatalogueView() = default;
    // Hourglass; the grid hidden with its data source off; the random-play
    // buttons hidden.
    virtual void begin_catalogue_refresh() {}
    // The main window's count label and the big-menu window's caption.
    virtual void show_game_count(const std::string& /*label*/,
                                 const std::string& /*bigMenuCaption*/) {}
    // The find box: the active list rebuilt from the master list (the find
    // history) with its first entry selected. Belongs to the main window.
    virtual void rebuild_active_find_list() {}
    virtual void empty_active_find_list() {}
    // Cursor restored; grid, data source and random-play buttons back.
    virtual void end_catalogue_refresh() {}
};

// Catalogue refresh. `force` rebuilds even when the saved lists load;
// `load` runs the catalogue load at all (else only the count is shown).
// `splash` shows the load's progress; closing it (or
// ctx.flags.loadcancelled) stops the load. Does nothing while the program
// is terminating. Errors inside the load are swallowed.
void catalogue_refresh(Context& ctx, bool force, bool load, Progress& splash, CatalogueView& view,
                       AdditionalData& data = default_additional_data());

// Catalogue load: the saved lists unless `force`, else (or when they give
// no games) the rebuild. Answers whether it rebuilt.
bool catalogue_load(Context& ctx, bool force, Progress& splash,
                    AdditionalData& data = default_additional_data());

// The rebuild alone: empties the list and the table, runs the discovery of
// every emulator and writes the list into the table in sorted order. When
// `hadGames` is false (first start, lost lists) the automatic imports run
// and the table is filled a second time.
void rebuild_catalogue(Context& ctx, bool hadGames, Progress& splash,
                       AdditionalData& data = default_additional_data());

// Appends the games of emulator `emulator` (1-based) to ctx.games: a MAME
// build's sets, or another emulator's files. Clones are left out when
// `hideclones` is on. Answer false when the load was cancelled.
bool add_mame_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data);
bool add_other_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data);

// The data file of an emulator that the rebuild imports: its program folder
// (absolute) + "Tavrin_exe_datafile_" + program name less extension + ".dat".
std::string emulator_datafile_path(const Context& ctx, int emulator);

}  // namespace tav
