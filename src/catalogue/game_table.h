// The game table GAMESTBL2: every game of every emulator, one row per game
// file, held in an SQLite file TAVCFG/GAMESTBL2.DAT (or in memory when the
// folder cannot be written or in read-only mode). The table keeps a current
// row for the game operations and answers rows by position for the grids.
// Its fields, dates and row texts are catalogue/game_fields.h.
//
// GAMESTBL2.IDX belongs to the table's file pair by name only: the index
// "MainIndex" lives inside GAMESTBL2.DAT, so the .IDX file is never created;
// a leftover one is made writable and deleted whenever the table file is
// created afresh.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_fields.h"
#include "records/game_row.h"

namespace tav {

struct Context;

class GameTable {
public:
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    // True when the rows live only in memory (nothing is written to disk).
    bool in_memory() const;
    // The table file on disk; empty for an in-memory table.
    const std::string& file_path() const;

    // Appends one row under `uniquenumber`; the date follows date_from_row_text.
    // False when the row could not be stored. The new row becomes current.
    bool insert(int uniquenumber, const GameRow& row);
    // Appends `count` rows numbered `firstUnique`, `firstUnique` + 1, ...; the
    // last stored becomes the current row. A row that cannot be stored is
    // left out, as `insert` would; false when any was.
    bool insert_rows(int firstUnique, const GameRow* rows, std::size_t count);
    // Whether the table holds exactly these rows, numbered `firstUnique`,
    // `firstUnique` + 1, ... in the order of the stored rows, every field as
    // `insert_rows` would store it. False on any doubt.
    bool holds_rows(int firstUnique, const GameRow* rows, std::size_t count) const;
    // Makes the table hold exactly these rows, as holds_rows checks them, by
    // writing again only the stored rows that differ, when at most `most`
    // do and every stored row keeps its number. False when that cannot be
    // done: the rows written so far are then to be replaced by a fill.
    // The rows it leaves are remembered as hashes: until the table changes
    // any other way, the next call compares with those, not the file.
    bool update_to_rows(int firstUnique, const GameRow* rows, std::size_t count, std::size_t most);
    // Removes every row.
    void empty_table();

    // Groups many changes into one transaction; nests. Rows inserted inside
    // a batch are visible to reads at once.
    void begin_batch();
    void end_batch();
    class Batch {
    public:
        explicit Batch(GameTable* table) : table_(table) {
            if (table_) table_->begin_batch();
        }
        ~Batch() {
            if (table_) table_->end_batch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GameTable* table_;
    };

    // --- Reading by position, in index order (uniquenumber ascending) ---
    int row_count() const;
    bool is_empty() const;
    // The row at `position` (0-based). The reference stays valid until the
    // next call on the table; an out-of-range position gives a blank row.
    const TableRow& row_at(int position) const;
    // Hands every row with its position to `each`, in index order, as row_at
    // would give them one by one, with one statement. `each` answers false
    // to stop. Answers whether every row was handed over.
    bool for_each_row(const std::function<bool(int position, const TableRow&)>& each) const;
    // One field of every row, indexed by position, read with one statement:
    // the texts as field_text shows them, or the values as numbers (integer
    // fields as they are, the date as its serial, texts converted tolerantly).
    // Both have row_count() entries; an unknown field gives blanks or zeros.
    std::vector<std::string> column_texts(GameField field) const;
    std::vector<double> column_numbers(GameField field) const;
    // The texts of column_texts handed to `each` in position order, without
    // keeping them all; each text lives until `each` returns.
    void for_each_column_text(GameField field,
                              const std::function<void(std::string_view)>& each) const;
    // Both at once, with one read of the table: the texts handed to `each`,
    // the numbers of column_numbers given back.
    std::vector<double> for_each_column_text_and_number(
        GameField field, const std::function<void(std::string_view)>& each) const;
    // Grows each time the rows change; models compare it to know when to reset.
    std::uint64_t generation() const;
    // Called after each change (once per batch).
    void set_change_listener(std::function<void()> listener);

    // --- Current row ---
    // Moves to the first row; false when the table is empty.
    bool first();
    bool move_to(int position);
    int current_position() const;  // -1 when there is no current row
    // Moves to the first row (in index order) whose field equals value; the
    // field is named ignoring case. False (current row unchanged) when none.
    bool locate(std::string_view field, std::string_view value);
    bool locate(GameField field, std::string_view value);
    // Position of that first row, without moving; nullopt when none.
    std::optional<int> position_of(GameField field, std::string_view value) const;
    std::optional<TableRow> current_row() const;
    // Fields of the current row by name, ignoring case. An unknown field or
    // no current row gives "", 0 or the zero date.
    std::string field_text(std::string_view field) const;
    int field_int(std::string_view field) const;
    double field_real(std::string_view field) const;
    TableDate field_date(std::string_view field) const;
    // Writes all fields but uniquenumber of the current row.
    bool update_current(const GameRow& row);
    // Deletes the current row; the next row (or the new last one) becomes
    // current, already when the change listener is called.
    bool delete_current();

    // --- Damage ---
    // False once a read or write has met a damaged file; reads the index
    // order first, so a table nobody has read yet is checked. A damaged
    // table answers no rows rather than a part of them.
    bool usable() const;
    bool damaged() const;
    // Creates the table file afresh (empty), as a damaged file is at opening.
    // False when even that fails: the table then stays empty.
    bool recreate();

    struct Impl;  // opaque: the SQLite connection and the read caches

private:
    explicit GameTable(std::unique_ptr<Impl> impl);
    friend std::unique_ptr<GameTable> open_game_table(Context&, const std::string&,
                                                      const std::string&);
    std::unique_ptr<Impl> d_;
};

inline constexpr const char* kGameTableFile = "GAMESTBL2.DAT";

// Opens the table `folder` + `file`, creating it when missing and creating it
// again (with gamelistchanged set) when the file is not a usable table. The
// table is on disk when the folder is writable, else in memory; either way
// it is held exclusively. Sets ctx.table. When even a new table cannot be
// opened it shows "Unable to open database work table ..." and sets
// ctx.flags.terminating, answering nullptr.
std::unique_ptr<GameTable> open_game_table(Context& ctx, const std::string& folder,
                                           const std::string& file);
// The program's table: TAVCFG/GAMESTBL2.DAT.
std::unique_ptr<GameTable> open_game_table(Context& ctx);
// Closes the table and clears ctx.table when it pointed at it.
void close_game_table(Context& ctx, std::unique_ptr<GameTable>& table);

// Gives the row the next unique number (ctx.lastUniqueNumber + 1) and
// appends it to ctx.table. Errors are swallowed.
void insert_row(Context& ctx, const GameRow& row);
// Writes the whole in-memory list into ctx.table in sorted order (see
// game_sort_order), rearranges the list into that order and moves to the
// first row. One transaction.
void fill_table_from_list(Context& ctx);
// The same for a rebuild's list, sorted already (sort_game_list): a table
// that already holds it exactly, as after a Refresh that found nothing new,
// is left as it is; otherwise it is emptied and filled.
void refill_table_from_list(Context& ctx);
// Rearranges the list into the order of the sorted fill (game_sort_order).
void sort_game_list(std::vector<GameRow>& games);
// The order of the sorted fill: emuname + romname (at most 130 characters)
// compared without regard to letter case, a name that is the start of
// another first; entries with equal names keep their list order.
std::vector<std::uint32_t> game_sort_order(const std::vector<GameRow>& games);

}  // namespace tav
