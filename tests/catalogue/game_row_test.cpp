/*
 * Checks GameRow's fixed-size fields and the growth rules of a game list vector. Text fields cut
 * longer input to the size of their slot and clear the rest of it, and integer fields store four
 * little-endian bytes. reset_game_list and append_game keep a std::vector<GameRow>'s capacity at
 * whole multiples of 2000, and cut_game_list gives back spare room only when enough is left over.
 */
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
    // The byte just after "pacman.zip" must be zero, so any 'n' left from the 120-character text
    // would show here.
    EXPECT_EQ(g.romname.chars[10], '\0');
}

TEST(GameRow, DamagedLengthByteReadsAsFullSlotAndIsInvalid) {
    GameRow g;
    // A length byte beyond the slot is read by size() as the slot size, but valid() reports the
    // row as broken until the field is assigned again.
    g.year.length = 200;  // beyond the 4-character slot
    EXPECT_EQ(g.year.size(), 4u);
    EXPECT_FALSE(g.valid());
    g.year = "1980";
    EXPECT_TRUE(g.valid());
}

TEST(GameRow, IntegersAreLittleEndianWhateverTheirSign) {
    GameRow g;
    g.thefilesize = -2;
    // -2 in two's complement is 0xFFFFFFFE, so the low byte 0xFE comes first and the high byte
    // 0xFF last.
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
        // After every append the capacity must be a whole multiple of 2000; 9001 entries need
        // 10000.
        ASSERT_EQ(games.capacity() % 2000, 0u) << "after " << i + 1 << " entries";
    }
    EXPECT_EQ(games.size(), 9001u);
    EXPECT_EQ(games[9000].romname.view(), "9000");
    cut_game_list(games);
    // The cut shrinks to exactly 9001, because the 999 spare slots are more than 10000/16 = 625.
    EXPECT_EQ(games.capacity(), 9001u);
}

TEST(GameList, TheCutGivesBackOnlyRoomWorthACopy) {
    struct Case {
        std::size_t room, games, roomAfter;
    };
    // Less than a sixteenth of the room left is kept: giving it back would
    // copy the whole list for one game less.
    for (const Case c : {Case{30001, 30000, 30001}, Case{32000, 30001, 32000},
                         Case{32000, 29999, 29999}, Case{2000, 25, 25}, Case{100, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.room) + " " + std::to_string(c.games));
        std::vector<GameRow> games;
        games.reserve(c.room);
        games.resize(c.games);
        const GameRow* before = games.data();
        cut_game_list(games);
        EXPECT_EQ(games.capacity(), c.roomAfter);
        // A kept capacity must also keep the same buffer, showing that no copy was made.
        if (c.roomAfter == c.room) EXPECT_EQ(games.data(), before);
    }
}

}  // namespace
}  // namespace tav
