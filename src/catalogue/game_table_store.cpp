#include "catalogue/game_table_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/side_by_side.h"
#include "core/text.h"

namespace tav {

namespace table_sql {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

int single_int(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* st = nullptr;
    int value = 0;
    ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

}  // namespace table_sql

namespace {

using table_sql::column_text;
using table_sql::kFieldCount;
using table_sql::kTableName;
using table_sql::quoted;

// Rows kept decoded for the grids: enough for a few screens of scrolling.
constexpr int kCacheSlots = 128;

const FieldInfo& field_info(std::size_t index) {
    return game_field_info(static_cast<GameField>(index));
}

std::string column_list() {
    std::string s;
    for (int i = 0; i < kFieldCount; ++i) {
        if (!s.empty()) s += ", ";
        s += quoted(field_info(static_cast<std::size_t>(i)).name);
    }
    return s;
}

char column_char(sqlite3_stmt* st, int col) {
    const auto t = column_text(st, col);
    return t.empty() ? ' ' : t[0];
}

std::int32_t clamp_int32(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Reads one column of a result into its field of the row, as the grids show it.
void read_field(sqlite3_stmt* st, int col, GameField field, TableRow& out) {
    GameRow& g = out.game;
    switch (field) {
        case GameField::uniquenumber:
            out.uniquenumber = clamp_int32(sqlite3_column_double(st, col));
            break;
        case GameField::emuname:
            g.emuname = column_text(st, col);
            break;
        case GameField::emurecno:
            g.emurecno = clamp_int32(sqlite3_column_double(st, col));
            break;
        case GameField::romname:
            g.romname = column_text(st, col);
            break;
        case GameField::romdesc:
            g.romdesc = column_text(st, col);
            break;
        case GameField::year:
            g.year = column_text(st, col);
            break;
        case GameField::manufacturer:
            g.manufacturer = column_text(st, col);
            break;
        case GameField::date:
            g.date = date_text(date_from_row_text(column_text(st, col)));
            break;
        case GameField::clone:
            g.clone = column_char(st, col);
            break;
        case GameField::working:
            g.working = column_char(st, col);
            break;
        case GameField::parentrom:
            g.parentrom = column_text(st, col);
            break;
        case GameField::therompath:
            g.therompath = column_text(st, col);
            break;
        case GameField::thefilesize:
            g.thefilesize = clamp_int32(sqlite3_column_double(st, col));
            break;
        case GameField::Genre:
            g.Genre = column_text(st, col);
            break;
        case GameField::Category:
            g.Category = column_text(st, col);
            break;
        case GameField::Driver:
            g.Driver = column_text(st, col);
            break;
        case GameField::Resolution:
            g.Resolution = column_text(st, col);
            break;
        case GameField::VerAdded:
            g.VerAdded = column_text(st, col);
            break;
        case GameField::Mature:
            g.Mature = column_char(st, col);
            break;
        case GameField::BIOS:
            g.BIOS = column_text(st, col);
            break;
        case GameField::ROMSET:
            g.ROMSET = column_text(st, col);
            break;
        case GameField::Count:
            break;
    }
}

// The text field_text shows for a field read by read_field: the slot's own
// text, or the one made for it in `spare`.
std::string_view shown_text(const TableRow& row, GameField field, std::string& spare) {
    const GameRow& g = row.game;
    switch (field) {
        case GameField::emuname:
            return g.emuname.view();
        case GameField::romname:
            return g.romname.view();
        case GameField::romdesc:
            return g.romdesc.view();
        case GameField::year:
            return g.year.view();
        case GameField::manufacturer:
            return g.manufacturer.view();
        case GameField::date:
            return g.date.view();
        case GameField::parentrom:
            return g.parentrom.view();
        case GameField::therompath:
            return g.therompath.view();
        case GameField::Genre:
            return g.Genre.view();
        case GameField::Category:
            return g.Category.view();
        case GameField::Driver:
            return g.Driver.view();
        case GameField::Resolution:
            return g.Resolution.view();
        case GameField::VerAdded:
            return g.VerAdded.view();
        case GameField::BIOS:
            return g.BIOS.view();
        case GameField::ROMSET:
            return g.ROMSET.view();
        default:
            spare = field_text(row, field);
            return spare;
    }
}

// Reads the 21 columns (table order) starting at `first` into a row.
void read_row(sqlite3_stmt* st, int first, TableRow& out) {
    for (int i = 0; i < kFieldCount; ++i) read_field(st, first + i, static_cast<GameField>(i), out);
    out.game.trailer = 0;
}

// The text must stay alive until the statement has run.
void bind_text(sqlite3_stmt* st, int param, std::string_view s) {
    sqlite3_bind_text(st, param, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// The table columns (0-based, table order) of emurecno and thefilesize, the
// two that are not stored as text.
constexpr int kEmurecnoColumn = 2;
constexpr int kFilesizeColumn = 12;

// The table's date text of a row, worked out again only when the row's own
// date text differs from the one before: the files of a folder share few
// dates. Holds the text while a statement uses it.
class StoredDate {
public:
    std::string_view of(const GameRow& g) {
        const std::string_view row = g.date.view();
        if (!made_ || row != rowText_) {
            rowText_.assign(row);
            text_ = date_text(date_from_row_text(row));
            made_ = true;
        }
        return text_;
    }

private:
    bool made_ = false;
    std::string rowText_;
    std::string text_;
};

// The text columns of a row as they are stored, with their column numbers.
std::array<std::pair<int, std::string_view>, 18> stored_texts(const GameRow& g, StoredDate& dates) {
    const std::string_view date = dates.of(g);
    return {{
        {1, g.emuname},
        {3, g.romname},
        {4, g.romdesc},
        {5, g.year},
        {6, g.manufacturer},
        {7, date},
        {8, std::string_view(&g.clone, 1)},
        {9, std::string_view(&g.working, 1)},
        {10, g.parentrom},
        {11, g.therompath},
        {13, g.Genre},
        {14, g.Category},
        {15, g.Driver},
        {16, g.Resolution},
        {17, g.VerAdded},
        {18, std::string_view(&g.Mature, 1)},
        {19, g.BIOS},
        {20, g.ROMSET},
    }};
}

// Binds the 20 fields after uniquenumber to parameters at + 2..at + 21;
// `date` keeps the table's date text alive until the statement has run.
void bind_game(sqlite3_stmt* st, const GameRow& g, StoredDate& date, int at = 0) {
    // Parameter n + 1 stands for column n.
    sqlite3_bind_int(st, at + kEmurecnoColumn + 1, g.emurecno);
    sqlite3_bind_double(st, at + kFilesizeColumn + 1, static_cast<double>(g.thefilesize.get()));
    for (const auto& [column, text] : stored_texts(g, date)) bind_text(st, at + column + 1, text);
}

// One step of a row's hash: bijective (the finalizer of splitmix64), so a
// chain of them tells apart any two rows that differ in one 8-byte word.
std::uint64_t hash_step(std::uint64_t h, std::uint64_t word) {
    std::uint64_t z = h ^ word;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A hash of what `bind_game` stores for a row: its two numbers, then each
// text's length and bytes.
std::uint64_t stored_hash(const GameRow& g, StoredDate& date) {
    std::uint64_t h = hash_step(
        0, static_cast<std::uint32_t>(g.emurecno.get()) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(g.thefilesize.get())) << 32);
    for (const auto& text : stored_texts(g, date)) {
        const std::string_view t = text.second;
        h = hash_step(h, t.size());
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, t.data() + i, 8);
            h = hash_step(h, word);
        }
        if (i < t.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, t.data() + i, t.size() - i);
            h = hash_step(h, word);
        }
    }
    return h;
}

// Below this a thread costs more than it saves.
constexpr std::size_t kShareFrom = 1024;

// Rows to one statement of a fill: a statement's own start and end cost
// about as much as a row, and 16 rows stay within SQLite's oldest limit
// of 999 parameters.
constexpr int kRowsPerInsert = 16;

}  // namespace

// ---------------------------------------------------------------------------

void RowOrder::clear() {
    form_ = Form::Run;
    first_ = {0, 0};
    runSize_ = 0;
    narrowKeys_ = {};
    wideKeys_ = {};
}

void RowOrder::push_back(Key key) {
    if (form_ == Form::Run) {
        if (runSize_ == 0) first_ = key;
        // A key that wrapped past the largest number ends the run.
        if (key == run_key(runSize_) && (runSize_ == 0 || key > run_key(runSize_ - 1))) {
            ++runSize_;
            return;
        }
        spread();
    }
    store(key);
}

void RowOrder::spread() {
    const std::size_t count = runSize_;
    form_ = Form::Narrow;
    runSize_ = 0;
    narrowKeys_.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) store(run_key(i));
}

void RowOrder::store(Key key) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (form_ == Form::Narrow &&
        (key.first < low || key.first > high || key.second < low || key.second > high)) {
        wideKeys_.reserve(narrowKeys_.size() + 1);
        for (const auto& k : narrowKeys_) wideKeys_.emplace_back(k.first, k.second);
        narrowKeys_ = {};
        form_ = Form::Wide;
    }
    if (form_ == Form::Wide)
        wideKeys_.push_back(key);
    else
        narrowKeys_.emplace_back(static_cast<std::int32_t>(key.first),
                                 static_cast<std::int32_t>(key.second));
}

void RowOrder::shrink_to_fit() {
    narrowKeys_.shrink_to_fit();
    wideKeys_.shrink_to_fit();
}

int RowOrder::find(Key key) const {
    std::size_t lo = 0, hi = size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < size() && (*this)[lo] == key ? static_cast<int>(lo) : -1;
}

void RowOrder::erase(std::size_t i) {
    if (form_ == Form::Run) {
        // The run's ends go without writing it out; a row from its middle
        // splits it.
        if (i + 1 == runSize_) {
            --runSize_;
            return;
        }
        if (i == 0) {
            first_ = run_key(1);
            --runSize_;
            return;
        }
        spread();
    }
    if (form_ == Form::Wide)
        wideKeys_.erase(wideKeys_.begin() + static_cast<std::ptrdiff_t>(i));
    else
        narrowKeys_.erase(narrowKeys_.begin() + static_cast<std::ptrdiff_t>(i));
}

void GameTable::Impl::finalize_statements() {
    for (sqlite3_stmt** st :
         {&insertStmt, &insertManyStmt, &updateStmt, &deleteStmt, &fetchStmt, &orderStmt}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    for (auto* stmts : {&locateStmts, &columnStmts}) {
        for (auto& st : *stmts) {
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
}

void GameTable::Impl::close() {
    finalize_statements();
    if (db) {
        if (!sqlite3_get_autocommit(db)) exec("COMMIT");
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

int GameTable::Impl::exec(const std::string& sql) const {
    return note(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

int GameTable::Impl::note(int rc) const {
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) damaged = true;
    return rc;
}

sqlite3_stmt* GameTable::Impl::prepare(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

bool GameTable::Impl::prepare_statements() {
    const std::string cols = column_list();
    std::string params;
    for (int i = 1; i <= kFieldCount; ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
    insertStmt = prepare("INSERT INTO " + std::string(kTableName) + " (" + cols + ") VALUES (" +
                         params + ")");
    std::string sets;
    for (int i = 1; i < kFieldCount; ++i) {
        if (i > 1) sets += ", ";
        sets +=
            quoted(field_info(static_cast<std::size_t>(i)).name) + " = ?" + std::to_string(i + 1);
    }
    updateStmt =
        prepare("UPDATE " + std::string(kTableName) + " SET " + sets + " WHERE rowid = ?1");
    deleteStmt = prepare("DELETE FROM " + std::string(kTableName) + " WHERE rowid = ?1");
    fetchStmt = prepare("SELECT " + cols + " FROM " + kTableName + " WHERE rowid = ?1");
    orderStmt = prepare("SELECT uniquenumber, rowid FROM " + std::string(kTableName) +
                        " ORDER BY uniquenumber, rowid");
    cache.resize(kCacheSlots);
    return insertStmt && updateStmt && deleteStmt && fetchStmt && orderStmt;
}

void GameTable::Impl::changed(bool orderKept) {
    ++generation;
    rowHashesKnown = false;
    if (!orderKept) orderDirty = true;
    if (batchDepth > 0) {
        batchChanged = true;
    } else if (listener) {
        listener();
    }
}

void GameTable::Impl::drop_rowid_map() const {
    byRowid.clear();
    rowidMapReady = false;
}

void GameTable::Impl::ensure_order() const {
    if (!orderDirty) return;
    order.clear();
    drop_rowid_map();
    if (orderStmt) {
        int rc;
        while ((rc = sqlite3_step(orderStmt)) == SQLITE_ROW)
            order.push_back(
                {sqlite3_column_int64(orderStmt, 0), sqlite3_column_int64(orderStmt, 1)});
        note(rc);
        sqlite3_reset(orderStmt);
    }
    // Part of the rows must never pass for the whole table.
    if (damaged) order.clear();
    order.shrink_to_fit();
    orderDirty = false;
}

void GameTable::Impl::append_to_order(std::int64_t firstUnique, sqlite3_int64 firstRowid,
                                      int rows) {
    if (orderDirty) return;
    // A new row takes the largest rowid plus one: the rows of one statement
    // follow each other from the one after the order's last, unless some
    // other row holds a larger rowid, or the last holds the largest there
    // is (SQLite then picks at random). Anything but such a plain append
    // leaves the order to be read again.
    const bool last = !order.empty();
    const RowOrder::Key back = last ? order[order.size() - 1] : RowOrder::Key{0, 0};
    if (damaged || back.second == std::numeric_limits<sqlite3_int64>::max() ||
        firstRowid != back.second + 1 || (last && back.first > firstUnique)) {
        orderDirty = true;
        return;
    }
    for (int r = 0; r < rows; ++r) order.push_back({firstUnique + r, firstRowid + r});
    // Rows appended keep positions following rowids, but not a map made of
    // an order where they did not.
    drop_rowid_map();
}

int GameTable::Impl::position_of(std::int64_t unique, sqlite3_int64 rowid) const {
    ensure_order();
    return order.find({unique, rowid});
}

void GameTable::Impl::prepare_rowid_map() const {
    ensure_order();
    if (rowidMapReady) return;
    positionsFollowRowids = true;
    for (std::size_t i = 1; positionsFollowRowids && i < order.size(); ++i)
        positionsFollowRowids = order.rowid(i - 1) < order.rowid(i);
    byRowid.clear();
    if (!positionsFollowRowids) {
        byRowid.resize(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            byRowid[i] = {order.rowid(i), static_cast<int>(i)};
        std::sort(byRowid.begin(), byRowid.end());
    }
    rowidMapReady = true;
}

// Reads one field of every row with one statement, in rowid order (the
// table's own order, a plain scan), and hands each value to `each` with
// the row's position. Rows come back in index order for almost every
// table, so positions then come in order too.
template <typename Each>
void GameTable::Impl::scan_column(GameField field, Each&& each) const {
    const auto index = static_cast<std::size_t>(field);
    if (index >= static_cast<std::size_t>(kFieldCount)) return;
    prepare_rowid_map();
    sqlite3_stmt*& st = columnStmts[index];
    if (!st)
        st = prepare("SELECT rowid, " + quoted(field_info(index).name) + " FROM " +
                     std::string(kTableName) + " ORDER BY rowid");
    if (!st) return;
    const std::size_t count = order.size();
    const auto rowid_at = [&](std::size_t i) {
        return positionsFollowRowids ? order.rowid(i) : byRowid[i].first;
    };
    const auto position_at = [&](std::size_t i) {
        return positionsFollowRowids ? static_cast<int>(i) : byRowid[i].second;
    };
    std::size_t next = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(st, 0);
        while (next < count && rowid_at(next) < rowid) ++next;
        if (next == count) break;
        if (rowid_at(next) == rowid) each(position_at(next), st);
    }
    note(rc);
    sqlite3_reset(st);
}

bool GameTable::Impl::fetch(sqlite3_int64 rowid, TableRow& out) const {
    if (!fetchStmt) return false;
    sqlite3_bind_int64(fetchStmt, 1, rowid);
    const bool ok = note(sqlite3_step(fetchStmt)) == SQLITE_ROW;
    if (ok) read_row(fetchStmt, 0, out);
    sqlite3_reset(fetchStmt);
    return ok;
}

void GameTable::Impl::set_current(int position) {
    ensure_order();
    if (position < 0 || position >= static_cast<int>(order.size())) {
        hasCurrent = false;
        return;
    }
    hasCurrent = true;
    const RowOrder::Key key = order[static_cast<std::size_t>(position)];
    currentUnique = key.first;
    currentRowid = key.second;
}

GameTable::GameTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
GameTable::~GameTable() = default;

bool GameTable::in_memory() const {
    return d_->memory;
}
const std::string& GameTable::file_path() const {
    return d_->path;
}

bool GameTable::insert(int uniquenumber, const GameRow& row) {
    sqlite3_stmt* st = d_->insertStmt;
    if (!st) return false;
    StoredDate date;
    sqlite3_bind_int(st, 1, uniquenumber);
    bind_game(st, row, date);
    const bool ok = d_->note(sqlite3_step(st)) == SQLITE_DONE;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!ok) return false;
    d_->hasCurrent = true;
    d_->currentUnique = uniquenumber;
    d_->currentRowid = sqlite3_last_insert_rowid(d_->db);
    d_->append_to_order(uniquenumber, d_->currentRowid, 1);
    d_->changed(true);
    return true;
}

bool GameTable::insert_rows(int firstUnique, const GameRow* rows, std::size_t count) {
    std::size_t done = 0;
    if (count >= static_cast<std::size_t>(kRowsPerInsert) && !d_->insertManyStmt && d_->db) {
        std::string values;
        for (int r = 0; r < kRowsPerInsert; ++r) {
            values += r ? ", (" : "(";
            for (int i = 1; i <= kFieldCount; ++i)
                values += (i > 1 ? ", ?" : "?") + std::to_string(r * kFieldCount + i);
            values += ")";
        }
        d_->insertManyStmt = d_->prepare("INSERT INTO " + std::string(kTableName) + " (" +
                                         column_list() + ") VALUES " + values);
    }
    bool all = true;
    if (sqlite3_stmt* st = d_->insertManyStmt) {
        std::array<StoredDate, kRowsPerInsert> dates;
        while (count - done >= static_cast<std::size_t>(kRowsPerInsert)) {
            for (int r = 0; r < kRowsPerInsert; ++r) {
                const int at = r * kFieldCount;
                sqlite3_bind_int(st, at + 1, firstUnique + static_cast<int>(done) + r);
                bind_game(st, rows[done + static_cast<std::size_t>(r)], dates[r], at);
            }
            const bool ok = d_->note(sqlite3_step(st)) == SQLITE_DONE;
            sqlite3_reset(st);
            if (ok) {
                d_->hasCurrent = true;
                d_->currentUnique = firstUnique + static_cast<int>(done) + kRowsPerInsert - 1;
                d_->currentRowid = sqlite3_last_insert_rowid(d_->db);
                d_->append_to_order(firstUnique + static_cast<int>(done),
                                    d_->currentRowid - (kRowsPerInsert - 1), kRowsPerInsert);
                d_->changed(true);
            } else {
                // A failing statement stores none of its rows: each is tried
                // alone, so only the one at fault is left out.
                for (int r = 0; r < kRowsPerInsert; ++r) {
                    const std::size_t i = done + static_cast<std::size_t>(r);
                    all = insert(firstUnique + static_cast<int>(i), rows[i]) && all;
                }
            }
            done += kRowsPerInsert;
        }
        sqlite3_clear_bindings(st);
    }
    for (; done < count; ++done)
        all = insert(firstUnique + static_cast<int>(done), rows[done]) && all;
    return all;
}

void GameTable::empty_table() {
    const bool emptied = d_->exec("DELETE FROM " + std::string(kTableName)) == SQLITE_OK;
    d_->hasCurrent = false;
    if (emptied && !d_->damaged) {
        // Known to be empty: a fill after it keeps the order as it goes.
        d_->order.clear();
        d_->drop_rowid_map();
        d_->orderDirty = false;
    }
    d_->changed(emptied);
}

void GameTable::begin_batch() {
    // A table that could not be created again has no connection.
    if (!d_->db) return;
    if (d_->batchDepth++ == 0) {
        d_->batchChanged = false;
        d_->exec(std::string("PRAGMA cache_size = ") + table_sql::kBatchCacheSize);
        if (sqlite3_get_autocommit(d_->db)) d_->exec("BEGIN IMMEDIATE");
    }
}

void GameTable::end_batch() {
    if (!d_->db || d_->batchDepth == 0) return;
    if (--d_->batchDepth > 0) return;
    // A failed statement may already have rolled the transaction back.
    const bool open = !sqlite3_get_autocommit(d_->db);
    const bool committed = open && d_->exec("COMMIT") == SQLITE_OK;
    if (open && !committed) d_->exec("ROLLBACK");
    d_->exec(std::string("PRAGMA cache_size = ") + table_sql::kReadCacheSize);
    if (d_->batchChanged) {
        d_->batchChanged = false;
        // What was kept through the batch holds only for changes that stayed.
        if (!committed) {
            d_->orderDirty = true;
            d_->rowHashesKnown = false;
        }
        ++d_->generation;
        if (d_->listener) d_->listener();
    }
}

int GameTable::row_count() const {
    d_->ensure_order();
    return static_cast<int>(d_->order.size());
}

bool GameTable::usable() const {
    d_->ensure_order();
    return !d_->damaged;
}

bool GameTable::damaged() const {
    return d_->damaged;
}

bool GameTable::is_empty() const {
    if (d_->damaged) return true;
    if (!d_->orderDirty) return d_->order.empty();
    // Cheaper than listing every row when nobody has read them yet.
    bool ok = false;
    const int any = table_sql::single_int(d_->db, "SELECT EXISTS (SELECT 1 FROM GAMESTBL2)", ok);
    return !ok || any == 0;
}

const TableRow& GameTable::row_at(int position) const {
    d_->ensure_order();
    if (position < 0 || position >= static_cast<int>(d_->order.size())) {
        d_->blank = TableRow{};
        return d_->blank;
    }
    auto& slot = d_->cache[static_cast<std::size_t>(position) % d_->cache.size()];
    if (slot.position == position && slot.generation == d_->generation) return slot.row;
    slot.row = TableRow{};
    slot.position = -1;
    if (d_->fetch(d_->order.rowid(static_cast<std::size_t>(position)), slot.row)) {
        slot.position = position;
        slot.generation = d_->generation;
    }
    return slot.row;
}

bool GameTable::for_each_row(const std::function<bool(int, const TableRow&)>& each) const {
    d_->ensure_order();
    if (d_->order.empty()) return true;
    // One statement for the whole walk: a lookup per row costs several times
    // the reading of the row itself.
    sqlite3_stmt* st = d_->prepare("SELECT uniquenumber, rowid, " + column_list() + " FROM " +
                                   kTableName + " ORDER BY uniquenumber, rowid");
    if (!st) return false;
    TableRow row;
    int position = 0;
    int rc;
    bool whole = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::pair<std::int64_t, sqlite3_int64> key{sqlite3_column_int64(st, 0),
                                                         sqlite3_column_int64(st, 1)};
        // The rows as row_at numbers them; a table changed under the walk ends it.
        if (position >= static_cast<int>(d_->order.size()) ||
            d_->order[static_cast<std::size_t>(position)] != key) {
            whole = false;
            break;
        }
        read_row(st, 2, row);
        if (!each(position, row)) {
            whole = false;
            break;
        }
        ++position;
    }
    if (rc != SQLITE_ROW) d_->note(rc);
    sqlite3_finalize(st);
    return whole && !d_->damaged && position == static_cast<int>(d_->order.size());
}

std::vector<std::string> GameTable::column_texts(GameField field) const {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(row_count()));
    for_each_column_text(field, [&](std::string_view text) { texts.emplace_back(text); });
    return texts;
}

namespace {

// A field of a read row as column_numbers gives it.
double field_number(const TableRow& row, GameField field) {
    switch (game_field_info(field).type) {
        case FieldType::Integer:
            return field == GameField::uniquenumber ? row.uniquenumber : row.game.emurecno.get();
        case FieldType::Real:
            return row.game.thefilesize.get();
        case FieldType::Date:
            return date_serial(date_from_row_text(row.game.date.view()));
        case FieldType::Text:
            break;
    }
    return text_to_real(tav::field_text(row, field));
}

}  // namespace

void GameTable::Impl::texts_and_numbers(GameField field,
                                        const std::function<void(std::string_view)>& each,
                                        std::vector<double>* numbers) const {
    const auto count = static_cast<std::size_t>(order.size());
    if (numbers) numbers->assign(count, 0);
    const bool known = field != GameField::Count;
    prepare_rowid_map();
    TableRow scratch;
    std::string spare;
    if (!positionsFollowRowids) {
        // The scan meets the positions out of order: they are collected first.
        std::vector<std::string> texts(count);
        scan_column(field, [&](int position, sqlite3_stmt* st) {
            read_field(st, 1, field, scratch);
            const auto p = static_cast<std::size_t>(position);
            texts[p] = shown_text(scratch, field, spare);
            if (numbers && known) (*numbers)[p] = field_number(scratch, field);
        });
        for (const std::string& t : texts) each(t);
        return;
    }
    // Rows the scan does not meet (none, unless the file is damaged) read blank.
    std::size_t next = 0;
    scan_column(field, [&](int position, sqlite3_stmt* st) {
        for (; next < static_cast<std::size_t>(position); ++next) each({});
        read_field(st, 1, field, scratch);
        each(shown_text(scratch, field, spare));
        if (numbers && known) (*numbers)[next] = field_number(scratch, field);
        ++next;
    });
    for (; next < count; ++next) each({});
}

void GameTable::for_each_column_text(GameField field,
                                     const std::function<void(std::string_view)>& each) const {
    d_->ensure_order();
    d_->texts_and_numbers(field, each, nullptr);
}

std::vector<double> GameTable::for_each_column_text_and_number(
    GameField field, const std::function<void(std::string_view)>& each) const {
    d_->ensure_order();
    std::vector<double> numbers;
    d_->texts_and_numbers(field, each, &numbers);
    return numbers;
}

std::vector<double> GameTable::column_numbers(GameField field) const {
    std::vector<double> numbers(static_cast<std::size_t>(row_count()));
    if (field == GameField::Count) return numbers;
    TableRow scratch;
    d_->scan_column(field, [&](int position, sqlite3_stmt* st) {
        read_field(st, 1, field, scratch);
        numbers[static_cast<std::size_t>(position)] = field_number(scratch, field);
    });
    return numbers;
}

std::uint64_t GameTable::generation() const {
    return d_->generation;
}

void GameTable::set_change_listener(std::function<void()> listener) {
    d_->listener = std::move(listener);
}

bool GameTable::first() {
    return move_to(0);
}

bool GameTable::move_to(int position) {
    d_->set_current(position);
    return d_->hasCurrent;
}

int GameTable::current_position() const {
    if (!d_->hasCurrent) return -1;
    return d_->position_of(d_->currentUnique, d_->currentRowid);
}

bool GameTable::locate(std::string_view field, std::string_view value) {
    const auto f = find_game_field(field);
    return f && locate(*f, value);
}

namespace {

// uniquenumber and rowid of the first row (in index order) whose field
// equals value; nullopt when none does.
std::optional<std::pair<std::int64_t, sqlite3_int64>> first_match(GameTable::Impl& d,
                                                                  GameField field,
                                                                  std::string_view value) {
    if (field == GameField::Count) return std::nullopt;
    const auto index = static_cast<std::size_t>(field);
    const FieldInfo& info = field_info(index);
    sqlite3_stmt*& st = d.locateStmts[index];
    if (!st)
        st = d.prepare("SELECT uniquenumber, rowid FROM " + std::string(kTableName) + " WHERE " +
                       quoted(info.name) + " = ?1 ORDER BY uniquenumber, rowid LIMIT 1");
    if (!st) return std::nullopt;
    switch (info.type) {
        case FieldType::Integer:
        case FieldType::Real: {
            // A value that is not a number matches nothing.
            const std::string t = trim(value);
            double number = 0;
            const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
            if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
            sqlite3_bind_double(st, 1, number);
            break;
        }
        case FieldType::Date:
        case FieldType::Text:
            sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            break;
    }
    std::optional<std::pair<std::int64_t, sqlite3_int64>> found;
    if (d.note(sqlite3_step(st)) == SQLITE_ROW)
        found.emplace(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return found;
}

}  // namespace

bool GameTable::locate(GameField field, std::string_view value) {
    const auto found = first_match(*d_, field, value);
    if (!found) return false;
    d_->hasCurrent = true;
    d_->currentUnique = found->first;
    d_->currentRowid = found->second;
    return true;
}

std::optional<int> GameTable::position_of(GameField field, std::string_view value) const {
    const auto found = first_match(*d_, field, value);
    if (!found) return std::nullopt;
    const int position = d_->position_of(found->first, found->second);
    if (position < 0) return std::nullopt;
    return position;
}

std::optional<TableRow> GameTable::current_row() const {
    if (!d_->hasCurrent) return std::nullopt;
    TableRow row;
    if (!d_->fetch(d_->currentRowid, row)) return std::nullopt;
    return row;
}

std::string GameTable::field_text(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row) return {};
    return tav::field_text(*row, *f);
}

int GameTable::field_int(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row) return 0;
    switch (game_field_info(*f).type) {
        case FieldType::Date:
            return static_cast<int>(date_serial(date_from_row_text(row->game.date)));
        default:
            return text_to_number(tav::field_text(*row, *f));
    }
}

double GameTable::field_real(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row) return 0;
    switch (game_field_info(*f).type) {
        case FieldType::Date:
            return date_serial(date_from_row_text(row->game.date));
        default:
            return text_to_real(tav::field_text(*row, *f));
    }
}

TableDate GameTable::field_date(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row || *f != GameField::date) return kZeroDate;
    return date_from_row_text(row->game.date);
}

bool GameTable::update_current(const GameRow& row) {
    sqlite3_stmt* st = d_->updateStmt;
    if (!d_->hasCurrent || !st) return false;
    StoredDate date;
    sqlite3_bind_int64(st, 1, d_->currentRowid);
    bind_game(st, row, date);
    const bool ok = d_->note(sqlite3_step(st)) == SQLITE_DONE && sqlite3_changes(d_->db) > 0;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (ok) d_->changed();
    return ok;
}

bool GameTable::delete_current() {
    sqlite3_stmt* st = d_->deleteStmt;
    if (!d_->hasCurrent || !st) return false;
    const int position = current_position();
    sqlite3_bind_int64(st, 1, d_->currentRowid);
    const bool ok = d_->note(sqlite3_step(st)) == SQLITE_DONE && sqlite3_changes(d_->db) > 0;
    sqlite3_reset(st);
    if (!ok) return false;
    // The row leaves the index order in place, and the next row (or the new
    // last one) is current before the listener hears of the change, so a
    // grid that follows the table lands on the right row.
    if (position >= 0 && !d_->orderDirty) {
        d_->order.erase(static_cast<std::size_t>(position));
        d_->drop_rowid_map();
    } else {
        d_->orderDirty = true;
    }
    const int count = row_count();
    d_->set_current(position < count ? position : count - 1);
    d_->changed(true);
    return true;
}

namespace {

// Through the column's value: the sqlite3_column_ calls each enter and leave
// the connection, three times a column, 18 columns a row. The value is read
// on this thread only, as the connection is.
bool column_is_text(sqlite3_stmt* st, int col, std::string_view text) {
    sqlite3_value* v = sqlite3_column_value(st, col);
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const auto* bytes = sqlite3_value_text(v);
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(v));
    return size == text.size() && (size == 0 || std::memcmp(bytes, text.data(), size) == 0);
}

bool column_is_integer(sqlite3_stmt* st, int col, std::int64_t number) {
    sqlite3_value* v = sqlite3_column_value(st, col);
    return sqlite3_value_type(v) == SQLITE_INTEGER && sqlite3_value_int64(v) == number;
}

// The fields after uniquenumber of the stored row at the statement's columns
// 0 .. 20 against what `insert` binds for `g`.
bool fields_are(sqlite3_stmt* st, const GameRow& g, StoredDate& date) {
    if (!column_is_integer(st, kEmurecnoColumn, g.emurecno)) return false;
    sqlite3_value* size = sqlite3_column_value(st, kFilesizeColumn);
    const int sizeType = sqlite3_value_type(size);
    if ((sizeType != SQLITE_FLOAT && sizeType != SQLITE_INTEGER) ||
        sqlite3_value_double(size) != static_cast<double>(g.thefilesize.get()))
        return false;
    for (const auto& [column, text] : stored_texts(g, date))
        if (!column_is_text(st, column, text)) return false;
    return true;
}

}  // namespace

std::optional<std::vector<std::pair<sqlite3_int64, std::size_t>>> GameTable::Impl::differing_rows(
    int firstUnique, const GameRow* rows, std::size_t count, std::size_t most,
    std::vector<std::uint64_t>& hashes) const {
    if (!db || damaged) return std::nullopt;
    hashes.resize(count);
    const auto hash = [&hashes, rows](std::size_t from, std::size_t to) {
        StoredDate date;
        for (std::size_t i = from; i < to; ++i) hashes[i] = stored_hash(rows[i], date);
    };
    if (rowHashesKnown && !orderDirty && rowHashes.size() == count && order.size() == count) {
        side_by_side(
            count >= kShareFrom, [&] { hash(count / 2, count); }, [&] { hash(0, count / 2); });
        // Each position's row against the hash of what was stored there.
        std::vector<std::pair<sqlite3_int64, std::size_t>> differing;
        for (std::size_t i = 0; i < count; ++i) {
            const RowOrder::Key key = order[i];
            if (key.first != static_cast<std::int64_t>(firstUnique) + static_cast<std::int64_t>(i))
                return std::nullopt;
            if (hashes[i] != rowHashes[i]) {
                differing.emplace_back(key.second, i);
                if (differing.size() > most) return std::nullopt;
            }
        }
        return differing;
    }
    std::vector<std::pair<sqlite3_int64, std::size_t>> differing;
    bool usable = true;
    // The rows are hashed, for the next compare, while this one reads the file.
    side_by_side(
        count >= kShareFrom, [&] { hash(0, count); },
        [&] {
            // The rowid comes after the 21 columns, which keep their numbers.
            sqlite3_stmt* st = prepare("SELECT " + column_list() + ", rowid FROM " + kTableName +
                                       " ORDER BY rowid");
            if (!st) {
                usable = false;
                return;
            }
            StoredDate date;
            std::size_t i = 0;
            int rc;
            while (usable && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                // A row with another number, or one too many, shifts the order.
                if (i >= count || !column_is_integer(st, 0, firstUnique + static_cast<int>(i))) {
                    usable = false;
                } else if (!fields_are(st, rows[i], date)) {
                    differing.emplace_back(sqlite3_column_int64(st, table_sql::kFieldCount), i);
                    usable = differing.size() <= most;
                }
                ++i;
            }
            if (usable) usable = note(rc) == SQLITE_DONE && i == count;
            sqlite3_finalize(st);
        });
    if (!usable) return std::nullopt;
    return differing;
}

bool GameTable::holds_rows(int firstUnique, const GameRow* rows, std::size_t count) const {
    if (static_cast<std::size_t>(row_count()) != count) return false;
    std::vector<std::uint64_t> hashes;
    const auto differing = d_->differing_rows(firstUnique, rows, count, 0, hashes);
    return differing && differing->empty();
}

bool GameTable::update_to_rows(int firstUnique, const GameRow* rows, std::size_t count,
                               std::size_t most) {
    if (static_cast<std::size_t>(row_count()) != count) return false;
    std::vector<std::uint64_t> hashes;
    const auto differing = d_->differing_rows(firstUnique, rows, count, most, hashes);
    if (!differing) return false;
    if (differing->empty()) {
        d_->rowHashes = std::move(hashes);
        d_->rowHashesKnown = true;
        return true;
    }
    sqlite3_stmt* st = d_->updateStmt;
    if (!st) return false;
    Batch batch(this);
    StoredDate date;
    bool ok = true;
    for (const auto& [rowid, i] : *differing) {
        sqlite3_bind_int64(st, 1, rowid);
        bind_game(st, rows[i], date);
        ok = d_->note(sqlite3_step(st)) == SQLITE_DONE && sqlite3_changes(d_->db) > 0;
        sqlite3_reset(st);
        if (!ok) break;
    }
    sqlite3_clear_bindings(st);
    // The numbers stay, so does the order.
    d_->changed(true);
    if (ok) {
        d_->rowHashes = std::move(hashes);
        d_->rowHashesKnown = true;
    }
    return ok;
}

}  // namespace tav
