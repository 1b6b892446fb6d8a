/*
 * Turns MAME's verification output into the report text. classify_verify_line gives each line a
 * category and, where it can, a set name. VerificationReport::add_line keeps a line only when that
 * set's zip is in the game folder, and for a verdict it adds size, description and parent from the
 * emulator's games that the constructor indexed. Each category gathers its entries and the width
 * of its widest head, and text() pads, sorts and prints them under fixed titles.
 */
#include "tools/verify_report.h"

#include <algorithm>
#include <cctype>

#include "core/program_names.h"
#include "core/text.h"

namespace tav {

namespace {

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// "romset pacman [puckman] is good" -> "pacman".
std::string verdict_set(const std::string& line) {
    // The set is the first word after "romset "; with no blank after it, the whole trimmed rest is
    // taken.
    const auto at = line.find("romset ");
    if (at == std::string::npos) return {};
    const std::string rest = trim(std::string_view(line).substr(at + 7));
    return rest.substr(0, rest.find(' '));
}

// "pacman      : pacman.6e (4096 bytes) - NOT FOUND" -> "pacman": one word
// before the colon and MAME's " - " before the state of the file.
std::string detail_set(const std::string& line) {
    const auto colon = line.find(':');
    // The colon must be followed somewhere by " - ", so a line with a colon but no file state
    // gives no set.
    if (colon == std::string::npos || !contains(line.substr(colon), " - ")) return {};
    const std::string set = trim(std::string_view(line).substr(0, colon));
    // A blank inside the part before the colon means it is no set name: "Some text : x - y" gives
    // none.
    if (set.empty() || set.find_first_of(" \t") != std::string::npos) return {};
    return set;
}

// One title per category, indexed by the category value less one; kDashes gives the length of the
// dash line under each title, and kVerdicts gives the words put after the set name for the first
// three categories.
const char* const kTitles[] = {
    "Games with \"bad\" romsets - these may need to be re-downloaded: -",
    "Games with \"best available\" romsets - these should all work OK: -",
    "Games with \"good\" romsets - these should all work OK: -",
    "Games with other verification information: -",
};
const int kDashes[] = {64, 65, 55, 44};
const char* const kVerdicts[] = {".zip is bad", ".zip is best available", ".zip is good"};

}  // namespace

VerifyLine classify_verify_line(std::string_view raw) {
    VerifyLine v;
    v.text = trim(raw);
    const std::string& line = v.text;
    // An empty line and MAME's summary (holding " found, ") stay None, before any verdict test.
    if (line.empty() || contains(line, " found, ")) return v;
    // The order of the tests settles a line holding more than one verdict: " is bad" wins over "
    // is best", which wins over " is good".
    if (contains(line, " is bad")) {
        v.category = VerifyCategory::Bad;
    } else if (contains(line, " is best")) {
        v.category = VerifyCategory::BestAvailable;
    } else if (contains(line, " is good")) {
        v.category = VerifyCategory::Good;
    } else if (line != "romset" && !contains(upper(line), "NOT FOUND!")) {
        v.category = VerifyCategory::Other;
        v.set = detail_set(line);
        return v;
    } else {
        return v;
    }
    v.set = verdict_set(line);
    return v;
}

VerificationReport::VerificationReport(const std::vector<GameRow>& games,
                                       std::string_view emulatorName) {
    // The list keeps the description as its 30-character emulator name.
    GameRow probe;
    // Storing the name in a GameRow field and reading it back gives it the form the list's emuname
    // field holds, so the comparison below matches rows saved from a longer description.
    probe.emuname = trim(emulatorName);
    const std::string name = trim(probe.emuname.view());
    for (const GameRow& g : games) {
        if (trim(g.emuname.view()) != name) continue;
        // The first entry of a file wins, as a sorted lookup would find it.
        known_.try_emplace(lower(trim(g.romname.view())),
                           Known{g.thefilesize.get(), g.romdesc.str(), trim(g.parentrom.view())});
    }
}

void VerificationReport::add_line(std::string_view raw, const std::string& folder,
                                  const std::function<bool(const std::string&)>& zipExists) {
    const VerifyLine v = classify_verify_line(raw);
    if (v.category == VerifyCategory::None) return;
    // Categories Bad to Other are 1 to 4, so the array index is one less; None has already
    // returned.
    Category& c = categories_[static_cast<std::size_t>(v.category) - 1];
    if (v.category == VerifyCategory::Other) {
        // Today's MAME names every set it knows in its detail lines.
        if (!v.set.empty() && !zipExists(folder + v.set + ".zip")) return;
        c.entries.push_back({v.text, {}});
        // width is the longest head in the category, which text() uses to line up the tails.
        c.width = std::max(c.width, v.text.size());
        return;
    }
    if (v.set.empty() || !zipExists(folder + v.set + ".zip")) return;
    // The list's keys hold the ROM file name with its extension, so ".zip" is added before the
    // lookup.
    const auto found = known_.find(lower(v.set + ".zip"));
    // A set missing from the list is still reported, with size 0 and this description.
    const Known unknown{0, "*Not Recognised*", {}};
    const Known& k = found == known_.end() ? unknown : found->second;
    // For example, folder "/roms/" and set "pacman" judged good give "Game file /roms/pacman.zip
    // is good".
    std::string head = "Game file " + folder + v.set + kVerdicts[static_cast<int>(v.category) - 1];
    if (v.category == VerifyCategory::Bad && !k.parent.empty())
        head += " (parent rom is " + k.parent + ")";
    c.width = std::max(c.width, head.size());
    c.entries.push_back({std::move(head), " - file size " + number_to_text(k.kilobytes, 7) +
                                              " Kb (\"" + k.description + "\")"});
}

int VerificationReport::count(VerifyCategory category) const {
    if (category == VerifyCategory::None) return 0;
    return static_cast<int>(categories_[static_cast<std::size_t>(category) - 1].entries.size());
}

std::string VerificationReport::text(const VerifyReportHeader& header) const {
    std::string out;
    const auto line = [&out](const std::string& s) { out += s + "\r\n"; };
    const std::string title =
        "M.A.M.E ROM Verification Report Produced by Tavrin.exe M.A.M.E Frontend";
    line(title);
    line(repeat('-', static_cast<int>(title.size())));
    line("Report Created     : " + header.created);
    line("Emulator Name      : " + header.emulatorName);
    line("Emulator Folder    : " + header.emulatorFolder);
    line(std::string("Tavrin.exe Website : ") + kWebsiteAddress);
    for (std::size_t n = 0; n < categories_.size(); ++n) {
        const Category& c = categories_[n];
        std::vector<std::string> lines;
        lines.reserve(c.entries.size());
        for (const Entry& e : c.entries) {
            // Only an Other line without a tail is printed bare; every verdict entry has a tail.
            if (e.tail.empty() && n == 3) {
                lines.push_back(e.head);
            } else {
                // Each head is padded to the category's width: with width 40, a 35-character head
                // gets 5 blanks before its tail, so the tails form a column.
                lines.push_back(e.head + spaces(static_cast<int>(c.width - e.head.size())) +
                                e.tail);
            }
        }
        // The sort ignores case, and being stable it keeps lines that differ only in case in the
        // order MAME gave them.
        std::stable_sort(
            lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        // Every category is printed; an empty one has just its title and a total of 0.
        line("");
        line(kTitles[n]);
        line(repeat('-', kDashes[n]));
        for (const std::string& l : lines) line(l);
        line("Total number of games in this category: " + std::to_string(lines.size()));
    }
    line("");
    line("End of Report");
    return out;
}

}  // namespace tav
