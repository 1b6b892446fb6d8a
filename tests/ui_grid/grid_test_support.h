// A real on-disk game table for the grid tests, and a small catalogue whose
// orders are worked out by hand: letter case, ties, accented Latin-1 texts,
// sizes that sort differently as texts, and dates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "support/test_support.h"

namespace tav::test {

inline GameRow arcade_game(const char* desc, const char* maker, int size, const char* date,
                           const char* emu, const char* rom) {
    GameRow g;
    g.romdesc = desc;
    g.manufacturer = maker;
    g.thefilesize = size;
    g.date = date;
    g.emuname = emu;
    g.romname = rom;
    g.year = "1980";
    g.clone = 'N';
    g.working = 'Y';
    g.therompath = "ROMS/";
    return g;
}

// Position (and uniquenumber - 1) in the table, in this order.
inline std::vector<GameRow> arcade_games() {
    return {
        arcade_game("pac-man", "Namco", 100, "2003-01-05", "MAME", "pacman.zip"),
        arcade_game("Galaga", "namco", 9, "2001-05-01", "Nes", "galaga.zip"),
        arcade_game("PAC-MAN", "Atari", 1000, "2003-01-05", "MAME", "pacmana.zip"),
        arcade_game("asteroids", "Atari", 9, "1999-12-31", "MAME", "asteroid.zip"),
        arcade_game("Zaxxon", "Sega", 50, "2002-02-02", "Nes", "zaxxon.zip"),
        arcade_game("\xC9"
                    "clair",
                    "Sega", 20, "2000-01-01", "Snes", "eclair.zip"),
        arcade_game("\xE9"
                    "clair",
                    "", 20, "2000-01-01", "Snes", "eclair2.zip"),
        arcade_game("Pac-Land", "Namco", 300, "1985-06-30", "MAME", "pacland.zip"),
    };
}

// A test with the game table of its program folder open.
class GridTableTest : public ProgramTest {
protected:
    std::unique_ptr<GameTable> table;

    GridTableTest() { table = open_game_table(*ctx); }
    ~GridTableTest() override { close_game_table(*ctx, table); }

    // Rows numbered 1, 2, ... in list order.
    void fill(const std::vector<GameRow>& games) {
        GameTable::Batch batch(table.get());
        for (std::size_t i = 0; i < games.size(); ++i)
            table->insert(static_cast<int>(i) + 1, games[i]);
    }
};

}  // namespace tav::test
