// What the game grid shows of the table under a column layout, for the
// export: the shown columns in layout order and every row in the grid's
// order (sorted, grouped, groups expanded). No Qt here.
#pragma once

#include <vector>

#include "frontend/grid_column_values.h"
#include "frontend/grid_layout.h"
#include "maintenance/grid_export.h"

namespace tav {

class GameTable;

// Table positions in the grid's order: by the sort column's values (equal
// values in table order; table order when unsorted), then, when grouped,
// gathered by group in the grouping column's order (the reverse order when
// the grid is sorted by that column descending). Null values: not sorted or
// not grouped. A values column that does not cover `count` rows is ignored.
std::vector<int> grid_row_order(std::size_t count, const ColumnValues* sortValues,
                                bool sortDescending, const ColumnValues* groupValues,
                                bool groupDescending);

// The view of `table` that the grid shows under `layout`, filter aside.
ExportView grid_export_view(const GameTable& table, const GridLayout& layout);

}  // namespace tav
