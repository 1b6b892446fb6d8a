// What the game grid shows of the table under a column layout, for the
// export: the shown columns in layout order and every row in the grid's
// order (sorted, grouped, groups expanded). No Qt here.
#pragma once

#include "frontend/grid_layout.h"
#include "maintenance/grid_export.h"

namespace tav {

class GameTable;

// The view of `table` that the grid shows under `layout`, filter aside.
ExportView grid_export_view(const GameTable& table, const GridLayout& layout);

}  // namespace tav
