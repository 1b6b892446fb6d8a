// The game grid's columns: which table field each shows, its caption, its
// design width and whether the design layout shows it. No Qt here, so the
// layout file and the column values can use it without a display.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/game_table.h"

namespace tav {

// The grid's columns in design order.
enum class GridColumn {
    romdesc,
    emuname,
    romname,
    year,
    manufacturer,
    date,
    thefilesize,
    parentrom,
    therompath,
    working,
    clone,
    uniquenumber,
    Genre,
    Category,
    Driver,
    Resolution,
    VerAdded,
    BIOS,
    Mature,
    ROMSET,
    Count
};

inline constexpr int kGridColumnCount = static_cast<int>(GridColumn::Count);

struct GridColumnInfo {
    GameField field;      // the game table's field shown in the column
    const char* caption;  // header text
    int width;            // default width in pixels (hidden columns: a usable width)
    bool shown;           // visible in the design layout
};

const GridColumnInfo& grid_column_info(GridColumn column);
// The column sorted ascending in the design layout.
inline constexpr GridColumn kDefaultSortColumn = GridColumn::romname;
// The column the filter box searches unless told otherwise.
inline constexpr GridColumn kDefaultFilterColumn = GridColumn::romdesc;

inline bool valid_grid_column(int column) {
    return column >= 0 && column < kGridColumnCount;
}
// The column showing the table field named `name`, ignoring letter case.
std::optional<GridColumn> find_grid_column(std::string_view name);
// The table field's name of a column, as the layout file stores it.
const char* grid_column_name(GridColumn column);

}  // namespace tav
