// The field format, the program's own file of additional game data: field
// headers such as "[GENRE]" followed by game=value lines, and emulator
// directives ("[emulator=MAME.EXE;MAME32.EXE]") naming whose games the
// following lines update. wizsort.ini is read the same way with its first
// line taken for the MAME directive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/game_row.h"

namespace tav {

// The game list field a header makes current.
enum class ImportField {
    None,
    romdesc,
    year,
    manufacturer,
    date,
    clone,
    working,
    parentrom,
    Genre,
    Category,
    Driver,
    Resolution,
    VerAdded,
    BIOS,
    Mature,
    ROMSET,
};

// The directive that stands for wizsort.ini's first line.
inline constexpr const char* kMameDirective =
    "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;MAMEWPP.EXE]";

// The field of a header line (compared upper-cased); None for any other line.
ImportField import_field_header(std::string_view line);

// The program names of a directive line (one beginning "[emulator=" in any
// letter case; its last character is dropped whatever it is): each trimmed,
// those without a "." dropped, at most 40 characters each. nullopt when the
// line is no directive.
std::optional<std::vector<std::string>> emulator_directive(std::string_view line);

// A value line's game and value: split at the first "=", each trimmed and
// stripped of one leading and one trailing single quote, then of one
// leading and one trailing double quote. nullopt without "=".
struct ValueLine {
    std::string game;
    std::string value;
};
std::optional<ValueLine> split_value_line(std::string_view line);

// A [MATURE] value as stored: "Y" for "Y", "MATURE" or "*MATURE*" (any
// case), "N" for anything else.
char mature_mark(std::string_view value);

// What one line of a field-format file says. The game and the value are
// views into the line read, valid as long as it is.
struct FieldLine {
    enum class Kind { Nothing, Directive, Value };
    Kind kind = Kind::Nothing;
    std::vector<std::string> programs;      // Directive: the program names
    ImportField field = ImportField::None;  // Value: the current field
    std::string_view game;
    std::string_view value;
};

// Reads a field-format file line by line, keeping the current field.
class FieldFormatReader {
public:
    // `wizsort`: the first line is replaced by the MAME directive.
    explicit FieldFormatReader(bool wizsort = false) : wizsort_(wizsort) {}
    // `values`: false when no value would be used, so a value line is only
    // passed over (it then reads as nothing).
    FieldLine read(std::string_view line, bool values = true);

private:
    bool wizsort_;
    bool first_ = true;
    ImportField current_ = ImportField::None;
};

// How a value is applied to a list entry: manual imports overwrite, the
// rebuild's automatic ones only fill what is still empty ("N/A" then stands
// for nothing in a text field). Texts are cut to the field's capacity.
// Answers whether the row changed.
bool apply_import_value(GameRow& row, ImportField field, std::string_view value, bool automatic);

}  // namespace tav
