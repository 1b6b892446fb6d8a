// The fields of the game table GAMESTBL2, its dates, and the text a field of
// a row shows. The table itself is catalogue/game_table.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/game_row.h"

namespace tav {

// The table's fields, in table order.
enum class GameField {
    uniquenumber,
    emuname,
    emurecno,
    romname,
    romdesc,
    year,
    manufacturer,
    date,
    clone,
    working,
    parentrom,
    therompath,
    thefilesize,
    Genre,
    Category,
    Driver,
    Resolution,
    VerAdded,
    Mature,
    BIOS,
    ROMSET,
    Count
};

enum class FieldType { Integer, Text, Date, Real };

struct FieldInfo {
    const char* name;  // as the table, the grid and the list files spell it
    FieldType type;
    int size;  // characters of a text field, 0 otherwise
};

const FieldInfo& game_field_info(GameField field);
// The field of that name, ignoring letter case ("MATURE" finds Mature).
std::optional<GameField> find_game_field(std::string_view name);

// A calendar date as the table stores it; the zero date (day 0 of the date
// system) is 30 December 1899.
struct TableDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const TableDate&, const TableDate&) = default;
};
inline constexpr TableDate kZeroDate{};

// The date a row's "YYYY-MM-DD" text gives in the table: characters 1-4,
// 6-7 and 9-10 as year, month and day; a real calendar day with a year from
// 1 to 2799, otherwise the zero date.
TableDate date_from_row_text(std::string_view text);
std::string date_text(const TableDate& date);  // "YYYY-MM-DD", zero-filled
double date_serial(const TableDate& date);     // days since 30 December 1899

// One table row as the grids read it. `game.date` holds the table's date
// as "YYYY-MM-DD" (the zero date for a date that was not valid).
struct TableRow {
    int uniquenumber = 0;
    GameRow game;
};

// The text the grid and the field readers show for a field of a row.
std::string field_text(const TableRow& row, GameField field);

}  // namespace tav
