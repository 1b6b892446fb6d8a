/*
 * Indexes a history.dat or mameinfo.dat in one line pass. Each "$info=" line opens an entry at its
 * own offset, each later "$end" closes every entry still open, and each listed name maps to the
 * first entry that names it. find turns a name into that entry's byte range, and
 * append_history_entry renders the bytes read back for that range.
 */
#include "info/history_dat.h"

#include "core/text.h"

namespace tav {

namespace {

bool starts_with_ignore_case(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equals_ignore_case(s.substr(0, prefix.size()), prefix);
}

}  // namespace

HistoryDatIndex HistoryDatIndex::build(std::istream& in) {
    HistoryDatIndex index;
    LineScanner scanner(in);
    std::string line;
    std::uint64_t offset = 0;
    std::vector<std::uint32_t> open;  // entries still waiting for their "$end"
    while (scanner.next(line, offset)) {
        if (line.empty() || line[0] != '$') continue;
        if (starts_with_ignore_case(line, "$end")) {
            // Entries with no "$end" between them all share the next "$end" and end at that line's
            // start, so the "$end" line itself is excluded.
            for (std::uint32_t e : open) index.entries_[e].end = offset;
            open.clear();
            continue;
        }
        const std::string head = upper(trim(line));
        // The head is upper-cased, so "$info=" matches in any case; other "$" lines such as "$bio"
        // are skipped here.
        if (!head.starts_with("$INFO=")) continue;
        const auto entry = static_cast<std::uint32_t>(index.entries_.size());
        index.entries_.push_back({offset, kNoEnd});
        open.push_back(entry);
        // Whole names only, so that "pacman" is not found inside "mspacman";
        // the last name counts whether or not the list ends with a comma, as
        // many files end their lists without one.
        std::string_view names = std::string_view(head).substr(6);
        // "$INFO=PACMAN, PUCKMAN" yields PACMAN and PUCKMAN; in "$INFO=A,,B," the empty pieces are
        // skipped.
        while (!names.empty()) {
            const auto comma = names.find(',');
            std::string name = trim(names.substr(0, comma));
            // try_emplace keeps the first entry for a name that a later "$info=" line lists again.
            if (!name.empty()) index.names_.try_emplace(std::move(name), entry);
            if (comma == std::string_view::npos) break;
            names.remove_prefix(comma + 1);
        }
    }
    return index;
}

std::optional<ByteRange> HistoryDatIndex::find(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    const auto it = names_.find(std::string(key));
    if (it == names_.end()) return std::nullopt;
    const ByteRange& entry = entries_[it->second];
    // An entry that no "$end" ever closed is reported as not found rather than running to the end
    // of the file.
    if (entry.end == kNoEnd) return std::nullopt;
    return entry;
}

void append_history_entry(std::string_view text, std::vector<std::string>& lines) {
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) {
        if (!line.empty() && line[0] == '$') {
            const std::string marker = trim_right(line);
            // Matching is exact after trimming the right side, so "$bio " matches but "$BIO" does
            // not, unlike the case-insensitive "$info=" test below.
            if (marker == "$bio") {
                lines.emplace_back();
                line = "Game Biography: -";
            } else if (marker == "$mame") {
                line.clear();
            } else if (starts_with_ignore_case(line, "$info=")) {
                line = "MAME Game Rom Filenames: " + line.substr(6);
            }
        }
        line = trim(line);
        if (line.empty()) continue;
        // "Technical:" becomes three lines: an empty one, "Technical:" and another empty one.
        if (line.back() == ':') {
            lines.emplace_back();
            lines.push_back(line);
            lines.emplace_back();
        } else {
            lines.push_back(line);
        }
    }
}

}  // namespace tav
