// The datafile rules on their own: the game lines, the parenthesised groups,
// the year rule, the known makers, the sorting, and the 8-bit text they are
// read as.
#include "maintenance/datafile_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_encoding.h"

namespace tav::test {
namespace {

// "¬" as the datafiles' code page writes it.
std::string n(std::string s) {
    for (char& c : s)
        if (c == '~') c = kDatafileSeparator;
    return s;
}

TEST(DatafileLine, SplitsTheGameAndItsDescription) {
    struct Case {
        std::string line;
        bool counts;
        std::string game, description;
    };
    const std::vector<Case> cases = {
        {"~1942~1942 (1984)(Capcom)~...", true, "1942", "1942 (1984)(Capcom)"},
        {"  ~~pacman~~~Pac-Man (1980)(Namco)~~  ", true, "pacman", "Pac-Man (1980)(Namco)"},
        // Counts when it ends with the separator, too.
        {"galaga~Galaga~", true, "galaga", "Galaga"},
        {"~only one field~", false, "", ""},
        {"~no separator after the game", false, "", ""},
        {"no separator at either end~x~y", false, "", ""},
        {"~~~~", false, "", ""},
        {"[GAMES]", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto fields = split_datafile_line(n(c.line));
        ASSERT_EQ(fields.has_value(), c.counts) << c.line;
        if (!fields) continue;
        EXPECT_EQ(fields->game, c.game) << c.line;
        EXPECT_EQ(fields->description, c.description) << c.line;
    }
}

TEST(DatafileLine, PassesOverPalAkaAndPrototypeGroups) {
    struct Case {
        std::string description;
        std::optional<std::string> first, second;
    };
    const std::vector<Case> cases = {
        {"Game (1984)(Capcom)", "1984", "Capcom"},
        {"Game (PAL)(1990)(Ocean)", "1990", "Ocean"},
        {"Game (pal)(1990)(Ocean)", "1990", "Ocean"},
        {"Game (AKA Other Name)(1985)(Sega)", "1985", "Sega"},
        {"Game (Prototype)(1999)(Acclaim)", "1999", "Acclaim"},
        {"Game (prototype 2)(1999)(PAL)(Acclaim)", "1999", "Acclaim"},
        // "AKA" alone is no alias group: only "AKA " begins one.
        {"Game (AKA)(1985)", "AKA", "1985"},
        {"Game (PALADIN)(1985)", "PALADIN", "1985"},
        {"Game (W) [!]", "W", std::nullopt},
        {"Game [a1]", std::nullopt, std::nullopt},
        {"Game (unclosed", std::nullopt, std::nullopt},
        {"Game ()(1984)", "", "1984"},
    };
    for (const Case& c : cases) {
        const DescriptionGroups g = description_groups(c.description);
        EXPECT_EQ(g.first, c.first) << c.description;
        EXPECT_EQ(g.second, c.second) << c.description;
    }
}

TEST(DatafileLine, YearRule) {
    struct Case {
        const char* group;
        bool year;
    };
    const std::vector<Case> cases = {
        {"1984", true},    {"1", true},    {" 19 84 ", true}, {"0", false},    {"-5", false},
        {"19XX", true},    {"195X", true}, {"196x", true},    {"197X", true},  {"198X", true},
        {"199X", true},    {"20XX", true}, {"201X", true},    {"202X", true},  {"203X", true},
        {"204X", true},    {"205X", true}, {"206X", false},   {"194X", false}, {"19??", false},
        {"Capcom", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_datafile_year(c.group), c.year) << c.group;
}

// Both readings over the same lines, as convert_datafile does.
DatafileConversion convert(const std::vector<std::string>& lines) {
    DatafileConversion conversion;
    for (const auto& l : lines) conversion.learn(n(l));
    for (const auto& l : lines) conversion.add(n(l));
    conversion.finish();
    return conversion;
}

TEST(DatafileConversion, TheRomCenterLineGivesDescriptionYearAndMaker) {
    const auto c = convert({"~1942~1942 (1984)(Capcom)~..."});
    EXPECT_EQ(c.descriptions(), std::vector<std::string>{"1942=1942 (1984)(Capcom)"});
    EXPECT_EQ(c.years(), std::vector<std::string>{"1942=1984"});
    EXPECT_EQ(c.manufacturers(), std::vector<std::string>{"1942=Capcom"});
}

TEST(DatafileConversion, AMakerWithoutYearCountsOnlyWhenAnotherLineMadeItKnown) {
    const auto c = convert({
        // Read after the line that makes Activision known: both readings
        // see the whole file first.
        "~pitfall~Pitfall (Activision)~",
        "~river~River Raid (1982)(ACTIVISION)~",
        "~util~Utility (Unknown)~",
        "~dash~Demo (1990)(-)~",
        "~dot~Demo (1991)(.)~",
        "~nomaker~Demo (1992)~",
    });
    EXPECT_EQ(c.manufacturers(),
              (std::vector<std::string>{"pitfall=Activision", "river=ACTIVISION"}));
    EXPECT_EQ(c.years(),
              (std::vector<std::string>{"dash=1990", "dot=1991", "nomaker=1992", "river=1982"}));
}

TEST(DatafileConversion, GroupsAreSortedIgnoringCaseAndRepeatedLinesLeftOut) {
    const auto c = convert({
        "~zaxxon~Zaxxon (1982)(Sega)~",
        "~Berzerk~Berzerk (1980)(Stern)~",
        "~zaxxon~Zaxxon (1982)(Sega)~",  // the same set twice: one line
        "~alpine~Alpine Ski (1982)(Taito)~",
        "~berzerk~Berzerk (1980)(Stern)~",  // differs in case: its own line
        "~empty~~",
    });
    EXPECT_EQ(c.descriptions(),
              (std::vector<std::string>{
                  "alpine=Alpine Ski (1982)(Taito)", "Berzerk=Berzerk (1980)(Stern)",
                  "berzerk=Berzerk (1980)(Stern)", "zaxxon=Zaxxon (1982)(Sega)"}));
    EXPECT_EQ(c.years(), (std::vector<std::string>{"alpine=1982", "Berzerk=1980", "berzerk=1980",
                                                   "zaxxon=1982"}));
}

TEST(EightBitText, ReadsWindows1252OrUtf8) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        // Windows-1252: "¬" is 172, é 233; its quotes and dashes become ASCII.
        {"\xAC"
         "Caf\xE9\xAC",
         "\xAC"
         "Caf\xE9\xAC"},
        {"\x93q\x94 \x92 \x96 \x85 \x80", "\"q\" ' - ... ?"},
        // Undefined in the code page: kept as the byte.
        {"\x81", "\x81"},
        // UTF-8 (a file saved as UTF-8): "¬" is C2 AC.
        {"\xC2\xAC"
         "Caf\xC3\xA9\xC2\xAC",
         "\xAC"
         "Caf\xE9\xAC"},
        {"\xE2\x80\x99"
         "88",
         "'88"},
        // Not UTF-8 after all: every byte as Windows-1252.
        {"\xC3\xA9 \xE9", "\xC3\xA9 \xE9"},
        {"a\tb", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(eight_bit_to_latin1(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tav::test
