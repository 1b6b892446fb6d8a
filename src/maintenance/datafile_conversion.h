// TOSEC, GoodTools and RomCenter datafiles: their "¬"-separated game lines
// turned into the field format's description, year and manufacturer lines.
// The lines handed in are Latin-1 (eight_bit_to_latin1), where "¬" is the
// byte 0xAC as in the Windows Western code page the datafiles are saved in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr char kDatafileSeparator = '\xAC';  // "¬"

// The first two fields of a game line: the game and its description.
struct DatafileFields {
    std::string game;         // A
    std::string description;  // B
};
// A line counts when, trimmed, it begins or ends with "¬"; leading "¬" go,
// A runs to the next "¬", leading "¬" go again and B runs to the next "¬".
// nullopt for a line that does not count or lacks either "¬".
std::optional<DatafileFields> split_datafile_line(std::string_view line);

// The two parenthesised groups of a description that tell its year and
// maker: scanning from the left, groups "PAL", "AKA ..." and "PROTOTYPE..."
// (in any letter case) are passed over.
struct DescriptionGroups {
    std::optional<std::string> first;
    std::optional<std::string> second;  // only after a first
};
DescriptionGroups description_groups(std::string_view description);

// A number of at least 1, or one of "19XX", "195X" .. "199X", "20XX",
// "201X" .. "205X" in any letter case.
bool is_datafile_year(std::string_view group);

// The conversion of one datafile, read twice: first every line through
// learn() (the makers of the lines that have a year), then every line
// through add(). The groups come out sorted ignoring letter case, each
// line once.
class DatafileConversion {
public:
    void learn(std::string_view line);
    void add(std::string_view line);

    // Sorts the groups; call once, after the last add().
    void finish();
    const std::vector<std::string>& descriptions() const { return descriptions_; }
    const std::vector<std::string>& years() const { return years_; }
    const std::vector<std::string>& manufacturers() const { return manufacturers_; }

private:
    std::vector<std::string> known_;  // upper-cased makers, sorted once learning ends
    bool knownSorted_ = false;
    std::vector<std::string> descriptions_;
    std::vector<std::string> years_;
    std::vector<std::string> manufacturers_;
};

}  // namespace tav
