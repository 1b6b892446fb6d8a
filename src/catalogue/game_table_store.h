// Inside the game table: the SQLite connection, its statements and the read
// caches behind GameTable. Shared by the store (game_table_store.cpp) and
// the opening of the table file (game_table_open.cpp); nothing outside the
// catalogue library includes it.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/game_table.h"

namespace tav {

namespace table_sql {

inline constexpr int kFieldCount = static_cast<int>(GameField::Count);
inline constexpr const char* kTableName = "GAMESTBL2";

// The page cache, as SQLite's cache_size takes it (negative: kilobytes).
// Reads need little: a whole-column read passes over each page once, a
// grid's row needs its path of pages. A batch of changes gets room enough
// for a large table's pages, so its transaction is not spilled to the
// file part way through.
inline constexpr const char* kReadCacheSize = "-256";
inline constexpr const char* kBatchCacheSize = "-16384";

// The name in double quotes, as SQL writes a column.
std::string quoted(std::string_view name);
// The text of a result column; empty for NULL.
inline std::string_view column_text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))};
}
// The first column of the first row of a query; `ok` tells whether there was one.
int single_int(sqlite3* db, const char* sql, bool& ok);

}  // namespace table_sql

// The index order: (uniquenumber, rowid) of every row by position. A table
// this program fills counts both up by one from its first row: that run is
// kept as its first key and its length, no memory per row. Any other order
// is kept as 32-bit pairs while every value fits, else as 64-bit pairs.
class RowOrder {
public:
    using Key = std::pair<std::int64_t, sqlite3_int64>;

    void clear();
    void push_back(Key key);
    // Gives back the room grown beyond the rows, once they are all in.
    void shrink_to_fit();
    std::size_t size() const {
        switch (form_) {
            case Form::Run:
                return runSize_;
            case Form::Narrow:
                return narrowKeys_.size();
            case Form::Wide:
                break;
        }
        return wideKeys_.size();
    }
    bool empty() const { return size() == 0; }
    Key operator[](std::size_t i) const {
        switch (form_) {
            case Form::Run:
                return run_key(i);
            case Form::Narrow:
                return {narrowKeys_[i].first, narrowKeys_[i].second};
            case Form::Wide:
                break;
        }
        return wideKeys_[i];
    }
    sqlite3_int64 rowid(std::size_t i) const { return (*this)[i].second; }
    // The position of `key`; -1 when no row has it.
    int find(Key key) const;
    void erase(std::size_t i);

private:
    enum class Form { Run, Narrow, Wide };

    // The run's i-th key. Counted without overflow: a run that would pass
    // the largest number simply ends there.
    Key run_key(std::size_t i) const {
        const auto step = static_cast<std::uint64_t>(i);
        return {static_cast<std::int64_t>(static_cast<std::uint64_t>(first_.first) + step),
                static_cast<sqlite3_int64>(static_cast<std::uint64_t>(first_.second) + step)};
    }
    // Writes the run out key by key, so that any key can follow.
    void spread();
    void store(Key key);

    Form form_ = Form::Run;
    Key first_{0, 0};
    std::size_t runSize_ = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> narrowKeys_;
    std::vector<Key> wideKeys_;
};

struct GameTable::Impl {
    sqlite3* db = nullptr;
    bool memory = false;
    std::string path;

    sqlite3_stmt* insertStmt = nullptr;
    // Made on the first fill: many rows to a statement.
    sqlite3_stmt* insertManyStmt = nullptr;
    sqlite3_stmt* updateStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* fetchStmt = nullptr;
    sqlite3_stmt* orderStmt = nullptr;
    std::array<sqlite3_stmt*, table_sql::kFieldCount> locateStmts{};
    mutable std::array<sqlite3_stmt*, table_sql::kFieldCount> columnStmts{};

    int batchDepth = 0;
    bool batchChanged = false;
    std::function<void()> listener;
    std::uint64_t generation = 0;

    // Index order of every row, rebuilt after changes.
    mutable bool orderDirty = true;
    mutable RowOrder order;
    // How whole-column reads map a rowid to its position, worked out by the
    // first one after a change: when the positions follow the rowids (the
    // usual table, filled in order) the index order itself serves, else
    // byRowid holds (rowid, position) of every row in rowid order.
    mutable bool rowidMapReady = false;
    mutable bool positionsFollowRowids = false;
    mutable std::vector<std::pair<sqlite3_int64, int>> byRowid;

    struct Slot {
        int position = -1;
        std::uint64_t generation = 0;
        TableRow row;
    };
    mutable std::vector<Slot> cache;
    mutable TableRow blank;

    // A read or write met a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB):
    // the rows cannot be trusted until the table is created again.
    mutable bool damaged = false;

    // A hash of each row's stored fields by position, known while nothing
    // but update_to_rows has written the rows since it last compared them:
    // a Refresh then compares its list with these instead of reading every
    // row back. Every other change forgets them.
    std::vector<std::uint64_t> rowHashes;
    bool rowHashesKnown = false;

    bool hasCurrent = false;
    std::int64_t currentUnique = 0;
    sqlite3_int64 currentRowid = 0;

    ~Impl() { close(); }

    void finalize_statements();
    // The shown texts of one field in position order to `each`, and its
    // numbers into `numbers` when given, from one read of the column.
    void texts_and_numbers(GameField field, const std::function<void(std::string_view)>& each,
                           std::vector<double>* numbers) const;
    // The stored rows, in rowid order, against `rows` numbered firstUnique,
    // firstUnique + 1, ...: the rowid and list index of each row whose
    // fields differ, up to `most` of them. Nothing when a row has another
    // number, the counts differ, there are more, or the read fails.
    // `hashes` receives the hash of each of `rows`.
    std::optional<std::vector<std::pair<sqlite3_int64, std::size_t>>> differing_rows(
        int firstUnique, const GameRow* rows, std::size_t count, std::size_t most,
        std::vector<std::uint64_t>& hashes) const;
    // Commits what is pending and closes the connection.
    void close();
    int exec(const std::string& sql) const;
    // Remembers a result code that tells of a damaged file; answers rc.
    int note(int rc) const;
    sqlite3_stmt* prepare(const std::string& sql) const;
    // The statements every table needs; false when one cannot be prepared.
    bool prepare_statements();

    // `orderKept`: the caller has brought the index order up to date itself.
    void changed(bool orderKept = false);
    void ensure_order() const;
    // After a change to the order: the rowid map is made again when next needed.
    void drop_rowid_map() const;
    // Adds `rows` rows numbered firstUnique.. with rowids firstRowid.. to the
    // order when they come after its last key as SQLite numbers new rows;
    // else marks the order for reading again.
    void append_to_order(std::int64_t firstUnique, sqlite3_int64 firstRowid, int rows);
    int position_of(std::int64_t unique, sqlite3_int64 rowid) const;
    // Hands each value of one field, with its row's position, to `each`.
    template <typename Each>
    void scan_column(GameField field, Each&& each) const;
    void prepare_rowid_map() const;
    bool fetch(sqlite3_int64 rowid, TableRow& out) const;
    void set_current(int position);
};

}  // namespace tav
