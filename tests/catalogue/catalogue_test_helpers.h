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

// The root page number of table or index `name` in the closed file at
// `path`; 0 when it has none.
inline int root_page_of(const std::string& path, const std::string& name) {
    int root = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return root;
}

// Reads and patches the bytes of a closed SQLite file: its big-endian
// numbers and where each page starts.
class SqliteFileBytes {
public:
    explicit SqliteFileBytes(const std::string& path) : f_(std::fopen(path.c_str(), "r+b")) {
        if (f_) {
            pageSize_ = u16_at(16);
            if (pageSize_ == 1) pageSize_ = 65536;
        }
    }
    ~SqliteFileBytes() {
        if (f_) std::fclose(f_);
    }
    SqliteFileBytes(const SqliteFileBytes&) = delete;
    SqliteFileBytes& operator=(const SqliteFileBytes&) = delete;

    bool is_open() const { return f_ != nullptr; }
    long page_size() const { return pageSize_; }
    long page_start(long number) const { return (number - 1) * pageSize_; }
    int byte_at(long offset) {
        std::fseek(f_, offset, SEEK_SET);
        return std::fgetc(f_);
    }
    int u16_at(long offset) { return byte_at(offset) << 8 | byte_at(offset + 1); }
    void put(long offset, int byte) {
        std::fseek(f_, offset, SEEK_SET);
        std::fputc(byte, f_);
    }

private:
    std::FILE* f_;
    long pageSize_ = 0;
};

// Damages the closed table file at `path` so that reading MainIndex in
// order fails (SQLITE_CORRUPT) at its entry `entry`, while the quick check
// and the entry counts still pass: that entry's record header claims more
// bytes than the entry has. The index must fit its root page (a leaf).
inline void spoil_index_entry(const std::string& path, int entry) {
    const int root = root_page_of(path, "MainIndex");
    ASSERT_GT(root, 0);
    SqliteFileBytes file(path);
    ASSERT_TRUE(file.is_open());
    const long page = file.page_start(root);
    ASSERT_EQ(file.byte_at(page), 0x0a);  // a leaf of an index
    ASSERT_LT(entry, file.u16_at(page + 3));
    const long cell = page + file.u16_at(page + 8 + 2 * entry);
    // Payload size (one byte for these small entries), then the header size.
    ASSERT_LT(file.byte_at(cell), 0x80);
    file.put(cell + 1, 0x40);
}

// Damages the closed table file at `path` inside one page of GAMESTBL2 (its
// root's last child, a leaf): the first cell pointer points past the end of
// the page. The page header and the row count stay as they were, so only a
// check of the page's cells notices.
inline void spoil_table_cell(const std::string& path) {
    const int root = root_page_of(path, "GAMESTBL2");
    ASSERT_GT(root, 0);
    SqliteFileBytes file(path);
    ASSERT_TRUE(file.is_open());
    const long rootPage = file.page_start(root);
    ASSERT_EQ(file.byte_at(rootPage), 0x05);  // an interior page of a table
    const long leafNumber =
        static_cast<long>(file.u16_at(rootPage + 8)) << 16 | file.u16_at(rootPage + 10);
    const long leaf = file.page_start(leafNumber);
    ASSERT_EQ(file.byte_at(leaf), 0x0d);  // a leaf of a table
    ASSERT_GT(file.u16_at(leaf + 3), 0);
    const long past = file.page_size() - 2;
    file.put(leaf + 8, static_cast<int>(past >> 8 & 0xff));
    file.put(leaf + 9, static_cast<int>(past & 0xff));
}

}  // namespace tav::test
