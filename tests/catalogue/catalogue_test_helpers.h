// Shared bits of the catalogue tests: sample games and comparisons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "records/game_row.h"

namespace tav::test {

// A game with every field set, distinct per `n`.
inline GameRow sample_game(int n, std::string emu = "MAME", std::string rom = "") {
    GameRow g;
    const std::string s = std::to_string(n);
    g.emuname = emu;
    g.emurecno = n % 7;
    g.romname = rom.empty() ? "game" + s + ".zip" : rom;
    g.romdesc = "Game number " + s;
    g.year = "1980";
    g.manufacturer = "Maker " + s;
    g.date = "2003-01-05";
    g.clone = n % 2 ? 'Y' : 'N';
    g.working = 'Y';
    g.parentrom = "parent" + s + ".zip";
    g.therompath = "ROMS/";
    g.thefilesize = 1000 + n;
    g.Genre = "Maze";
    g.Category = "Maze / Shooter Small";
    g.Driver = "pacman";
    g.Resolution = "224x288";
    g.VerAdded = "0.36";
    g.Mature = 'N';
    g.BIOS = "neogeo";
    g.ROMSET = "Merged";
    return g;
}

// Field-by-field comparison with readable failures.
inline void expect_same_game(const GameRow& a, const GameRow& b) {
    EXPECT_EQ(a.emuname.view(), b.emuname.view());
    EXPECT_EQ(a.emurecno.get(), b.emurecno.get());
    EXPECT_EQ(a.romname.view(), b.romname.view());
    EXPECT_EQ(a.romdesc.view(), b.romdesc.view());
    EXPECT_EQ(a.year.view(), b.year.view());
    EXPECT_EQ(a.manufacturer.view(), b.manufacturer.view());
    EXPECT_EQ(a.date.view(), b.date.view());
    EXPECT_EQ(a.clone, b.clone);
    EXPECT_EQ(a.working, b.working);
    EXPECT_EQ(a.parentrom.view(), b.parentrom.view());
    EXPECT_EQ(a.therompath.view(), b.therompath.view());
    EXPECT_EQ(a.thefilesize.get(), b.thefilesize.get());
    EXPECT_EQ(a.Genre.view(), b.Genre.view());
    EXPECT_EQ(a.Category.view(), b.Category.view());
    EXPECT_EQ(a.Driver.view(), b.Driver.view());
    EXPECT_EQ(a.Resolution.view(), b.Resolution.view());
    EXPECT_EQ(a.VerAdded.view(), b.VerAdded.view());
    EXPECT_EQ(a.Mature, b.Mature);
    EXPECT_EQ(a.BIOS.view(), b.BIOS.view());
    EXPECT_EQ(a.ROMSET.view(), b.ROMSET.view());
    EXPECT_EQ(a.trailer.get(), b.trailer.get());
}

}  // namespace tav::test
