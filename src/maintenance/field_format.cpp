/*
 * Parses field-format lines and writes their values into game rows. FieldFormatReader keeps two
 * pieces of state between lines: whether the first line is still to come, and the field the last
 * header made current. Header lines change that field, and directive lines are reported with their
 * program names. Value lines come back split into game and value views, which the caller passes
 * with the field to apply_import_value.
 */
#include "maintenance/field_format.h"

#include <utility>

#include "core/text.h"

namespace tav {

namespace {

struct Header {
    const char* text;
    ImportField field;
};

// Three headers lead to the description field. Matching is exact on the upper-cased line, so a
// header written with blanks inside its brackets matches none.
constexpr Header kHeaders[] = {
    {"[DESCRIPTION]", ImportField::romdesc},
    {"[DESC]", ImportField::romdesc},
    {"[GAME DESCRIPTION]", ImportField::romdesc},
    {"[YEAR]", ImportField::year},
    {"[MANUFACTURER]", ImportField::manufacturer},
    {"[DATE]", ImportField::date},
    {"[CLONE]", ImportField::clone},
    {"[WORKING]", ImportField::working},
    {"[PARENT]", ImportField::parentrom},
    {"[GENRE]", ImportField::Genre},
    {"[CATEGORY]", ImportField::Category},
    {"[DRIVER]", ImportField::Driver},
    {"[RESOLUTION]", ImportField::Resolution},
    {"[VERADDED]", ImportField::VerAdded},
    {"[BIOS]", ImportField::BIOS},
    {"[MATURE]", ImportField::Mature},
    {"[SET]", ImportField::ROMSET},
};

constexpr std::size_t kDirectivePrefix = 10;  // "[emulator="
constexpr std::size_t kProgramNameMost = 40;

// Trimmed, then one apostrophe, then one double quote taken off each end.
std::string_view unquoted(std::string_view s) {
    s = trimmed(s);
    // The apostrophe pass comes first: '"x"' becomes x, while "'x'" keeps its apostrophes. No
    // trimming happens between the passes.
    for (const char quote : {'\'', '"'}) {
        if (!s.empty() && s.front() == quote) s.remove_prefix(1);
        if (!s.empty() && s.back() == quote) s.remove_suffix(1);
    }
    return s;
}

// split_value_line's game and value, as views into the line.
std::optional<std::pair<std::string_view, std::string_view>> split_value_views(
    std::string_view line) {
    // Only the first "=" splits, so the value may hold more "="; both halves stay views into
    // `line`.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::pair{unquoted(line.substr(0, eq)), unquoted(line.substr(eq + 1))};
}

template <std::size_t N>
bool fill_text(ShortText<N>& slot, std::string_view value, bool automatic) {
    if (automatic) {
        // Automatic filling touches only an empty slot and never stores "N/A".
        if (!slot.empty() || value == "N/A") return false;
    }
    // The value is compared by its first N characters, the part a field keeps, so storing an
    // over-long value that is already there reports no change.
    const bool changed = slot.view() != value.substr(0, N);
    slot = value;
    return changed;
}

bool fill_mark(char& slot, char value, bool automatic) {
    // Automatic filling treats a blank or a zero character as an empty mark.
    if (automatic && slot != ' ' && slot != '\0') return false;
    const bool changed = slot != value;
    slot = value;
    return changed;
}

char first_or_space(std::string_view value) {
    return value.empty() ? ' ' : value.front();
}

}  // namespace

ImportField import_field_header(std::string_view line) {
    const std::string u = upper(line);
    for (const Header& h : kHeaders)
        if (u == h.text) return h.field;
    return ImportField::None;
}

std::optional<std::vector<std::string>> emulator_directive(std::string_view line) {
    // The whole ten-character prefix is needed, matched in any letter case.
    if (line.size() < kDirectivePrefix || upper(line.substr(0, kDirectivePrefix)) != "[EMULATOR=")
        return std::nullopt;
    std::string_view list = line.substr(kDirectivePrefix);
    if (!list.empty()) list.remove_suffix(1);
    std::vector<std::string> names;
    std::size_t pos = 0;
    // "<=" lets the text after the last ";" be read once. "[emulator=MAME.EXE; dmame]" gives only
    // MAME.EXE, and "[emulator=" alone gives an empty list rather than nullopt.
    while (pos <= list.size()) {
        const std::size_t semi = list.find(';', pos);
        const std::size_t end = semi == std::string_view::npos ? list.size() : semi;
        std::string name = trim(list.substr(pos, end - pos));
        if (name.find('.') != std::string::npos) names.push_back(cut(name, kProgramNameMost));
        if (semi == std::string_view::npos) break;
        pos = semi + 1;
    }
    return names;
}

std::optional<ValueLine> split_value_line(std::string_view line) {
    const auto split = split_value_views(line);
    if (!split) return std::nullopt;
    return ValueLine{std::string(split->first), std::string(split->second)};
}

char mature_mark(std::string_view value) {
    const std::string u = upper(value);
    // Only the untouched value is compared with "Y", so "y" gives 'N'.
    return value == "Y" || u == "MATURE" || u == "*MATURE*" ? 'Y' : 'N';
}

FieldLine FieldFormatReader::read(std::string_view raw, bool values) {
    std::string_view line = trimmed(raw);
    // The first line is replaced whatever it holds, and first_ is cleared on every call.
    if (first_ && wizsort_) line = kMameDirective;
    first_ = false;
    FieldLine out;
    if (line.empty()) return out;
    if (line.front() == '[') {
        if (const ImportField f = import_field_header(line); f != ImportField::None) {
            current_ = f;
        } else if (auto programs = emulator_directive(line)) {
            out.kind = FieldLine::Kind::Directive;
            out.programs = std::move(*programs);
        } else if (line.back() == ']') {
            // An unknown section: its lines change nothing.
            current_ = ImportField::None;
        }
        // A "[" line without "]" that is neither a header nor a directive also keeps the current
        // field. Header lines themselves read as nothing.
        return out;
    }
    if (current_ == ImportField::None || !values) return out;
    const auto split = split_value_views(line);
    // A line without "=" under a field reads as nothing.
    if (!split) return out;
    out.kind = FieldLine::Kind::Value;
    out.field = current_;
    out.game = split->first;
    out.value = split->second;
    return out;
}

bool apply_import_value(GameRow& g, ImportField field, std::string_view value, bool automatic) {
    switch (field) {
        case ImportField::None:
            return false;
        case ImportField::romdesc:
            return fill_text(g.romdesc, value, automatic);
        case ImportField::year:
            return fill_text(g.year, value, automatic);
        case ImportField::manufacturer:
            return fill_text(g.manufacturer, value, automatic);
        case ImportField::date:
            return fill_text(g.date, value, automatic);
        case ImportField::clone:
            // Marks keep only the first character; an empty value stores a blank.
            return fill_mark(g.clone, first_or_space(value), automatic);
        case ImportField::working:
            return fill_mark(g.working, first_or_space(value), automatic);
        case ImportField::parentrom:
            return fill_text(g.parentrom, value, automatic);
        case ImportField::Genre:
            return fill_text(g.Genre, value, automatic);
        case ImportField::Category:
            return fill_text(g.Category, value, automatic);
        case ImportField::Driver:
            return fill_text(g.Driver, value, automatic);
        case ImportField::Resolution:
            return fill_text(g.Resolution, value, automatic);
        case ImportField::VerAdded:
            return fill_text(g.VerAdded, value, automatic);
        case ImportField::BIOS:
            return fill_text(g.BIOS, value, automatic);
        case ImportField::Mature:
            return fill_mark(g.Mature, mature_mark(value), automatic);
        case ImportField::ROMSET:
            return fill_text(g.ROMSET, value, automatic);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace tav
