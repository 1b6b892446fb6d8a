// Random play: a game drawn at random is selected and, unless stopped, starts
// two seconds later (20 ticks of the 100 ms random-launch timer).
#pragma once

#include <cstddef>
#include <random>

#include "core/context.h"
#include "launch/game_launch.h"
#include "launch/launch_host.h"

namespace tav {

class RandomPlay {
public:
    static constexpr int kCountdownTicks = 20;

    RandomPlay(Context& ctx, LaunchHost& host, GameLauncher& launcher)
        : ctx_(ctx), host_(host), launcher_(launcher) {}

    // Draws from the whole game list (as many entries as unique numbers were
    // given out).
    void play_random_game();
    // Draws from the first run of consecutive list entries of the emulator
    // of `current` (the selected game).
    void play_random_game_of_emulator(const GameRow& current);
    // One tick of the 100 ms timer; the last one launches the drawn game.
    void tick();
    void stop();

    int countdown() const { return countdown_; }
    bool running() const { return running_; }

private:
    // Selects entry first + a random offset below count, and starts the
    // countdown when the table holds its description.
    void choose(std::size_t first, std::size_t count);
    void set_timer(bool running);

    Context& ctx_;
    LaunchHost& host_;
    GameLauncher& launcher_;
    std::mt19937 random_;
    GameRow chosen_;
    int countdown_ = kCountdownTicks;
    bool running_ = false;
};

}  // namespace tav
