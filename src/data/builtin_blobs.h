// The built-in MAME game list and game information texts, carried as zip
// archives compiled into the program (made by tools/gen_builtin_data.py).
#pragma once

#include <span>

namespace tav::data {

// Holds "builtin_mame_list.txt": a header line naming the MAME release, then
// one line per game with seven tab-separated fields.
std::span<const unsigned char> builtin_mame_list_zip();
// Holds the gameinfo.dat texts: "zinc.dat", "modeler.dat", "nebulam2.dat",
// "vivanonno.dat", "x64.dat" and "n64.dat".
std::span<const unsigned char> builtin_gameinfo_zip();

}  // namespace tav::data
