/*
 * Pins down the built-in table of known emulator programs from known_emulators(): the 39
 * executable names in a fixed order, the MAME, Full and Partial categories by index, every field
 * of chosen rows, and how a file name is matched to a row. find_known_emulator returns a row index
 * or -1. known_emulator_for returns a KnownEmulator by value: the matched row, or one whose fields
 * are all empty when nothing matches. The tests address rows by position, so moving a row breaks
 * the category ranges, the row spot checks and the lookup cases alike.
 */
#include "discovery/known_emulators.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(KnownEmulators, ThirtyNineEntriesInTheirFixedOrder) {
    // EXPECT_EQ on vectors compares element by element, so the same names in another order fail.
    // The one mixed-case name must match the table's spelling exactly.
    const std::vector<std::string> expected = {"MAME.EXE",        "MAMEPP.EXE",
                                               "DMAME.EXE",       "DMAMEPP.EXE",
                                               "MAME32.EXE",      "MAMEW.EXE",
                                               "MAMEWPP.EXE",     "APPLEWIN.EXE",
                                               "BEEBEM.EXE",      "CALLUS95.EXE",
                                               "DEGA.EXE",        "DGEN.EXE",
                                               "EPSXE.EXE",       "FCEU.EXE",
                                               "FBA.EXE",         "GENS.EXE",
                                               "NEBULA.EXE",      "NESTICLE.EXE",
                                               "PCAEWIN.EXE",     "PROJECT64.EXE",
                                               "PT.EXE",          "RAINE32.EXE",
                                               "REALSPEC.EXE",    "STELLA.EXE",
                                               "VCOLECO.EXE",     "VISUALBOYADVANCE.EXE",
                                               "WINUAE.EXE",      "X64.EXE",
                                               "ZSNESW.EXE",      "ZX32.EXE",
                                               "CYBERSTELLA.EXE", "FINALBURN.EXE",
                                               "MODELER.EXE",     "NEBULAM2.EXE",
                                               "ULTRAHLE.EXE",    "VIVANONNO.EXE",
                                               "VPINBALL.EXE",    "WINKAWAKS.exe",
                                               "ZINC.EXE"};
    std::vector<std::string> names;
    // Each exename is copied into a std::string so the comparison is by text, whatever type the
    // table stores it as.
    for (const auto& e : known_emulators()) names.push_back(e.exename);
    EXPECT_EQ(names, expected);
}

TEST(KnownEmulators, CategoriesRunMameThenFullThenPartial) {
    const auto& all = known_emulators();
    // This is an assertion because the index ranges below assume exactly 39 rows.
    ASSERT_EQ(all.size(), 39u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Indexes 0 to 6 are MAME, 7 to 29 Full and 30 to 38 Partial; for example, index 7 is the
        // first Full row and index 30 the first Partial one.
        const char* want = i < 7 ? "MAME" : i < 30 ? "Full" : "Partial";
        EXPECT_EQ(all[i].category, want) << all[i].exename;
    }
    // Every MAME build is started the same way.
    for (std::size_t i = 0; i < 7; ++i) {
        // The seven MAME rows share one file mask and one template, so a change to any single MAME
        // row shows here.
        EXPECT_EQ(all[i].filemasks, "*.zip");
        EXPECT_EQ(all[i].parametertemplate, "-rompath <gamedir> <gamename>");
    }
    // Partial emulators have no template: the game is chosen inside them.
    for (std::size_t i = 30; i < all.size(); ++i) EXPECT_EQ(all[i].parametertemplate, "");
}

// Pairs a row's expected position with its expected contents, so each case checks both where the
// row sits and what it holds.
struct RowCase {
    int index;
    KnownEmulator row;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.row.exename;
}

class KnownEmulatorRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(KnownEmulatorRows, HoldTheTabledValues) {
    const auto& [index, want] = GetParam();
    // at() throws on an index past the end, so a shortened table reports an exception instead of
    // reading out of range.
    const KnownEmulator& got = known_emulators().at(static_cast<std::size_t>(index));
    EXPECT_EQ(got.category, want.category);
    EXPECT_EQ(got.exename, want.exename);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.filemasks, want.filemasks);
    EXPECT_EQ(got.parametertemplate, want.parametertemplate);
    EXPECT_EQ(got.excludedfiles, want.excludedfiles);
}

// The chosen rows cover the first and fifth MAME rows and Full rows with excluded file lists. They
// also cover templates with quotes, an environment setting and option switches, and both Partial
// rows with their empty templates. Every field is compared as exact text.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, KnownEmulatorRows,
    ::testing::Values(
        RowCase{0,
                {"MAME", "MAME.EXE", "MAME Emulator",
                 "M.A.M.E Standard Windows Binary ** Recommended **", "*.zip",
                 "-rompath <gamedir> <gamename>", ""}},
        RowCase{4,
                {"MAME", "MAME32.EXE", "MAME Win32 Emu",
                 "Windows M.A.M.E Emulator with it's own frontend", "*.zip",
                 "-rompath <gamedir> <gamename>", ""}},
        RowCase{
            7,
            {"Full", "APPLEWIN.EXE", "AppleWin Apple IIe", "AppleWin Apple IIe Emulator",
             "*.dsk;*.do;*.bin;*.nib;*.po", "<file association><gamedir><gamename>", "master.dsk"}},
        RowCase{8,
                {"Full", "BEEBEM.EXE", "BEEBEM BBC Micro", "BEEBEM BBC Micro Emulator",
                 "*.img;*.ssd", "<setenv\"BeebDiscLoad0\"=\"S:80:discims/<gamename>\">", ""}},
        RowCase{10,
                {"Full", "DEGA.EXE", "Dega Sega Master System",
                 "Dega - Sega Master System / Mark III / Game Gear Emulator",
                 "*.zip;*.dgz;*.s00;*.sms;", "<gamedir><gamename>", ""}},
        RowCase{12,
                {"Full", "EPSXE.EXE", "Epsxe Playstation", "Epsxe Playstation Emulator",
                 "*.iso;*.bin", "-nogui -loadiso <gamedir><gamename>",
                 "scph1000.bin;scph1001.bin;scph5000.bin;scph7502.bin"}},
        RowCase{23,
                {"Full", "STELLA.EXE", "Stellax Atari 2600", "Stellax Atari 2600 Emulator",
                 "*.bin;*.a26", "\"<gamedir><gamename>\"", ""}},
        RowCase{26,
                {"Full", "WINUAE.EXE", "WINUAE Commodore Amiga", "WINUAE Commodore Amiga Emulator",
                 "*.adf", "-s \"floppy0=<gamedir><gamename>\" -s use_gui=no", ""}},
        RowCase{
            29,
            {"Full", "ZX32.EXE", "ZX32 Sinclair ZX-Spectrun", "ZX32 Sinclair ZX-Spectrum Emulator",
             "*.sna;*.z80;*.zxs;*.tap", "<gamedir><gamename>", ""}},
        RowCase{37,
                {"Partial", "WINKAWAKS.exe", "WinKawaks Capcom + SNK",
                 "WinKawaks Capcom + SNK Emulator", "*.zip", "",
                 "defaultwinkawaksini.zip;neogeo.zip;sample_ini_files.zip"}},
        RowCase{
            38,
            {"Partial", "ZINC.EXE", "Zinc Sony ZN-1/2 + Namco 11",
             "Zinc Sony ZN-1, ZN-2 and Namco System 11 Emulator", "*.zip", "", "firmware.zip"}}));

struct FindCase {
    const char* fileName;
    int index;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << '"' << c.fileName << '"';
}

class FindKnownEmulator : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindKnownEmulator, MatchesByExecutableName) {
    const auto& [fileName, index] = GetParam();
    // The index and the entry are checked together, so the two lookups cannot disagree about the
    // same name.
    EXPECT_EQ(find_known_emulator(fileName), index);
    const KnownEmulator entry = known_emulator_for(fileName);
    // On no match every field must be empty, not just exename, so nothing from a real row leaks
    // into the result.
    if (index < 0) {
        EXPECT_EQ(entry.category, "");
        EXPECT_EQ(entry.exename, "");
        EXPECT_EQ(entry.name, "");
        EXPECT_EQ(entry.description, "");
        EXPECT_EQ(entry.filemasks, "");
        EXPECT_EQ(entry.parametertemplate, "");
        EXPECT_EQ(entry.excludedfiles, "");
    } else {
        // For a match, only exename is compared; the full row contents are covered by
        // HoldTheTabledValues.
        EXPECT_EQ(entry.exename, known_emulators()[static_cast<std::size_t>(index)].exename);
    }
}

// Matching ignores letter case and surrounding blanks, and a name without extension stands for the
// ".EXE" name: "  mame  " finds row 0. A different extension, a trailing dot, a longer stem, or a
// bare "EXE" or ".EXE" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, FindKnownEmulator,
    ::testing::Values(FindCase{"MAME.EXE", 0}, FindCase{"mame.exe", 0},
                      // An executable without extension stands for the ".EXE" name.
                      FindCase{"mame", 0}, FindCase{"Mame", 0}, FindCase{"  mame  ", 0},
                      FindCase{"mamepp", 1}, FindCase{"winkawaks.EXE", 37},
                      FindCase{"winkawaks", 37}, FindCase{"ZINC.EXE", 38}, FindCase{"zinc", 38},
                      FindCase{"visualboyadvance", 25},
                      // Another extension is another program.
                      FindCase{"mame.sh", -1}, FindCase{"mame.", -1}, FindCase{"mame64", -1},
                      FindCase{"ULTRA.EXE", -1}, FindCase{"", -1}, FindCase{"   ", -1},
                      FindCase{"EXE", -1}, FindCase{".EXE", -1}));

TEST(KnownEmulators, AnEntryKeepsTheCatalogueLetterCase) {
    // The scan registers the entry's own spelling as the program file.
    EXPECT_EQ(known_emulator_for("winkawaks.EXE").exename, "WINKAWAKS.exe");
    EXPECT_EQ(known_emulator_for("winkawaks.EXE").name, "WinKawaks Capcom + SNK");
}

}  // namespace
}  // namespace tav
