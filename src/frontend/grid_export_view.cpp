#include "frontend/grid_export_view.h"

#include <numeric>

#include "catalogue/game_table.h"

namespace tav {

std::vector<int> grid_row_order(std::size_t count, const ColumnValues* sortValues,
                                bool sortDescending, const ColumnValues* groupValues,
                                bool groupDescending) {
    std::vector<int> order;
    if (sortValues && sortValues->size() == count) {
        if (sortDescending) {
            const std::vector<std::int32_t> desc = descending_order(*sortValues);
            order.assign(desc.begin(), desc.end());
        } else {
            order.assign(sortValues->ascending.begin(), sortValues->ascending.end());
        }
    } else {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
    }
    if (!groupValues || groupValues->size() != count) return order;

    // A counting sort by the group's rank keeps the sorted order inside each group.
    const auto& rank = groupValues->rank;
    const std::uint32_t distinct = groupValues->distinct;
    std::vector<std::size_t> start(distinct + 1, 0);
    for (int p : order) ++start[rank[static_cast<std::size_t>(p)] + 1];
    if (groupDescending) {
        // Groups from the highest rank: lay the counts out backwards.
        std::vector<std::size_t> sizes(start.begin() + 1, start.end());
        std::size_t at = 0;
        for (std::uint32_t i = distinct; i-- > 0;) {
            start[i] = at;
            at += sizes[i];
        }
    } else {
        for (std::uint32_t r = 0; r < distinct; ++r) start[r + 1] += start[r];
    }
    std::vector<int> grouped(order.size());
    for (int p : order) grouped[start[rank[static_cast<std::size_t>(p)]]++] = p;
    return grouped;
}

ExportView grid_export_view(const GameTable& table, const GridLayout& layout) {
    ExportView view;
    for (const GridLayoutColumn& c : layout.columns) {
        if (!c.shown) continue;
        const GridColumnInfo& info = grid_column_info(c.column);
        view.columns.push_back({info.field, info.caption});
    }
    const auto count = static_cast<std::size_t>(table.row_count());
    ColumnValues sortValues;
    ColumnValues groupValues;
    if (layout.sortColumn)
        sortValues = read_column_values(table, grid_column_info(*layout.sortColumn).field);
    if (layout.groupColumn) {
        if (layout.sortColumn == layout.groupColumn)
            groupValues = sortValues;
        else
            groupValues = read_column_values(table, grid_column_info(*layout.groupColumn).field);
    }
    view.rows = grid_row_order(count, layout.sortColumn ? &sortValues : nullptr,
                               layout.sortDescending, layout.groupColumn ? &groupValues : nullptr,
                               layout.sortColumn == layout.groupColumn && layout.sortDescending);
    return view;
}

}  // namespace tav
