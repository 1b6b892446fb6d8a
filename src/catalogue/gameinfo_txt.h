// gameinfo.txt in a MAME folder: the list of games that MAME supports, made
// by the new-game-list tool. When present and valid it replaces the built-in
// MAME list for that emulator.
//
// Line 1 is exactly "Supported MAME Games"; every further line holds seven
// values, each as 'value', : set name, parent, clone (Y/N), description,
// year, manufacturer, working (Y/N). An apostrophe inside a value is written
// as a backquote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct Context;

inline constexpr const char* kGameInfoTxtFile = "gameinfo.txt";
inline constexpr const char* kGameInfoTxtHeader = "Supported MAME Games";

// One game of a MAME game list.
struct MameListEntry {
    std::string name;  // ROM set name
    std::string parent;
    bool clone = false;
    std::string description;
    std::string year;
    std::string manufacturer;
    bool working = false;
    friend bool operator==(const MameListEntry&, const MameListEntry&) = default;
};

enum class GameInfoTxtStatus {
    Missing,   // no file: use the built-in list, nothing shown
    Rejected,  // unreadable or wrong header: use the built-in list
    Complete,  // the file's games replace the built-in list
    Partial,   // reading failed part-way: these games and the built-in list
};

struct GameInfoTxt {
    GameInfoTxtStatus status = GameInfoTxtStatus::Missing;
    std::vector<MameListEntry> games;  // in file order
    std::string path;                  // mamefolder + "gameinfo.txt", as shown in messages
};

// Reads `mameFolder` + "gameinfo.txt" (a relative folder is relative to the
// program folder). A file that cannot be opened or whose first line is not
// exactly the header is deleted (not in read-only mode) and reported (not
// when the load was cancelled).
GameInfoTxt read_gameinfo_txt(Context& ctx, const std::string& mameFolder);

// The values of one line after the header. A line without a set name gives
// an entry with an empty name, which the reader skips.
MameListEntry parse_gameinfo_line(std::string_view line);
// The entries of the lines after the header of a whole file's text; empty
// when the header does not match.
std::vector<MameListEntry> parse_gameinfo_text(std::string_view text, bool* headerOk = nullptr);
// The line the new-game-list tool writes for an entry (without line end).
std::string format_gameinfo_line(const MameListEntry& entry);

}  // namespace tav
