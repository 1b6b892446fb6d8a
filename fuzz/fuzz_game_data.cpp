// Feeds arbitrary bytes to the field-format reader (applying every value to
// a list entry in both modes) and to the game names file's line reader: they
// must never crash, and a game names line must come back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/game_names_file.h"
#include "core/text.h"
#include "maintenance/field_format.h"

namespace {

// What a value reads back as: the writer puts an apostrophe for a double
// quote, and the reader trims a field (an unquoted one can end in a blank
// once its quote is gone).
std::string as_written(std::string s) {
    for (char& c : s)
        if (c == '"') c = '\'';
    return tav::trim(s);
}

void check_round_trip(const tav::GameNamesEntry& e) {
    tav::GameNamesEntry expected = e;
    for (std::string* s :
         {&expected.romdesc, &expected.manufacturer, &expected.year, &expected.parentrom,
          &expected.Genre, &expected.Category, &expected.Driver, &expected.Resolution,
          &expected.VerAdded, &expected.BIOS, &expected.ROMSET})
        *s = as_written(*s);
    const auto back =
        tav::game_names_entry(tav::split_game_names_line(tav::game_names_line("game.zip", e)));
    if (!(back == expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses whether the file is read as wizsort.ini.
    tav::FieldFormatReader reader(size > 0 && (data[0] & 1));
    tav::GameRow manual;
    tav::GameRow automatic;
    tav::LineReader lines(text);
    std::string line;
    while (lines.next(line)) {
        const tav::FieldLine read = reader.read(line);
        if (read.kind == tav::FieldLine::Kind::Value) {
            tav::apply_import_value(manual, read.field, read.value, false);
            tav::apply_import_value(automatic, read.field, read.value, true);
        }
        const auto fields = tav::split_game_names_line(line);
        if (!fields.empty()) check_round_trip(tav::game_names_entry(fields));
    }
    if (!manual.valid() || !automatic.valid()) std::abort();
    return 0;
}
