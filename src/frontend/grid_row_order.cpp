/*
 * Computes row orders as lists of table positions. sorted_rows takes the sort column's prepared
 * ascending order, or its descending order. grouped_rows then regroups any such order by each
 * row's group rank, keeping the order within each group, and records the runs.
 */
#include "frontend/grid_row_order.h"

#include <numeric>

namespace tav {

std::vector<int> sorted_rows(std::size_t count, const ColumnValues* sortValues, bool descending) {
    std::vector<int> order;
    // Values of a different size than count are ignored and the rows stay in table order; count 3
    // gives 0, 1, 2.
    if (sortValues && sortValues->size() == count) {
        if (descending) {
            const std::vector<std::int32_t> desc = descending_order(*sortValues);
            order.assign(desc.begin(), desc.end());
        } else {
            order.assign(sortValues->ascending.begin(), sortValues->ascending.end());
        }
    } else {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
    }
    return order;
}

std::vector<int> grouped_rows(const std::vector<int>& rows, const ColumnValues& groupValues,
                              bool descending, std::vector<RowGroup>& groups) {
    // A counting sort by the group's rank keeps the rows' order inside each group.
    const auto& rank = groupValues.rank;
    const std::uint32_t distinct = groupValues.distinct;
    std::vector<int> sizes(distinct, 0);
    // Every rank must be below distinct, since it indexes sizes and start.
    for (int p : rows) ++sizes[rank[static_cast<std::size_t>(p)]];
    std::vector<int> start(distinct, 0);
    int at = 0;
    // With rows 5, 2, 7 of ranks 1, 0, 1 and distinct 2, ascending order starts rank 0 at 0 and
    // rank 1 at 1, giving 2, 5, 7. Descending order gives 5, 7, 2.
    for (std::uint32_t i = 0; i < distinct; ++i) {
        const std::uint32_t r = descending ? distinct - 1 - i : i;
        // Ranks that hold no row get no group and no start.
        if (sizes[r] == 0) continue;
        start[r] = at;
        groups.push_back({at, sizes[r], r});
        at += sizes[r];
    }
    std::vector<int> out(rows.size());
    for (int p : rows)
        out[static_cast<std::size_t>(start[rank[static_cast<std::size_t>(p)]]++)] = p;
    return out;
}

}  // namespace tav
