// MAME's verification lines sorted into the report's four categories, and
// the report's layout, from fixtures of -verifyroms and -verifysets output.
#include "tools/verify_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/program_names.h"
#include "core/text.h"

namespace tav::test {
namespace {

// Reads a fixture file whole, in binary mode so its CR LF line ends reach the report as they are.
// The folder comes from the TAVRIN_TOOLS_FIXTURES build definition, and `name` is appended to it
// with no separator added.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TAVRIN_TOOLS_FIXTURES) + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds one catalogue row holding only the fields the report reads: emulator name, zip name,
// description, size in Kb, and a parent zip that stays empty when the set has no parent.
GameRow row(const char* emulator, const char* rom, const char* description, int kb,
            const char* parent = "") {
    GameRow g;
    g.emuname = emulator;
    g.romname = rom;
    g.romdesc = description;
    g.thefilesize = kb;
    g.parentrom = parent;
    return g;
}

// The catalogue in which the report looks up descriptions, sizes and parents. unknown.zip is only
// listed under another emulator's name, so for this emulator it counts as unknown. The expected
// report shows it with 0 Kb and "*Not Recognised*". pacman.zip is in the catalogue but is not
// among the folder zips in kZips.
std::vector<GameRow> games() {
    return {row("MAME", "puckman.zip", "Puck Man (Japan set 1)", 24),
            row("MAME", "badset.zip", "Bad Set", 5, "puckman.zip"),
            row("MAME", "bestset.zip", "Best Set", 100),
            row("MAME", "galaxian.zip", "Galaxian", 1234),
            row("MAME", "mspacman.zip", "Ms. Pac-Man", 32, "pacman.zip"),
            row("MAME", "frogger.zip", "Frogger", 12), row("MAME", "pacman.zip", "Pac-Man", 20),
            // Another emulator's game of the same name is not this one's.
            row("Other MAME", "unknown.zip", "Unknown elsewhere", 7)};
}

// The zips of the two game folders.
const std::set<std::string> kZips = {"/r/roms1/puckman.zip",  "/r/roms1/badset.zip",
                                     "/r/roms1/bestset.zip",  "/r/roms1/unknown.zip",
                                     "/r/roms2/galaxian.zip", "/r/roms2/mspacman.zip",
                                     "/r/roms2/frogger.zip"};

// Feeds one emulator run's output to the report line by line, tagged with the game folder the run
// was made against. The predicate tells the report whether a zip path exists by looking it up in
// kZips, so no real files are needed.
void add_output(VerificationReport& report, const std::string& text, const std::string& folder) {
    LineReader reader(text);
    std::string line;
    while (reader.next(line))
        report.add_line(line, folder, [](const std::string& zip) { return kZips.count(zip) > 0; });
}

// Splits text with the same LineReader the report code uses. The lines come back without their
// ends, so CR LF is checked separately through the total size.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

// A fixed header keeps the text reproducible, since the creation time, emulator name and emulator
// folder are printed as given.
const VerifyReportHeader kHeader{"2026-12-13 04:05:06", "MAME", "MAME/"};

// Each case pins both the category and the set name that classify_verify_line extracts.
// Surrounding blanks are ignored, and "romset X [parent] is bad" names X, not the parent. A "set :
// rom ... - NOT FOUND" line is Other and names the set before the colon. Error lines and
// unrecognised "name : note" lines are Other with no set. Summaries, a bare "romset", a lowercase
// "not found!" line and an empty line are None.
TEST(VerifyLines, FallIntoTheFourCategories) {
    struct Case {
        const char* line;
        VerifyCategory category;
        const char* set;
    };
    const std::vector<Case> cases = {
        {"romset puckman is good", VerifyCategory::Good, "puckman"},
        {"  romset pacman [puckman] is bad  ", VerifyCategory::Bad, "pacman"},
        {"romset pong is best available", VerifyCategory::BestAvailable, "pong"},
        {"pacman      : pacman.6e (4096 bytes) - NOT FOUND", VerifyCategory::Other, "pacman"},
        {"alfaskop4101: alfaskop4101.bin (2048 bytes) - NOT FOUND - NO GOOD DUMP KNOWN",
         VerifyCategory::Other, "alfaskop4101"},
        {"Error: something MAME said", VerifyCategory::Other, ""},
        {"name      : some other note", VerifyCategory::Other, ""},
        {"197 romsets found, 197 were OK.", VerifyCategory::None, ""},
        {"romset", VerifyCategory::None, ""},
        {"  romset ", VerifyCategory::None, ""},
        {"pacman.6e    : not found!", VerifyCategory::None, ""},
        {"", VerifyCategory::None, ""},
    };
    // Streams the input line into each failure message, so a failing case can be told apart from
    // the others.
    for (const Case& c : cases) {
        const VerifyLine v = classify_verify_line(c.line);
        EXPECT_EQ(v.category, c.category) << c.line;
        EXPECT_EQ(v.set, c.set) << c.line;
    }
}

// Both folders' outputs merge into one report with the sections in this order: bad, best
// available, good, other. Each title is underlined with as many dashes as the title has
// characters, for example 44 for the "other" title. Within a section, the path-and-verdict text is
// padded to its longest entry so " - file size" lines up. Sizes are right-aligned in seven columns
// after one blank, for example "      5" and "   1234".
TEST(VerificationReport, TwoFoldersOfTodaysMameMergeIntoOneAlignedReport) {
    VerificationReport report(games(), "MAME");
    add_output(report, fixture("verifyroms_roms1.txt"), "/r/roms1/");
    add_output(report, fixture("verifyroms_roms2.txt"), "/r/roms2/");
    const std::vector<std::string> expected = {
        "M.A.M.E ROM Verification Report Produced by Tavrin.exe M.A.M.E Frontend",
        std::string(71, '-'),
        "Report Created     : 2026-12-13 04:05:06",
        "Emulator Name      : MAME",
        "Emulator Folder    : MAME/",
        std::string("Tavrin.exe Website : ") + kWebsiteAddress,
        "",
        "Games with \"bad\" romsets - these may need to be re-downloaded: -",
        std::string(64, '-'),
        "Game file /r/roms1/badset.zip is bad (parent rom is puckman.zip)  - file size       5 Kb "
        "(\"Bad Set\")",
        "Game file /r/roms2/mspacman.zip is bad (parent rom is pacman.zip) - file size      32 Kb "
        "(\"Ms. Pac-Man\")",
        "Total number of games in this category: 2",
        "",
        "Games with \"best available\" romsets - these should all work OK: -",
        std::string(65, '-'),
        "Game file /r/roms1/bestset.zip is best available - file size     100 Kb (\"Best Set\")",
        "Game file /r/roms2/frogger.zip is best available - file size      12 Kb (\"Frogger\")",
        "Total number of games in this category: 2",
        "",
        "Games with \"good\" romsets - these should all work OK: -",
        std::string(55, '-'),
        "Game file /r/roms1/puckman.zip is good  - file size      24 Kb (\"Puck Man (Japan set "
        "1)\")",
        "Game file /r/roms1/unknown.zip is good  - file size       0 Kb (\"*Not Recognised*\")",
        "Game file /r/roms2/galaxian.zip is good - file size    1234 Kb (\"Galaxian\")",
        "Total number of games in this category: 3",
        "",
        "Games with other verification information: -",
        std::string(44, '-'),
        "badset      : badset.1 (4096 bytes) - NOT FOUND",
        "Error: something MAME said",
        "mspacman    : boot1 (4096 bytes) - INCORRECT CHECKSUM:",
        "Total number of games in this category: 3",
        "",
        "End of Report",
    };
    // Comparing lines cannot see their ends, so the total size is also checked: every expected
    // line plus two bytes each.
    const std::string text = report.text(kHeader);
    EXPECT_EQ(lines_of(text), expected);
    // Every line ends in CR LF.
    EXPECT_EQ(text.size(), [&] {
        std::size_t n = 0;
        for (const auto& l : expected) n += l.size() + 2;
        return n;
    }());
    // The counts match the printed totals; Other counts listed lines, including the Error line
    // that names no set.
    EXPECT_EQ(report.count(VerifyCategory::Bad), 2);
    EXPECT_EQ(report.count(VerifyCategory::Other), 3);
}

// Older output uses the -verifysets wording but must give the same verdict lines. Each section
// here holds a single entry, so no padding is added and "is good -" has one blank.
TEST(VerificationReport, OlderMamesVerifysetsOutput) {
    VerificationReport report(games(), "MAME");
    add_output(report, fixture("verifysets_roms1.txt"), "/r/roms1/");
    const auto lines = lines_of(report.text(kHeader));
    const auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(
        has("Game file /r/roms1/badset.zip is bad (parent rom is puckman.zip) - file "
            "size       5 Kb (\"Bad Set\")"));
    EXPECT_TRUE(
        has("Game file /r/roms1/bestset.zip is best available - file size     100 Kb "
            "(\"Best Set\")"));
    EXPECT_TRUE(
        has("Game file /r/roms1/puckman.zip is good - file size      24 Kb (\"Puck Man "
            "(Japan set 1)\")"));
    // "NOT FOUND!" lines stay out; other lines without a set are listed.
    EXPECT_TRUE(has("name      : some other note"));
    // A count of one shows that the fixture's "NOT FOUND!" lines were dropped rather than listed
    // under Other.
    EXPECT_EQ(report.count(VerifyCategory::Other), 1);
}

// With an empty catalogue and no lines added, all four sections still print with a total of 0, and
// the text still ends with the closing line.
TEST(VerificationReport, EmptyCategoriesStillHaveTheirTitlesAndTotals) {
    VerificationReport report({}, "MAME");
    const auto lines = lines_of(report.text(kHeader));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Total number of games in this category: 0"),
              4);
    EXPECT_EQ(lines.back(), "End of Report");
}

}  // namespace
}  // namespace tav::test
