// Opening the game table file: the schema, the check that a file holds this
// program's table, creating it afresh when it does not (or when it is
// missing), the in-memory table for a folder that cannot be written, and the
// .IDX file of the pair.
#include <sqlite3.h>

#include "catalogue/game_table.h"
#include "catalogue/game_table_store.h"
#include "core/context.h"
#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

using table_sql::column_text;
using table_sql::kTableName;
using table_sql::quoted;
using table_sql::single_int;

constexpr std::size_t kFieldCount = table_sql::kFieldCount;
constexpr const char* kInfoTableName = "GAMESTBL2_INFO";
constexpr const char* kIndexName = "MainIndex";
constexpr const char* kDescription = "Tavrin Frontend Games Table";
constexpr const char* kLocale = "2057";  // English, United Kingdom
constexpr const char* kLocaleName = "English, United Kingdom";
// Marks the SQLite file as this program's game table ("TAV2").
constexpr int kApplicationId = 0x54415632;
constexpr int kFormatVersion = 1;

const FieldInfo& field_info(std::size_t index) {
    return game_field_info(static_cast<GameField>(index));
}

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
    return "TEXT";
}

std::string create_sql() {
    std::string s = "CREATE TABLE " + std::string(kTableName) + " (";
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i) s += ", ";
        s += quoted(field_info(i).name) + " " + declared_type(field_info(i));
        if (i == 0) s += " NOT NULL";
    }
    s += ");\nCREATE INDEX " + std::string(kIndexName) + " ON " + kTableName + " (" +
         quoted(field_info(0).name) + ");\n";
    s += "CREATE TABLE " + std::string(kInfoTableName) + " (name TEXT PRIMARY KEY, value TEXT);\n";
    s += "INSERT INTO " + std::string(kInfoTableName) + " VALUES ('description', '" + kDescription +
         "'), ('locale', '" + kLocale + "'), ('localename', '" + kLocaleName + "');\n";
    s += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";\n";
    s += "PRAGMA user_version = " + std::to_string(kFormatVersion) + ";\n";
    return s;
}

enum class OpenResult { Ok, Busy, Unusable };

// The folder + file name up to its first "." + ".IDX".
std::string index_file_of(const std::string& folder, const std::string& file) {
    return folder + file.substr(0, file.find('.')) + ".IDX";
}

void remove_if_present(const std::string& path) {
    if (auto real = platform::find_existing(path); real && platform::file_exists(*real))
        platform::remove_file(*real);
}

// Removes the table file, its journals and the .IDX of the pair.
void delete_table_files(const std::string& path, const std::string& idxPath) {
    remove_if_present(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) remove_if_present(path + suffix);
    remove_if_present(idxPath);
}

bool is_busy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Sets up a freshly opened connection: exclusive use, a small page cache.
int configure(GameTable::Impl& t) {
    // No waiting for a lock: only another copy of the program can hold it.
    sqlite3_busy_timeout(t.db, 0);
    sqlite3_extended_result_codes(t.db, 1);
    t.exec("PRAGMA locking_mode = EXCLUSIVE");
    t.exec(std::string("PRAGMA cache_size = ") + table_sql::kReadCacheSize);
    t.exec("PRAGMA temp_store = MEMORY");
    // Each page read has its cells checked, so a damaged page is noticed
    // (SQLITE_CORRUPT) rather than read as rows.
    t.exec("PRAGMA cell_size_check = ON");
    // Taking the write lock now holds it for the whole run.
    const int rc = t.exec("BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) t.exec("COMMIT");
    return rc;
}

// The file holds this program's table with every field and the index, and
// every page of both reads back whole. The pages are checked as the two
// counts below read them (cell_size_check): a quick check of the whole
// file would check the same pages several times slower, the slowest step
// of a start with a large table.
bool schema_matches(sqlite3* db) {
    bool ok = false;
    if (single_int(db, "PRAGMA application_id", ok) != kApplicationId || !ok) return false;

    sqlite3_stmt* st = nullptr;
    const std::string info =
        "SELECT name, type FROM pragma_table_info('" + std::string(kTableName) + "') ORDER BY cid";
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    std::size_t i = 0;
    bool same = true;
    while (same && sqlite3_step(st) == SQLITE_ROW) {
        same = i < kFieldCount && column_text(st, 0) == field_info(i).name &&
               equals_ignore_case(column_text(st, 1), declared_type(field_info(i)));
        ++i;
    }
    sqlite3_finalize(st);
    if (!same || i != kFieldCount) return false;

    const std::string index =
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" +
        std::string(kIndexName) + "' AND tbl_name = '" + kTableName + "'";
    if (single_int(db, index.c_str(), ok) != 1 || !ok) return false;

    // Every page of the table and of the index is read; the index must hold
    // an entry for each row, as one that lost entries would hide games from
    // the ordered read.
    const std::string byTable = "SELECT count(*) FROM " + std::string(kTableName) + " NOT INDEXED";
    const std::string byIndex =
        "SELECT count(*) FROM " + std::string(kTableName) + " INDEXED BY " + kIndexName;
    bool okIndex = false;
    const int rows = single_int(db, byTable.c_str(), ok);
    const int entries = single_int(db, byIndex.c_str(), okIndex);
    return ok && okIndex && rows == entries;
}

OpenResult open_existing(GameTable::Impl& t, const std::string& path) {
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
    if (rc != SQLITE_OK || !schema_matches(t.db) || !t.prepare_statements()) {
        t.close();
        return OpenResult::Unusable;
    }
    t.path = path;
    return OpenResult::Ok;
}

bool create_new(GameTable::Impl& t, const std::string& path) {
    // What the failed opening of a damaged file noted is no longer true.
    t.damaged = false;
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
                delete_table_files(*real, idxPath);
                ctx.flags.gamelistchanged = true;
                break;
        }
    } else {
        // Leftovers of a table that is gone would be mistaken for the new one's.
        delete_table_files(datPath, idxPath);
    }
    return create_new(t, datPath);
}

}  // namespace

std::unique_ptr<GameTable> open_game_table(Context& ctx, const std::string& folderIn,
                                           const std::string& file) {
    const std::string folder = with_separator(folderIn);
    // In read-only mode not even TAVCFG itself is made: the table is held in memory.
    if (!ctx.flags.readonlymode) make_folder(folder);
    const std::string datPath = folder + file;
    const std::string idxPath = index_file_of(folder, file);
    if (!ctx.flags.readonlymode) {
        for (const std::string& p : {datPath, idxPath})
            if (auto real = platform::find_existing(p)) remove_readonly_from_file(*real);
    }
    auto impl = std::make_unique<GameTable::Impl>();
    const bool ok = folder_writable(ctx, folder) ? open_on_disk(ctx, *impl, datPath, idxPath)
                                                 : open_in_memory(*impl);
    if (!ok) {
        ctx.dialogs.message(
            "Unable to open database work table \"" + folder + file + "\",\nprogram can't run.",
            Icon::Error);
        ctx.flags.terminating = true;
        return nullptr;
    }
    std::unique_ptr<GameTable> table(new GameTable(std::move(impl)));
    ctx.table = table.get();
    return table;
}

bool GameTable::recreate() {
    auto fresh = std::make_unique<Impl>();
    const bool memory = d_->memory;
    const std::string path = d_->path;
    // The damaged file is let go before it is deleted.
    d_->close();
    bool ok = false;
    if (memory || path.empty()) {
        ok = open_in_memory(*fresh);
    } else {
        const auto slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        const std::string file = path.substr(folder.size());
        delete_table_files(path, index_file_of(folder, file));
        ok = create_new(*fresh, path);
    }
    fresh->listener = std::move(d_->listener);
    fresh->generation = d_->generation + 1;
    d_ = std::move(fresh);
    if (d_->listener) d_->listener();
    return ok;
}

std::unique_ptr<GameTable> open_game_table(Context& ctx) {
    return open_game_table(ctx, storage_folder(ctx), kGameTableFile);
}

void close_game_table(Context& ctx, std::unique_ptr<GameTable>& table) {
    if (table && ctx.table == table.get()) ctx.table = nullptr;
    table.reset();
}

}  // namespace tav
