/*
 * Turns datafile game lines into game=description, game=year and game=maker lines. A line's first
 * two separator-delimited fields give the game and its description. The description's first two
 * parenthesised groups, after the passed-over ones, give the year and the maker. learn() gathers
 * the makers that follow a year, so that add() accepts a lone first group as a maker only when it
 * was seen that way. finish() then sorts the three lists and removes duplicates.
 */
#include "maintenance/datafile_conversion.h"

#include <algorithm>

#include "core/text.h"

namespace tav {

namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Groups that tell neither a year nor a maker: a TV standard, another name,
// a prototype mark.
bool is_passed_over(std::string_view group) {
    const std::string u = upper(group);
    return u == "PAL" || starts_with(u, "AKA ") || starts_with(u, "PROTOTYPE");
}

void sort_unique(std::vector<std::string>& lines) {
    // Ignoring letter case first; equal that way, by bytes, so that lines
    // written alike end up side by side and only one of them stays.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(lines.size());
    for (auto& l : lines) keyed.emplace_back(upper(l), std::move(l));
    // Pairs sort by key, then by bytes: "b", "A", "a", "A" give "A", "a", "b". The two "A" lines
    // sit together and one is dropped, while "A" and "a" both stay.
    std::sort(keyed.begin(), keyed.end());
    lines.clear();
    for (auto& [key, line] : keyed)
        if (lines.empty() || lines.back() != line) lines.push_back(std::move(line));
}

// The year and the maker a description tells, as the second reading takes
// them; `known` answers whether an upper-cased maker is known.
struct YearAndMaker {
    std::optional<std::string> year;
    std::string maker;
};

template <class Known>
YearAndMaker year_and_maker(std::string_view description, const Known& known) {
    YearAndMaker r;
    const DescriptionGroups g = description_groups(description);
    if (!g.first) return r;
    if (is_datafile_year(*g.first)) {
        r.year = *g.first;
        // "X (1982)(Maker)" gives the year 1982 and the maker Maker; with no second group the
        // maker is empty.
        r.maker = g.second.value_or("");
    } else if (known(upper(*g.first))) {
        r.maker = *g.first;
    }
    return r;
}

}  // namespace

std::optional<DatafileFields> split_datafile_line(std::string_view line) {
    const std::string t = trim(line);
    if (t.empty() || (t.front() != kDatafileSeparator && t.back() != kDatafileSeparator))
        return std::nullopt;
    std::string_view rest(t);
    const auto field = [&rest]() -> std::optional<std::string> {
        // Runs of separators are skipped, so empty fields collapse: "¬¬x¬" yields "x" as the first
        // field and has no second.
        const auto start = rest.find_first_not_of(kDatafileSeparator);
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const auto end = rest.find(kDatafileSeparator);
        // A field needs a closing separator: the trimmed line "¬a¬b" gives a but not b, so the
        // line is rejected.
        if (end == std::string_view::npos) return std::nullopt;
        std::string text(rest.substr(0, end));
        rest.remove_prefix(end);
        return text;
    };
    auto a = field();
    if (!a) return std::nullopt;
    auto b = field();
    if (!b) return std::nullopt;
    return DatafileFields{std::move(*a), std::move(*b)};
}

DescriptionGroups description_groups(std::string_view description) {
    DescriptionGroups g;
    std::size_t pos = 0;
    // For example, "X (PAL)(1980)(Maker)(US)" passes over PAL and stops after Maker; an unclosed
    // "(" ends the scan.
    while (!g.second) {
        const auto open = description.find('(', pos);
        if (open == std::string_view::npos) break;
        const auto close = description.find(')', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view text = description.substr(open + 1, close - open - 1);
        pos = close + 1;
        if (is_passed_over(text)) continue;
        (g.first ? g.second : g.first) = std::string(text);
    }
    return g;
}

bool is_datafile_year(std::string_view group) {
    static const char* const kDecades[] = {"19XX", "195X", "196X", "197X", "198X", "199X",
                                           "20XX", "201X", "202X", "203X", "204X", "205X"};
    // Any group that text_to_number reads as 1 or more counts as a year before the decade marks
    // are compared.
    if (text_to_number(group) >= 1) return true;
    const std::string u = upper(group);
    return std::any_of(std::begin(kDecades), std::end(kDecades),
                       [&u](const char* d) { return u == d; });
}

void DatafileConversion::learn(std::string_view line) {
    const auto fields = split_datafile_line(line);
    if (!fields) return;
    const DescriptionGroups g = description_groups(fields->description);
    // A maker is learned only from a year first and a non-empty second group; repeats are kept
    // until add() sorts them.
    if (g.first && is_datafile_year(*g.first) && g.second && !g.second->empty())
        known_.push_back(upper(*g.second));
}

void DatafileConversion::add(std::string_view line) {
    // The list is sorted only on the first add(), so binary_search holds only if every learn()
    // came before it.
    if (!knownSorted_) {
        std::sort(known_.begin(), known_.end());
        known_.erase(std::unique(known_.begin(), known_.end()), known_.end());
        knownSorted_ = true;
    }
    const auto fields = split_datafile_line(line);
    if (!fields || fields->game.empty() || fields->description.empty()) return;
    const std::string& a = fields->game;
    descriptions_.push_back(a + "=" + fields->description);
    const YearAndMaker ym = year_and_maker(fields->description, [this](const std::string& u) {
        return std::binary_search(known_.begin(), known_.end(), u);
    });
    if (ym.year) years_.push_back(a + "=" + *ym.year);
    // "." and "-" are taken as no maker.
    if (!ym.maker.empty() && ym.maker != "." && ym.maker != "-")
        manufacturers_.push_back(a + "=" + ym.maker);
}

void DatafileConversion::finish() {
    sort_unique(descriptions_);
    sort_unique(years_);
    sort_unique(manufacturers_);
}

}  // namespace tav
