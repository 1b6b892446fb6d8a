// MAME's game lists reduced to the seven values of gameinfo.txt: the
// -listinfo text of older releases, line by line.
#pragma once

#include <functional>
#include <string>

#include "catalogue/gameinfo_txt.h"

namespace tav {

// The next line of MAME's output (without its line end); false at the end.
using LineSource = std::function<bool(std::string& line)>;
// Takes one game of the list; false stops the parse.
using GameSink = std::function<bool(const MameListEntry& game)>;

// The year rules both lists share: a missing year becomes "????"; a game
// whose year text has 12 or more characters is not written (false).
bool keep_listed_game(MameListEntry& game);

// Reads -listinfo output: a game needs a name, a description, a
// manufacturer and a driver line after its "game" line and no "resource"
// line; the first value of each kind wins; a history entry may span lines.
// False when the sink stopped it; a history cut off by the end of the
// output ends it like the end itself.
bool parse_listinfo(const LineSource& next, const GameSink& sink);

}  // namespace tav
