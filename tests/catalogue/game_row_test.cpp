#include "records/game_row.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(GameRow, LongerTextsAreCutToTheirCapacity) {
    GameRow g;
    g.ROMSET = std::string(45, 'r');
    g.romname = std::string(120, 'n');
    g.emuname = "MAME";
    EXPECT_EQ(g.ROMSET.view(), std::string(39, 'r'));
    EXPECT_EQ(g.romname.size(), 100u);
    EXPECT_EQ(g.emuname.view(), "MAME");
    // A shorter text leaves no trace of the longer one before it.
    g.romname = "pacman.zip";
    EXPECT_EQ(g.romname.view(), "pacman.zip");
    EXPECT_EQ(g.romname.chars[10], '\0');
}

TEST(GameRow, DamagedLengthByteReadsAsFullSlotAndIsInvalid) {
    GameRow g;
    g.year.length = 200;  // beyond the 4-character slot
    EXPECT_EQ(g.year.size(), 4u);
    EXPECT_FALSE(g.valid());
    g.year = "1980";
    EXPECT_TRUE(g.valid());
}

TEST(GameRow, IntegersAreLittleEndianWhateverTheirSign) {
    GameRow g;
    g.thefilesize = -2;
    EXPECT_EQ(g.thefilesize.bytes[0], 0xFE);
    EXPECT_EQ(g.thefilesize.bytes[3], 0xFF);
    EXPECT_EQ(g.thefilesize.get(), -2);
    g.emurecno = 0x01020304;
    EXPECT_EQ(g.emurecno.bytes[0], 0x04);
    EXPECT_EQ(g.emurecno.bytes[3], 0x01);
}

TEST(GameList, GrowsInWholeStepsOf2000AndIsCutAtTheEnd) {
    std::vector<GameRow> games;
    reset_game_list(games);
    EXPECT_EQ(games.capacity(), 2000u);
    for (int i = 0; i < 9001; ++i) {
        append_game(games).romname = std::to_string(i);
        ASSERT_EQ(games.capacity() % 2000, 0u) << "after " << i + 1 << " entries";
    }
    EXPECT_EQ(games.size(), 9001u);
    EXPECT_EQ(games[9000].romname.view(), "9000");
    cut_game_list(games);
    EXPECT_EQ(games.capacity(), 9001u);
}

}  // namespace
}  // namespace tav
