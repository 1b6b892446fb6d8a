// The import's file kinds on disk: detection by content, convert_datafile
// into an emulator's folder, and where field_format_file puts what it
// converts.
#include "maintenance/import_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

// The fixture file names below are appended straight to this build-time folder path, so it has to
// end with a path separator for them to resolve.
const std::string kFixtures = TAVRIN_FORMATS_FIXTURES;

// Lines of a converted file, its second line (the time it was made) left out.
std::vector<std::string> lines_without_time(const std::string& text) {
    // The reader's lines are returned without their line ends, so the comparisons below see only
    // text.
    std::vector<std::string> lines;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    // Only a file of two or more lines has a time line to drop. rfind at position 0 works as a
    // starts-with test. The second check makes sure something follows the prefix. Erasing the line
    // lets whole files be compared exactly from run to run.
    if (lines.size() > 1) {
        EXPECT_EQ(lines[1].rfind("; Created by Tavrin.exe ", 0), 0u) << lines[1];
        EXPECT_GT(lines[1].size(), std::string("; Created by Tavrin.exe ").size());
        lines.erase(lines.begin() + 1);
    }
    return lines;
}

// The program folder is set up in the constructor. Only the second emulator's folder is created,
// so only its conversions have a place to be written.
class ImportFormatsTest : public ProgramTest {
protected:
    ImportFormatsTest() {
        folder.mkdir("TAVCFG");
        folder.mkdir("Atari");
        // Order matters: converted_datafile_path below looks emulators up by number. Number 2
        // resolves to the second entry, and 3, past both, resolves to nothing.
        ctx->registry.emurecarray = {make_emulator("MAME", "MAME/", "mame.exe"),
                                     make_emulator("Atari 2600", "Atari/", "Stella.exe")};
    }
    // The fixed path where a conversion for the second emulator is expected. convert_datafile and
    // field_format_file return it whenever they write there.
    std::string atari_target() const {
        return folder.path() + "Atari/Tavrin_exe_datafile_Stella.dat";
    }
};

TEST_F(ImportFormatsTest, DetectsEachKindByContent) {
    struct Case {
        const char* name;
        std::string contents;
        ImportFormat format;
    };
    // A minimal XML datafile whose root element is the datafile one.
    const std::string logiqx = "<?xml version=\"1.0\"?>\n<datafile><game name=\"a\"/></datafile>\n";
    // The cases show that brackets or XML tags appearing somewhere in a file do not decide its
    // kind. Only the XML root, the category headers without field directives, or two datafile
    // headers do.
    const std::vector<Case> cases = {
        {"field.txt", crlf({"[emulator=MAME.EXE]", "[Genre]", "005=Maze"}), ImportFormat::Field},
        {"field.dat", crlf({"[Genre]", "005=Maze", "[Category]", "005=Maze"}), ImportFormat::Field},
        // A value that mentions the XML root does not make the file XML.
        {"mentions.txt", crlf({"[DESCRIPTION]", "game=<datafile> tools demo"}),
         ImportFormat::Field},
        {"starts.txt", crlf({"<datafile> is the root we read", "[Genre]", "a=b"}),
         ImportFormat::Field},
        {"empty.txt", "", ImportFormat::Field},
        {"binary.bin", std::string("PK\3\4\0\0[DAT]\r\n[GAMES]\r\n\0\xAC", 18),
         ImportFormat::Field},
        {"logiqx.dat", logiqx, ImportFormat::Logiqx},
        {"doctype.xml",
         "\xEF\xBB\xBF  \r\n<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
         "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
         "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile><header/></datafile>",
         ImportFormat::Logiqx},
        // MAME's own list and other XML are not datafiles.
        {"mame.xml", "<?xml version=\"1.0\"?>\n<mame build=\"0.250\"><machine name=\"a\"/></mame>",
         ImportFormat::Field},
        {"broken.xml", "<?xml version=\"1.0\"?>\n<<datafile>", ImportFormat::Field},
        {"catver.ini",
         crlf({";; CatVer ;;", "[FOLDER_SETTINGS]", "RootFolderIcon mame", "[Category]", "005=Maze",
               "[VerAdded]", "005=0.127"}),
         ImportFormat::CatVer},
        {"veradded.ini", crlf({"[veradded]", "005=0.127"}), ImportFormat::CatVer},
        // With a directive or another field header it is the field format.
        {"directive.ini", crlf({"[Category]", "005=Maze", "[EMULATOR=MAME.EXE]"}),
         ImportFormat::Field},
        {"genre.ini", crlf({"[Category]", "005=Maze", "[GENRE]", "005=Maze"}), ImportFormat::Field},
        {"nolines.ini", crlf({"[Category]", "no set here", "[Other]", "a=b"}), ImportFormat::Field},
        {"datafile.dat", crlf({"[CREDITS]", "author=x", "[DAT]", "version=2.50", "[GAMES]"}),
         ImportFormat::Datafile},
    };
    // Each case goes through a real file, because detection reads only from disk.
    for (const Case& c : cases) {
        const std::string path = folder.write(c.name, c.contents);
        EXPECT_EQ(detect_import_format(path), c.format) << c.name;
    }
    // A missing path and a folder both fall back to the field kind rather than failing.
    EXPECT_EQ(detect_import_format(folder.path() + "missing.txt"), ImportFormat::Field);
    EXPECT_EQ(detect_import_format(folder.path() + "TAVCFG"), ImportFormat::Field);
    // The shared fixture files, which the conversion tests below use, get the same detection as
    // the inline cases.
    EXPECT_EQ(detect_import_format(kFixtures + "tosec_style.dat"), ImportFormat::Datafile);
    EXPECT_EQ(detect_import_format(kFixtures + "goodtools_style.dat"), ImportFormat::Datafile);
    EXPECT_EQ(detect_import_format(kFixtures + "logiqx.xml"), ImportFormat::Logiqx);
    EXPECT_EQ(detect_import_format(kFixtures + "catver.ini"), ImportFormat::CatVer);
}

TEST_F(ImportFormatsTest, ADatafileHasTwoOfItsHeadersInItsFirstTwentyLines) {
    struct Case {
        std::vector<std::string> lines;
        bool datafile;
    };
    std::vector<std::string> late(19, "comment");
    late.push_back("[DAT]");
    late.push_back("[GAMES]");
    std::vector<std::string> justInTime(18, "comment");
    justInTime.push_back("  [dat] ");
    justInTime.push_back("[Games]");
    // Any two headers count, even the same one twice. A header followed by other text on its line
    // does not count.
    const std::vector<Case> cases = {
        {{"[CREDITS]", "[EMULATOR]"}, true},
        {{"[GAMES]", "[GAMES]"}, true},
        {{"[DAT]"}, false},
        {{"[DAT] x", "[GAMES]"}, false},
        {late, false},
        {justInTime, true},
    };
    // The index names each file and each failure message.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string path =
            folder.write("d" + std::to_string(i) + ".dat", crlf(cases[i].lines));
        EXPECT_EQ(is_datafile(path), cases[i].datafile) << i;
    }
    // A file that cannot be opened is not a datafile.
    EXPECT_FALSE(is_datafile(folder.path() + "missing.dat"));
}

// In the expected output, each section is sorted ignoring case. A line appears in the year or
// maker section only when its description yields one. "Pitfall" gets a maker without a year
// because another line makes that maker known. "Utility Disk" and the "(-)" maker get neither.
TEST_F(ImportFormatsTest, ConvertsATosecDatafileSavedInTheWindowsCodePage) {
    // On success the path of the written file is returned, not the datafile's.
    const std::string path = convert_datafile(*ctx, kFixtures + "tosec_style.dat", "Atari 2600");
    ASSERT_EQ(path, atari_target());
    // The expected text holds é as the single byte E9, so output is written in 8-bit text whatever
    // the input's encoding.
    EXPECT_EQ(lines_without_time(folder.read("Atari/Tavrin_exe_datafile_Stella.dat")),
              (std::vector<std::string>{
                  "; Additional Gameinfo.dat for Atari 2600",
                  "",
                  "[Emulator=Stella.exe]",
                  "",
                  "[DESCRIPTION]",
                  "Adventure (1978)(Atari)=Adventure (1978)(Atari)",
                  "Asteroids (PAL)(1981)(Atari)=Asteroids (PAL)(1981)(Atari)",
                  "Caf\xE9 Racer (198x)(Activision)=Caf\xE9 Racer (198x)(Activision) 'Demo'",
                  "Demo (1990)(-)=Demo (1990)(-)",
                  "Pitfall (Activision)=Pitfall (Activision)",
                  "Utility Disk (Unknown)=Utility Disk (Unknown)",
                  "",
                  "[YEAR]",
                  "Adventure (1978)(Atari)=1978",
                  "Asteroids (PAL)(1981)(Atari)=1981",
                  "Caf\xE9 Racer (198x)(Activision)=198x",
                  "Demo (1990)(-)=1990",
                  "",
                  "[MANUFACTURER]",
                  "Adventure (1978)(Atari)=Atari",
                  "Asteroids (PAL)(1981)(Atari)=Atari",
                  "Caf\xE9 Racer (198x)(Activision)=Activision",
                  "Pitfall (Activision)=Activision",
              }));
    // The file's lines end with CR LF, as the program's files do.
    EXPECT_NE(folder.read("Atari/Tavrin_exe_datafile_Stella.dat").find("[DESCRIPTION]\r\n"),
              std::string::npos);
}

// The output matches the single-byte form of the code-page case, so UTF-8 input is narrowed before
// the datafile rules see it. "(W)" is no year and has no second group, so that game has a
// description only.
TEST_F(ImportFormatsTest, ConvertsAGoodToolsDatafileSavedAsUtf8) {
    ASSERT_EQ(convert_datafile(*ctx, kFixtures + "goodtools_style.dat", "Atari 2600"),
              atari_target());
    EXPECT_EQ(lines_without_time(folder.read("Atari/Tavrin_exe_datafile_Stella.dat")),
              (std::vector<std::string>{
                  "; Additional Gameinfo.dat for Atari 2600",
                  "",
                  "[Emulator=Stella.exe]",
                  "",
                  "[DESCRIPTION]",
                  "Pok\xE9mon (Nintendo) (Hack)=Pok\xE9mon (Nintendo) (Hack)",
                  "Super Mario Bros. (W) [!]=Super Mario Bros. (W) [!]",
                  "Tetris (AKA Tetoris)(1989)(Nintendo)=Tetris (AKA Tetoris)(1989)(Nintendo)",
                  "Zelda (Prototype)(1986)(Nintendo)=Zelda (Prototype)(1986)(Nintendo)",
                  "",
                  "[YEAR]",
                  "Tetris (AKA Tetoris)(1989)(Nintendo)=1989",
                  "Zelda (Prototype)(1986)(Nintendo)=1986",
                  "",
                  "[MANUFACTURER]",
                  "Pok\xE9mon (Nintendo) (Hack)=Nintendo",
                  "Tetris (AKA Tetoris)(1989)(Nintendo)=Nintendo",
                  "Zelda (Prototype)(1986)(Nintendo)=Nintendo",
              }));
}

// The byte AC is the separator, as the datafile test's helper notes. The field after the
// description is ignored, and the first field becomes the key.
TEST_F(ImportFormatsTest, TheRomCenterLineEndsUpInTheConvertedFile) {
    const std::string d = folder.write("rc.dat", crlf({"[CREDITS]", "[DAT]", "[GAMES]",
                                                       "\xAC"
                                                       "1942\xAC"
                                                       "1942 (1984)(Capcom)\xAC..."}));
    // The fixture's name, "rc.dat", plays no part. Its headers alone make it a datafile.
    ASSERT_EQ(convert_datafile(*ctx, d, "Atari 2600"), atari_target());
    EXPECT_EQ(lines_without_time(folder.read("Atari/Tavrin_exe_datafile_Stella.dat")),
              (std::vector<std::string>{"; Additional Gameinfo.dat for Atari 2600", "",
                                        "[Emulator=Stella.exe]", "", "[DESCRIPTION]",
                                        "1942=1942 (1984)(Capcom)", "", "[YEAR]", "1942=1984", "",
                                        "[MANUFACTURER]", "1942=Capcom"}));
}

// Whenever nothing is written, convert_datafile answers the path it was given, so the caller
// imports the original.
TEST_F(ImportFormatsTest, NothingConvertedAnswersTheDatafileItself) {
    const std::string games = folder.write("ok.dat", crlf({"[DAT]", "[GAMES]",
                                                           "\xAC"
                                                           "a\xAC"
                                                           "A (1990)(X)\xAC"}));
    const std::string empty =
        folder.write("empty.dat", crlf({"[DAT]", "[GAMES]", "no game lines"}));
    struct Case {
        std::string datafile, emulator, answer;
    };
    const std::vector<Case> cases = {
        {games, "", games},
        {games, "Atari", games},       // no emulator has exactly this description
        {games, "atari 2600", games},  // letter case counts
        {empty, "Atari 2600", empty},
        {folder.path() + "missing.dat", "Atari 2600", folder.path() + "missing.dat"},
    };
    // An earlier conversion is put at the target first, so each case can show it survives.
    folder.write("Atari/Tavrin_exe_datafile_Stella.dat", "earlier conversion\r\n");
    // The emulator is matched against the registered descriptions by exact, case-sensitive
    // equality. An empty name, a partial name, a name differing in case, a file with no game lines
    // and a missing file all fall through unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(convert_datafile(*ctx, c.datafile, c.emulator), c.answer) << c.emulator;
        // An earlier converted file stays as it was.
        EXPECT_EQ(folder.read("Atari/Tavrin_exe_datafile_Stella.dat"), "earlier conversion\r\n");
    }
}

TEST_F(ImportFormatsTest, AnEmulatorFolderThatCannotBeWrittenLeavesTheDatafileUnconverted) {
    const std::string d = folder.write("ok.dat", crlf({"[DAT]", "[GAMES]",
                                                       "\xAC"
                                                       "a\xAC"
                                                       "A (1990)(X)\xAC"}));
    {
        // Writes into the emulator's folder fail only while this object lives, that is, until the
        // end of the block.
        platform::testing::FaultInjection faults;
        faults.writing_fails(folder.path() + "Atari");
        // The failed save is reported by handing back the datafile itself rather than a target
        // path.
        EXPECT_EQ(convert_datafile(*ctx, d, "Atari 2600"), d);
        // The import still gets a converted file, from TAVCFG.
        const std::string converted =
            field_format_file(*ctx, d, ImportFormat::Datafile, "Atari 2600");
        // field_format_file still needs a field-format file, so it falls back to the working file
        // in TAVCFG.
        EXPECT_EQ(converted, converted_import_path(*ctx));
        EXPECT_NE(folder.read("TAVCFG/converted_import.tmp").find("[Emulator=Stella.exe]\r\n"),
                  std::string::npos);
        // And so does a Logiqx file.
        EXPECT_EQ(
            field_format_file(*ctx, kFixtures + "logiqx.xml", ImportFormat::Logiqx, "Atari 2600"),
            converted_import_path(*ctx));
        // Output from the XML datafile lands in the same working file, overwriting the datafile's
        // conversion.
        EXPECT_NE(folder.read("TAVCFG/converted_import.tmp").find("pacman=\"Pac-Man (Midway)\""),
                  std::string::npos);
    }
    // After the block, the failed target does not exist, and no half-written save sits in the
    // emulator's folder.
    EXPECT_FALSE(folder.exists("Atari/Tavrin_exe_datafile_Stella.dat"));
    // No temporary file of the failed save is left beside the target.
    for (const auto& e : platform::list_folder(folder.path() + "Atari"))
        EXPECT_FALSE(platform::is_unfinished_save_name(e.name)) << e.name;
}

// In read-only mode, datafiles are answered as they stand. The other two kinds answer an empty
// path, since they cannot be imported unconverted. Neither folder gains a file.
TEST_F(ImportFormatsTest, ReadOnlyModeWritesNoConvertedFile) {
    ctx->flags.readonlymode = true;
    const std::string d = folder.write("ok.dat", crlf({"[DAT]", "[GAMES]",
                                                       "\xAC"
                                                       "a\xAC"
                                                       "A (1990)(X)\xAC"}));
    EXPECT_EQ(convert_datafile(*ctx, d, "Atari 2600"), d);
    EXPECT_EQ(field_format_file(*ctx, d, ImportFormat::Datafile, "Atari 2600"), d);
    EXPECT_EQ(field_format_file(*ctx, kFixtures + "catver.ini", ImportFormat::CatVer, "Atari 2600"),
              "");
    EXPECT_EQ(field_format_file(*ctx, kFixtures + "logiqx.xml", ImportFormat::Logiqx, ""), "");
    EXPECT_FALSE(folder.exists("Atari/Tavrin_exe_datafile_Stella.dat"));
    EXPECT_FALSE(folder.exists("TAVCFG/converted_import.tmp"));
}

// The path differs from the target only in letter case, yet convert_datafile still returns it
// untouched instead of writing over it.
TEST_F(ImportFormatsTest, ADatafileInTheTargetsPlaceIsNeverOverwritten) {
    // The user's datafile happens to carry the converted file's name.
    const std::string original = crlf({"[DAT]", "[GAMES]",
                                       "\xAC"
                                       "a\xAC"
                                       "A (1990)(X)\xAC"});
    const std::string d = folder.write("Atari/TAVRIN_EXE_DATAFILE_STELLA.DAT", original);
    EXPECT_EQ(convert_datafile(*ctx, d, "Atari 2600"), d);
    EXPECT_EQ(folder.read("Atari/TAVRIN_EXE_DATAFILE_STELLA.DAT"), original);
}

// A field file is returned as it stands. With an emulator named, an XML datafile is converted into
// that emulator's target.
TEST_F(ImportFormatsTest, WhereFieldFormatFilePutsItsConversion) {
    // The field format is imported as it stands.
    const std::string field = folder.write("genres.txt", crlf({"[Genre]", "005=Maze"}));
    EXPECT_EQ(field_format_file(*ctx, field, ImportFormat::Field, "Atari 2600"), field);

    // For an emulator: its converted datafile, which later rebuilds import.
    EXPECT_EQ(field_format_file(*ctx, kFixtures + "logiqx.xml", ImportFormat::Logiqx, "Atari 2600"),
              atari_target());
    // The target is also found by emulator number, so a later rebuild can reach it. A number with
    // no emulator gives an empty path.
    EXPECT_EQ(converted_datafile_path(*ctx, 2), atari_target());
    EXPECT_EQ(converted_datafile_path(*ctx, 3), "");

    // Without one: the working file in TAVCFG, for this import only.
    const std::string working =
        field_format_file(*ctx, kFixtures + "catver.ini", ImportFormat::CatVer, "");
    EXPECT_EQ(working, folder.path() + "TAVCFG/converted_import.tmp");
    const auto lines = lines_without_time(folder.read("TAVCFG/converted_import.tmp"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "; Additional Gameinfo.dat for catver.ini");
    EXPECT_EQ(
        lines[2],
        "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;MAMEWPP.EXE]");

    // What was converted reads as the field format: a rebuild's automatic
    // import takes the emulator's file as it stands.
    EXPECT_EQ(detect_import_format(atari_target()), ImportFormat::Field);
    EXPECT_EQ(detect_import_format(working), ImportFormat::Field);

    // Removing it after the import touches nothing else.
    remove_converted_import(*ctx, atari_target());
    remove_converted_import(*ctx, field);
    EXPECT_TRUE(folder.exists("Atari/Tavrin_exe_datafile_Stella.dat"));
    EXPECT_TRUE(folder.exists("genres.txt"));
    remove_converted_import(*ctx, working);
    EXPECT_FALSE(folder.exists("TAVCFG/converted_import.tmp"));

    // A file that is gone converts to nothing.
    EXPECT_EQ(field_format_file(*ctx, folder.path() + "gone.xml", ImportFormat::Logiqx, ""), "");
}

// An XML file with no games still yields the working file, holding only its header lines, so the
// import finds nothing there.
TEST_F(ImportFormatsTest, AFileWithNoGamesKeepsTheEmulatorsEarlierConversion) {
    folder.write("Atari/Tavrin_exe_datafile_Stella.dat", "earlier conversion\r\n");
    const std::string none = folder.write("none.xml", "<datafile><header/></datafile>");
    // The import then finds nothing in the working file and says so.
    EXPECT_EQ(field_format_file(*ctx, none, ImportFormat::Logiqx, "Atari 2600"),
              converted_import_path(*ctx));
    // The emulator's earlier conversion is not replaced by an empty one.
    EXPECT_EQ(folder.read("Atari/Tavrin_exe_datafile_Stella.dat"), "earlier conversion\r\n");
    EXPECT_EQ(lines_without_time(folder.read("TAVCFG/converted_import.tmp")),
              (std::vector<std::string>{"; Additional Gameinfo.dat for Atari 2600", "",
                                        "[Emulator=Stella.exe]", ""}));
}

}  // namespace
}  // namespace tav::test
