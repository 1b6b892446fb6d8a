/*
 * Builds the export's view of the table under a grid layout. It takes the shown columns' fields
 * and captions in layout order, then orders every table position as the grid would: sorted by the
 * sort column, then gathered into groups by the grouping column.
 */
#include "frontend/grid_export_view.h"

#include "catalogue/game_table.h"
#include "frontend/grid_column_values.h"
#include "frontend/grid_row_order.h"

namespace tav {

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
    // When grouping and sorting use the same column, its values are read once and reused for the
    // groups.
    const bool groupedBySort = layout.groupColumn && layout.sortColumn == layout.groupColumn;
    if (layout.groupColumn && !groupedBySort)
        groupValues = read_column_values(table, grid_column_info(*layout.groupColumn).field);
    const ColumnValues& group = groupedBySort ? sortValues : groupValues;
    view.rows =
        sorted_rows(count, layout.sortColumn ? &sortValues : nullptr, layout.sortDescending);
    // Grouping is skipped when the values do not cover every row. The group list itself is not
    // part of the export and is discarded.
    if (layout.groupColumn && group.size() == count) {
        // Sorted descending by the grouping column itself, the groups turn round.
        std::vector<RowGroup> groups;
        view.rows = grouped_rows(view.rows, group, groupedBySort && layout.sortDescending, groups);
    }
    return view;
}

}  // namespace tav
