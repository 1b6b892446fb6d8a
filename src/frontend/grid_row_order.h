// The order of the game grid's rows, from the prepared values of its sort
// and grouping columns: the grid's view model and the export both follow
// it. No Qt here.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/grid_column_values.h"

namespace tav {

// Table positions 0..count-1 by the sort column's values, equal values in
// table order; table order without sort values (or with values that do not
// cover `count` rows).
std::vector<int> sorted_rows(std::size_t count, const ColumnValues* sortValues, bool descending);

// A group of rows: a run of `count` rows from `first` whose grouping value
// has rank `rank`.
struct RowGroup {
    int first = 0;
    int count = 0;
    std::uint32_t rank = 0;
};

// `rows` gathered by their grouping value, each group keeping their order;
// groups in the grouping column's order, the reverse when `descending`. The
// groups that hold rows are added to `groups` in that order.
std::vector<int> grouped_rows(const std::vector<int>& rows, const ColumnValues& groupValues,
                              bool descending, std::vector<RowGroup>& groups);

}  // namespace tav
