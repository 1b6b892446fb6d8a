// The field format reader line by line: headers, directives, sections that
// end a field, value lines and the MATURE values.
#include "maintenance/field_format.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using Kind = FieldLine::Kind;

// Several spellings pick one field: "[DESC]" and "[game description]" both give romdesc. A
// bracketed section name that is not imported, such as FOLDER_SETTINGS, gives None. So does a bare
// name without brackets, so only a full header selects a field.
TEST(FieldFormat, HeadersAreComparedUpperCased) {
    const std::pair<const char*, ImportField> cases[] = {
        {"[Genre]", ImportField::Genre},
        {"[DESC]", ImportField::romdesc},
        {"[game description]", ImportField::romdesc},
        {"[Set]", ImportField::ROMSET},
        {"[MATURE]", ImportField::Mature},
        {"[VerAdded]", ImportField::VerAdded},
        {"[FOLDER_SETTINGS]", ImportField::None},
        {"Genre", ImportField::None},
    };
    for (const auto& [line, field] : cases) EXPECT_EQ(import_field_header(line), field) << line;
}

// A directive's list is split at semicolons and each name is trimmed. Names without a dot and
// empty entries drop out. An empty list is still a directive, one naming no program, while any
// other key or a line cut short before '=' gives nullopt.
TEST(FieldFormat, DirectiveNamesPrograms) {
    struct Case {
        const char* line;
        std::optional<std::vector<std::string>> programs;
    };
    const Case cases[] = {
        {"[emulator=MAME.EXE;DMAME.EXE]", std::vector<std::string>{"MAME.EXE", "DMAME.EXE"}},
        {"[EMULATOR= zinc.exe ; nodot ;]", std::vector<std::string>{"zinc.exe"}},
        // The last character goes whatever it is.
        {"[Emulator=gens.exe;mame.exe", std::vector<std::string>{"gens.exe", "mame.ex"}},
        {"[emulator=]", std::vector<std::string>{}},
        {"[emulators=mame.exe]", std::nullopt},
        {"[emulator", std::nullopt},
    };
    // Take "[Emulator=gens.exe;mame.exe": the missing ']' is not checked, and the final character
    // is dropped anyway, which leaves "mame.ex".
    for (const auto& c : cases) EXPECT_EQ(emulator_directive(c.line), c.programs) << c.line;
    // "[emulator=" plus fifty a's plus ".exe]" holds a 54-character name, and it comes back cut to
    // its first 40 characters.
    const auto longName = emulator_directive("[emulator=" + std::string(50, 'a') + ".exe]");
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->front().size(), 40u);
}

// The line splits at the first '=', so "a=b=c" gives game "a" and value "b=c". Both sides are
// trimmed, and enclosing quotes of both kinds are removed, so '"x"' gives x.
TEST(FieldFormat, ValueLinesLoseQuotesAndKeepTheRest) {
    struct Case {
        const char* line;
        const char* game;
        const char* value;
    };
    const Case cases[] = {
        {"'pacman.zip'=\"Pac-Man\"", "pacman.zip", "Pac-Man"},
        {" 1941 = Shooter / Flying ", "1941", "Shooter / Flying"},
        {"a=b=c", "a", "b=c"},
        {"'\"x\"'='\"y\"'", "x", "y"},
        {"x=", "x", ""},
    };
    for (const auto& c : cases) {
        const auto v = split_value_line(c.line);
        ASSERT_TRUE(v) << c.line;
        EXPECT_EQ(v->game, c.game) << c.line;
        EXPECT_EQ(v->value, c.value) << c.line;
    }
    // A line with no '=' is not a value line at all, whereas "x=" is one with an empty value.
    EXPECT_FALSE(split_value_line("no equals sign"));
}

TEST(FieldFormat, MatureValues) {
    // "mature" in either letter case, bare or inside asterisks, gives 'Y', and so does an exact
    // upper-case "Y". Lower-case "y", "yes" and the empty value all give 'N'.
    const std::pair<const char*, char> cases[] = {{"mature", 'Y'}, {"*MATURE*", 'Y'}, {"Y", 'Y'},
                                                  {"yes", 'N'},    {"y", 'N'},        {"", 'N'}};
    for (const auto& [value, mark] : cases) EXPECT_EQ(mature_mark(value), mark) << value;
}

// The reader's current field starts as None, so value lines before any header yield Nothing. A
// known header sets the field and yields Nothing itself. Blank lines, ';' comments, directives and
// an unterminated '[' line leave the field as it is. An unknown section clears it, so its values
// are skipped until the next known header.
TEST(FieldFormat, ReaderKeepsTheCurrentFieldUntilAnotherSection) {
    FieldFormatReader reader;
    struct Step {
        const char* line;
        Kind kind;
        ImportField field;
    };
    const Step steps[] = {
        {"before=ignored", Kind::Nothing, ImportField::None},
        {"[Genre]", Kind::Nothing, ImportField::None},
        {"005=Maze", Kind::Value, ImportField::Genre},
        {"", Kind::Nothing, ImportField::None},
        {"; a comment", Kind::Nothing, ImportField::None},
        {"[emulator=mame.exe]", Kind::Directive, ImportField::None},
        {"1941=Shooter", Kind::Value, ImportField::Genre},  // a directive keeps the field
        {"[unterminated", Kind::Nothing, ImportField::None},
        {"1941j=Shooter", Kind::Value, ImportField::Genre},
        {"[FOLDER_SETTINGS]", Kind::Nothing, ImportField::None},
        {"pacman=ignored", Kind::Nothing, ImportField::None},
        {"[CATEGORY]", Kind::Nothing, ImportField::None},
        {"  pacman=Maze  ", Kind::Value, ImportField::Category},
    };
    for (const auto& s : steps) {
        const FieldLine line = reader.read(s.line);
        EXPECT_EQ(line.kind, s.kind) << s.line;
        // The field is only compared for value lines; the other kinds carry no field these steps
        // rely on.
        if (s.kind == Kind::Value) EXPECT_EQ(line.field, s.field) << s.line;
    }
}

TEST(FieldFormat, WizsortFirstLineIsTheMameDirective) {
    // Built with true, the reader turns its first line into a directive whatever that line says.
    // Here the directive lists seven programs, starting with MAME.EXE.
    FieldFormatReader reader(true);
    const FieldLine first = reader.read(";; wizsort.ini 0.78 ;;");
    ASSERT_EQ(first.kind, Kind::Directive);
    EXPECT_EQ(first.programs.size(), 7u);
    EXPECT_EQ(first.programs.front(), "MAME.EXE");
    // Only the first line.
    EXPECT_EQ(reader.read("[emulator=zinc.exe]").programs, std::vector<std::string>{"zinc.exe"});
}

// A manual value always replaces the old one, "N/A" and the empty value included. An automatic
// value goes only into an empty field, and there "N/A" counts as no value. The one-character clone
// field shows the marks: automatic "N/A" on a blank gives 'N', and automatic "Yes" leaves an
// existing 'N'. Manual "Yes" sets 'Y', and manual empty resets it to blank.
TEST(FieldFormat, ManualOverwritesAutomaticFillsOnlyEmptyFields) {
    struct Case {
        ImportField field;
        const char* value;
        bool automatic;
        const char* genreBefore;
        char cloneBefore;
        const char* genreAfter;
        char cloneAfter;
    };
    const Case cases[] = {
        {ImportField::Genre, "Shooter", false, "Maze", ' ', "Shooter", ' '},
        {ImportField::Genre, "N/A", false, "Maze", ' ', "N/A", ' '},
        {ImportField::Genre, "Shooter", true, "Maze", ' ', "Maze", ' '},
        {ImportField::Genre, "Shooter", true, "", ' ', "Shooter", ' '},
        {ImportField::Genre, "N/A", true, "", ' ', "", ' '},
        {ImportField::clone, "N/A", true, "", ' ', "", 'N'},
        {ImportField::clone, "Yes", true, "", 'N', "", 'N'},
        {ImportField::clone, "Yes", false, "", 'N', "", 'Y'},
        {ImportField::clone, "", false, "", 'N', "", ' '},
    };
    for (const auto& c : cases) {
        GameRow g;
        g.Genre = c.genreBefore;
        g.clone = c.cloneBefore;
        apply_import_value(g, c.field, c.value, c.automatic);
        EXPECT_EQ(g.Genre.str(), c.genreAfter) << c.value << " automatic " << c.automatic;
        EXPECT_EQ(g.clone, c.cloneAfter) << c.value << " automatic " << c.automatic;
    }
    GameRow g;
    // A 100-character description is stored as its first 65 characters; the longer value is not
    // refused.
    apply_import_value(g, ImportField::romdesc, std::string(100, 'd'), false);
    EXPECT_EQ(g.romdesc.size(), 65u);  // cut to the field's capacity
}

}  // namespace
}  // namespace tav
