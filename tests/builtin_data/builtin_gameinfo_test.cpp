/*
 * Checks the built-in gameinfo texts for each known emulator program. Each text is split into
 * lines and sections the way the gameinfo.dat reader splits it, then checked for line ends, title,
 * date line, a leading global section, and section names that are unique and have the right
 * wildcards. The arcade sections must name MAME sets, and the Zinc sfex section is checked field
 * by field. Further tests check which program names have a text, and how write_builtin_gameinfo
 * writes one into an emulator folder, keeps or replaces an existing file, and refuses in read-only
 * mode or for a missing folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/builtin_data.h"
#include "core/text.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

struct TextCase {
    const char* programFile;
    const char* title;
    const char* knownSection;  // a section the text must hold ("" for none)
    // When true, each section name must end with '*' just before the closing bracket.
    bool wildcards;            // sections are "[Title*]" prefixes
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.programFile;
}

// One shared table, used both by the parameterized suite and by the writing test's loop.
const std::vector<TextCase>& text_cases() {
    static const std::vector<TextCase> cases = {
        {"MODELER.EXE", "Tavrin.exe Gameinfo.dat file for Modeler Version 0.9.3", "[vr]", false},
        {"NEBULAM2.EXE", "Tavrin.exe Gameinfo.dat file for Nebula Model 2 Version 0.9b",
         "[daytona]", false},
        {"VIVANONNO.EXE", "Tavrin.exe Gameinfo.dat file for Vivanonno Version 22.0.3", "[ridgerac]",
         false},
        {"ZINC.EXE", "Tavrin.exe Gameinfo.dat file for Zinc Version 0.9", "[sfex]", false},
        {"X64.EXE", "Tavrin.exe: C64 Commodore C64 Game Info file", "", false},
        {"PROJECT64.EXE", "Tavrin.exe Gameinfo.dat file for Nintendo 64", "[1080 Snowboarding*]",
         true},
        {"ULTRAHLE.EXE", "Tavrin.exe Gameinfo.dat file for Nintendo 64", "[1080 Snowboarding*]",
         true},
        // Not a known emulator, yet served with the Nintendo 64 text.
        {"ULTRA.EXE", "Tavrin.exe Gameinfo.dat file for Nintendo 64", "[1080 Snowboarding*]", true},
    };
    return cases;
}

// A text split as the gameinfo.dat reader splits it.
struct ParsedGameInfo {
    std::vector<std::string> lines;
    std::vector<std::string> headers;                   // in file order
    std::vector<std::vector<std::string>> sectionText;  // lines under each header
};

// A header is any line starting with '[' that contains ']'. The lines before the first header, the
// title and the date line, appear only in `lines`.
ParsedGameInfo parse(const std::string& text) {
    ParsedGameInfo p;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) {
        p.lines.push_back(line);
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos) {
            p.headers.push_back(line);
            p.sectionText.emplace_back();
        } else if (!p.sectionText.empty()) {
            p.sectionText.back().push_back(line);
        }
    }
    return p;
}

class BuiltinGameInfoText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BuiltinGameInfoText, IsAGameInfoFile) {
    const TextCase& c = GetParam();
    const auto text = builtin_gameinfo_text(c.programFile);
    ASSERT_TRUE(text.has_value());
    // Every line ends with CR LF; the writer adds the last one.
    EXPECT_NE(text->substr(text->size() - 2), "\r\n");
    // Every LF must come right after a CR.
    for (std::size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == '\n') {
            ASSERT_TRUE(i > 0 && (*text)[i - 1] == '\r') << "lone LF at " << i;
        }
    }

    const ParsedGameInfo p = parse(*text);
    ASSERT_GE(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[0], c.title);
    // The second line must start with "Date".
    EXPECT_EQ(p.lines[1].rfind("Date", 0), 0u) << p.lines[1];

    ASSERT_FALSE(p.headers.empty());
    EXPECT_EQ(p.headers[0], "[global]");
    EXPECT_FALSE(p.sectionText[0].empty());

    std::set<std::string> names;
    // Starts at 1 to skip the global section.
    for (std::size_t i = 1; i < p.headers.size(); ++i) {
        const std::string& h = p.headers[i];
        SCOPED_TRACE(h);
        EXPECT_EQ(h.back(), ']');
        // Sections are compared in upper case, so two that differ only in letter case count as
        // duplicates.
        EXPECT_TRUE(names.insert(upper(h)).second) << "section twice";
        EXPECT_NE(upper(h), "[GLOBAL]");
        if (c.wildcards) {
            // For example, "[1080 Snowboarding*]" has 20 characters with its '*' at index 18. The
            // first '*' must be that one.
            EXPECT_EQ(h.find('*'), h.size() - 2);
        } else {
            EXPECT_EQ(h.find('*'), std::string::npos);
        }
        // The first line of a section is the game's title.
        ASSERT_FALSE(p.sectionText[i].empty());
        EXPECT_FALSE(trim(p.sectionText[i][0]).empty());
    }
    if (c.knownSection[0]) {
        EXPECT_EQ(names.count(upper(c.knownSection)), 1u);
    } else {
        // With no known section given, as for X64.EXE, the text has the global section only.
        EXPECT_EQ(p.headers.size(), 1u);  // the global section only
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, BuiltinGameInfoText, ::testing::ValuesIn(text_cases()));

TEST(BuiltinGameInfo, ArcadeSectionsAreMameSetNames) {
    std::set<std::string_view> sets;
    for (const auto& g : builtin_mame_games()) sets.insert(g.setname);
    for (const char* program : {"MODELER.EXE", "NEBULAM2.EXE", "VIVANONNO.EXE", "ZINC.EXE"}) {
        // value_or("") turns a missing text into no headers, so the assertion below fails and
        // names the program.
        const ParsedGameInfo p = parse(builtin_gameinfo_text(program).value_or(""));
        ASSERT_GT(p.headers.size(), 1u) << program;
        for (std::size_t i = 1; i < p.headers.size(); ++i) {
            const std::string& h = p.headers[i];
            // Strips the brackets to get the set name.
            EXPECT_EQ(sets.count(h.substr(1, h.size() - 2)), 1u) << program << " " << h;
        }
    }
}

TEST(BuiltinGameInfo, ZincSectionDescribesTheGame) {
    // Looked up as "zinc", lower case with no extension.
    const ParsedGameInfo p = parse(builtin_gameinfo_text("zinc").value_or(""));
    std::vector<std::string> sfex;
    for (std::size_t i = 0; i < p.headers.size(); ++i)
        if (p.headers[i] == "[sfex]") sfex = p.sectionText[i];
    ASSERT_GE(sfex.size(), 5u);
    EXPECT_EQ(sfex[0], "Street Fighter EX (Euro 961219)");
    EXPECT_EQ(sfex[1], "Year: 1996");
    EXPECT_EQ(sfex[2], "Manufacturer: Capcom / Arika");
    EXPECT_EQ(sfex[3], "Players: 2");
    EXPECT_EQ(sfex[4], "Game Controls: 8-way joystick, 6 buttons");
}

TEST(BuiltinGameInfo, OnlyKnownProgramsHaveAText) {
    for (const char* p : {"ZINC.EXE", "zinc", "Zinc.exe", "ultra", "project64", "X64.exe"})
        EXPECT_TRUE(has_builtin_gameinfo(p)) << p;
    // The match is not loose: "ZINC.EX", "zinc.sh" and "ULTRA64.EXE" have no text, though "ultra"
    // does.
    for (const char* p : {"MAME.EXE", "mame", "zinc.sh", "ZINC.EX", "FCEU.EXE", "", "ULTRA64.EXE"})
        EXPECT_FALSE(has_builtin_gameinfo(p)) << p;
    EXPECT_FALSE(builtin_gameinfo_text("MAME.EXE").has_value());
}

class WriteBuiltinGameInfo : public test::ProgramTest {
protected:
    // A folder relative to the test folder, ending with a separator.
    std::string emu = "emus/Zinc/";
    WriteBuiltinGameInfo() { folder.mkdir("emus/Zinc"); }
    std::string written() const { return folder.read(emu + "gameinfo.dat"); }
};

TEST_F(WriteBuiltinGameInfo, WritesTheTextForEachKnownProgram) {
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.programFile);
        ASSERT_TRUE(write_builtin_gameinfo(*ctx, emu, c.programFile, true));
        const std::string text = written();
        // The written file is the text followed by the final CR LF.
        EXPECT_EQ(text, *builtin_gameinfo_text(c.programFile) + "\r\n");
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.title);
    }
}

TEST_F(WriteBuiltinGameInfo, TakesRelativeAndAbsoluteFoldersAndTheExtensionlessName) {
    // "emus/zinc" names the folder created as "emus/Zinc", without a trailing separator.
    EXPECT_TRUE(write_builtin_gameinfo(*ctx, "emus/zinc", "zinc", false));  // any letter case
    EXPECT_EQ(written().rfind("Tavrin.exe Gameinfo.dat file for Zinc Version 0.9\r\n", 0), 0u);

    folder.mkdir("n64");
    EXPECT_TRUE(write_builtin_gameinfo(*ctx, folder.path() + "n64/", "ultra", false));
    EXPECT_EQ(folder.read("n64/gameinfo.dat")
                  .rfind("Tavrin.exe Gameinfo.dat file for Nintendo 64\r\n", 0),
              0u);
}

TEST_F(WriteBuiltinGameInfo, WritesNothingForAnUnknownProgram) {
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, emu, "FCEU.EXE", true));
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, emu, "MAME.EXE", true));
    EXPECT_FALSE(folder.exists(emu + "gameinfo.dat"));
}

TEST_F(WriteBuiltinGameInfo, KeepsAnExistingFileUnlessAskedToReplaceIt) {
    // The existing file is found whatever its letter case, and it is the one replaced.
    folder.write(emu + "GameInfo.DAT", "mine\r\n");
    // With replace off, an existing file makes the call answer false and leaves the file
    // untouched.
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, emu, "ZINC.EXE", false));
    EXPECT_EQ(folder.read(emu + "GameInfo.DAT"), "mine\r\n");

    EXPECT_TRUE(write_builtin_gameinfo(*ctx, emu, "ZINC.EXE", true));
    EXPECT_EQ(folder.read(emu + "GameInfo.DAT"), *builtin_gameinfo_text("ZINC.EXE") + "\r\n");
    // The replacement went into the existing file, not into a second lower-case one.
    EXPECT_FALSE(folder.exists(emu + "gameinfo.dat"));
}

TEST_F(WriteBuiltinGameInfo, WritesNothingInReadOnlyMode) {
    ctx->flags.readonlymode = true;
    // In read-only mode the call answers false whether or not replace is asked for.
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, emu, "ZINC.EXE", false));
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, emu, "ZINC.EXE", true));
    EXPECT_FALSE(folder.exists(emu + "gameinfo.dat"));
}

TEST_F(WriteBuiltinGameInfo, AnswersNoForAMissingFolder) {
    EXPECT_FALSE(write_builtin_gameinfo(*ctx, "emus/Nowhere/", "ZINC.EXE", false));
    // A missing folder is not created.
    EXPECT_FALSE(folder.exists("emus/Nowhere"));
}

}  // namespace
}  // namespace tav
