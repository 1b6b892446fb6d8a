// Logiqx XML datafiles and catver.ini: what their readers take from them and
// the field-format text they are converted into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "maintenance/catver_reader.h"
#include "maintenance/import_formats.h"
#include "maintenance/logiqx_reader.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

// Fixture folder from a build definition; file names are appended to it directly, as in kFixtures
// + "logiqx.xml".
const std::string kFixtures = TAVRIN_FORMATS_FIXTURES;

// Collects every line LineReader::next yields, in order, stopping at its first false.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

// The converted file after its two opening comment lines.
std::vector<std::string> body(const std::string& text) {
    auto lines = lines_of(text);
    // EXPECT rather than ASSERT: gtest's ASSERT macros only work in functions returning void, and
    // this one returns the lines.
    EXPECT_GE(lines.size(), 2u);
    // rfind with start 0 tests a prefix, so the second line must begin with the creator stamp; the
    // first line is not checked.
    EXPECT_EQ(lines[1].rfind("; Created by Tavrin.exe ", 0), 0u);
    // Erases at most as many lines as exist, so a short file gives an empty body instead of
    // erasing past the end.
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    return lines;
}

// Feeds the text in two calls split at cut, only the second flagged as the end, and collects every
// game the sink receives; the sink returns true so reading goes on. With cut 0 the whole text
// arrives in the final call; with cut equal to the size the final call is empty. For a 100-byte
// text and cut 37 the calls get 37 and then 63 bytes.
std::vector<LogiqxGame> read_games(const std::string& xml, std::size_t cut, LogiqxStatus& status) {
    std::vector<LogiqxGame> games;
    LogiqxReader reader([&](const LogiqxGame& g) {
        games.push_back(g);
        return true;
    });
    // When the first call returns false the final call is skipped.
    if (reader.feed(xml.data(), cut, false)) reader.feed(xml.data() + cut, xml.size() - cut, true);
    status = reader.status();
    return games;
}

// Registers one emulator, "MAME 0.250" in MAME/ running mame.exe; the conversions are called with
// that name, write into its folder and head the result with [Emulator=mame.exe].
class ConvertedFormatsTest : public ProgramTest {
protected:
    ConvertedFormatsTest() {
        folder.mkdir("TAVCFG");
        folder.mkdir("MAME");
        ctx->registry.emurecarray = {make_emulator("MAME 0.250", "MAME/", "mame.exe")};
    }
};

TEST_F(ConvertedFormatsTest, ALogiqxDatafileBecomesTheFieldFormat) {
    ASSERT_EQ(field_format_file(*ctx, kFixtures + "logiqx.xml", ImportFormat::Logiqx, "MAME 0.250"),
              folder.path() + "MAME/Tavrin_exe_datafile_mame.dat");
    // Of the fixture's seven games only five appear; nodata, read with an empty description, is in
    // no section. kof98 gets a PARENT from its romof alone (its cloneof is empty, as the reader
    // test shows) but no CLONE line, while puckman and the Café set have both. Text values are
    // quoted, CLONE flags are a bare Y, and an unknown year keeps its question marks.
    const std::vector<std::string> expected = {
        "",
        "[Emulator=mame.exe]",
        "",
        "[DESCRIPTION]",
        "pacman=\"Pac-Man (Midway)\"",
        "puckman=\"PuckMan & \"friends\" (Japan set 1)\"",
        "kof98=\"The King of Fighters '98\"",
        // The quotes keep the value's own apostrophe when the import takes
        // one pair off.
        "88games=\"'88 Games\"",
        // A name that ends like an extension keeps its ending through the
        // import's comparison without extension.
        "Caf\xE9 Racer v1.1.zip=\"Caf\xE9 Racer - \"Deluxe\"\"",
        "",
        "[YEAR]",
        "pacman=\"1980\"",
        "puckman=\"1980\"",
        "kof98=\"1998\"",
        "88games=\"1988\"",
        "Caf\xE9 Racer v1.1.zip=\"19??\"",
        "",
        "[MANUFACTURER]",
        "pacman=\"Namco (Midway license)\"",
        "puckman=\"Namco\"",
        "kof98=\"SNK\"",
        "88games=\"Konami\"",
        "Caf\xE9 Racer v1.1.zip=\"\xC5nd Co.\"",
        "",
        "[PARENT]",
        "puckman=\"pacman\"",
        "kof98=\"neogeo\"",
        "Caf\xE9 Racer v1.1.zip=\"Caf\xE9 Racer (World)\"",
        "",
        "[CLONE]",
        "puckman=Y",
        "Caf\xE9 Racer v1.1.zip=Y",
    };
    EXPECT_EQ(body(folder.read("MAME/Tavrin_exe_datafile_mame.dat")), expected);
}

TEST_F(ConvertedFormatsTest, CatverBecomesTheFieldFormat) {
    ASSERT_EQ(field_format_file(*ctx, kFixtures + "catver.ini", ImportFormat::CatVer, "MAME 0.250"),
              folder.path() + "MAME/Tavrin_exe_datafile_mame.dat");
    // bonanza has no VERADDED line and mjgirl appears only under MATURE, so each section lists
    // just the sets that had that value; versions are kept as written, like ".36rc1".
    const std::vector<std::string> expected = {
        "",
        "[Emulator=mame.exe]",
        "",
        "[CATEGORY]",
        "005=\"Maze / Shooter Small\"",
        "1941=\"Shooter / Flying Vertical\"",
        "bonanza=\"Casino / Cards\"",
        "pacman=\"Maze / Collect\"",
        "",
        "[VERADDED]",
        "005=\"0.127\"",
        "1941=\".36rc1\"",
        "pacman=\".37b5\"",
        "",
        // catver.ini marks adult games in their category.
        "[MATURE]",
        "bonanza=Y",
        "mjgirl=Y",
    };
    EXPECT_EQ(body(folder.read("MAME/Tavrin_exe_datafile_mame.dat")), expected);
}

TEST(LogiqxReader, ReadsTheSameGamesWhereverTheFileIsCut) {
    std::string xml;
    ASSERT_EQ(platform::read_file(kFixtures + "logiqx.xml", xml), platform::ReadResult::Complete);
    // Cut 0 puts the whole text into the final feed, giving the reference list the cut runs are
    // compared with.
    LogiqxStatus whole{};
    const auto games = read_games(xml, 0, whole);
    ASSERT_EQ(whole, LogiqxStatus::Complete);
    ASSERT_EQ(games.size(), 7u);
    EXPECT_EQ(games[1].name, "puckman");
    EXPECT_EQ(games[1].cloneof, "pacman");
    EXPECT_EQ(games[1].romof, "pacman");
    EXPECT_EQ(games[1].description, "PuckMan & \"friends\" (Japan set 1)");
    EXPECT_EQ(games[2].romof, "neogeo");
    EXPECT_EQ(games[2].cloneof, "");
    EXPECT_EQ(games[4].name, "Caf\xE9 Racer v1.1");
    EXPECT_EQ(games[5].name, "nodata");
    EXPECT_EQ(games[5].description, "");
    // Cuts every 37 bytes fall at varied places inside tags, attributes and text, so the reader
    // must carry partial input from one feed to the next and still deliver the same games.
    for (std::size_t cut = 1; cut < xml.size(); cut += 37) {
        LogiqxStatus status{};
        const auto again = read_games(xml, cut, status);
        EXPECT_EQ(status, LogiqxStatus::Complete) << cut;
        ASSERT_EQ(again.size(), games.size()) << cut;
        for (std::size_t i = 0; i < games.size(); ++i) {
            EXPECT_EQ(again[i].name, games[i].name) << cut;
            EXPECT_EQ(again[i].description, games[i].description) << cut;
        }
    }
}

TEST(LogiqxReader, BlanksAndByteOrderMarksBeforeTheDocumentReadAlikeWhereverCut) {
    std::string xml;
    ASSERT_EQ(platform::read_file(kFixtures + "logiqx.xml", xml), platform::ReadResult::Complete);
    const std::string bom = "\xEF\xBB\xBF";
    // Tabs, a blank and a newline mixed with one or two byte order marks before the document.
    for (const std::string& head : {"\t\t" + bom + "\t", bom + " " + bom, bom + "\n"}) {
        const std::string text = head + xml;
        LogiqxStatus whole{};
        const auto games = read_games(text, 0, whole);
        EXPECT_EQ(whole, LogiqxStatus::Complete);
        EXPECT_EQ(games.size(), 7u);
        // Every cut inside the leading bytes, the mark itself included.
        for (std::size_t cut = 1; cut <= head.size() + 1; ++cut) {
            LogiqxStatus status{};
            EXPECT_EQ(read_games(text, cut, status).size(), games.size()) << cut;
            EXPECT_EQ(status, whole) << cut;
        }
    }
}

TEST(LogiqxReader, EndsOnBrokenOrForeignDocuments) {
    struct Case {
        std::string xml;
        LogiqxStatus status;
        std::size_t games;
    };
    // Each text is fed whole with an empty final call. A text ending inside an element is Broken
    // yet keeps the game finished before it; a root other than datafile, non-XML text and empty
    // input are Broken with no games.
    const std::vector<Case> cases = {
        {"<datafile><game name=\"a\"><description>A</description></game>"
         "<game name=\"b\"><descr",
         LogiqxStatus::Broken, 1},
        {"<mame><machine name=\"a\"/></mame>", LogiqxStatus::Broken, 0},
        {"not xml at all", LogiqxStatus::Broken, 0},
        {"", LogiqxStatus::Broken, 0},
        {"<datafile><game name=\"a\"/><game name=\"b\"/></datafile>", LogiqxStatus::Complete, 2},
        // Deeper elements of the same names are not games.
        {"<datafile><header><game name=\"x\"/></header></datafile>", LogiqxStatus::Complete, 0},
        // Declared in the Windows Western code page: 0x92 is a quote, 0xE9 é.
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><datafile><game name=\"a\">"
         "<description>Caf\xE9 \x92s</description></game></datafile>",
         LogiqxStatus::Complete, 1},
    };
    for (const Case& c : cases) {
        LogiqxStatus status{};
        const auto games = read_games(c.xml, c.xml.size(), status);
        EXPECT_EQ(status, c.status) << c.xml;
        EXPECT_EQ(games.size(), c.games) << c.xml;
        // Only the code-page case checks text: 0xE9 arrives as the same single byte and 0x92 as a
        // plain apostrophe.
        if (!games.empty() && c.xml.find("windows-1252") != std::string::npos) {
            EXPECT_EQ(games[0].description, "Caf\xE9 's");
        }
    }
}

TEST(LogiqxReader, TheSinkCanStopTheReading) {
    const std::string xml = "<datafile><game name=\"a\"/><game name=\"b\"/></datafile>";
    int seen = 0;
    // ++seen < 1 is false on the first game, so feed returns false, the status is Stopped and the
    // second game is never delivered.
    LogiqxReader reader([&](const LogiqxGame&) { return ++seen < 1; });
    EXPECT_FALSE(reader.feed(xml.data(), xml.size(), true));
    EXPECT_EQ(reader.status(), LogiqxStatus::Stopped);
    EXPECT_EQ(seen, 1);
}

TEST_F(ConvertedFormatsTest, ABrokenLogiqxFileKeepsTheGamesBeforeTheBreak) {
    const std::string cut = folder.write(
        "cut.xml", "<datafile><game name=\"a\"><description>A</description></game><game na");
    // The conversion still succeeds with the one finished game; sections left without values, here
    // all but DESCRIPTION, are not written.
    ASSERT_EQ(field_format_file(*ctx, cut, ImportFormat::Logiqx, "MAME 0.250"),
              folder.path() + "MAME/Tavrin_exe_datafile_mame.dat");
    EXPECT_EQ(
        body(folder.read("MAME/Tavrin_exe_datafile_mame.dat")),
        (std::vector<std::string>{"", "[Emulator=mame.exe]", "", "[DESCRIPTION]", "a=\"A\""}));
}

TEST(CatVerReader, TakesTheLinesOfItsTwoSections) {
    // One reader serves every case because it keeps the current section from line to line, so the
    // cases must run in this order.
    CatVerReader reader;
    struct Case {
        std::string line;
        bool entry;
        CatVerEntry::Section section;
        std::string set, value;
        bool mature;
    };
    using S = CatVerEntry::Section;
    // Section headers match regardless of case and give no entry; lines before any header,
    // comments and empty values give none either. Set and value are trimmed, a category loses its
    // mature mark and sets the flag, and bytes 0x93 and 0x94 come out as plain double quotes. An
    // unknown section such as ROOT_FOLDER stops taking lines, so the last 005=Maze is not an
    // entry.
    const std::vector<Case> cases = {
        {"a=before any section", false, S::Category, "", "", false},
        {"[category]", false, S::Category, "", "", false},
        {" 005 = Maze ", true, S::Category, "005", "Maze", false},
        {"x=Tabletop * mature *", true, S::Category, "x", "Tabletop", true},
        {"; a comment", false, S::Category, "", "", false},
        {"y=", false, S::Category, "", "", false},
        {"[VerAdded]", false, S::Category, "", "", false},
        {"005=0.127", true, S::VerAdded, "005", "0.127", false},
        // The mature mark belongs to categories only.
        {"z=0.1 * Mature *", true, S::VerAdded, "z", "0.1 * Mature *", false},
        {"w=\x93Quoted\x94", true, S::VerAdded, "w", "\"Quoted\"", false},
        {"[ROOT_FOLDER]", false, S::Category, "", "", false},
        {"005=Maze", false, S::Category, "", "", false},
    };
    for (const Case& c : cases) {
        CatVerEntry e;
        ASSERT_EQ(reader.line(c.line, e), c.entry) << c.line;
        if (!c.entry) continue;
        EXPECT_EQ(e.section, c.section) << c.line;
        EXPECT_EQ(e.set, c.set) << c.line;
        EXPECT_EQ(e.value, c.value) << c.line;
        EXPECT_EQ(e.mature, c.mature) << c.line;
    }
}

}  // namespace
}  // namespace tav::test
