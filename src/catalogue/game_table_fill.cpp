// The sorted fill: the in-memory game list written into the game table in
// the order of its emulator and file names, and the row numbers it hands out.
#include <algorithm>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/prefetch.h"
#include "core/text.h"

namespace tav {

void insert_row(Context& ctx, const GameRow& row) {
    ++ctx.lastUniqueNumber;
    if (ctx.table) ctx.table->insert(ctx.lastUniqueNumber, row);
}

std::vector<std::uint32_t> game_sort_order(const std::vector<GameRow>& games) {
    // Keys are folded to lower case once, so the sort compares plain bytes;
    // 30 + 100 characters of the two fields are at most 130. The separator
    // (code 1) puts a name before every longer name it starts. All keys
    // share one buffer: a key of its own each would cost an allocation. The
    // first 16 bytes are also held as two numbers that order as the bytes
    // do, so most comparisons never reach the buffer.
    struct Key {
        std::uint64_t head[2];
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t index;
    };
    std::string text;
    std::size_t total = 0;
    for (const GameRow& g : games) total += g.emuname.size() + g.romname.size() + 1;
    text.resize(total);
    std::vector<Key> keys;
    keys.reserve(games.size());
    char* out = text.data();
    for (std::size_t i = 0; i < games.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(out - text.data());
        for (std::string_view part : {games[i].emuname.view(), games[i].romname.view()})
            for (char c : part)
                *out++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        *out++ = '\x01';
        const std::string_view key(text.data() + offset,
                                   static_cast<std::size_t>(out - text.data()) - offset);
        keys.push_back({{ordered_prefix(key, 0), ordered_prefix(key, 8)},
                        offset,
                        static_cast<std::uint32_t>(key.size()),
                        static_cast<std::uint32_t>(i)});
    }
    const std::string_view all = text;
    // Equal names keep their list order. Heads padded with zeros order as
    // the bytes do; equal heads leave the decision to the whole keys.
    const auto less = [all](const Key& a, const Key& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const int c = all.substr(a.offset, a.size).compare(all.substr(b.offset, b.size));
        return c != 0 ? c < 0 : a.index < b.index;
    };
    // A list found folder by folder holds long runs in order already (a
    // MAME folder's games come in the order of MAME's list): those are kept
    // as they are, the parts between them sorted, and all merged two by
    // two, at a fraction of a whole sort's cost.
    constexpr std::size_t kLongRun = 256;
    const auto run_end = [&](std::size_t from) {
        std::size_t to = from + 1;
        while (to < keys.size() && !less(keys[to], keys[to - 1])) ++to;
        return to;
    };
    const auto at = [&](std::size_t i) { return keys.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<std::size_t> parts;  // where each part in order begins
    for (std::size_t from = 0; from < keys.size();) {
        std::size_t to = run_end(from);
        if (to - from < kLongRun) {
            // Short runs up to the next long one are sorted as one part.
            for (std::size_t next; to < keys.size() && (next = run_end(to)) - to < kLongRun;)
                to = next;
            std::sort(at(from), at(to), less);
        }
        parts.push_back(from);
        from = to;
    }
    parts.push_back(keys.size());
    while (parts.size() > 2) {
        std::vector<std::size_t> merged;
        for (std::size_t p = 0; p + 2 < parts.size(); p += 2) {
            std::inplace_merge(at(parts[p]), at(parts[p + 1]), at(parts[p + 2]), less);
            merged.push_back(parts[p]);
        }
        // An odd part out waits for the next round.
        if (parts.size() % 2 == 0) merged.push_back(parts[parts.size() - 2]);
        merged.push_back(keys.size());
        parts = std::move(merged);
    }
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.index);
    return order;
}

namespace {

// Writes the list, in the sorted fill's order already, after the table's rows.
void store_sorted_list(Context& ctx) {
    if (!ctx.games.empty()) {
        GameTable::Batch batch(ctx.table);
        const int first = ctx.lastUniqueNumber + 1;
        ctx.lastUniqueNumber += static_cast<int>(ctx.games.size());
        if (ctx.table) ctx.table->insert_rows(first, ctx.games.data(), ctx.games.size());
    }
    if (ctx.table) ctx.table->first();
}

}  // namespace

// The rows are put in order in place, one cycle of the permutation at a
// time: no second list of 658-byte rows is made.
void sort_game_list(std::vector<GameRow>& games) {
    auto order = game_sort_order(games);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        const GameRow first = games[start];
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            // The row wanted next comes from memory while this one moves.
            prefetch_bytes(&games[order[from]], sizeof(GameRow));
            games[at] = games[from];
            order[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        games[at] = first;
        order[at] = static_cast<std::uint32_t>(at);
    }
}

void fill_table_from_list(Context& ctx) {
    sort_game_list(ctx.games);
    store_sorted_list(ctx);
}

void refill_table_from_list(Context& ctx) {
    // Comparing costs far less than writing: a table that holds the rows
    // already is left untouched; one where a few differ, as when some files
    // were replaced, has only those written again.
    if (ctx.table &&
        ctx.table->update_to_rows(1, ctx.games.data(), ctx.games.size(), ctx.games.size() / 8)) {
        ctx.lastUniqueNumber = static_cast<int>(ctx.games.size());
        ctx.table->first();
        return;
    }
    GameTable::Batch batch(ctx.table);
    if (ctx.table) ctx.table->empty_table();
    ctx.lastUniqueNumber = 0;
    store_sorted_list(ctx);
}

}  // namespace tav
