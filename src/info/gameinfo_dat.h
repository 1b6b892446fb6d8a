// gameinfo.dat, the program's own game information format: a free title
// line, then sections. A section header is a line whose first character is
// "[" and that holds a "]"; its text runs to the next header or the end of
// the file. "[global]" serves every game, "[name]" the game whose file name
// less a short extension is name, and "[prefix*...]" every game whose name
// begins with prefix ("[*]" any game). Names compare ignoring letter case.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "info/info_text_file.h"

namespace tav {

struct GameinfoSection {
    std::string header;     // the header line, trimmed and upper-cased
    bool wildcard = false;  // the header holds "*"
    std::string prefix;     // wildcard only: the text between "[" and the first "*"
    ByteRange text;         // the lines after the header, up to the next header
};

// Where the sections of one gameinfo.dat lie.
class GameinfoDatIndex {
public:
    // Reads the whole stream; never fails on arbitrary bytes.
    static GameinfoDatIndex build(std::istream& in);

    const std::vector<GameinfoSection>& sections() const { return sections_; }
    // The first section headed "[" + key + "]"; key upper-cased.
    std::optional<std::size_t> find_exact(std::string_view key) const;
    // The wildcard section with the longest prefix that begins the key (the
    // first of a length wins; an empty prefix serves any key); key upper-cased.
    std::optional<std::size_t> find_wildcard(std::string_view key) const;

private:
    std::vector<GameinfoSection> sections_;
};

// The text-box lines of a section's text: each line trimmed, empty lines kept.
void append_gameinfo_text(std::string_view text, std::vector<std::string>& lines);

}  // namespace tav
