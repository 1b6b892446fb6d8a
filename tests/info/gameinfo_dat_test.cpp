/*
 * Tests the per-game block taken from gameinfo.dat: block asks show_gameinfo_block for the lines
 * the text box gets from an emulator folder and reports whether anything was shown. The block is a
 * banner with the game's section, then an empty line and the global banner with the [global]
 * section's text. The cache lives across the calls of one test, so a test that rewrites a file it
 * has already read clears it. The last tests check the built-in text and GameinfoDatIndex's
 * offsets directly.
 */
#include "info/gameinfo_dat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "catalogue/builtin_data.h"
#include "info/game_information.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using Lines = std::vector<std::string>;

const std::string kBanner = kGameinfoBanner;
const std::string kGlobal = kGameinfoGlobalBanner;

// An emulator folder with one gameinfo.dat; the block as the text box gets it.
class GameinfoBlockTest : public test::ProgramTest {
protected:
    void write(const std::string& contents, const std::string& name = "emu/gameinfo.dat") {
        folder.write(name, contents);
    }
    Lines block(const std::string& romname, bool* shown = nullptr,
                const std::string& emuFolder = "emu/") {
        Lines lines;
        const bool any = show_gameinfo_block(*ctx, cache, lines, romname, emuFolder, false);
        if (shown) *shown = any;
        return lines;
    }
    // This cache is shared by every block call in one test.
    InfoFileCache cache;
};

// [global], [sf*] and [sfex]; the file ends without a line end inside [sfex].
const std::string kZinc = crlf({
                              "Tavrin.exe Gameinfo.dat file for Zinc Version 0.9",
                              "Date: today",
                              "[global]",
                              "General notes  ",
                              "   indented line",
                              "",
                              "[sf*]",
                              "Street Fighter family",
                              "[sfex]",
                              "Street Fighter EX",
                              " [not a header] text",
                              "[no closing bracket",
                          }) +
                          "last line without an end";

// The global text loses the trailing spaces of "General notes  " and the leading ones of "
// indented line", but keeps its trailing blank line.
const Lines kGlobalLines = {kGlobal, "General notes", "indented line", ""};

TEST_F(GameinfoBlockTest, GameSectionThenGlobalSection) {
    write(kZinc);
    struct Case {
        const char* romname;
        Lines lines;
    };
    const Case cases[] = {
        // The exact section wins over the wildcard one; an indented "[" and a
        // line without "]" are text; the last line counts without a line end.
        {"sfex.zip",
         {kBanner, "Street Fighter EX", "[not a header] text", "[no closing bracket",
          "last line without an end", "", kGlobal, "General notes", "indented line", ""}},
        {"SFEX.ZIP",
         {kBanner, "Street Fighter EX", "[not a header] text", "[no closing bracket",
          "last line without an end", "", kGlobal, "General notes", "indented line", ""}},
        {"sfexp.zip",
         {kBanner, "Street Fighter family", "", kGlobal, "General notes", "indented line", ""}},
        // Only the global section: no empty line before it.
        {"xyz.zip", kGlobalLines},
    };
    // SFEX.ZIP shows that the name's letter case does not matter. sfexp.zip has no exact section,
    // so it falls back to [sf*].
    for (const Case& c : cases) {
        bool shown = false;
        EXPECT_EQ(block(c.romname, &shown), c.lines) << c.romname;
        EXPECT_TRUE(shown) << c.romname;
    }
}

TEST_F(GameinfoBlockTest, LongestWildcardPrefixWinsAndStarServesTheRest) {
    write(crlf({"title", "[s*]", "S games", "[*]", "Any game", "[sf*]", "SF games",
                "[SF* second of its length]", "second", "[street fighter*]", "long"}));
    struct Case {
        const char* romname;
        const char* text;
    };
    const Case cases[] = {
        {"sfexp.zip", "SF games"},
        {"sxx.zip", "S games"},
        {"xyz.zip", "Any game"},
        // Names with spaces and a long extension: only 1-3 character extensions go.
        {"Street Fighter EX (U) [!].z64", "long"},
        {"street.data", "S games"},
    };
    // [*] has an empty prefix and matches any name. sfexp matches the empty, "s" and "sf"
    // prefixes, and the longest, "sf", wins. [SF* second of its length] has a prefix just as long,
    // and the earlier [sf*] is shown.
    for (const Case& c : cases) EXPECT_EQ(block(c.romname), (Lines{kBanner, c.text})) << c.romname;
}

TEST_F(GameinfoBlockTest, NamesIgnoreLetterCaseInHeadersAndOnDisk) {
    write(crlf({"title", "[GLOBAL]", "g", "[SfEx]", "ex", "[Sf*]", "fam"}), "Emu/GameInfo.DAT");
    // The file is stored as Emu/GameInfo.DAT and is still found through "emu/". Headers written in
    // any case still match.
    EXPECT_EQ(block("sfex.zip", nullptr, "emu/"), (Lines{kBanner, "ex", "", kGlobal, "g"}));
    // A folder given as "EMU", without a trailing separator, is found as well.
    EXPECT_EQ(block("sfa.zip", nullptr, "EMU"), (Lines{kBanner, "fam", "", kGlobal, "g"}));
}

TEST_F(GameinfoBlockTest, LfAndCrLfFilesGiveTheSameText) {
    const Lines file = {"title", "[global]", "one", "", "two", "[sfex]", "ex", ""};
    write(crlf(file, "\r\n"));
    const Lines withCrLf = block("sfex.zip");
    write(crlf(file, "\n"));
    cache.clear();
    // The cache is cleared after the rewrite, and the LF file must then give exactly the lines of
    // the CRLF one.
    EXPECT_EQ(block("sfex.zip"), withCrLf);
    // The trailing empty line of [sfex] stays, followed by the separating empty line, so two empty
    // lines come before the global banner.
    EXPECT_EQ(withCrLf, (Lines{kBanner, "ex", "", "", kGlobal, "one", "", "two"}));
}

TEST_F(GameinfoBlockTest, ShowsNothingWithoutFileOrMatchingSection) {
    bool shown = true;
    EXPECT_TRUE(block("sfex.zip", &shown).empty());
    EXPECT_FALSE(shown);
    write(crlf({"title", "[other]", "x", "[ab*]", "y"}));
    EXPECT_TRUE(block("sfex.zip", &shown).empty());
    EXPECT_FALSE(shown);
    // A folder named gameinfo.dat is no file.
    folder.mkdir("emu2/gameinfo.dat");
    // The path exists but is a folder, and it counts the same as no file.
    EXPECT_TRUE(block("sfex.zip", &shown, "emu2/").empty());
    EXPECT_FALSE(shown);
}

TEST_F(GameinfoBlockTest, SectionWithoutTextShowsItsBanner) {
    // An empty section still gets its banner; here [sfex] has no text, and [global] is empty after
    // the separator.
    write("[sfex]\r\n[global]");
    EXPECT_EQ(block("sfex.zip"), (Lines{kBanner, "", kGlobal}));
}

TEST_F(GameinfoBlockTest, BuiltinNintendo64TextMatchesFileNamesByPrefix) {
    folder.mkdir("emu");
    ASSERT_TRUE(write_builtin_gameinfo(*ctx, "emu/", "Project64.exe", false));
    const Lines snowboard = block("1080 Snowboarding (U) [!].z64");
    ASSERT_GE(snowboard.size(), 4u);
    EXPECT_EQ(snowboard[0], kBanner);
    // Element 1 is left unchecked; elements 2 and 3 hold the year and publisher lines of the
    // built-in section.
    EXPECT_EQ(snowboard[2], "Year: 1998");
    EXPECT_EQ(snowboard[3], "Publisher: Nintendo");
    const auto global = std::find(snowboard.begin(), snowboard.end(), kGlobal);
    ASSERT_NE(global, snowboard.end());
    // The global banner is preceded by the separating empty line.
    EXPECT_EQ(*(global - 1), "");
    EXPECT_EQ(*(global + 1),
              "Nintendo 64 (1996): Project64 and UltraHLE run the game cartridges' ROM images");

    // "64 Oozumou 2*" is longer than the "64 Oozumou*" before it.
    const Lines sumo = block("64 Oozumou 2 (J) [!].v64");
    ASSERT_GE(sumo.size(), 2u);
    EXPECT_EQ(sumo[1], "64 Oozumou 2");
    EXPECT_EQ(block("64 Oozumou (J).v64").at(1), "64 Oozumou");

    // An unknown title gets the general notes only.
    EXPECT_EQ(block("Unknown Homebrew (PD).z64").at(0), kGlobal);
}

TEST(GameinfoDatIndex, SectionsOfAStream) {
    std::istringstream in("title\n[global]\nline\n[Abc*def]\n[x]");
    const auto index = GameinfoDatIndex::build(in);
    ASSERT_EQ(index.sections().size(), 3u);
    EXPECT_EQ(index.sections()[0].header, "[GLOBAL]");
    // "title\n" takes bytes 0 to 5 and "[global]\n" bytes 6 to 14, so the global text begins at
    // 15. "line\n" fills 15 to 19, and the text ends at 20, where the next header starts.
    EXPECT_EQ(index.sections()[0].text.begin, 15u);
    EXPECT_EQ(index.sections()[0].text.end, 20u);
    EXPECT_TRUE(index.sections()[1].wildcard);
    EXPECT_EQ(index.sections()[1].prefix, "ABC");
    // The stored prefix is the upper-cased text before '*'. "ABCD" still matches though "def"
    // follows the star, while "AB" is shorter than the prefix and gets no match.
    EXPECT_EQ(index.find_wildcard("ABCD"), 1u);
    EXPECT_EQ(index.find_wildcard("AB"), std::nullopt);
    EXPECT_EQ(index.find_exact("X"), 2u);
    // [x] is the last line with no text, so its range is empty.
    EXPECT_EQ(index.sections()[2].text.begin, index.sections()[2].text.end);
}

}  // namespace
}  // namespace tav
