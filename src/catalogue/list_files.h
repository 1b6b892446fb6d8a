// The saved game lists in TAVCFG: gameslst.txt (text, 20 "code,value" lines
// per game) and lastgifo1.txt (the GameRow records, 658 bytes each). Both
// are written at shutdown when the list changed and read at the next start
// instead of rescanning.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/game_row.h"

namespace tav {

struct Context;
class Progress;

inline constexpr const char* kGamesListFile = "gameslst.txt";
inline constexpr const char* kBinaryListFile = "lastgifo1.txt";
inline constexpr const char* kGamesListHeaderMark = "Tavrin.exe Games List";
inline constexpr const char* kSavingGamesMessage = "Saving game data to database, please wait.";

// --- lastgifo1.txt ---

// Whole records of `bytes` into `games` (replacing its content). False, with
// `games` empty, when the size is not a positive multiple of 658 or a record
// has a text length beyond its slot.
bool decode_binary_list(std::string_view bytes, std::vector<GameRow>& games);
// The file's bytes: the records in list order.
std::string_view binary_list_bytes(const std::vector<GameRow>& games);

// --- gameslst.txt ---

// "Tavrin.exe Games List - <n> games known."
std::string games_list_header(std::size_t count);
// The game count of a first line: the text after the first "-" and one more
// character, up to the next space; 0 when the line lacks the mark.
int games_list_header_count(std::string_view line);
// Appends the 20 lines of one game (CR LF ends). A line break inside a
// value is written as a space so it cannot split the game's lines.
void append_games_list_lines(const GameRow& game, std::string& out);
// The whole file for the list.
std::string games_list_text(const std::vector<GameRow>& games);

// Reads the lines after the header. `complete` receives each game when the
// next code-1 line or the end is reached; `afterLine` runs after every line
// and stops the reading by answering true (the game in progress is still
// completed). Answers the header's game count; when it is not above 0 (or
// the header does not match) nothing is read.
int parse_games_list(std::string_view text, const std::function<void(const GameRow&)>& complete,
                     const std::function<bool()>& afterLine = {});

// --- Save and load ---

// The most games a saved list may hold: well above any real collection,
// low enough that a damaged or crafted file cannot exhaust the memory.
inline constexpr std::size_t kMaxListGames = 2'000'000;
// Shown when a saved list holds more; the catalogue is then scanned again.
std::string too_many_games_message(const std::string& file);

// How a save went: `reason` says what failed when `ok` is false.
struct ListSave {
    bool ok = true;
    std::string reason;
};
// Shown by the front end when the save failed.
std::string list_save_failed_message(const std::string& reason);

// At shutdown: writes gameslst.txt and lastgifo1.txt under the progress
// window (ctx.progress) when ctx.flags.gamelistchanged is set and not in
// read-only mode; nothing to save is a success. Each file is replaced
// whole: when gameslst.txt cannot be written the old files stay as they
// were; when lastgifo1.txt cannot, the old one is removed so it cannot
// outlive the new text copy.
ListSave save_game_lists(Context& ctx);

// The catalogue load's step: when gameslst.txt exists, refills ctx.games
// from lastgifo1.txt (table on disk, file whole, as many games as the text
// copy's header counts) or else from gameslst.txt, inserting into ctx.table
// as it goes (table on disk) or with the sorted fill at the end (table in
// memory). The three are saved one after the other, the table first, so a
// table on disk whose row count differs from the lists' is the newest of
// them: the list is taken from its rows. A damaged table is created again
// and filled from the lists. `splash` shows the progress and closing it
// (or ctx.flags.loadcancelled) stops the reading. Answers whether the list
// was loaded; a list beyond kMaxListGames is not (the user is told).
bool load_saved_list(Context& ctx, Progress& splash);

}  // namespace tav
