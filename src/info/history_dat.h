// history.dat and mameinfo.dat, the MAME community's information files, read
// only (history.xml, the form history files take today: history_xml.h). An entry starts with a line
// "$info=" + game names separated by commas and ends at the next line beginning with "$end"; inside
// it "$bio" and
// "$mame" mark the biography and the MAME-information parts.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "info/info_text_file.h"

namespace tav {

// Where the entries of one history.dat or mameinfo.dat lie, by game name.
class HistoryDatIndex {
public:
    // Reads the whole stream; never fails on arbitrary bytes.
    static HistoryDatIndex build(std::istream& in);
    // The same for a history.xml (history_xml.cpp): an entry is an <entry>
    // element, from its start tag to its end tag, found by its systems'
    // names. The entries before a point where the stream stops being
    // well-formed XML are kept.
    static HistoryDatIndex build_xml(std::istream& in);

    // The entry of the first "$info=" line that names `key` (upper-cased):
    // from that line up to, not including, its "$end" line. nullopt when no
    // line names it or that entry runs to the end of the file without "$end".
    std::optional<ByteRange> find(std::string_view key) const;
    std::size_t entry_count() const { return entries_.size(); }
    // For a history.xml, the bytes before its root element; nullopt for history.dat.
    const std::optional<ByteRange>& xml_prolog() const { return xmlProlog_; }

private:
    static constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};
    std::vector<ByteRange> entries_;                        // end kNoEnd: no "$end" follows
    std::unordered_map<std::string, std::uint32_t> names_;  // upper-cased name -> first entry
    std::optional<ByteRange> xmlProlog_;
};

// The text-box lines of an entry's text (its "$info=" line first), by the
// display rules: "$info=" lines name the sets, "$bio" heads the biography,
// "$mame" vanishes, lines are trimmed, empty ones dropped, and a line ending
// in ":" stands between two empty lines.
void append_history_entry(std::string_view text, std::vector<std::string>& lines);

}  // namespace tav
