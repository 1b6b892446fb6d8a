/*
 * Turns catver.ini lines into entries, remembering which section the last header opened. Only
 * lines under [Category] and [VerAdded] yield entries; any other section switches entries off
 * until a known header comes again.
 */
#include "maintenance/catver_reader.h"

#include "core/text.h"
#include "core/text_encoding.h"

namespace tav {

namespace {

constexpr std::string_view kMatureMark = "* MATURE *";

}  // namespace

std::string ini_section_name(std::string_view trimmedLine) {
    if (trimmedLine.size() < 2 || trimmedLine.front() != '[' || trimmedLine.back() != ']')
        return {};
    // "[ Category ]" gives "CATEGORY"; a line shorter than two characters gives "".
    return upper(trim(trimmedLine.substr(1, trimmedLine.size() - 2)));
}

bool CatVerReader::line(std::string_view raw, CatVerEntry& entry) {
    const std::string text = trim(eight_bit_to_latin1(raw));
    if (text.empty() || text.front() == ';') return false;
    if (text.front() == '[') {
        const std::string section = ini_section_name(text);
        // A "[" line that is no well-formed header also gives "", and so switches entries off.
        current_ = section == "CATEGORY"   ? Current::Category
                   : section == "VERADDED" ? Current::VerAdded
                                           : Current::None;
        return false;
    }
    if (current_ == Current::None) return false;
    const auto eq = text.find('=');
    if (eq == std::string::npos) return false;
    entry.set = trim(std::string_view(text).substr(0, eq));
    // The split is at the first "=", so a value may itself hold "=".
    entry.value = trim(std::string_view(text).substr(eq + 1));
    if (entry.set.empty() || entry.value.empty()) return false;
    entry.section = current_ == Current::Category ? CatVerEntry::Section::Category
                                                  : CatVerEntry::Section::VerAdded;
    // Cleared here because `entry` may still hold the mark of an earlier line.
    entry.mature = false;
    if (entry.section == CatVerEntry::Section::Category &&
        entry.value.size() >= kMatureMark.size() &&
        upper(std::string_view(entry.value).substr(entry.value.size() - kMatureMark.size())) ==
            kMatureMark) {
        // "Maze * Mature *" gives the value "Maze" with mature true; the mark is matched in any
        // letter case.
        entry.mature = true;
        entry.value =
            trim(std::string_view(entry.value).substr(0, entry.value.size() - kMatureMark.size()));
    }
    return true;
}

}  // namespace tav
