// Random play: the draw, the 2-second countdown of 20 ticks, and stopping it.
#include "launch/random_play.h"

#include <gtest/gtest.h>

#include <set>

#include "launch_fixture.h"

namespace tav::test {
namespace {

class RandomPlayTest : public LaunchTest {
protected:
    RandomPlay random{*ctx, host, launcher};
};

TEST_F(RandomPlayTest, AChosenGameStartsAfterTwentyTicks) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man")});

    random.play_random_game();
    EXPECT_TRUE(host.randomTimer);
    EXPECT_EQ(random.countdown(), RandomPlay::kCountdownTicks);
    EXPECT_EQ(table->field_text("romname"), "pacman.zip");
    EXPECT_EQ(host.calls.back(), "refresh now");
    for (int i = 0; i < RandomPlay::kCountdownTicks - 1; ++i) random.tick();
    EXPECT_TRUE(no_record_within(100));
    EXPECT_TRUE(host.randomTimer);
    random.tick();
    EXPECT_FALSE(host.randomTimer);
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->args.front(), "pacman.zip");
}

TEST_F(RandomPlayTest, StoppingWithinTheCountdownPreventsTheStart) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man")});
    random.play_random_game();
    for (int i = 0; i < 10; ++i) random.tick();
    random.stop();
    EXPECT_FALSE(host.randomTimer);
    EXPECT_EQ(random.countdown(), RandomPlay::kCountdownTicks);
    for (int i = 0; i < 30; ++i) random.tick();
    EXPECT_TRUE(no_record_within(200));
}

TEST_F(RandomPlayTest, TheCurrentEmulatorsDrawKeepsToItsFirstRunOfEntries) {
    set_games({game("A", "a1", "A one"), game("A", "a2", "A two"), game("A", "a3", "A three"),
               game("B", "b1", "B one")});
    // The list need not be in table order: only the first run of the
    // current row's emulator is drawn from.
    ctx->games = {game("A", "a1", "A one"), game("A", "a2", "A two"), game("B", "b1", "B one"),
                  game("A", "a3", "A three")};
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        select("a1");
        random.play_random_game_of_current_emulator();
        ASSERT_TRUE(host.randomTimer);
        drawn.insert(table->field_text("romname"));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"a1", "a2"}));

    select("b1");
    random.play_random_game_of_current_emulator();
    EXPECT_EQ(table->field_text("romname"), "b1");

    // No entry of the current emulator in the list: nothing happens.
    ctx->games = {game("A", "a1", "A one")};
    host.calls.clear();
    random.play_random_game_of_current_emulator();
    EXPECT_FALSE(host.randomTimer);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(RandomPlayTest, NothingIsDrawnFromAnEmptyCatalogue) {
    random.play_random_game();
    random.play_random_game_of_current_emulator();
    EXPECT_FALSE(host.randomTimer);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace tav::test
