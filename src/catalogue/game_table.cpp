/*
 * Keeps the game list in the SQLite table GAMESTBL2 and serves it to grids as rows in index order:
 * by uniquenumber, then by rowid. Impl owns the connection and the prepared statements. Every
 * change bumps a generation counter, which invalidates the decoded-row cache, and marks the
 * position list dirty so it is rebuilt lazily from a single query. A current row, held as a
 * (uniquenumber, rowid) pair, drives locate, the field readers, update and delete. Opening reuses
 * a valid existing file, deletes and recreates an unusable one, and uses an in-memory database
 * when the folder cannot be written.
 */
#include "catalogue/game_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/context.h"
#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr int kFieldCount = static_cast<int>(GameField::Count);

// Must match the GameField order and the column order of the file. schema_matches compares each
// name and declared type against this table, so changing a name or a size here makes an existing
// file fail the check, and it is then deleted and recreated.
constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {"uniquenumber", FieldType::Integer, 0}, {"emuname", FieldType::Text, 30},
    {"emurecno", FieldType::Integer, 0},     {"romname", FieldType::Text, 100},
    {"romdesc", FieldType::Text, 65},        {"year", FieldType::Text, 4},
    {"manufacturer", FieldType::Text, 40},   {"date", FieldType::Date, 0},
    {"clone", FieldType::Text, 1},           {"working", FieldType::Text, 1},
    {"parentrom", FieldType::Text, 40},      {"therompath", FieldType::Text, 150},
    {"thefilesize", FieldType::Real, 0},     {"Genre", FieldType::Text, 40},
    {"Category", FieldType::Text, 50},       {"Driver", FieldType::Text, 20},
    {"Resolution", FieldType::Text, 12},     {"VerAdded", FieldType::Text, 10},
    {"Mature", FieldType::Text, 1},          {"BIOS", FieldType::Text, 20},
    {"ROMSET", FieldType::Text, 40},
}};

constexpr const char* kTableName = "GAMESTBL2";
constexpr const char* kInfoTableName = "GAMESTBL2_INFO";
// The only index, on uniquenumber; schema_matches requires it to exist by this name.
constexpr const char* kIndexName = "MainIndex";
constexpr const char* kDescription = "Tavrin Frontend Games Table";
constexpr const char* kLocale = "2057";  // English, United Kingdom
constexpr const char* kLocaleName = "English, United Kingdom";
// Marks the SQLite file as this program's game table ("TAV2").
constexpr int kApplicationId = 0x54415632;
constexpr int kFormatVersion = 1;

// Rows kept decoded for the grids: enough for a few screens of scrolling.
constexpr int kCacheSlots = 512;

// The result is also what schema_matches expects from an existing file. For example, romname (size
// 100) gives "VARCHAR(100)" and clone (size 1) gives "CHAR(1)".
std::string declared_type(const FieldInfo& f) {
    switch (f.type) {
        case FieldType::Integer:
            return "INTEGER";
        case FieldType::Real:
            return "REAL";
        // DATE has numeric affinity, but "YYYY-MM-DD" is never a number, so
        // the text is kept as written.
        case FieldType::Date:
            return "DATE";
        case FieldType::Text:
            return f.size == 1 ? "CHAR(1)" : "VARCHAR(" + std::to_string(f.size) + ")";
    }
    // Reached only by a FieldType value outside the four named ones.
    return "TEXT";
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Gives "\"uniquenumber\", \"emuname\", ..." in kFields order. The insert and fetch statements use
// this list, so their columns line up with read_row and with the parameters of bind_game.
std::string column_list() {
    std::string s;
    for (const auto& f : kFields) {
        if (!s.empty()) s += ", ";
        s += quoted(f.name);
    }
    return s;
}

std::string create_sql() {
    std::string s = "CREATE TABLE " + std::string(kTableName) + " (";
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (i) s += ", ";
        s += quoted(kFields[i].name) + " " + declared_type(kFields[i]);
        // Only uniquenumber is NOT NULL; every other column may hold NULL, which column_text reads
        // as empty.
        if (i == 0) s += " NOT NULL";
    }
    s += ");\nCREATE INDEX " + std::string(kIndexName) + " ON " + kTableName + " (" +
         quoted(kFields[0].name) + ");\n";
    s += "CREATE TABLE " + std::string(kInfoTableName) + " (name TEXT PRIMARY KEY, value TEXT);\n";
    s += "INSERT INTO " + std::string(kInfoTableName) + " VALUES ('description', '" + kDescription +
         "'), ('locale', '" + kLocale + "'), ('localename', '" + kLocaleName + "');\n";
    // The application id is checked again when the file is reopened; without the match the file
    // counts as unusable.
    s += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";\n";
    s += "PRAGMA user_version = " + std::to_string(kFormatVersion) + ";\n";
    return s;
}

bool days_valid(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 2799 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

// Days from 1 January of year 1 (proleptic Gregorian) to the date.
long long day_number(const TableDate& d) {
    long long y = d.year;
    const int m = d.month;
    // Shift the year to start in March so the leap day is last.
    if (m <= 2) --y;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// A NULL column gives an empty view. The view points into SQLite's buffer and is valid only until
// the statement steps or is reset, so callers copy it first.
std::string_view column_text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))};
}

// Empty or NULL gives ' ', the blank default of the one-character fields; any characters after the
// first are dropped.
char column_char(sqlite3_stmt* st, int col) {
    const auto t = column_text(st, col);
    return t.empty() ? ' ' : t[0];
}

// NaN or infinity gives 0, and values out of range saturate: 3e9 becomes INT32_MAX. Other values
// truncate toward zero, so 12.7 becomes 12.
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
            // Read as a double and clamped, so a REAL or oversized stored value still gives an
            // in-range int.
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
            // Normalises the text: anything that is not a valid date is shown as "1899-12-30".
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

// Reads the 21 columns (table order) starting at `first` into a row.
void read_row(sqlite3_stmt* st, int first, TableRow& out) {
    // `first` is the column offset: 0 for fetchStmt, whose columns start with uniquenumber. Column
    // scans call read_field directly at column 1, after the rowid.
    for (int i = 0; i < kFieldCount; ++i) read_field(st, first + i, static_cast<GameField>(i), out);
    out.game.trailer = 0;
}

// The text must stay alive until the statement has run.
void bind_text(sqlite3_stmt* st, int param, std::string_view s) {
    // SQLITE_STATIC tells SQLite not to copy the bytes, so the caller steps and resets the
    // statement while `s` still lives.
    sqlite3_bind_text(st, param, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Binds the 20 fields after uniquenumber to parameters 2..21; `date` keeps
// the table's date text alive until the statement has run.
void bind_game(sqlite3_stmt* st, const GameRow& g, std::string& date) {
    // Parameter numbers fit both statements. Insert takes ?1..?21 in field order, and update takes
    // ?1 as the rowid with ?2..?21 as the fields, so one binder serves both, and update never
    // changes uniquenumber.
    bind_text(st, 2, g.emuname);
    sqlite3_bind_int(st, 3, g.emurecno);
    bind_text(st, 4, g.romname);
    bind_text(st, 5, g.romdesc);
    bind_text(st, 6, g.year);
    bind_text(st, 7, g.manufacturer);
    // The normalised date goes into the caller's string, because a temporary would be gone before
    // the step and SQLITE_STATIC keeps only the pointer.
    date = date_text(date_from_row_text(g.date));
    bind_text(st, 8, date);
    // A one-character view into the row itself, so `g` must outlive the step as well.
    bind_text(st, 9, std::string_view(&g.clone, 1));
    bind_text(st, 10, std::string_view(&g.working, 1));
    bind_text(st, 11, g.parentrom);
    bind_text(st, 12, g.therompath);
    // Bound as a double to match the column's REAL declared type.
    sqlite3_bind_double(st, 13, static_cast<double>(g.thefilesize.get()));
    bind_text(st, 14, g.Genre);
    bind_text(st, 15, g.Category);
    bind_text(st, 16, g.Driver);
    bind_text(st, 17, g.Resolution);
    bind_text(st, 18, g.VerAdded);
    bind_text(st, 19, std::string_view(&g.Mature, 1));
    bind_text(st, 20, g.BIOS);
    bind_text(st, 21, g.ROMSET);
}

// Busy is kept apart from Unusable so that a file locked by another process is never deleted.
enum class OpenResult { Ok, Busy, Unusable };

// The first column of the first row of a query; `ok` tells whether there was one.
int single_int(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* st = nullptr;
    int value = 0;
    ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

}  // namespace

// Same table and lookups as the field module, built on this file's own copy of kFields.
const FieldInfo& game_field_info(GameField field) {
    return kFields[static_cast<std::size_t>(field)];
}

std::optional<GameField> find_game_field(std::string_view name) {
    for (int i = 0; i < kFieldCount; ++i)
        if (equals_ignore_case(kFields[i].name, name)) return static_cast<GameField>(i);
    return std::nullopt;
}

// Example: "2003-02-31" has a valid month and year but day 31 > 28, so the result is 1899-12-30.
TableDate date_from_row_text(std::string_view text) {
    auto part = [&](std::size_t from, std::size_t n) {
        return from < text.size() ? text_to_number(text.substr(from, n)) : 0;
    };
    const int year = part(0, 4);
    const int month = part(5, 2);
    const int day = part(8, 2);
    // A day past the month's end (2003-02-31) is no date either.
    if (!days_valid(year, month, day)) return kZeroDate;
    return {year, month, day};
}

std::string date_text(const TableDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// 1900-01-01 gives 2, and 1899-12-30 gives 0.
double date_serial(const TableDate& date) {
    return static_cast<double>(day_number(date) - day_number(kZeroDate));
}

std::string field_text(const TableRow& row, GameField field) {
    const GameRow& g = row.game;
    switch (field) {
        case GameField::uniquenumber:
            return std::to_string(row.uniquenumber);
        case GameField::emuname:
            return g.emuname.str();
        case GameField::emurecno:
            return std::to_string(g.emurecno.get());
        case GameField::romname:
            return g.romname.str();
        case GameField::romdesc:
            return g.romdesc.str();
        case GameField::year:
            return g.year.str();
        case GameField::manufacturer:
            return g.manufacturer.str();
        case GameField::date:
            return g.date.str();
        case GameField::clone:
            return std::string(1, g.clone);
        case GameField::working:
            return std::string(1, g.working);
        case GameField::parentrom:
            return g.parentrom.str();
        case GameField::therompath:
            return g.therompath.str();
        case GameField::thefilesize:
            return std::to_string(g.thefilesize.get());
        case GameField::Genre:
            return g.Genre.str();
        case GameField::Category:
            return g.Category.str();
        case GameField::Driver:
            return g.Driver.str();
        case GameField::Resolution:
            return g.Resolution.str();
        case GameField::VerAdded:
            return g.VerAdded.str();
        case GameField::Mature:
            return std::string(1, g.Mature);
        case GameField::BIOS:
            return g.BIOS.str();
        case GameField::ROMSET:
            return g.ROMSET.str();
        case GameField::Count:
            break;
    }
    return {};
}

// ---------------------------------------------------------------------------

struct GameTable::Impl {
    sqlite3* db = nullptr;
    // Set by open_in_memory; path is then empty.
    bool memory = false;
    std::string path;

    // Prepared once by prepare_statements and finalized only by close.
    sqlite3_stmt* insertStmt = nullptr;
    sqlite3_stmt* updateStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* fetchStmt = nullptr;
    sqlite3_stmt* orderStmt = nullptr;
    // Prepared on first use for each field, by first_match.
    std::array<sqlite3_stmt*, kFieldCount> locateStmts{};
    // Mutable because const readers such as column_texts prepare them lazily.
    mutable std::array<sqlite3_stmt*, kFieldCount> columnStmts{};

    // Nesting count of begin_batch; only the outermost call opens and commits the transaction.
    int batchDepth = 0;
    bool batchChanged = false;
    std::function<void()> listener;
    // Bumped on every change. Cache slots from an older generation are treated as empty.
    std::uint64_t generation = 0;

    // Index order: (uniquenumber, rowid) of every row, rebuilt after changes.
    mutable bool orderDirty = true;
    // Sorted ascending, so a row's position is its index here, and position_of can binary-search
    // the pair.
    mutable std::vector<std::pair<std::int64_t, sqlite3_int64>> order;
    // (rowid, position) of every row in rowid order, for whole-column reads;
    // empty until one is asked for after a change.
    mutable std::vector<std::pair<sqlite3_int64, int>> byRowid;

    struct Slot {
        int position = -1;
        std::uint64_t generation = 0;
        TableRow row;
    };
    // Direct-mapped on position % size, so position 5 and position 517 share a slot and evict each
    // other.
    mutable std::vector<Slot> cache;
    // Returned for positions out of range; reset on each such call.
    mutable TableRow blank;

    // The current row is held by its key rather than by position, so it still names the same row
    // after inserts or deletes move it; current_position recomputes the position.
    bool hasCurrent = false;
    std::int64_t currentUnique = 0;
    sqlite3_int64 currentRowid = 0;

    ~Impl() { close(); }

    // Pointers are nulled, so a second close, for example from the destructor after a failed open,
    // finalizes nothing twice.
    void finalize_statements() {
        for (sqlite3_stmt** st : {&insertStmt, &updateStmt, &deleteStmt, &fetchStmt, &orderStmt}) {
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

    void close() {
        finalize_statements();
        if (db) {
            // A transaction still open, such as a batch never ended, is committed rather than lost
            // at close.
            if (!sqlite3_get_autocommit(db)) exec("COMMIT");
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    int exec(const std::string& sql) const {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    sqlite3_stmt* prepare(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        // PERSISTENT hints that the statement is long-lived. On failure the partial statement is
        // freed and nullptr returned, and callers test for that.
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(st);
            return nullptr;
        }
        return st;
    }

    bool prepare_statements() {
        const std::string cols = column_list();
        std::string params;
        // Builds "?1, ?2, ..., ?21" to match column_list.
        for (int i = 1; i <= kFieldCount; ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
        insertStmt = prepare("INSERT INTO " + std::string(kTableName) + " (" + cols + ") VALUES (" +
                             params + ")");
        std::string sets;
        // Starts at 1, so uniquenumber is never in the SET list: "\"emuname\" = ?2, ...,
        // \"ROMSET\" = ?21".
        for (int i = 1; i < kFieldCount; ++i) {
            if (i > 1) sets += ", ";
            sets += quoted(kFields[i].name) + " = ?" + std::to_string(i + 1);
        }
        updateStmt =
            prepare("UPDATE " + std::string(kTableName) + " SET " + sets + " WHERE rowid = ?1");
        deleteStmt = prepare("DELETE FROM " + std::string(kTableName) + " WHERE rowid = ?1");
        fetchStmt = prepare("SELECT " + cols + " FROM " + kTableName + " WHERE rowid = ?1");
        orderStmt = prepare("SELECT uniquenumber, rowid FROM " + std::string(kTableName) +
                            " ORDER BY uniquenumber, rowid");
        // The cache gets its slots here; row_at indexes it only after a successful open.
        cache.resize(kCacheSlots);
        // Only the five fixed statements decide success; the per-field ones are prepared later.
        return insertStmt && updateStmt && deleteStmt && fetchStmt && orderStmt;
    }

    // `orderKept`: the caller has brought the index order up to date itself.
    void changed(bool orderKept = false) {
        // The generation bumps even inside a batch, so cached rows never outlive a write.
        ++generation;
        if (!orderKept) orderDirty = true;
        // Inside a batch the listener waits for end_batch, which notifies once.
        if (batchDepth > 0) {
            batchChanged = true;
        } else if (listener) {
            listener();
        }
    }

    // Does nothing while clean. byRowid is cleared too, because it is derived from order and is
    // rebuilt by scan_column when next needed.
    void ensure_order() const {
        if (!orderDirty) return;
        order.clear();
        byRowid.clear();
        // With no statement, order stays empty but is marked clean, so the table reads as having
        // no rows.
        if (orderStmt) {
            while (sqlite3_step(orderStmt) == SQLITE_ROW)
                order.emplace_back(sqlite3_column_int64(orderStmt, 0),
                                   sqlite3_column_int64(orderStmt, 1));
            sqlite3_reset(orderStmt);
        }
        orderDirty = false;
    }

    // Gives -1 when the pair is no longer in the table, for example after the row was deleted.
    int position_of(std::int64_t unique, sqlite3_int64 rowid) const {
        ensure_order();
        const auto key = std::make_pair(unique, rowid);
        const auto it = std::lower_bound(order.begin(), order.end(), key);
        if (it == order.end() || *it != key) return -1;
        return static_cast<int>(it - order.begin());
    }

    // Reads one field of every row with one statement, in rowid order (the
    // table's own order, a plain scan), and hands each value to `each` with
    // the row's position. Rows come back in index order for almost every
    // table, so the walk through byRowid stays in step with the scan.
    template <typename Each>
    void scan_column(GameField field, Each&& each) const {
        const auto index = static_cast<std::size_t>(field);
        if (index >= kFields.size()) return;
        ensure_order();
        // byRowid is empty after any rebuild of order or after delete_current, so a size mismatch
        // means it must be rebuilt.
        if (byRowid.size() != order.size()) {
            byRowid.resize(order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                byRowid[i] = {order[i].second, static_cast<int>(i)};
            // The sort is skipped when rowids already rise with position, as when rows were
            // inserted in uniquenumber order.
            if (!std::is_sorted(byRowid.begin(), byRowid.end()))
                std::sort(byRowid.begin(), byRowid.end());
        }
        sqlite3_stmt*& st = columnStmts[index];
        if (!st)
            st = prepare("SELECT rowid, " + quoted(kFields[index].name) + " FROM " +
                         std::string(kTableName) + " ORDER BY rowid");
        if (!st) return;
        std::size_t next = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(st, 0);
            while (next < byRowid.size() && byRowid[next].first < rowid) ++next;
            if (next == byRowid.size()) break;
            if (byRowid[next].first == rowid) each(byRowid[next].second, st);
        }
        sqlite3_reset(st);
    }

    // false when no row has that rowid; `out` is then left untouched.
    bool fetch(sqlite3_int64 rowid, TableRow& out) const {
        if (!fetchStmt) return false;
        sqlite3_bind_int64(fetchStmt, 1, rowid);
        const bool ok = sqlite3_step(fetchStmt) == SQLITE_ROW;
        if (ok) read_row(fetchStmt, 0, out);
        sqlite3_reset(fetchStmt);
        return ok;
    }

    // Out of range, including -1, clears the current row.
    void set_current(int position) {
        ensure_order();
        if (position < 0 || position >= static_cast<int>(order.size())) {
            hasCurrent = false;
            return;
        }
        hasCurrent = true;
        currentUnique = order[position].first;
        currentRowid = order[position].second;
    }
};

GameTable::GameTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
GameTable::~GameTable() = default;

bool GameTable::in_memory() const {
    return d_->memory;
}
const std::string& GameTable::file_path() const {
    return d_->path;
}

// Inserting into the table makes the new row current and reports the change. It returns false,
// leaving the current row as it was, when the statement is missing or the insert fails.
bool GameTable::insert(int uniquenumber, const GameRow& row) {
    sqlite3_stmt* st = d_->insertStmt;
    if (!st) return false;
    std::string date;
    sqlite3_bind_int(st, 1, uniquenumber);
    bind_game(st, row, date);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    // Clearing the bindings drops the STATIC pointers into `row` and `date`, which die when this
    // call returns.
    sqlite3_clear_bindings(st);
    if (!ok) return false;
    d_->hasCurrent = true;
    d_->currentUnique = uniquenumber;
    // The rowid tells the new row apart from any other with the same uniquenumber.
    d_->currentRowid = sqlite3_last_insert_rowid(d_->db);
    d_->changed();
    return true;
}

// The SQL result is not checked; the current row is cleared and a change reported either way.
void GameTable::empty_table() {
    d_->exec("DELETE FROM " + std::string(kTableName));
    d_->hasCurrent = false;
    d_->changed();
}

void GameTable::begin_batch() {
    if (d_->batchDepth++ == 0) {
        d_->batchChanged = false;
        // BEGIN IMMEDIATE takes the write lock at once. When a transaction is already open, the
        // batch joins it and commits nothing of its own.
        if (sqlite3_get_autocommit(d_->db)) d_->exec("BEGIN IMMEDIATE");
    }
}

void GameTable::end_batch() {
    // An end_batch with no matching begin_batch is ignored.
    if (d_->batchDepth == 0) return;
    if (--d_->batchDepth > 0) return;
    // A failed statement may already have rolled the transaction back.
    if (!sqlite3_get_autocommit(d_->db) && d_->exec("COMMIT") != SQLITE_OK) d_->exec("ROLLBACK");
    // One notification and one order rebuild cover every change made in the batch.
    if (d_->batchChanged) {
        d_->batchChanged = false;
        d_->orderDirty = true;
        ++d_->generation;
        if (d_->listener) d_->listener();
    }
}

int GameTable::row_count() const {
    d_->ensure_order();
    return static_cast<int>(d_->order.size());
}

// While the order list is current it answers directly. Otherwise an EXISTS query avoids listing
// every row. A failing query counts as empty.
bool GameTable::is_empty() const {
    if (!d_->orderDirty) return d_->order.empty();
    // Cheaper than listing every row when nobody has read them yet.
    bool ok = false;
    const int any = single_int(d_->db, "SELECT EXISTS (SELECT 1 FROM GAMESTBL2)", ok);
    return !ok || any == 0;
}

const TableRow& GameTable::row_at(int position) const {
    d_->ensure_order();
    // The reference stays valid only until the next row_at call that uses the same slot or the
    // blank row.
    if (position < 0 || position >= static_cast<int>(d_->order.size())) {
        d_->blank = TableRow{};
        return d_->blank;
    }
    auto& slot = d_->cache[static_cast<std::size_t>(position) % d_->cache.size()];
    // A hit needs both the same position and the current generation; otherwise the row is fetched
    // again.
    if (slot.position == position && slot.generation == d_->generation) return slot.row;
    slot.row = TableRow{};
    // A failed fetch leaves the slot marked unused, so the next call retries and this one returns
    // a default row.
    slot.position = -1;
    if (d_->fetch(d_->order[position].second, slot.row)) {
        slot.position = position;
        slot.generation = d_->generation;
    }
    return slot.row;
}

std::vector<std::string> GameTable::column_texts(GameField field) const {
    // Sized to row_count; a position the scan never reaches keeps the empty string.
    std::vector<std::string> texts(static_cast<std::size_t>(row_count()));
    TableRow scratch;
    d_->scan_column(field, [&](int position, sqlite3_stmt* st) {
        // The scratch row is reused, and only the field being read changes, which is all
        // field_text reads.
        read_field(st, 1, field, scratch);
        texts[static_cast<std::size_t>(position)] = tav::field_text(scratch, field);
    });
    return texts;
}

std::vector<double> GameTable::column_numbers(GameField field) const {
    std::vector<double> numbers(static_cast<std::size_t>(row_count()));
    // Count names no column, so every entry stays 0.
    if (field == GameField::Count) return numbers;
    const FieldType type = kFields[static_cast<std::size_t>(field)].type;
    TableRow scratch;
    d_->scan_column(field, [&](int position, sqlite3_stmt* st) {
        read_field(st, 1, field, scratch);
        double& out = numbers[static_cast<std::size_t>(position)];
        switch (type) {
            case FieldType::Integer:
                // In kFields only uniquenumber and emurecno are Integer, and only thefilesize is
                // Real.
                out = field == GameField::uniquenumber ? scratch.uniquenumber
                                                       : scratch.game.emurecno.get();
                break;
            case FieldType::Real:
                out = scratch.game.thefilesize.get();
                break;
            case FieldType::Date:
                // For example "1900-01-01" becomes 2, and an invalid date becomes 0.
                out = date_serial(date_from_row_text(scratch.game.date.view()));
                break;
            case FieldType::Text:
                out = text_to_real(tav::field_text(scratch, field));
                break;
        }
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

// An out-of-range position clears the current row and gives false.
bool GameTable::move_to(int position) {
    d_->set_current(position);
    return d_->hasCurrent;
}

// Gives -1 with no current row, or when that row has left the table.
int GameTable::current_position() const {
    if (!d_->hasCurrent) return -1;
    return d_->position_of(d_->currentUnique, d_->currentRowid);
}

// An unknown field name gives false and leaves the current row as it was.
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
    const FieldInfo& info = kFields[index];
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
            // The whole trimmed text must parse: " 12 " matches 12, while "12abc" and "" match
            // nothing.
            const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
            if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
            sqlite3_bind_double(st, 1, number);
            break;
        }
        case FieldType::Date:
        case FieldType::Text:
            // SQLITE_TRANSIENT makes SQLite copy the value, since the caller's view may not
            // outlive the statement. Comparison uses SQLite's default binary collation, so it is
            // exact and case-sensitive.
            sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            break;
    }
    std::optional<std::pair<std::int64_t, sqlite3_int64>> found;
    if (sqlite3_step(st) == SQLITE_ROW)
        found.emplace(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return found;
}

}  // namespace

// With no match the current row stays as it was.
bool GameTable::locate(GameField field, std::string_view value) {
    const auto found = first_match(*d_, field, value);
    if (!found) return false;
    d_->hasCurrent = true;
    d_->currentUnique = found->first;
    d_->currentRowid = found->second;
    return true;
}

// Finds the same row as locate, but leaves the current row unchanged.
std::optional<int> GameTable::position_of(GameField field, std::string_view value) const {
    const auto found = first_match(*d_, field, value);
    if (!found) return std::nullopt;
    const int position = d_->position_of(found->first, found->second);
    if (position < 0) return std::nullopt;
    return position;
}

// Fetched from the database each time, not from the grid cache.
std::optional<TableRow> GameTable::current_row() const {
    if (!d_->hasCurrent) return std::nullopt;
    TableRow row;
    if (!d_->fetch(d_->currentRowid, row)) return std::nullopt;
    return row;
}

// Empty when the field name is unknown or no row is current.
std::string GameTable::field_text(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row) return {};
    return tav::field_text(*row, *f);
}

// A date gives its day count from the zero date; every other field is its shown text read as a
// number.
int GameTable::field_int(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row) return 0;
    switch (kFields[static_cast<std::size_t>(*f)].type) {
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
    switch (kFields[static_cast<std::size_t>(*f)].type) {
        case FieldType::Date:
            return date_serial(date_from_row_text(row->game.date));
        default:
            return text_to_real(tav::field_text(*row, *f));
    }
}

// Only the "date" field gives a date; every other name gives the zero date.
TableDate GameTable::field_date(std::string_view field) const {
    const auto f = find_game_field(field);
    const auto row = current_row();
    if (!f || !row || *f != GameField::date) return kZeroDate;
    return date_from_row_text(row->game.date);
}

bool GameTable::update_current(const GameRow& row) {
    sqlite3_stmt* st = d_->updateStmt;
    if (!d_->hasCurrent || !st) return false;
    std::string date;
    sqlite3_bind_int64(st, 1, d_->currentRowid);
    bind_game(st, row, date);
    // sqlite3_changes is 0 when the current rowid no longer exists, so updating a vanished row
    // gives false.
    const bool ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(d_->db) > 0;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (ok) d_->changed();
    return ok;
}

bool GameTable::delete_current() {
    sqlite3_stmt* st = d_->deleteStmt;
    if (!d_->hasCurrent || !st) return false;
    // Taken before the delete, while the row can still be found.
    const int position = current_position();
    sqlite3_bind_int64(st, 1, d_->currentRowid);
    const bool ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(d_->db) > 0;
    sqlite3_reset(st);
    if (!ok) return false;
    // The row leaves the index order in place, and the next row (or the new
    // last one) is current before the listener hears of the change, so a
    // grid that follows the table lands on the right row.
    if (position >= 0 && !d_->orderDirty) {
        d_->order.erase(d_->order.begin() + position);
        d_->byRowid.clear();
    } else {
        d_->orderDirty = true;
    }
    const int count = row_count();
    // Deleting position 4 of 5 rows leaves 4 rows, so position 3 becomes current. Deleting the
    // only row gives set_current(-1), which clears the current row.
    d_->set_current(position < count ? position : count - 1);
    // true, because the order list was already patched above.
    d_->changed(true);
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The folder + file name up to its first "." + ".IDX".
std::string index_file_of(const std::string& folder, const std::string& file) {
    // Takes the name up to its first dot: "games.db" becomes "games.IDX", and a name without a dot
    // keeps all of it.
    return folder + file.substr(0, file.find('.')) + ".IDX";
}

void remove_if_present(const std::string& path) {
    // find_existing resolves the path as it is on disk, and only an existing file is removed.
    if (auto real = platform::find_existing(path); real && platform::file_exists(*real))
        platform::remove_file(*real);
}

// Removes the table file, its journals and the .IDX of the pair.
void delete_table_files(const std::string& path, const std::string& idxPath) {
    remove_if_present(path);
    // Stale journal files are removed too, so SQLite does not apply them to the new file of the
    // same name.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) remove_if_present(path + suffix);
    remove_if_present(idxPath);
}

bool is_busy(int rc) {
    // Masks extended result codes, which configure turns on, so SQLITE_BUSY_SNAPSHOT counts as
    // SQLITE_BUSY.
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Sets up a freshly opened connection: exclusive use, a modest page cache.
int configure(GameTable::Impl& t) {
    // No waiting for a lock: only another copy of the program can hold it.
    sqlite3_busy_timeout(t.db, 0);
    sqlite3_extended_result_codes(t.db, 1);
    // In exclusive mode a lock, once taken, is kept until the connection closes.
    t.exec("PRAGMA locking_mode = EXCLUSIVE");
    // A negative cache_size is in KiB: 16384 KiB, or 16 MiB.
    t.exec("PRAGMA cache_size = -16384");
    t.exec("PRAGMA temp_store = MEMORY");
    // Taking the write lock now holds it for the whole run.
    const int rc = t.exec("BEGIN EXCLUSIVE");
    // The empty transaction only acquires the lock. A failure, busy or otherwise, is returned for
    // the caller to classify.
    if (rc == SQLITE_OK) t.exec("COMMIT");
    return rc;
}

// The file holds this program's table with every field and the index.
bool schema_matches(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // quick_check(1) reports at most one problem; a healthy file gives the single row "ok".
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const bool healthy = sqlite3_step(st) == SQLITE_ROW && column_text(st, 0) == "ok";
    sqlite3_finalize(st);
    if (!healthy) return false;

    bool ok = false;
    if (single_int(db, "PRAGMA application_id", ok) != kApplicationId || !ok) return false;

    // Columns must match in count, order and exact name, with declared types compared ignoring
    // case; an extra or missing column fails.
    const std::string info =
        "SELECT name, type FROM pragma_table_info('" + std::string(kTableName) + "') ORDER BY cid";
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    std::size_t i = 0;
    bool same = true;
    while (same && sqlite3_step(st) == SQLITE_ROW) {
        same = i < kFields.size() && column_text(st, 0) == kFields[i].name &&
               equals_ignore_case(column_text(st, 1), declared_type(kFields[i]));
        ++i;
    }
    sqlite3_finalize(st);
    if (!same || i != kFields.size()) return false;

    const std::string index =
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" +
        std::string(kIndexName) + "' AND tbl_name = '" + kTableName + "'";
    return single_int(db, index.c_str(), ok) == 1 && ok;
}

OpenResult open_existing(GameTable::Impl& t, const std::string& path) {
    // Without SQLITE_OPEN_CREATE, a file that has gone fails here rather than being created empty.
    if (sqlite3_open_v2(path.c_str(), &t.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        t.close();
        return OpenResult::Unusable;
    }
    // A file we may not write is no table we can use.
    if (sqlite3_db_readonly(t.db, "main") == 1) {
        t.close();
        return OpenResult::Unusable;
    }
    const int rc = configure(t);
    if (is_busy(rc)) {
        t.close();
        return OpenResult::Busy;
    }
    // A damaged file, a wrong schema or a failed prepare all make the file unusable, and
    // open_on_disk then deletes it.
    if (rc != SQLITE_OK || !schema_matches(t.db) || !t.prepare_statements()) {
        t.close();
        return OpenResult::Unusable;
    }
    t.path = path;
    return OpenResult::Ok;
}

// The connection is configured, and so locked, before the schema is written. The schema goes in as
// one transaction, rolled back on failure.
bool create_new(GameTable::Impl& t, const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &t.db, flags, nullptr) != SQLITE_OK) {
        t.close();
        return false;
    }
    if (configure(t) != SQLITE_OK) {
        t.close();
        return false;
    }
    if (t.exec("BEGIN; " + create_sql() + " COMMIT;") != SQLITE_OK) {
        t.exec("ROLLBACK");
        t.close();
        return false;
    }
    if (!t.prepare_statements()) {
        t.close();
        return false;
    }
    t.path = path;
    return true;
}

bool open_in_memory(GameTable::Impl& t) {
    t.memory = true;
    if (!create_new(t, ":memory:")) return false;
    // create_new stored ":memory:" as the path; the cleared path marks the table as having no
    // file.
    t.path.clear();
    return true;
}

bool open_on_disk(Context& ctx, GameTable::Impl& t, const std::string& datPath,
                  const std::string& idxPath) {
    if (auto real = platform::find_existing(datPath); real && platform::file_exists(*real)) {
        switch (open_existing(t, *real)) {
            case OpenResult::Ok:
                return true;
            // Another process holds it: its table must not be deleted.
            case OpenResult::Busy:
                return false;
            case OpenResult::Unusable:
                // The unusable file is deleted and the change flagged, then a fresh table is
                // created below.
                delete_table_files(*real, idxPath);
                ctx.flags.gamelistchanged = true;
                break;
        }
    } else {
        // Leftovers of a table that is gone would be mistaken for the new one's.
        delete_table_files(datPath, idxPath);
    }
    // Also reached after an unusable file was removed; a file that cannot be created fails the
    // open.
    return create_new(t, datPath);
}

}  // namespace

std::unique_ptr<GameTable> open_game_table(Context& ctx, const std::string& folderIn,
                                           const std::string& file) {
    const std::string folder = with_separator(folderIn);
    make_folder(folder);
    const std::string datPath = folder + file;
    const std::string idxPath = index_file_of(folder, file);
    // The read-only attribute is lifted from both files, except in read-only mode.
    if (!ctx.flags.readonlymode) {
        for (const std::string& p : {datPath, idxPath})
            if (auto real = platform::find_existing(p)) remove_readonly_from_file(*real);
    }
    auto impl = std::make_unique<GameTable::Impl>();
    // A folder that cannot be written gets an in-memory table instead, with nothing saved to disk.
    const bool ok = folder_writable(ctx, folder) ? open_on_disk(ctx, *impl, datPath, idxPath)
                                                 : open_in_memory(*impl);
    // Failure shows an error, sets terminating and gives nullptr; ctx.table is then not set.
    if (!ok) {
        ctx.dialogs.message(
            "Unable to open database work table \"" + folder + file + "\",\nprogram can't run.",
            Icon::Error);
        ctx.flags.terminating = true;
        return nullptr;
    }
    std::unique_ptr<GameTable> table(new GameTable(std::move(impl)));
    // ctx.table is a non-owning pointer; close_game_table clears it before the table is destroyed.
    ctx.table = table.get();
    return table;
}

std::unique_ptr<GameTable> open_game_table(Context& ctx) {
    // TAVCFG as it is on disk, in whatever letter case.
    std::string folder = ctx.tavcfg();
    if (auto real = platform::find_existing(folder); real && platform::folder_exists(*real))
        folder = with_separator(*real);
    return open_game_table(ctx, folder, kGameTableFile);
}

void close_game_table(Context& ctx, std::unique_ptr<GameTable>& table) {
    // ctx.table is cleared only when it points at this table.
    if (table && ctx.table == table.get()) ctx.table = nullptr;
    table.reset();
}

// ---------------------------------------------------------------------------

void insert_row(Context& ctx, const GameRow& row) {
    // The counter rises even without a table or when the insert fails, so uniquenumbers are never
    // reused.
    ++ctx.lastUniqueNumber;
    if (ctx.table) ctx.table->insert(ctx.lastUniqueNumber, row);
}

// Gives the indexes of `games` in sorted order. For emuname "MAME" and romname "Pac", the key is
// "mamepac" plus code 1. Only ASCII capitals are folded to lower case.
std::vector<std::uint32_t> game_sort_order(const std::vector<GameRow>& games) {
    // Keys are folded to lower case once, so the sort compares plain bytes;
    // 30 + 100 characters of the two fields are at most 130. The separator
    // (code 1) puts a name before every longer name it starts.
    struct Key {
        std::string text;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        Key k{std::string(), static_cast<std::uint32_t>(i)};
        const std::string_view e = games[i].emuname, r = games[i].romname;
        k.text.reserve(e.size() + r.size() + 1);
        for (std::string_view part : {e, r})
            for (char c : part)
                k.text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        k.text += '\x01';
        keys.push_back(std::move(k));
    }
    // Equal names keep their list order.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = a.text.compare(b.text);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.index);
    return order;
}

void fill_table_from_list(Context& ctx) {
    if (!ctx.games.empty()) {
        // ctx.games itself is reordered, so the list and the table's ascending uniquenumbers
        // follow the same sorted order.
        const auto order = game_sort_order(ctx.games);
        std::vector<GameRow> sorted;
        sorted.reserve(ctx.games.size());
        for (std::uint32_t i : order) sorted.push_back(ctx.games[i]);
        ctx.games.swap(sorted);
        // The batch puts every insert in one transaction with one notification, and it ends at the
        // close of this block, before first() runs.
        GameTable::Batch batch(ctx.table);
        for (const GameRow& g : ctx.games) insert_row(ctx, g);
    }
    // Makes position 0 current, or clears the current row when the table is empty.
    if (ctx.table) ctx.table->first();
}

}  // namespace tav
