/*
 * Builds the grid's in-memory copy of one table column: every row's text with letters folded to
 * small ones, packed into one block, and, once ranked, an ascending order of table positions with
 * a rank for each position. read_column_values streams the column from the table into a
 * TextColumn. Number fields are sorted and ranked at once by their numbers; text fields are ranked
 * only when asked, or later through rank_values. rows_containing scans the whole block for the
 * filter, and descending_order derives the falling order from the ascending order and the ranks,
 * so it needs ranked values.
 */
#include "frontend/grid_column_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/text.h"

namespace tav {

namespace {

// Each byte maps to itself except A-Z and the accented capitals, which move up by 32; for example
// 'A' (65) becomes 'a' (97).
constexpr std::array<char, 256> make_fold_table() {
    std::array<char, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int f = i;
        if (i >= 'A' && i <= 'Z') f = i + 32;
        // Latin-1 capitals with accents; 0xD7 is the multiplication sign.
        if (i >= 0xC0 && i <= 0xDE && i != 0xD7) f = i + 32;
        t[static_cast<std::size_t>(i)] = static_cast<char>(f);
    }
    return t;
}
constexpr std::array<char, 256> kFold = make_fold_table();

// Ranks from an order of positions: equal neighbours (by `same`) share one.
template <typename Same>
void rank_in_order(ColumnValues& v, Same&& same) {
    // Needs v.ascending already sorted: the rank rises by one at each change between neighbours.
    // For values 5, 3, 5, ascending is [1, 0, 2], the ranks by position are [1, 0, 1] and distinct
    // is 2.
    v.rank.assign(v.ascending.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < v.ascending.size(); ++i) {
        if (i > 0 && !same(v.ascending[i - 1], v.ascending[i])) ++rank;
        v.rank[static_cast<std::size_t>(v.ascending[i])] = rank;
    }
    // An empty column has no ranks, not one.
    v.distinct = v.ascending.empty() ? 0 : rank + 1;
}

}  // namespace

char fold_char(char c) {
    return kFold[static_cast<unsigned char>(c)];
}

std::string fold_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold_char(c);
    return out;
}

void TextColumn::reserve(std::size_t count, std::size_t bytes) {
    starts_.reserve(count + 1);
    bytes_.reserve(bytes);
}

void TextColumn::push_back(std::string_view text) {
    const std::size_t at = bytes_.size();
    bytes_.append(text);
    // Only the newly appended bytes are folded; earlier texts were folded when they were pushed.
    for (std::size_t i = at; i < bytes_.size(); ++i) bytes_[i] = fold_char(bytes_[i]);
    // Each entry is the end of a text and the start of the next, so an empty text adds an entry
    // with no bytes.
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

std::vector<std::uint8_t> TextColumn::rows_containing(std::string_view needle) const {
    const std::size_t count = size();
    // An empty needle matches every row.
    std::vector<std::uint8_t> found(count, needle.empty() ? 1 : 0);
    if (needle.empty()) return found;
    const std::string_view all = bytes_;
    std::size_t row = 0;
    std::size_t from = 0;
    while (row < count) {
        const std::size_t at = all.find(needle, from);
        if (at == std::string_view::npos) break;
        // The text the match starts in; matches come in block order.
        while (starts_[row + 1] <= at) ++row;
        if (at + needle.size() <= starts_[row + 1]) {
            found[row] = 1;
            from = starts_[row + 1];  // one match is enough
            ++row;
        } else {
            from = at + 1;  // it ran into the next text
        }
    }
    return found;
}

void TextColumn::shrink_to_fit() {
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}

ColumnValues read_column_values(const GameTable& table, GameField field, bool ranked) {
    ColumnValues v;
    v.field = field;
    v.generation = table.generation();
    const FieldType type =
        field == GameField::Count ? FieldType::Text : game_field_info(field).type;
    v.numeric = type != FieldType::Text;

    // Straight from the table into the column: no text of its own per row.
    // A number field's numbers come with its texts, from the same read.
    v.folded.reserve(static_cast<std::size_t>(table.row_count()), 0);
    const auto push = [&](std::string_view t) { v.folded.push_back(t); };
    std::vector<double> numbers;
    if (v.numeric)
        numbers = table.for_each_column_text_and_number(field, push);
    else
        table.for_each_column_text(field, push);
    v.folded.shrink_to_fit();
    const std::size_t n = v.folded.size();

    if (v.numeric) {
        v.ascending.resize(n);
        std::iota(v.ascending.begin(), v.ascending.end(), 0);
        // Sized to the row count; resize pads any missing numbers with zeros.
        numbers.resize(n);
        for (double& d : numbers)
            if (std::isnan(d)) d = 0;  // keeps the order strict
        std::sort(v.ascending.begin(), v.ascending.end(), [&](std::int32_t a, std::int32_t b) {
            const double x = numbers[static_cast<std::size_t>(a)];
            const double y = numbers[static_cast<std::size_t>(b)];
            // Equal numbers keep table order, so ascending is stable.
            return x != y ? x < y : a < b;
        });
        rank_in_order(v, [&](std::int32_t a, std::int32_t b) {
            return numbers[static_cast<std::size_t>(a)] == numbers[static_cast<std::size_t>(b)];
        });
        return v;
    }
    // Text values stay unranked here unless `ranked` was asked for.
    v.ranked = false;
    if (ranked) rank_values(v);
    return v;
}

void rank_values(ColumnValues& v) {
    // Calling it twice does no second sort.
    if (v.ranked) return;
    v.ranked = true;
    const std::size_t n = v.folded.size();
    v.ascending.resize(n);
    // Folded texts compare as bytes; the position breaks ties, so the order
    // is the stable one.
    struct Key {
        std::uint64_t prefix;
        std::int32_t position;
    };
    std::vector<Key> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = {ordered_prefix(v.folded[i]), static_cast<std::int32_t>(i)};
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        // The full folded texts are compared only when the prefixes are equal.
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = v.folded[static_cast<std::size_t>(a.position)].compare(
            v.folded[static_cast<std::size_t>(b.position)]);
        return c != 0 ? c < 0 : a.position < b.position;
    });
    for (std::size_t i = 0; i < n; ++i) v.ascending[i] = keys[i].position;
    rank_in_order(v, [&](std::int32_t a, std::int32_t b) {
        return v.folded[static_cast<std::size_t>(a)] == v.folded[static_cast<std::size_t>(b)];
    });
}

// For ascending [1, 0, 2] with ranks [1, 0, 1] by position, the result is [0, 2, 1].
std::vector<std::int32_t> descending_order(const ColumnValues& v) {
    // The ascending order read backwards, run by run of equal ranks, each
    // run kept forwards.
    std::vector<std::int32_t> out;
    out.reserve(v.ascending.size());
    std::size_t end = v.ascending.size();
    while (end > 0) {
        const std::uint32_t rank = v.rank[static_cast<std::size_t>(v.ascending[end - 1])];
        std::size_t start = end - 1;
        while (start > 0 && v.rank[static_cast<std::size_t>(v.ascending[start - 1])] == rank)
            --start;
        out.insert(out.end(), v.ascending.begin() + static_cast<std::ptrdiff_t>(start),
                   v.ascending.begin() + static_cast<std::ptrdiff_t>(end));
        end = start;
    }
    return out;
}

}  // namespace tav
