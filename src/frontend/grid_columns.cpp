/*
 * Maps each grid column to the table field it shows, its header caption, its default width and
 * whether the design layout shows it, and converts between columns and the field names the layout
 * file stores. Every lookup indexes one constant table by the enum's integer, so the table's rows
 * must stay in GridColumn order.
 */
#include "frontend/grid_columns.h"

#include <array>

namespace tav {

namespace {

// Hidden columns have no design width; this one shows them readably.
constexpr int kHiddenWidth = 100;

// One row per GridColumn value, in enum order. Inserting or reordering a row here without the same
// change in the enum attaches captions, fields and widths to the wrong column.
constexpr std::array<GridColumnInfo, kGridColumnCount> kColumns{{
    {GameField::romdesc, "Game Description", 244, true},
    {GameField::emuname, "Emulator", 104, true},
    {GameField::romname, "Game Filename", 99, true},
    {GameField::year, "Year", 47, true},
    {GameField::manufacturer, "Manufacturer", 259, true},
    {GameField::date, "File Date", kHiddenWidth, false},
    {GameField::thefilesize, "File Size", kHiddenWidth, false},
    {GameField::parentrom, "Parent ROM", kHiddenWidth, false},
    {GameField::therompath, "Game File Path", kHiddenWidth, false},
    {GameField::working, "Working?", kHiddenWidth, false},
    {GameField::clone, "Clone?", kHiddenWidth, false},
    {GameField::uniquenumber, "Record Number", kHiddenWidth, false},
    {GameField::Genre, "Genre", kHiddenWidth, false},
    {GameField::Category, "Category", kHiddenWidth, false},
    {GameField::Driver, "Driver", kHiddenWidth, false},
    {GameField::Resolution, "Resolution", kHiddenWidth, false},
    {GameField::VerAdded, "Version Added", kHiddenWidth, false},
    {GameField::BIOS, "BIOS", kHiddenWidth, false},
    {GameField::Mature, "Adult Content?", kHiddenWidth, false},
    {GameField::ROMSET, "ROM Set", kHiddenWidth, false},
}};

}  // namespace

// The column must be one of the real enumerators, not Count. Its integer is the array index, so
// GridColumn::year gives the row captioned "Year".
const GridColumnInfo& grid_column_info(GridColumn column) {
    return kColumns[static_cast<std::size_t>(column)];
}

// The name is first resolved to a game field, then the columns are scanned for the one showing
// that field. A name that is no field, or a field no column shows, gives nullopt.
std::optional<GridColumn> find_grid_column(std::string_view name) {
    const auto field = find_game_field(name);
    if (!field) return std::nullopt;
    for (int c = 0; c < kGridColumnCount; ++c)
        if (kColumns[static_cast<std::size_t>(c)].field == *field)
            return static_cast<GridColumn>(c);
    return std::nullopt;
}

// The name written to the layout file is the field's name, not the caption, so find_grid_column
// reads it back to the same column.
const char* grid_column_name(GridColumn column) {
    return game_field_info(grid_column_info(column).field).name;
}

}  // namespace tav
