// Per-game MAME option sets: the default set and the sets of games the user
// configured, each in its own file in TAVCFG. Exactly one set is held in
// memory (ctx.mameOptions) with a key naming which.
#pragma once

#include <string>
#include <string_view>

#include "core/context.h"
#include "core/text.h"
#include "records/mame_options_record.h"

namespace tav {

// First line of every options file.
inline constexpr const char* kGameOptionsHeader = "TAVRIN GAME OPTIONS CONFIG FILE";

// Every field of `rec` to its factory default; clears the additional lines.
void set_factory_default_game_values(ooptionsrec& rec);
// The same for the set in memory; the loaded-options key is left alone.
void set_factory_default_game_values(Context& ctx);

// Makes the set in memory hold the set of `gameName` ("pacman", "pacman.zip"
// or "default"): the game's file when it has one, else default.txt, else the
// factory defaults. Reads nothing when the key already names that set.
void load_mame_game_settings(Context& ctx, std::string_view gameName);

// Writes the set in memory to TAVCFG/<trimmed name less a short extension>.txt
// ("default" for the default set). Nothing in read-only mode or for an empty
// name; false when nothing was written. The caller sets the key afterwards.
bool save_mame_game_settings(Context& ctx, std::string_view gameName);

// True when the game is started with the default set: an empty name,
// "default", no readable file of its own, or its file's key 51 is "Y".
bool does_mame_game_use_default_settings(const Context& ctx, std::string_view gameName);

// Deletes the game's own file (TAVCFG/<trimmed name less a short
// extension>.txt, found ignoring case) and sets the key to `newKey` ("" after
// Apply, "?" when the dialog's use-default box is ticked). False when no file
// was deleted. Nothing is deleted in read-only mode.
bool remove_mame_game_settings(Context& ctx, std::string_view gameName, std::string_view newKey);

// The options dialog's selection: the game's set, or the default set when
// that one has `usedefault` set.
void select_mame_game_settings(Context& ctx, std::string_view gameName);

// The launch's selection before a MAME command line is built: keeps a
// default set already in memory for a game that uses it, else loads the
// game's set, and the default set when that one has `usedefault` set.
void choose_mame_options_for_launch(Context& ctx, std::string_view gameFile);

// --- the file format, for the loader, the writer and the fuzz target ---

// The whole file text (header and lines in the writing order, CR LF).
// Reals are written as whole numbers (whole_number_text of core/text.h).
std::string mame_options_text(const ooptionsrec& rec);

// Reads a file's text over `rec` (which the caller has set to the factory
// defaults). False, with `rec` untouched, when the first line is not the header.
bool read_mame_options_text(std::string_view text, ooptionsrec& rec);

}  // namespace tav
