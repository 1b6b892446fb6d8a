// Side files of one game: pictures, high scores, configuration, batch files.
#pragma once

#include <string_view>

#include "core/context.h"

namespace tav {

// Clears the read-only attribute of the game's side files where they exist:
// its pictures in every screenshot folder and, for MAME, its high-score,
// cfg, nvram, input and options files; for other emulators its batch files.
// Nothing in read-only mode.
void remove_readonly_attributes_from_game(Context& ctx, std::string_view romName, int emuNumber);

}  // namespace tav
