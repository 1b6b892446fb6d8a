/*
 * Draws a game from a range of list entries, makes it the selection and launches it when the
 * random-launch countdown runs out. Both entry points halt the timer before drawing. choose() arms
 * the countdown only after the drawn description is found in the table, and tick() launches the
 * remembered row.
 */
#include "launch/random_play.h"

#include <chrono>

#include "catalogue/game_table.h"
#include "core/text.h"

namespace tav {

void RandomPlay::set_timer(bool running) {
    running_ = running;
    host_.set_timer(LaunchTimer::RandomCountdown, running);
}

void RandomPlay::choose(std::size_t first, std::size_t count) {
    if (count == 0 || !ctx_.table || ctx_.table->is_empty()) return;
    random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    // The generator is reseeded from the steady clock on each draw. The offset lies in 0..count-1,
    // so first 10 and count 5 pick one of entries 10 to 14.
    std::uniform_int_distribution<std::size_t> draw(0, count - 1);
    const std::size_t index = first + draw(random_);
    // The counter can run ahead of the list; such a draw selects nothing.
    if (index >= ctx_.games.size()) return;
    const auto position =
        ctx_.table->position_of(GameField::romdesc, ctx_.games[index].romdesc.view());
    // A description missing from the table leaves the selection and the timer as they were.
    if (!position) return;
    chosen_ = ctx_.table->row_at(*position).game;
    // The drawn game is the selection: the grid, the picture and a later
    // Enter all act on it.
    host_.select_game(*position);
    countdown_ = kCountdownTicks;
    set_timer(true);
}

void RandomPlay::play_random_game() {
    set_timer(false);
    if (ctx_.lastUniqueNumber <= 0) return;
    choose(0, static_cast<std::size_t>(ctx_.lastUniqueNumber));
}

void RandomPlay::play_random_game_of_emulator(const GameRow& current) {
    set_timer(false);
    if (!ctx_.table || ctx_.table->is_empty()) return;
    const std::string_view emuname = current.emuname.view();
    const auto& games = ctx_.games;
    std::size_t first = 0;
    while (first < games.size() && games[first].emuname.view() != emuname) ++first;
    std::size_t end = first;
    while (end < games.size() && games[end].emuname.view() == emuname) ++end;
    // When no entry matches, first and end both equal the list size, so count is 0 and choose()
    // does nothing.
    choose(first, end - first);
}

void RandomPlay::tick() {
    if (!running_) return;
    // The decrement comes first: starting at 20, the launch happens on the 20th tick.
    if (--countdown_ > 0) return;
    set_timer(false);
    launcher_.launch(chosen_);
}

void RandomPlay::stop() {
    countdown_ = kCountdownTicks;
    set_timer(false);
}

}  // namespace tav
