#include "catalogue/additional_data.h"

namespace tav {

std::optional<GameNamesEntry> find_game_names_entry(Context&, int, std::string_view) {
    // Game names files are written by the import and the editing of game
    // details, which do not exist yet: no game has an entry.
    return std::nullopt;
}

void import_additional_game_data(Context&, bool, const std::string&) {
    // The import of additional game data is not built yet.
}

AdditionalData& default_additional_data() {
    static AdditionalData data;
    return data;
}

}  // namespace tav
