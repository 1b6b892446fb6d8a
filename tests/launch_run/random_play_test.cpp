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

    // The romname of the row the host was last told to select.
    std::string drawn_romname() const {
        if (host.selected.empty()) return "<none>";
        return table->row_at(host.selected.back()).game.romname.str();
    }
};

TEST_F(RandomPlayTest, AChosenGameStartsAfterTwentyTicks) {
    setup_mame();
    folder.write("MAME/roms/pacman.zip", "x");
    set_games({game("MAME", "pacman.zip", "Pac-Man")});

    random.play_random_game();
    EXPECT_TRUE(host.randomTimer);
    EXPECT_EQ(random.countdown(), RandomPlay::kCountdownTicks);
    EXPECT_EQ(host.selected, std::vector<int>{0});
    for (int i = 0; i < RandomPlay::kCountdownTicks - 1; ++i) random.tick();
    EXPECT_TRUE(no_record_within(100));
    EXPECT_TRUE(host.randomTimer);
    random.tick();
    EXPECT_FALSE(host.randomTimer);
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->args.front(), "pacman.zip");
}

// The drawn game becomes the selection, and the countdown starts that game,
// not the row that was selected before the draw.
TEST_F(RandomPlayTest, TheDrawnGameIsSelectedAndIsTheOneThatStarts) {
    setup_mame();
    const std::vector<std::string> files = {"digdug.zip", "galaga.zip", "pacman.zip",
                                            "xevious.zip"};
    std::vector<GameRow> games;
    for (const std::string& file : files) {
        folder.write("MAME/roms/" + file, "x");
        games.push_back(game("MAME", file, "Game " + file));
    }
    set_games(games);
    ASSERT_EQ(selected.romname.view(), "digdug.zip");

    // Draw until the draw is not the selected first row.
    for (int i = 0; i < 200 && (host.selected.empty() || host.selected.back() == 0); ++i) {
        random.play_random_game();
        ASSERT_EQ(random.countdown(), RandomPlay::kCountdownTicks);
    }
    ASSERT_FALSE(host.selected.empty());
    ASSERT_NE(host.selected.back(), 0);
    const std::string drawn = drawn_romname();

    host.calls.clear();
    for (int i = 0; i < RandomPlay::kCountdownTicks; ++i) random.tick();
    const auto rec = wait_record();
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->args.front(), drawn);
    EXPECT_EQ(ctx->settings.lastgame, "Game " + drawn);
    // The launch moves no selection of its own.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"game starting", "game started"}));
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

TEST_F(RandomPlayTest, TheSelectedEmulatorsDrawKeepsToItsFirstRunOfEntries) {
    set_games({game("A", "a1", "A one"), game("A", "a2", "A two"), game("A", "a3", "A three"),
               game("B", "b1", "B one")});
    // The list need not be in table order: only the first run of the
    // selected game's emulator is drawn from.
    ctx->games = {game("A", "a1", "A one"), game("A", "a2", "A two"), game("B", "b1", "B one"),
                  game("A", "a3", "A three")};
    std::set<std::string> drawn;
    select("a1");
    for (int i = 0; i < 60; ++i) {
        random.play_random_game_of_emulator(selected);
        ASSERT_TRUE(host.randomTimer);
        drawn.insert(drawn_romname());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"a1", "a2"}));

    select("b1");
    random.play_random_game_of_emulator(selected);
    EXPECT_EQ(drawn_romname(), "b1");

    // No entry of the selected game's emulator in the list: nothing happens.
    ctx->games = {game("A", "a1", "A one")};
    host.calls.clear();
    random.play_random_game_of_emulator(selected);
    EXPECT_FALSE(host.randomTimer);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(RandomPlayTest, NothingIsDrawnFromAnEmptyCatalogue) {
    random.play_random_game();
    random.play_random_game_of_emulator(game("A", "a1", "A one"));
    EXPECT_FALSE(host.randomTimer);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace tav::test
