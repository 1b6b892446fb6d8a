// Export of the game grid: the columns the grid shows, in its order, and its
// rows in its order, written as one of five file types. No Qt here.
//
// The files:
//   .TXT  tab-separated text; .CSV comma-separated text. 8-bit (Latin-1) as
//         the catalogue holds it, CR LF lines, a header line of captions. A
//         field holding the separator, a double quote or a line break is
//         enclosed in double quotes, its quotes doubled.
//   .HTM  an XHTML page (UTF-8) holding one table: a header row of captions
//         (th) and a row per game (td), every text escaped.
//   .XML  UTF-8: <games> holds <columns> (one <column field=".." caption=".."/>
//         per column, in order) and then one <game> per row, which holds one
//         element per column named after the table field the column shows
//         (romdesc, emuname, romname, year, manufacturer, date, thefilesize,
//         parentrom, therompath, working, clone, uniquenumber, Genre,
//         Category, Driver, Resolution, VerAdded, BIOS, Mature, ROMSET).
//   .XLS  an Excel 2003 XML spreadsheet (SpreadsheetML, UTF-8): one sheet,
//         the header row of captions, then the rows; numbers as numbers.
//         LibreOffice Calc opens it by its content and Excel opens it after
//         warning that the content does not match the .XLS ending. Chosen
//         over the binary format because it streams, needs no library and is
//         plain text the user can check.
// Characters that no XML text may hold (control characters other than tab
// and line breaks) are written as blanks in the XML-based types.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_fields.h"

namespace tav {

class GameTable;

// In the order of the save dialog's type list (filter index 1 to 5).
enum class ExportType { Text = 1, Csv, Html, Xml, Excel };

struct ExportTypeInfo {
    ExportType type;
    const char* filter;  // the save dialog's type list entry
    const char* ending;  // appended to every chosen name
    const char* name;    // tavrin-cli's --type value
};
const std::vector<ExportTypeInfo>& export_types();
const ExportTypeInfo& export_type_info(ExportType type);
// The type of a --type value ("csv", "XLS"); nullopt when none.
std::optional<ExportType> export_type_named(std::string_view name);

// The file written for a chosen path: the type's ending appended always,
// even when the name already has one (games.csv becomes games.csv.CSV).
std::string export_target(const std::string& chosen, ExportType type);

struct ExportColumn {
    GameField field;
    std::string caption;
};
// What the grid shows: its shown columns in order and the table positions
// of its rows in order (groups expanded).
struct ExportView {
    std::vector<ExportColumn> columns;
    std::vector<int> rows;
};

struct ExportResult {
    bool ok = false;
    std::string error;  // why it failed
};

// Writes the view of `table` into `path` as `type`, through a temporary file.
ExportResult export_grid(const GameTable& table, const ExportView& view, ExportType type,
                         const std::string& path);

// The messages of the export.
std::string export_success_message(const std::string& target);
std::string export_failure_message(const std::string& error);

}  // namespace tav
