// The game grid's column layout (order, widths, visibility, sorting and
// grouping) and the file that keeps it between runs (gridstatus1.TXT).
//
// The file is 8-bit text with CR LF lines: a fixed header line, then one
// block per view, each opened by "View,<name>":
//   Column,<field>,<width>,<Y|N>   one per column, in the order shown
//   Sort,<field or empty>,<A|D>
//   Group,<field or empty>
// A line for a column this program does not know is skipped; any other
// line that does not read as above makes the whole file unusable. No Qt here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/grid_columns.h"

namespace tav {

inline constexpr const char* kGridLayoutHeader = "Tavrin Game Grid Layout, version 1";
// Widths outside this range are no width the grid can show.
inline constexpr int kGridLayoutMaxWidth = 10000;

struct GridLayoutColumn {
    GridColumn column = GridColumn::romdesc;
    int width = 0;
    bool shown = false;
    friend bool operator==(const GridLayoutColumn&, const GridLayoutColumn&) = default;
};

struct GridLayout {
    std::vector<GridLayoutColumn> columns;  // every column once, in the order shown
    std::optional<GridColumn> sortColumn;
    bool sortDescending = false;
    std::optional<GridColumn> groupColumn;
    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

// Columns in design order with their design widths and visibility, sorted
// by file name ascending, not grouped.
GridLayout design_grid_layout();

// The layout stored under `viewName` in a layout file's text; nullopt when
// the view is missing or the text is not a well-formed layout file. Columns
// the view does not name follow the named ones in design order, with their
// design width and visibility; a layout that shows no column is not usable.
std::optional<GridLayout> parse_grid_layout(std::string_view text, const std::string& viewName);

// A layout file's text holding `layout` under `viewName`; the other views of
// `existing` (the file's current text) are kept when it is well-formed.
std::string grid_layout_file_text(std::string_view existing, const std::string& viewName,
                                  const GridLayout& layout);

// Reads the layout of `viewName` from the file at `path` (found ignoring
// letter case); nullopt when missing, unreadable or malformed.
std::optional<GridLayout> load_grid_layout(const std::string& path, const std::string& viewName);
// Stores the layout under `viewName` in the file at `path` through a
// temporary file; false when it could not be written.
bool save_grid_layout(const std::string& path, const std::string& viewName,
                      const GridLayout& layout);

}  // namespace tav
