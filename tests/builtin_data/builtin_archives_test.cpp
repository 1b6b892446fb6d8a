/*
 * Checks the built-in data archives in three ways. Each archive is written into TAVCFG and
 * unpacked independently with libzip, and its lines are compared with known directives and
 * entries. The in-memory zip reader is checked for exact-case entry lookup and for refusing
 * damaged bytes. The rule that matches a file name to an emulator executable name is checked
 * against a table of cases.
 */
#include "data/builtin_archives.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/program_names.h"
#include "core/text.h"
#include "data/builtin_blobs.h"
#include "data/zip_memory.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Bytes = std::span<const unsigned char>;

// Extracts every entry of a zip file on disk into `folder` with libzip, as a
// plain unzip tool would; answers the entry names.
std::vector<std::string> extract_all(const std::string& zipPath, const std::string& folder) {
    std::vector<std::string> names;
    int error = 0;
    // ZIP_CHECKCONS adds consistency checks when the archive is opened; if opening fails, the list
    // comes back empty.
    zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        // The first entry that cannot be read stops the loop, so the names cover only the entries
        // before it.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) break;
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) break;
        std::string bytes(static_cast<std::size_t>(st.size), '\0');
        const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // A short read also stops the loop before the entry is written or named.
        if (n != static_cast<zip_int64_t>(st.size)) break;
        // Plain concatenation, so `folder` must end with a separator.
        std::ofstream(folder + st.name, std::ios::binary) << bytes;
        names.emplace_back(st.name);
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return names;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    // Uses the program's own LineReader, so the line ends are handled as the program handles them.
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BuiltinArchives : public test::ProgramTest {
protected:
    // Writes the archive into TAVCFG the way start-up does, then extracts it.
    std::vector<std::string> extract(Bytes archive, const std::string& zipName) {
        folder.mkdir("TAVCFG");
        // The archive bytes are written verbatim, as one binary string.
        folder.write("TAVCFG/" + zipName,
                     std::string(reinterpret_cast<const char*>(archive.data()), archive.size()));
        return extract_all(tavcfg() + zipName, tavcfg());
    }
};

TEST_F(BuiltinArchives, AdditionalInfoExtractsToItsDatFile) {
    EXPECT_EQ(extract(data::additional_nonmame_info_zip(), "Additional_NonMame_Info.zip"),
              std::vector<std::string>{"Additional_NonMame_Info.dat"});
    const auto lines = lines_of(folder.read("TAVCFG/Additional_NonMame_Info.dat"));
    // One directive per emulator, each followed by the three fields.
    for (const char* directive : {"[emulator=ZINC.EXE]", "[emulator=MODELER.EXE]",
                                  "[emulator=NEBULAM2.EXE]", "[emulator=VIVANONNO.EXE]"})
        EXPECT_TRUE(has_line(lines, directive)) << directive;
    EXPECT_TRUE(has_line(lines, "[DESCRIPTION]"));
    EXPECT_TRUE(has_line(lines, "sfex=Street Fighter EX (Euro 961219)"));
    EXPECT_TRUE(has_line(lines, "sfex=1996"));
    EXPECT_TRUE(has_line(lines, "sfex=Capcom / Arika"));
    EXPECT_TRUE(has_line(lines, "daytona=Daytona USA (Revision A)"));
}

TEST_F(BuiltinArchives, WizsortExtractsToItsIniFile) {
    EXPECT_EQ(extract(data::wizsort_zip(), "wizsort.zip"), std::vector<std::string>{"wizsort.ini"});
    const auto lines = lines_of(folder.read("TAVCFG/wizsort.ini"));
    ASSERT_FALSE(lines.empty());
    // The importer replaces the first line by this directive; it is the directive anyway.
    EXPECT_EQ(lines[0],
              "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;"
              "MAMEWPP.EXE]");
    const std::vector<std::string> expected = {"[DRIVER]",     "pacman=pacman.cpp",
                                               "[RESOLUTION]", "pacman=224x288",
                                               "[BIOS]",       "bangbead=neogeo"};
    // Each search starts from the previous hit, so the expected lines must appear in this order.
    // Once one is missing, the searches after it fail too.
    auto at = lines.begin();
    for (const auto& want : expected) {
        at = std::find(at, lines.end(), want);
        EXPECT_NE(at, lines.end()) << want << " missing or out of order";
    }
    // A game without a BIOS has no BIOS line.
    EXPECT_FALSE(has_line(lines, "pacman="));
}

TEST(ZipMemory, ReadsAnEntryByItsExactName) {
    // Entry names are listed in archive order.
    EXPECT_EQ(data::zip_entry_names(data::builtin_gameinfo_zip()),
              (std::vector<std::string>{"zinc.dat", "modeler.dat", "nebulam2.dat", "vivanonno.dat",
                                        "x64.dat", "n64.dat"}));
    const auto text = data::read_zip_entry(data::builtin_gameinfo_zip(), "x64.dat");
    ASSERT_TRUE(text.has_value());
    // rfind at position 0 is a prefix test: the entry must begin with its title line.
    EXPECT_EQ(text->rfind("Tavrin.exe: C64 Commodore C64 Game Info file\r\n", 0), 0u);
    // The name must match exactly: "X64.DAT" does not find "x64.dat".
    EXPECT_FALSE(data::read_zip_entry(data::builtin_gameinfo_zip(), "X64.DAT").has_value());
    EXPECT_FALSE(data::read_zip_entry(data::builtin_gameinfo_zip(), "mame.dat").has_value());
}

TEST(ZipMemory, RefusesDamagedArchives) {
    const Bytes good = data::builtin_gameinfo_zip();
    // Starts with a zip local header signature but is not an archive.
    const std::string junk = "PK\x03\x04 this is not an archive";
    const std::vector<Bytes> bad = {
        Bytes{}, Bytes(reinterpret_cast<const unsigned char*>(junk.data()), junk.size()),
        good.first(good.size() / 2),  // cut short: no central directory
    };
    for (const Bytes& b : bad) {
        EXPECT_FALSE(data::read_zip_entry(b, "x64.dat").has_value());
        EXPECT_TRUE(data::zip_entry_names(b).empty());
    }
    // A flipped byte inside the compressed data fails the entry's check.
    std::vector<unsigned char> copy(good.begin(), good.end());
    // Flips a byte at offset 200, which the comment above places inside compressed data, so
    // zinc.dat must fail its check.
    copy[200] ^= 0xFF;
    EXPECT_FALSE(data::read_zip_entry(copy, "zinc.dat").has_value());
}

struct NameCase {
    const char* fileName;
    const char* exeName;
    bool matches;
};
// Lets gtest print a case as the file name against the executable name.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.fileName << "\" vs " << c.exeName;
}

class ProgramNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProgramNames, FollowTheExecutableRule) {
    const auto& [fileName, exeName, matches] = GetParam();
    EXPECT_EQ(program_name_matches(fileName, exeName), matches);
}

// Name matching ignores letter case and surrounding spaces, and the extension may be left off. Any
// other extension, a trailing dot, a prefix, a longer name, an empty name, or a bare extension
// does not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramNames,
    ::testing::Values(NameCase{"MAME.EXE", "MAME.EXE", true},
                      NameCase{"mame.exe", "MAME.EXE", true},
                      NameCase{" mame.exe ", "MAME.EXE", true}, NameCase{"mame", "MAME.EXE", true},
                      NameCase{"MaMe", "MAME.EXE", true},
                      NameCase{"winkawaks", "WINKAWAKS.exe", true},
                      NameCase{"mame.sh", "MAME.EXE", false}, NameCase{"mame.", "MAME.EXE", false},
                      NameCase{"mamepp", "MAME.EXE", false}, NameCase{"mam", "MAME.EXE", false},
                      NameCase{"", "MAME.EXE", false}, NameCase{"EXE", ".EXE", false},
                      NameCase{"readme", "README.TXT", false}));

}  // namespace
}  // namespace tav
