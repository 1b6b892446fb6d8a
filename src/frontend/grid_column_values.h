// One column of the game table prepared for the grid: every row's text with
// letter case folded (for the filter and the search by typing) and its rank
// in the column's order (for sorting and grouping). Read from the table with
// one statement and kept until the rows change, so sorts, filter keystrokes
// and searches compare in memory. No Qt here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_table.h"

namespace tav {

// Letter case folded the way the grid compares texts. The table's texts are
// 8-bit (Latin-1), so A-Z and the accented capitals become small letters.
char fold_char(char c);
std::string fold_text(std::string_view text);

// Many short texts kept in one block, indexed from 0.
class TextColumn {
public:
    void reserve(std::size_t count, std::size_t bytes);
    void push_back(std::string_view text);
    // Gives back the room reserved beyond the texts.
    void shrink_to_fit();
    std::string_view operator[](std::size_t i) const {
        return {bytes_.data() + starts_[i], starts_[i + 1] - starts_[i]};
    }
    std::size_t size() const { return starts_.size() - 1; }
    // 1 for each text that holds `needle`, 0 for the others. The texts are
    // searched as one block, so those without the needle's first byte cost
    // nothing of their own.
    std::vector<std::uint8_t> rows_containing(std::string_view needle) const;

private:
    std::string bytes_;
    // size() + 1 entries; the texts of a column stay far below 4 GB.
    std::vector<std::uint32_t> starts_{0};
};

struct ColumnValues {
    GameField field = GameField::Count;
    std::uint64_t generation = 0;  // the table's generation when read
    // Ordered by value (numbers, the date serial) rather than by text.
    bool numeric = false;
    // False for a text column read for the filter or the search alone: only
    // `folded` is filled, rank, distinct and ascending are empty until
    // rank_values adds them (a sort of 100,000 texts costs more than their read).
    bool ranked = true;
    // By table position: the shown text, letter case folded.
    TextColumn folded;
    // By table position: 0 for the smallest value; equal values (texts equal
    // but for letter case) share a rank.
    std::vector<std::uint32_t> rank;
    std::uint32_t distinct = 0;  // number of ranks
    // Table positions by rank, equal ranks in table order.
    std::vector<std::int32_t> ascending;

    std::size_t size() const { return folded.size(); }
};

// Reads and prepares one field of every row of the table. Without `ranked`
// a text field's values are left unranked; numbers are always ranked.
ColumnValues read_column_values(const GameTable& table, GameField field, bool ranked = true);
// Adds the ranks and the order to unranked values.
void rank_values(ColumnValues& values);

// Table positions by falling rank, equal ranks still in table order.
std::vector<std::int32_t> descending_order(const ColumnValues& values);

}  // namespace tav
