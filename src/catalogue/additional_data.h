// The additional game data the catalogue rebuild draws on: the game names
// file of each emulator (`find_game_names_entry`, catalogue/game_names_file.h)
// and the automatic import of data files, which the data maintenance library
// provides (maintenance/game_data_import.h) and the front end hands in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct Context;

// The 13 values a game names file holds for a game after its file name.
struct GameNamesEntry {
    std::string romdesc;
    std::string manufacturer;
    std::string year;
    std::string parentrom;
    std::string Genre;
    std::string Category;
    std::string Driver;
    std::string Resolution;
    std::string VerAdded;
    std::string BIOS;
    std::string ROMSET;
    char clone = 'N';
    char Mature = 'N';
    bool operator==(const GameNamesEntry&) const = default;
};

// The entry of `gameFile` in the game names file of emulator `emulator`
// (file names compared without a short extension, ignoring letter case);
// null when there is none or the file is missing. The file of the
// emulator asked last is kept in memory until it changes on disk; the entry
// stays valid until the next lookup, which may read another file.
const GameNamesEntry* find_game_names_entry(Context& ctx, int emulator, std::string_view gameFile);

// While one lives, a game names file once read is taken as unchanged on
// disk: a scan that looks up every game it finds reads the file's stamp
// once per emulator instead of once per game. Nothing may write a game
// names file while one lives; nested ones share the one hold.
class GameNamesFilesHeld {
public:
    GameNamesFilesHeld();
    ~GameNamesFilesHeld();
    GameNamesFilesHeld(const GameNamesFilesHeld&) = delete;
    GameNamesFilesHeld& operator=(const GameNamesFilesHeld&) = delete;
};

// How the rebuild reaches the game names files and the automatic import;
// tests put a recorder in.
class AdditionalData {
public:
    virtual ~AdditionalData() = default;
    virtual const GameNamesEntry* find_game_names_entry(Context& ctx, int emulator,
                                                        std::string_view gameFile) {
        return tav::find_game_names_entry(ctx, emulator, gameFile);
    }
    // `import_additional_game_data` in automatic mode. The catalogue alone
    // has no importer: the data maintenance library overrides this.
    virtual void import_automatic(Context& /*ctx*/, const std::string& /*file*/) {}
    // Reads `files` ahead of their automatic imports, on another thread
    // than the one using the context, of which it reads only the registry;
    // forgets what was read ahead before.
    virtual void read_ahead(const Context& /*ctx*/, const std::vector<std::string>& /*files*/) {}
};

// The game names lookups without imports.
AdditionalData& default_additional_data();

}  // namespace tav
