// The information text of the selected game, for the big-menu window's
// information box and the properties window: for MAME games its entries in
// history.dat and mameinfo.dat, for any other emulator's games the matching
// sections of the gameinfo.dat in that emulator's program folder. The text
// is a list of lines; the window shows them in a multi-line box. Lines are
// the files' 8-bit text as it stands (UTF-8 in today's history.dat and
// mameinfo.dat; a history.xml's text is given in UTF-8 whatever it declares).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "info/info_file_cache.h"
#include "records/game_row.h"

namespace tav {

// Where the missing-file and no-entry lines send the user for the files.
inline constexpr const char* kHistoryDatAddress = "https://www.arcade-history.com/";
inline constexpr const char* kMameinfoDatAddress = "https://mameinfo.mameworld.info/";

inline constexpr const char* kNonMameGameLine =
    "Non MAME Game - no further game information is available (no gameinfo.dat file present in "
    "the emulator folder?).";
inline constexpr const char* kAdultContentLine =
    "This game contains unsuitable content and can't be played without entering the Tavrin.exe "
    "password.";
inline constexpr const char* kGameinfoBanner =
    "****************** GAMEINFO.DAT INFORMATION *******************";
inline constexpr const char* kGameinfoGlobalBanner = "*** GAMEINFO.DAT GENERAL INFORMATION ***";
inline constexpr const char* kHistoryBanner = "************* HISTORY.DAT INFORMATION *************";
inline constexpr const char* kMameinfoBanner = "*********** MAMEINFO.DAT INFORMATION *************";

// The selected game, as the information text needs it.
struct GameInfoQuery {
    std::string emuname;     // emulator description of the row
    std::string romname;     // game file name
    std::string parentrom;   // parent ROM name, "" when none
    bool adultGate = false;  // the adult gate holds for the row: nothing is read
};

// The parentrom of the first game of the in-memory list with exactly this
// emuname and romname; "" when there is none.
std::string parent_rom_name(const Context& ctx, std::string_view emuname, std::string_view romname);
// The query for a game table row: its names and the parent from parent_rom_name.
GameInfoQuery game_info_query(const Context& ctx, const GameRow& row, bool adultGate);
// The same with the adult gate as it holds for the row now.
GameInfoQuery game_info_query(const Context& ctx, const GameRow& row);

// Key of a game or parent name in the files: strip_short_extension, upper-cased.
std::string info_key(std::string_view name);

// The information text of a game; empty for an empty game file name. MAME
// games (no registered emulator, or a MAME one) read the Settings historyfile
// and mameinfofile of the MAME installation in use; other games the
// gameinfo.dat in their emulator's programfolder.
std::vector<std::string> show_game_information(Context& ctx, InfoFileCache& cache,
                                               const GameInfoQuery& game);
// The same for a one-off text: the files are read afresh and nothing is kept.
// Windows that show texts on every change of selection hold a GameInformation.
std::vector<std::string> show_game_information(Context& ctx, const GameInfoQuery& game);

// The information texts of one window or front end, with the indexes of the
// files it has read: a big history.dat is read once, and every later
// selection reads only the entry it shows. Whoever shows texts owns one.
class GameInformation {
public:
    std::vector<std::string> show(Context& ctx, const GameInfoQuery& game) {
        return show_game_information(ctx, cache_, game);
    }
    InfoFileCache& cache() { return cache_; }
    const InfoFileCache& cache() const { return cache_; }

private:
    InfoFileCache cache_;
};

// --- the blocks of the text, each appended to `lines` ---

// The gameinfo.dat block of `romname` from `folder` (as stored) +
// "gameinfo.dat": the game's own section (or the best wildcard section),
// then the [global] section. True when it showed anything.
bool show_gameinfo_block(Context& ctx, InfoFileCache& cache, std::vector<std::string>& lines,
                         std::string_view romname, std::string_view folder, bool adultGate);

enum class DatFile { history, mameinfo };
// The history.dat or mameinfo.dat block of `romname` from the stored path
// `file`, with the parent's entry when the game has none of its own, or the
// lines saying the file or the entry is missing.
void show_dat_block(Context& ctx, InfoFileCache& cache, DatFile kind,
                    std::vector<std::string>& lines, std::string_view parentRom,
                    std::string_view romname, std::string_view file, bool adultGate);

}  // namespace tav
