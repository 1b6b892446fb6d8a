#include "records/game_row.h"

namespace tav {

GameRow& append_game(std::vector<GameRow>& games) {
    if (games.size() == games.capacity()) {
        // Whole steps, but at least half again: 100,000 entries take a dozen
        // moves instead of fifty.
        const std::size_t wanted = games.capacity() + games.capacity() / 2;
        std::size_t steps = wanted / kGameListStep + 1;
        games.reserve(steps * kGameListStep);
    }
    return games.emplace_back();
}

void reset_game_list(std::vector<GameRow>& games) {
    // The room of the list before is kept: a Refresh mostly finds as many
    // games again, and memory in use already is quicker to fill than new.
    // The rebuild's end cuts it to the count.
    games.clear();
    games.reserve(kGameListStep);
}

void cut_game_list(std::vector<GameRow>& games) {
    // Room for a few games more is kept: giving it back copies the whole
    // list (20 MB at 30,000 games) for a Refresh that finds one game less.
    if (games.capacity() - games.size() > games.capacity() / 16) games.shrink_to_fit();
}

}  // namespace tav
