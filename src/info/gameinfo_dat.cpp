/*
 * Builds the section index of a gameinfo.dat in one pass with LineScanner, recording for each
 * header the byte range of the text that follows it. Lookups scan the sections in file order, and
 * append_gameinfo_text turns the bytes of one range, read back separately, into text-box lines.
 */
#include "info/gameinfo_dat.h"

#include "core/text.h"

namespace tav {

GameinfoDatIndex GameinfoDatIndex::build(std::istream& in) {
    GameinfoDatIndex index;
    LineScanner scanner(in);
    std::string line;
    std::uint64_t offset = 0;
    while (scanner.next(line, offset)) {
        // Only an unindented "[" starts a header; an indented one is text.
        if (line.empty() || line[0] != '[' || line.find(']') == std::string::npos) continue;
        // A new header closes the previous section's text at the header line's own start offset,
        // so the header line is never part of that text.
        if (!index.sections_.empty()) index.sections_.back().text.end = offset;
        GameinfoSection section;
        section.header = upper(trim(line));
        const auto star = section.header.find('*');
        section.wildcard = star != std::string::npos;
        // For "[SF2*]" the star sits at index 4, so substr(1, 3) gives "SF2"; "[*]" gives an empty
        // prefix, which matches every key.
        if (section.wildcard) section.prefix = section.header.substr(1, star - 1);
        // The text starts just past the header's line end and stays empty until the next header or
        // the end of the stream closes it.
        section.text = {scanner.position(), scanner.position()};
        index.sections_.push_back(std::move(section));
    }
    // The last section runs to the end of the stream.
    if (!index.sections_.empty()) index.sections_.back().text.end = scanner.position();
    return index;
}

std::optional<std::size_t> GameinfoDatIndex::find_exact(std::string_view key) const {
    const std::string wanted = "[" + std::string(key) + "]";
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].header == wanted) return i;
    return std::nullopt;
}

std::optional<std::size_t> GameinfoDatIndex::find_wildcard(std::string_view key) const {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const GameinfoSection& s = sections_[i];
        if (!s.wildcard || !key.starts_with(s.prefix)) continue;
        if (!best || s.prefix.size() > sections_[*best].prefix.size()) best = i;
    }
    return best;
}

void append_gameinfo_text(std::string_view text, std::vector<std::string>& lines) {
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) lines.push_back(trim(line));
}

}  // namespace tav
