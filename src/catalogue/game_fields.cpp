/*
 * Describes the game table's fields and converts its dates. A fixed table of name, type and size,
 * indexed by the GameField value, backs both lookups: by enum and by case-insensitive name.
 * field_text turns one field of a TableRow into the text a grid shows. date_from_row_text turns
 * "YYYY-MM-DD" text into a TableDate, or into the zero date when the text is not a real day;
 * date_text writes a date back as text, and date_serial counts its days from the zero date.
 */
#include "catalogue/game_fields.h"

#include <array>
#include <cstdio>

#include "core/text.h"

namespace tav {

namespace {

constexpr int kFieldCount = static_cast<int>(GameField::Count);

// Entries must stay in GameField order: game_field_info indexes this array by the enum value, and
// find_game_field turns an index back into the enum.
constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {"uniquenumber", FieldType::Integer, 0}, {"emuname", FieldType::Text, 30},
    {"emurecno", FieldType::Integer, 0},     {"romname", FieldType::Text, 100},
    {"romdesc", FieldType::Text, 65},        {"year", FieldType::Text, 4},
    {"manufacturer", FieldType::Text, 40},   {"date", FieldType::Date, 0},
    {"clone", FieldType::Text, 1},           {"working", FieldType::Text, 1},
    {"parentrom", FieldType::Text, 40},      {"therompath", FieldType::Text, 150},
    {"thefilesize", FieldType::Real, 0},     {"Genre", FieldType::Text, 40},
    {"Category", FieldType::Text, 50},       {"Driver", FieldType::Text, 20},
    {"Resolution", FieldType::Text, 12},     {"VerAdded", FieldType::Text, 10},
    {"Mature", FieldType::Text, 1},          {"BIOS", FieldType::Text, 20},
    {"ROMSET", FieldType::Text, 40},
}};

// Years outside 1 to 2799 fail. Under the Gregorian leap rule, 2000-02-29 passes and 1900-02-29
// fails, because 1900 is divisible by 100 but not by 400.
bool days_valid(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 2799 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

// Days from 1 January of year 1 (proleptic Gregorian) to the date.
long long day_number(const TableDate& d) {
    long long y = d.year;
    const int m = d.month;
    // Shift the year to start in March so the leap day is last.
    if (m <= 2) --y;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year, with March as month 0: 1 March gives (0+2)/5 = 0, and 30
    // December (m=12, shifted to 9) gives (1377+2)/5 + 29 = 304.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in a 400-year Gregorian cycle. For example, 1899-12-30 gives
    // era 4, yoe 299 and doe 109511, for 693899 in all.
    return era * 146097 + doe;
}

}  // namespace

const FieldInfo& game_field_info(GameField field) {
    return kFields[static_cast<std::size_t>(field)];
}

// A linear scan. The names in kFields are distinct even ignoring case, so at most one matches; an
// unknown name gives nullopt.
std::optional<GameField> find_game_field(std::string_view name) {
    for (int i = 0; i < kFieldCount; ++i)
        if (equals_ignore_case(kFields[i].name, name)) return static_cast<GameField>(i);
    return std::nullopt;
}

// Each part is read at a fixed offset, and text too short for an offset gives 0 for that part.
// Such text fails days_valid, so both "" and "2003" give the zero date.
TableDate date_from_row_text(std::string_view text) {
    auto part = [&](std::size_t from, std::size_t n) {
        return from < text.size() ? text_to_number(text.substr(from, n)) : 0;
    };
    const int year = part(0, 4);
    const int month = part(5, 2);
    const int day = part(8, 2);
    // A day past the month's end (2003-02-31) is no date either.
    if (!days_valid(year, month, day)) return kZeroDate;
    return {year, month, day};
}

std::string date_text(const TableDate& d) {
    char buf[32];
    // %04d zero-fills, so year 99 prints as "0099".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// Subtracting cancels the shared starting point: 1900-01-01 gives 693901 - 693899 = 2, and the
// zero date gives 0.
double date_serial(const TableDate& date) {
    return static_cast<double>(day_number(date) - day_number(kZeroDate));
}

std::string field_text(const TableRow& row, GameField field) {
    const GameRow& g = row.game;
    switch (field) {
        case GameField::uniquenumber:
            return std::to_string(row.uniquenumber);
        case GameField::emuname:
            return g.emuname.str();
        case GameField::emurecno:
            return std::to_string(g.emurecno.get());
        case GameField::romname:
            return g.romname.str();
        case GameField::romdesc:
            return g.romdesc.str();
        case GameField::year:
            return g.year.str();
        case GameField::manufacturer:
            return g.manufacturer.str();
        case GameField::date:
            return g.date.str();
        case GameField::clone:
            return std::string(1, g.clone);
        case GameField::working:
            return std::string(1, g.working);
        case GameField::parentrom:
            return g.parentrom.str();
        case GameField::therompath:
            return g.therompath.str();
        case GameField::thefilesize:
            return std::to_string(g.thefilesize.get());
        case GameField::Genre:
            return g.Genre.str();
        case GameField::Category:
            return g.Category.str();
        case GameField::Driver:
            return g.Driver.str();
        case GameField::Resolution:
            return g.Resolution.str();
        case GameField::VerAdded:
            return g.VerAdded.str();
        case GameField::Mature:
            return std::string(1, g.Mature);
        case GameField::BIOS:
            return g.BIOS.str();
        case GameField::ROMSET:
            return g.ROMSET.str();
        // Count is not a field, so it falls through to the empty string.
        case GameField::Count:
            break;
    }
    return {};
}

}  // namespace tav
