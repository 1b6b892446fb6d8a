// The catalogue load: fills the in-memory game list and the game table,
// from the list files saved at the last shutdown or, when they are missing,
// unusable or a rebuild is forced, from scratch by the game discovery over
// every emulator of the registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/additional_data.h"

namespace tav {

struct Context;
class Progress;

// "<n> Games".
std::string game_count_label(int count);
// The big-menu window's caption for a count label:
// "Tavrin.exe: Emulator Frontend  (<label>)".
std::string big_menu_caption(std::string_view label);

// Catalogue load: the saved lists unless `force`, else (or when they give
// no games) the rebuild. Answers whether it rebuilt.
bool catalogue_load(Context& ctx, bool force, Progress& splash,
                    AdditionalData& data = default_additional_data());

// The rebuild alone: empties the list and the table, runs the discovery of
// every emulator and writes the list into the table in sorted order, all
// in one transaction of the table. When `hadGames` is false (first start,
// lost lists) the automatic imports run before the table is filled.
void rebuild_catalogue(Context& ctx, bool hadGames, Progress& splash,
                       AdditionalData& data = default_additional_data());

// Appends the games of emulator `emulator` (1-based) to ctx.games: a MAME
// build's sets, or another emulator's files. Clones are left out when
// `hideclones` is on. Answer false when the load was cancelled. Files left
// out because their names hold a line break go to `unstorable` when given.
bool add_mame_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data);
bool add_other_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data,
                     std::vector<std::string>* unstorable = nullptr);

// The data file of an emulator that the rebuild imports: its program folder
// (absolute) + "Tavrin_exe_datafile_" + program name less extension + ".dat".
std::string emulator_datafile_path(const Context& ctx, int emulator);

}  // namespace tav
