// catver.ini, MAME's category list: "[Category]" and "[VerAdded]" sections
// of set=value lines (the version of MAME that added the set). Other
// sections ("[FOLDER_SETTINGS]", "[ROOT_FOLDER]") and comments are passed over.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// One set=value line of a known section, Latin-1, trimmed.
struct CatVerEntry {
    enum class Section { Category, VerAdded };
    Section section = Section::Category;
    std::string set;
    std::string value;
    // Adult content: the category carried catver's " * Mature *" mark, which
    // is taken off `value`.
    bool mature = false;
};

// Reads catver.ini one line at a time.
class CatVerReader {
public:
    // One line of the file (as read, any encoding eight_bit_to_latin1
    // knows); true when it is an entry, which is then in `entry`.
    bool line(std::string_view raw, CatVerEntry& entry);

private:
    enum class Current { None, Category, VerAdded };
    Current current_ = Current::None;
};

// The upper-cased name of the section a trimmed "[...]" line opens
// ("CATEGORY" for "[Category]"); "" for any other line.
std::string ini_section_name(std::string_view trimmedLine);

}  // namespace tav
