// The table's index order in its three forms: a run kept as its first key,
// 32-bit pairs and 64-bit pairs, each checked against a plain list of keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "catalogue/game_table_store.h"

namespace tav {
namespace {

using Key = RowOrder::Key;

// Each position is checked three ways: by index, by rowid, and by find returning that same
// position. An ASSERT failure leaves only this helper, and `step` tells the caller's phase apart.
void expect_same(const RowOrder& order, const std::vector<Key>& keys, const char* step) {
    ASSERT_EQ(order.size(), keys.size()) << step;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(order[i], keys[i]) << step << " at " << i;
        ASSERT_EQ(order.rowid(i), keys[i].second) << step << " at " << i;
        ASSERT_EQ(order.find(keys[i]), static_cast<int>(i)) << step << " at " << i;
    }
}

// The cases cover runs, gaps, repeated numbers, rowids out of order, numbers beyond 32 bits,
// negatives and the largest int64. The same keys must come back whichever form the order uses.
TEST(RowOrder, KeepsEveryKeyWhateverItsForm) {
    // 5 << 32 is 21474836480, which does not fit in 32 bits.
    constexpr std::int64_t kBig = std::int64_t{5} << 32;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* name;
        std::vector<Key> keys;
    } cases[] = {
        {"empty", {}},
        {"one row", {{7, 3}}},
        {"a run", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"a run from a number base", {{1001, 1}, {1002, 2}, {1003, 3}}},
        {"a run, then a gap", {{1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 5}}},
        {"equal numbers", {{1, 1}, {1, 2}, {2, 3}}},
        {"rowids out of step", {{1, 1}, {2, 3}, {3, 2}}},
        {"a run, then 64-bit numbers", {{1, 1}, {2, 2}, {kBig, 3}, {kBig + 1, 4}}},
        {"a run of 64-bit numbers", {{kBig, kBig}, {kBig + 1, kBig + 1}}},
        {"a run reaching the largest number", {{kLargest - 1, 1}, {kLargest, 2}}},
        {"negative numbers", {{-3, 1}, {-2, 2}, {-1, 3}, {0, 4}}},
    };
    for (const auto& c : cases) {
        RowOrder order;
        for (const Key& k : c.keys) order.push_back(k);
        // Every check follows shrink_to_fit, so whatever form the order settles on must still give
        // back each key.
        order.shrink_to_fit();
        expect_same(order, c.keys, c.name);
        // {-9, -9} lies below every key in every case. {kLargest, 99} shares its number with a
        // stored key in the last-largest case, so find must compare the rowid as well.
        EXPECT_EQ(order.find({-9, -9}), -1) << c.name;
        EXPECT_EQ(order.find({kLargest, 99}), -1) << c.name;
    }
}

// Deleted rows: the ends of a run, its middle, and rows added after.
TEST(RowOrder, ErasingAndAddingMatchAPlainList) {
    // A fixed seed makes a failing round repeat on every run.
    std::mt19937 random(20261213);
    for (int round = 0; round < 200; ++round) {
        RowOrder order;
        std::vector<Key> keys;
        std::int64_t next = std::uniform_int_distribution<int>(-5, 5)(random);
        // Every tenth round adds 3 << 31 (6442450944), which lifts the numbers past 32 bits.
        if (round % 10 == 0) next += std::int64_t{3} << 31;
        sqlite3_int64 rowid = 1;
        // A count of 0 is possible; the erase loop then does nothing and only the clear and refill
        // are checked.
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i) {
            // Mostly a run, now and then a gap or a repeated number.
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            // One time in ten the number repeats (kind 0), one in ten it jumps by 3 (kind 1), and
            // otherwise it extends the run by 1. Numbers never decrease, and rowids only grow.
            next += kind == 0 ? 0 : kind == 1 ? 3 : 1;
            const Key k{next, rowid++};
            order.push_back(k);
            keys.push_back(k);
        }
        order.shrink_to_fit();
        expect_same(order, keys, "filled");
        for (int step = 0; step < 12 && !keys.empty(); ++step) {
            const int where = std::uniform_int_distribution<int>(0, 2)(random);
            // The front, the back and a random index are each chosen a third of the time, so both
            // ends of a run are erased often.
            const std::size_t i = where == 0   ? 0
                                  : where == 1 ? keys.size() - 1
                                               : std::uniform_int_distribution<std::size_t>(
                                                     0, keys.size() - 1)(random);
            order.erase(i);
            // The same erase is applied to the plain vector, which stays the reference for
            // expect_same.
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
            expect_same(order, keys, "erased");
        }
        // After clear the order must accept new keys, and the refill checks that it does.
        order.clear();
        expect_same(order, {}, "cleared");
        order.push_back({4, 4});
        order.push_back({5, 5});
        expect_same(order, {{4, 4}, {5, 5}}, "filled again");
    }
}

}  // namespace
}  // namespace tav
