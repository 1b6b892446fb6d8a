// Shared bits of the catalogue tests: sample games and comparisons.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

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

inline std::vector<std::string> romnames(const std::vector<GameRow>& games) {
    std::vector<std::string> out;
    for (const GameRow& g : games) out.push_back(g.romname.str());
    return out;
}

// Damages the closed table file at `path` the way a lost write does: the
// index MainIndex keeps entries for only the first `kept` rows, while the
// file stays well formed (PRAGMA quick_check answers "ok"). A copy of those
// rows gets an index of its own, and the two indexes swap their pages.
inline void lose_index_entries(const std::string& path, int kept) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    auto root = [&](const char* name) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return std::to_string(page);
    };
    exec(
        "CREATE TABLE part AS SELECT rowid AS r, uniquenumber FROM GAMESTBL2 ORDER BY rowid "
        "LIMIT " +
        std::to_string(kept));
    exec("CREATE TABLE kept (uniquenumber INTEGER NOT NULL)");
    exec("INSERT INTO kept (rowid, uniquenumber) SELECT r, uniquenumber FROM part");
    exec("DROP TABLE part");
    exec("CREATE INDEX keptIndex ON kept (uniquenumber)");
    const std::string mainRoot = root("MainIndex"), keptRoot = root("keptIndex");
    exec("PRAGMA writable_schema = ON");
    exec("UPDATE sqlite_master SET rootpage = " + keptRoot + " WHERE name = 'MainIndex'");
    exec("UPDATE sqlite_master SET rootpage = " + mainRoot + " WHERE name = 'keptIndex'");
    sqlite3_close(db);

    // Well formed still, and the ordered read shows `kept` rows.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_prepare_v2(
        db, "SELECT count(*) FROM (SELECT uniquenumber FROM GAMESTBL2 ORDER BY uniquenumber)", -1,
        &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), kept);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Damages the closed table file at `path` so that reading MainIndex in
// order fails (SQLITE_CORRUPT) at its entry `entry`, while the quick check
// and the entry counts still pass: that entry's record header claims more
// bytes than the entry has. The index must fit its root page (a leaf).
inline void spoil_index_entry(const std::string& path, int entry) {
    int root = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'MainIndex'", -1,
                           &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(root, 0);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    auto byte_at = [&](long offset) {
        std::fseek(f, offset, SEEK_SET);
        return std::fgetc(f);
    };
    auto u16_at = [&](long offset) { return byte_at(offset) << 8 | byte_at(offset + 1); };
    long pageSize = u16_at(16);
    if (pageSize == 1) pageSize = 65536;
    const long page = (root - 1) * pageSize;
    ASSERT_EQ(byte_at(page), 0x0a);  // a leaf of an index
    ASSERT_LT(entry, u16_at(page + 3));
    const long cell = page + u16_at(page + 8 + 2 * entry);
    // Payload size (one byte for these small entries), then the header size.
    ASSERT_LT(byte_at(cell), 0x80);
    std::fseek(f, cell + 1, SEEK_SET);
    std::fputc(0x40, f);
    std::fclose(f);
}

// Damages the closed table file at `path` inside one page of GAMESTBL2 (its
// root's last child, a leaf): the first cell pointer points past the end of
// the page. The page header and the row count stay as they were, so only a
// check of the page's cells notices.
inline void spoil_table_cell(const std::string& path) {
    int root = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'GAMESTBL2'", -1,
                           &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(root, 0);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    auto byte_at = [&](long offset) {
        std::fseek(f, offset, SEEK_SET);
        return std::fgetc(f);
    };
    auto u16_at = [&](long offset) { return byte_at(offset) << 8 | byte_at(offset + 1); };
    long pageSize = u16_at(16);
    if (pageSize == 1) pageSize = 65536;
    const long rootPage = (root - 1) * pageSize;
    ASSERT_EQ(byte_at(rootPage), 0x05);  // an interior page of a table
    const long leafNumber = static_cast<long>(u16_at(rootPage + 8)) << 16 | u16_at(rootPage + 10);
    const long leaf = (leafNumber - 1) * pageSize;
    ASSERT_EQ(byte_at(leaf), 0x0d);  // a leaf of a table
    ASSERT_GT(u16_at(leaf + 3), 0);
    std::fseek(f, leaf + 8, SEEK_SET);
    std::fputc(static_cast<int>((pageSize - 2) >> 8 & 0xff), f);
    std::fputc(static_cast<int>((pageSize - 2) & 0xff), f);
    std::fclose(f);
}

}  // namespace tav::test
