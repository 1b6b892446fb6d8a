// The find box's lists: adding a started game and rebuilding the shown list
// after a catalogue load.
#include "frontend/find_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// Builds catalogue rows that set only the description. The rebuild tests expect remembered entries
// to be matched against that field.
std::vector<GameRow> games_described(const std::vector<std::string>& descriptions) {
    std::vector<GameRow> games;
    for (const auto& d : descriptions) {
        GameRow g;
        g.romdesc = d;
        games.push_back(g);
    }
    return games;
}

TEST(FindLists, AddPutsTheGameFirstInBothListsAndSelectsIt) {
    struct Case {
        std::vector<std::string> master;
        std::string added;
        std::vector<std::string> after;
    };
    // Each case gives the remembered list, the started game and the list expected after add. The
    // new game goes first and the rest follow in alphabetical order, ignoring letter case. That is
    // why "Asteroids", "galaga", "Zaxxon" come out in that order even though 'Z' comes before 'g'
    // in character codes.
    const Case cases[] = {
        {{}, "Pac-Man", {"Pac-Man"}},
        {{"Zaxxon", "galaga", "Asteroids"},
         "Pac-Man",
         {"Pac-Man", "Asteroids", "galaga", "Zaxxon"}},
        // Starting the same game twice keeps one entry, at the top.
        {{"Zaxxon", "Galaga", "Pac-Man"}, "Pac-Man", {"Pac-Man", "Galaga", "Zaxxon"}},
        {{"Pac-Man"}, "Pac-Man", {"Pac-Man"}},
        // Letter case counts.
        {{"pac-man"}, "Pac-Man", {"Pac-Man", "pac-man"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh copy because add changes the list the FindLists was built on. The
        // check on master below relies on those changes.
        auto master = c.master;
        FindLists lists(master);
        // Rebuilding first makes the shown list match the catalogue. The check after add then
        // shows that add updates the shown list too, not only master.
        lists.rebuild(games_described(c.master));
        lists.add(c.added);
        EXPECT_EQ(master, c.after) << c.added;
        EXPECT_EQ(lists.active(), c.after) << c.added;
        EXPECT_EQ(lists.selected(), 0);
        EXPECT_EQ(lists.selected_text(), c.added);
    }
}

// A list of 101 entries counts as full. Add removes the second entry ("Game 100"), puts the new
// game in front and sorts the rest. So the old first entry "Zz newest" ends up last and the size
// stays 101.
TEST(FindLists, AFullMasterListDropsItsSecondEntryBeforeSorting) {
    std::vector<std::string> master{"Zz newest"};
    for (int i = 0; i < 100; ++i) master.push_back("Game " + std::to_string(100 + i));
    ASSERT_EQ(master.size(), 101u);
    FindLists lists(master);
    lists.add("New game");
    ASSERT_EQ(master.size(), 101u);
    EXPECT_EQ(master[0], "New game");
    EXPECT_EQ(master[1], "Game 101");  // "Game 100" was the second entry
    EXPECT_EQ(master.back(), "Zz newest");
}

// The remembered entry keeps all 90 characters; only the shown copy is cut to its first 80.
TEST(FindLists, AddCutsTheShownEntryTo80Characters) {
    std::vector<std::string> master;
    FindLists lists(master);
    const std::string longText(90, 'x');
    lists.add(longText);
    EXPECT_EQ(master, std::vector<std::string>{longText});
    EXPECT_EQ(lists.active(), std::vector<std::string>{std::string(80, 'x')});
}

// "Gone Game" is not in the catalogue and "defender" does not equal "Defender", so neither is
// shown. The blanks around "  Defender  " do not stop it matching. The selection goes back to the
// first row.
TEST(FindLists, RebuildKeepsOnlyGamesOfTheCatalogueInMasterOrder) {
    std::vector<std::string> master{"Robotron",     "Asteroids", "Gone Game",
                                    "  Defender  ", "defender",  "Berzerk"};
    const std::vector<std::string> before = master;
    FindLists lists(master);
    lists.rebuild(games_described({"Asteroids", "Berzerk", "Defender", "Robotron"}));
    // Trimmed entries match; letter case counts; a game no longer in the
    // catalogue is not shown but stays remembered.
    EXPECT_EQ(lists.active(),
              (std::vector<std::string>{"Robotron", "Asteroids", "  Defender  ", "Berzerk"}));
    EXPECT_EQ(master, before);
    EXPECT_EQ(lists.selected(), 0);
}

// All 121 remembered entries are in the catalogue, but the shown list stops at 101. That is the
// padded entry cut to 80 characters (6 letters and 74 blanks), then "Game 0" to "Game 99" in
// master order.
TEST(FindLists, RebuildShowsAtMost101EntriesOfAtMost80Characters) {
    std::vector<std::string> master;
    std::vector<std::string> descriptions;
    for (int i = 0; i < 120; ++i) {
        master.push_back("Game " + std::to_string(i));
        descriptions.push_back("Game " + std::to_string(i));
    }
    // Blanks around a remembered description do not stop it matching.
    master.insert(master.begin(), "Padded" + std::string(90, ' '));
    descriptions.push_back("Padded");
    FindLists lists(master);
    lists.rebuild(games_described(descriptions));
    ASSERT_EQ(lists.active().size(), 101u);
    EXPECT_EQ(lists.active()[0], "Padded" + std::string(74, ' '));
    EXPECT_EQ(lists.active()[1], "Game 0");
    EXPECT_EQ(lists.active().back(), "Game 99");
}

// After an empty rebuild, selected -1 and an empty selected_text mean nothing is selected, while
// master is left as it was. The second half shows that an empty history shows nothing, even when
// the catalogue has the game.
TEST(FindLists, RebuildWithAnEmptyCatalogueOrHistoryEmptiesTheShownList) {
    std::vector<std::string> master{"Asteroids"};
    FindLists lists(master);
    lists.rebuild(games_described({"Asteroids"}));
    ASSERT_EQ(lists.active().size(), 1u);
    lists.rebuild({});
    EXPECT_TRUE(lists.active().empty());
    EXPECT_EQ(lists.selected(), -1);
    EXPECT_EQ(lists.selected_text(), "");
    EXPECT_EQ(master, std::vector<std::string>{"Asteroids"});

    std::vector<std::string> none;
    FindLists empty(none);
    empty.rebuild(games_described({"Asteroids"}));
    EXPECT_TRUE(empty.active().empty());
}

}  // namespace
}  // namespace tav
