/*
 * Checks the game list compiled into the program. Its zipped text must name the release
 * kBuiltinMameVersion in its header, and its size must fall in a plausible range. Chosen entries
 * must carry the expected fields, BIOS and device sets must be absent, and every entry must meet
 * the format rules a game list file needs. Most tests look entries up through by_name, a map from
 * set name to entry that is built again in each test from builtin_mame_games().
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue/builtin_data.h"
#include "data/builtin_blobs.h"
#include "data/zip_memory.h"

namespace tav {
namespace {

// The keys are string_views into the entries themselves, so the map is only good while the array
// from builtin_mame_games() lives. On a repeated set name, emplace keeps the first entry, which is
// why EntriesAreWellFormed checks for duplicates with its own set.
std::map<std::string_view, const BuiltinMameGame*> by_name() {
    std::map<std::string_view, const BuiltinMameGame*> m;
    for (const auto& g : builtin_mame_games()) m.emplace(g.setname, &g);
    return m;
}

TEST(BuiltinMameList, WasMadeFromTheMameReleaseTheProgramNames) {
    const auto text = data::read_zip_entry(data::builtin_mame_list_zip(), "builtin_mame_list.txt");
    ASSERT_TRUE(text.has_value());
    // The header is the text up to the first CRLF. With no CRLF, find gives npos and substr takes
    // the whole text, so the comparison fails instead of throwing.
    const std::string header = text->substr(0, text->find("\r\n"));
    EXPECT_EQ(header, std::string("Tavrin built-in MAME list for MAME ") + kBuiltinMameVersion);
}

TEST(BuiltinMameList, HoldsEveryGameOfThatRelease) {
    // MAME 0.251 runs about 39,000 machines that are neither devices nor BIOS sets.
    EXPECT_GT(builtin_mame_games().size(), 35000u);
    EXPECT_LT(builtin_mame_games().size(), 45000u);
}

struct KnownGame {
    const char* setname;
    const char* parent;
    const char* clone;
    const char* description;
    const char* year;
    const char* manufacturer;
    const char* working;
};
// Lets gtest name each parameter by its set name in test names and failure output, instead of
// dumping the struct's bytes.
void PrintTo(const KnownGame& g, std::ostream* os) {
    *os << g.setname;
}

class BuiltinMameEntries : public ::testing::TestWithParam<KnownGame> {};

TEST_P(BuiltinMameEntries, CarryMamesFields) {
    const KnownGame& want = GetParam();
    const auto games = by_name();
    const auto it = games.find(want.setname);
    // The assertion ends the case here, so the dereference below never touches end().
    ASSERT_NE(it, games.end()) << want.setname;
    const BuiltinMameGame& g = *it->second;
    EXPECT_EQ(g.parent, want.parent);
    EXPECT_EQ(g.clone, want.clone);
    EXPECT_EQ(g.description, want.description);
    EXPECT_EQ(g.year, want.year);
    EXPECT_EQ(g.manufacturer, want.manufacturer);
    EXPECT_EQ(g.working, want.working);
}

INSTANTIATE_TEST_SUITE_P(
    Telling, BuiltinMameEntries,
    ::testing::Values(KnownGame{"puckman", "", "N", "Puck Man (Japan set 1)", "1980", "Namco", "Y"},
                      KnownGame{"pacman", "puckman", "Y", "Pac-Man (Midway)", "1980",
                                "Namco (Midway license)", "Y"},
                      // An apostrophe is carried as a backquote.
                      KnownGame{"boggy84", "", "N", "Boggy `84", "1983", "Kaneko", "Y"},
                      // A game on a BIOS names the BIOS as its parent but is no clone.
                      KnownGame{"bangbead", "neogeo", "N", "Bang Bead", "2000", "Visco", "Y"},
                      // A clone of a BIOS game names its parent.
                      KnownGame{"mslug3h", "mslug3", "Y", "Metal Slug 3 (NGH-2560)", "2000", "SNK",
                                "Y"}));

TEST(BuiltinMameList, LeavesOutBiosSetsAndDevices) {
    const auto games = by_name();
    EXPECT_EQ(games.count("neogeo"), 0u);  // BIOS
    EXPECT_EQ(games.count("z80"), 0u);     // CPU device
    EXPECT_EQ(games.count("ym2151"), 0u);  // sound device
}

TEST(BuiltinMameList, EntriesAreWellFormed) {
    std::set<std::string_view> seen;
    const auto games = by_name();
    for (const auto& g : builtin_mame_games()) {
        SCOPED_TRACE(std::string(g.setname));
        EXPECT_TRUE(seen.insert(g.setname).second) << "duplicate set name";
        // Set names must be all lower case: any byte from 'A' to 'Z' fails.
        for (char c : g.setname) EXPECT_FALSE(c >= 'A' && c <= 'Z');
        EXPECT_TRUE(g.clone == "Y" || g.clone == "N");
        EXPECT_TRUE(g.working == "Y" || g.working == "N");
        EXPECT_FALSE(g.description.empty());
        EXPECT_GE(g.year.size(), 4u);  // "????" when MAME gives none
        // An apostrophe would end the value in a game list file.
        EXPECT_EQ(g.description.find('\''), std::string_view::npos);
        EXPECT_EQ(g.manufacturer.find('\''), std::string_view::npos);
        if (g.clone == "Y") {
            EXPECT_FALSE(g.parent.empty());
            // Only a clone's parent must be present, exactly once; a game on a BIOS has clone "N"
            // and may name a parent that is left out, as neogeo is.
            EXPECT_EQ(games.count(g.parent), 1u) << "clone of a set not in the list";
        }
        // Stops at the first bad entry, so one systematic error gives one report instead of tens
        // of thousands.
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tav
