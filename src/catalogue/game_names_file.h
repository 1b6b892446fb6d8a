// The game names file, tavrin_exe_gamenames.txt, one per emulator in its
// program folder: the descriptive values of its games that imports and
// edits gave them, read back by every rebuild so that they survive a scan.
// Each game is one line of 14 double-quoted fields separated by commas.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/additional_data.h"
#include "records/game_row.h"

namespace tav {

struct Context;

inline constexpr const char* kGameNamesFile = "tavrin_exe_gamenames.txt";
// The first 20 characters of the header line, which the reader skips.
inline constexpr std::string_view kGameNamesHeaderStart = "Tavrin.exe Gamelist ";

// Line 1 of the file for an emulator whose program (or description) is `name`.
std::string game_names_header(std::string_view name);

// One game's line: the file name, then the 13 values. A value never holds the
// double quote that encloses it (a double quote is written as an apostrophe)
// nor a line break (written as a space).
std::string game_names_line(std::string_view romname, const GameNamesEntry& values);
// The values of a list entry, as the file keeps them.
GameNamesEntry game_names_values(const GameRow& row);
// A game whose texts are all empty and whose clone and adult marks are blank
// has nothing to say and gets no line.
bool has_game_names_values(const GameRow& row);

// The fields of a line: a field that starts with a double (or single) quote
// runs to the next such quote, any other to the next comma; the separating
// comma is skipped. A quoted field loses only its enclosing quotes, so an
// apostrophe of its own at either end stays; an unquoted one is trimmed and
// loses one leading and one trailing quote of either kind.
std::vector<std::string> split_game_names_line(std::string_view line);
// The entry a line gives (fields 2 to 14); missing fields are empty, and the
// marks are "Y" only when the field is exactly "Y".
GameNamesEntry game_names_entry(const std::vector<std::string>& fields);
GameNamesEntry game_names_entry(std::vector<std::string>&& fields);

// The folder (absolute, with separator) whose game names file belongs to
// emulator `emulator`: its program folder; for number 0, or a number
// without a record, the MAME folder of the settings.
std::string game_names_folder(const Context& ctx, int emulator);

// Rewrites emulator `emulator`'s game names file from the in-memory list, in
// list order, replacing the old file atomically. False when it could not be
// written (nothing is written in read-only mode).
bool write_game_names_file(Context& ctx, int emulator);

}  // namespace tav
