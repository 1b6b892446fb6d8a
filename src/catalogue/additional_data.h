// The additional game data the catalogue rebuild draws on: the game names
// file of each emulator (`find_game_names_entry`) and the automatic import
// of data files (`import_additional_game_data`). Both arrive with the data
// maintenance work; until then the lookup finds nothing and the import does
// nothing, so the rebuild already calls them in their places.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
};

// The entry of `gameFile` in the game names file of emulator `emulator`;
// nullopt when there is none. Not built yet: finds nothing.
std::optional<GameNamesEntry> find_game_names_entry(Context& ctx, int emulator,
                                                    std::string_view gameFile);

// Imports a data file into the in-memory game list; `automatic` runs it
// without dialog, progress or messages. Not built yet: does nothing.
void import_additional_game_data(Context& ctx, bool automatic, const std::string& file);

// How the rebuild reaches the two calls above; tests put a recorder in.
class AdditionalData {
public:
    virtual ~AdditionalData() = default;
    virtual std::optional<GameNamesEntry> find_game_names_entry(Context& ctx, int emulator,
                                                                std::string_view gameFile) {
        return tav::find_game_names_entry(ctx, emulator, gameFile);
    }
    // `import_additional_game_data` in automatic mode.
    virtual void import_automatic(Context& ctx, const std::string& file) {
        tav::import_additional_game_data(ctx, true, file);
    }
};

// The real calls.
AdditionalData& default_additional_data();

}  // namespace tav
