// The game data the program carries so that it works without any downloaded
// list: the built-in MAME game list, used when a MAME folder has no usable
// gameinfo.txt, and gameinfo.dat texts for known non-MAME emulators.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"

namespace tav {

// The MAME release the built-in list was made from.
inline constexpr const char* kBuiltinMameVersion = "0.251";

// One entry of the built-in MAME list. Apostrophes in description and
// manufacturer are written as backquotes; year is "????" when unknown.
struct BuiltinMameGame {
    std::string_view setname;  // ROM set name, lower case (the zip is setname + ".zip")
    std::string_view parent;   // MAME's romof: the parent set, or the BIOS set, or ""
    std::string_view clone;    // "Y" when MAME lists the game as a clone
    std::string_view description;
    std::string_view year;
    std::string_view manufacturer;
    std::string_view working;  // "Y" when MAME rates the driver good
};

// The built-in MAME list in MAME's order; unpacked on first use and kept for
// the whole run (the views stay valid).
const std::vector<BuiltinMameGame>& builtin_mame_games();

// The built-in gameinfo.dat text for a program ("ZINC.EXE", "zinc"), without
// a final line end, or nullopt when there is none.
std::optional<std::string> builtin_gameinfo_text(std::string_view programFile);

// Whether a built-in gameinfo.dat text exists for the program (the "test
// only" question).
bool has_builtin_gameinfo(std::string_view programFile);

// Writes the built-in text for `programFile` as `folder` + "gameinfo.dat"
// (folder relative to the program folder unless absolute). An existing
// gameinfo.dat is replaced only when `overwrite`; nothing is written in
// read-only mode. Answers whether the file was written.
bool write_builtin_gameinfo(Context& ctx, const std::string& folder, const std::string& programFile,
                            bool overwrite);

// After a save of the emulator registry: the built-in gameinfo.dat of every
// record's program folder, where none exists yet.
void write_registry_gameinfo_files(Context& ctx);

}  // namespace tav
