// The import of additional game data: the examples of the dialog's help,
// the two modes, directives against a chosen emulator, wizsort.ini and the
// messages.
#include <cstring>
#include <map>

#include "catalogue/game_names_file.h"
#include "maintenance/game_data_import.h"
#include "maintenance/import_formats.h"
#include "maintenance_fixtures.h"
#include "platform/platform.h"

namespace tav {
namespace {

// manual() writes the lines with CR LF endings and imports them with automatic false for the given
// emulator, MAME by default. automatic() imports a file under TAVCFG with automatic true and no
// emulator named.
class Import : public test::MaintenanceTest {
protected:
    ImportOutcome manual(const std::vector<std::string>& lines,
                         const std::string& emulator = "MAME",
                         const std::string& name = "import.dat") {
        const std::string path = folder.write(name, test::crlf(lines));
        return import_additional_game_data(*ctx, false, path, emulator);
    }
    ImportOutcome automatic(const std::vector<std::string>& lines,
                            const std::string& name = "TAVCFG/Additional_NonMame_Info.dat") {
        return import_additional_game_data(*ctx, true, folder.write(name, test::crlf(lines)));
    }
};

// The examples of the import, each a file, the emulator chosen and what the
// list holds afterwards.
TEST_F(Import, ExamplesOfTheFieldFormat) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* emulator;
        int matches;
        std::vector<std::pair<const char*, std::string>> expected;  // game, "field=value"
    };
    // matches counts values applied, not values that changed something. "invaders=yes" still
    // counts though it sets 'N', and "[emulator=]" stops all later updates. A directive chooses
    // the emulators when none is given, so sonic (Gens) and pacman (MAME) make two. Without a
    // chosen emulator and without a directive, nothing is updated.
    const Case cases[] = {
        {"two genres",
         {"[Genre]", "1941=Shooter", "1941j=Shooter Japan"},
         "MAME",
         2,
         {{"1941.zip", "Genre=Shooter"}, {"1941j.zip", "Genre=Shooter Japan"}}},
        {"quotes and extensions",
         {"[DESCRIPTION]", "'pacman.zip'=\"Pac-Man\""},
         "MAME",
         1,
         {{"pacman.zip", "romdesc=Pac-Man"}}},
        {"mature values",
         {"[MATURE]", "pacman=mature", "galaga=*MATURE*", "invaders=yes"},
         "MAME",
         3,
         {{"pacman.zip", "Mature=Y"}, {"galaga.zip", "Mature=Y"}, {"invaders.zip", "Mature=N"}}},
        {"an unknown section between two known ones",
         {"[Genre]", "005=Maze", "[FOLDER_SETTINGS]", "pacman=Ignored", "[Category]",
          "1941=Shooter / Flying Vertical"},
         "MAME",
         2,
         {{"005.zip", "Genre=Maze"},
          {"pacman.zip", "Genre="},
          {"1941.zip", "Category=Shooter / Flying Vertical"}}},
        {"the directive of another emulator against the chosen MAME",
         {"[emulator=ZINC.EXE]", "[Genre]", "pacman=Maze"},
         "MAME",
         0,
         {{"pacman.zip", "Genre="}}},
        {"the directive naming the chosen MAME",
         {"[emulator=zinc.exe;MAME.EXE]", "[Genre]", "pacman=Maze"},
         "MAME",
         1,
         {{"pacman.zip", "Genre=Maze"}}},
        {"no emulator chosen: the directive chooses",
         {"[Emulator=GENS.EXE;MAME.EXE]", "[YEAR]", "sonic=1991", "pacman=1980"},
         "",
         2,
         {{"pacman.zip", "year=1980"}}},
        {"no emulator chosen and no directive", {"[Genre]", "pacman=Maze"}, "", 0, {}},
        {"a directive naming nothing stops the updates",
         {"[Genre]", "pacman=Maze", "[emulator=]", "galaga=Shooter"},
         "MAME",
         1,
         {{"pacman.zip", "Genre=Maze"}, {"galaga.zip", "Genre="}}},
        {"every field",
         {"[DESC]",     "005=Five",       "[YEAR]",   "005=1981", "[MANUFACTURER]", "005=Sega",
          "[DATE]",     "005=1981-01-02", "[CLONE]",  "005=No",   "[WORKING]",      "005=yes",
          "[PARENT]",   "005=p.zip",      "[DRIVER]", "005=sega", "[RESOLUTION]",   "005=256x224",
          "[VERADDED]", "005=.36",        "[BIOS]",   "005=none", "[SET]",          "005=set5"},
         "MAME",
         12,
         {{"005.zip", "romdesc=Five"},
          {"005.zip", "year=1981"},
          {"005.zip", "manufacturer=Sega"},
          {"005.zip", "date=1981-01-02"},
          {"005.zip", "clone=N"},
          {"005.zip", "working=y"},
          {"005.zip", "parentrom=p.zip"},
          {"005.zip", "Driver=sega"},
          {"005.zip", "Resolution=256x224"},
          {"005.zip", "VerAdded=.36"},
          {"005.zip", "BIOS=none"},
          {"005.zip", "ROMSET=set5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is reset to a fresh one keeping only its emulator number, emulator name and
        // file name. Values from one case thus never meet the next case's "only empty fields"
        // checks.
        for (GameRow& g : ctx->games) {  // fresh values per case
            GameRow fresh;
            fresh.emurecno = g.emurecno;
            fresh.emuname = g.emuname;
            fresh.romname = g.romname;
            g = fresh;
        }
        dialogs.shown.clear();
        const ImportOutcome outcome = manual(c.lines, c.emulator);
        EXPECT_EQ(outcome.kind, ImportOutcome::Kind::Read);
        EXPECT_EQ(outcome.matches, c.matches);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        // A manual import always shows exactly one dialog, the completion message for its match
        // count.
        EXPECT_EQ(dialogs.shown[0].text, import_completion_message(c.matches));
        for (const auto& [romname, fieldValue] : c.expected) {
            const GameRow& g = game(romname);
            // The expectation is split at the first '=', so "Genre=" means the field must be
            // empty.
            const std::string field = fieldValue.substr(0, fieldValue.find('='));
            const std::string value = fieldValue.substr(fieldValue.find('=') + 1);
            // The one-character marks are turned into one-character strings so every field
            // compares as text.
            const std::map<std::string, std::string> actual = {
                {"romdesc", g.romdesc.str()},
                {"year", g.year.str()},
                {"manufacturer", g.manufacturer.str()},
                {"date", g.date.str()},
                {"clone", std::string(1, g.clone)},
                {"working", std::string(1, g.working)},
                {"parentrom", g.parentrom.str()},
                {"Genre", g.Genre.str()},
                {"Category", g.Category.str()},
                {"Driver", g.Driver.str()},
                {"Resolution", g.Resolution.str()},
                {"VerAdded", g.VerAdded.str()},
                {"BIOS", g.BIOS.str()},
                {"Mature", std::string(1, g.Mature)},
                {"ROMSET", g.ROMSET.str()}};
            EXPECT_EQ(actual.at(field), value) << romname << " " << field;
        }
    }
}

// The wording is singular for 1 and plural otherwise; 0 has a text of its own. The last import
// matches nothing, because its directive names only Zinc, and its message carries a warning icon.
TEST_F(Import, CompletionMessages) {
    EXPECT_EQ(import_completion_message(0),
              "The Import process completed OK, but no game data was imported for the selected\n"
              "Emulator(s). Please check that you have imported the correct file and that it is\n"
              "in the right format - see the program help for more information on this.");
    EXPECT_EQ(import_completion_message(1),
              "The Import process completed OK, and 1 game data field was\nsuccessfully updated.");
    EXPECT_EQ(import_completion_message(2),
              "The Import process completed OK, and 2 game data fields were\nsuccessfully "
              "updated.");
    manual({"[emulator=ZINC.EXE]", "[Genre]", "pacman=Maze"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
}

// A manual import marks the list changed and refills the table with all seven rows, numbering them
// up to 7. It runs the progress to its maximum and closes it. It also saves the values in MAME's
// names file, but writes no file for Gens, which got nothing.
TEST_F(Import, ManualImportRefillsTheTableAndKeepsTheValuesInTheNamesFile) {
    const ImportOutcome outcome = manual({"[Genre]", "1941=Shooter", "1941j=Shooter Japan"});
    EXPECT_EQ(outcome.matches, 2);
    EXPECT_TRUE(ctx->flags.gamelistchanged);
    ASSERT_EQ(table->row_count(), 7);
    EXPECT_EQ(ctx->lastUniqueNumber, 7);
    EXPECT_TRUE(table->locate(GameField::romname, "1941j.zip"));
    EXPECT_EQ(table->field_text("Genre"), "Shooter Japan");
    // The progress went over the file's bytes and was closed.
    EXPECT_EQ(progress.maximum, progress.position);
    EXPECT_EQ(progress.messages.front(), "Importing Additional Game info, please wait.");
    EXPECT_FALSE(progress.open);
    EXPECT_EQ(find_game_names_entry(*ctx, 1, "1941j")->Genre, "Shooter Japan");
    EXPECT_FALSE(folder.exists("GENS/tavrin_exe_gamenames.txt"));  // Gens got nothing
}

// The automatic import keeps the existing "Vertical" and fills only the empty 1941j. It shows no
// dialog or progress and leaves the table to the rebuild.
TEST_F(Import, AutomaticImportFillsOnlyEmptyFieldsAndShowsNothing) {
    game("1941.zip").Genre = "Vertical";
    const ImportOutcome outcome =
        automatic({"[emulator=mame.exe]", "[Genre]", "1941=Shooter", "1941j=Shooter Japan"});
    EXPECT_EQ(outcome.matches, 2);
    EXPECT_EQ(game("1941.zip").Genre.str(), "Vertical");
    EXPECT_EQ(game("1941j.zip").Genre.str(), "Shooter Japan");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(progress.messages.empty());
    EXPECT_EQ(table->row_count(), 7);  // the table is the rebuild's to fill
}

// The extension is compared without regard to letter case, so "games.Zip" is refused with the
// message before anything is read.
TEST_F(Import, ZipArchivesAreRefusedInAnyLetterCase) {
    folder.write("games.Zip", "[Genre]\r\npacman=Maze\r\n");
    const ImportOutcome outcome =
        import_additional_game_data(*ctx, false, folder.path() + "games.Zip", "MAME");
    EXPECT_EQ(outcome.kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{
                  "The selected file is a .zip archive file and can't be imported directly.\n"
                  "You must extract the .dat file from within this .zip archive file\n"
                  "and import that rather than the .zip file itself."});
    EXPECT_EQ(game("pacman.zip").Genre.str(), "");
    EXPECT_EQ(table->row_count(), 7);
}

// A file that does not exist gives NotRead, with no dialog and no refill.
TEST_F(Import, MissingFileIsNotReadAndSaysNothing) {
    const ImportOutcome outcome =
        import_additional_game_data(*ctx, false, folder.path() + "missing.dat", "MAME");
    EXPECT_EQ(outcome.kind, ImportOutcome::Kind::NotRead);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(table->row_count(), 7);
}

TEST_F(Import, StopInTheProgressEndsTheReadingAndStillReports) {
    // The stop is taken at the progress's second step. Only 005's line is applied before the
    // reading ends, and the completion message still reports that one match.
    progress.stopAfter = 2;
    const ImportOutcome outcome = manual({"[Genre]", "005=Maze", "1941=Shooter", "pacman=Maze"});
    EXPECT_EQ(outcome.matches, 1);
    EXPECT_EQ(game("1941.zip").Genre.str(), "");
    EXPECT_EQ(message_texts(), std::vector<std::string>{import_completion_message(1)});
    EXPECT_EQ(table->row_count(), 7);
}

// MAME32 shares MAME's ROM folder. A file named WizSort.ini, in any letter case, with no emulator
// chosen is read through MAME's directive. It is copied byte for byte into the folder of each MAME
// emulator as Tavrin_exe_datafile_<program>.dat; Gens gets no copy.
TEST_F(Import, WizsortIsReadForMameAndCopiedToEveryMameFolder) {
    ctx->registry.emurecarray.push_back(
        test::make_emulator("MAME32", "MAME32/", "mame32.exe").games({"MAME/ROMS/"}, "*.zip"));
    folder.mkdir("MAME32");
    const std::vector<std::string> lines = {";; wizsort.ini ;;", "[Category]", "pacman=Maze"};
    const ImportOutcome outcome = manual(lines, "", "WizSort.ini");
    EXPECT_EQ(outcome.matches, 1);
    EXPECT_EQ(game("pacman.zip").Category.str(), "Maze");
    EXPECT_EQ(folder.read("MAME/Tavrin_exe_datafile_mame.dat"), test::crlf(lines));
    EXPECT_EQ(folder.read("MAME32/Tavrin_exe_datafile_mame32.dat"), test::crlf(lines));
    EXPECT_FALSE(folder.exists("GENS/Tavrin_exe_datafile_gens.dat"));
}

// Every rebuild imports the same files again: what would change nothing is
// not written again, and what changes is.
TEST_F(Import, AnAutomaticImportThatChangesNothingRewritesNoFile) {
    const std::vector<std::string> lines = {"[emulator=mame.exe]", "[Genre]", "pacman=Maze"};
    const std::string wizsort = folder.write("TAVCFG/wizsort.ini", test::crlf(lines));
    ASSERT_EQ(import_additional_game_data(*ctx, true, wizsort).matches, 1);
    const std::string names = folder.path() + "MAME/tavrin_exe_gamenames.txt";
    const std::string copy = folder.path() + "MAME/Tavrin_exe_datafile_mame.dat";
    const auto namesStamp = platform::file_stamp(names);
    const auto copyStamp = platform::file_stamp(copy);
    ASSERT_TRUE(namesStamp && copyStamp);

    // Importing the same wizsort.ini again applies the same value, but leaves both the names file
    // and its copy untouched, as their stamps show.
    EXPECT_EQ(import_additional_game_data(*ctx, true, wizsort).matches, 1);
    EXPECT_EQ(platform::file_stamp(names), namesStamp);
    EXPECT_EQ(platform::file_stamp(copy), copyStamp);

    // A new value for an empty field, and a wizsort.ini that differs from its copy.
    const std::vector<std::string> more = {"[emulator=mame.exe]", "[Genre]", "pacman=Maze",
                                           "galaga=Shooter"};
    folder.write("TAVCFG/wizsort.ini", test::crlf(more));
    // galaga's genre was empty, so the names file is rewritten. The copy now matches the changed
    // wizsort.ini.
    EXPECT_EQ(import_additional_game_data(*ctx, true, wizsort).matches, 2);
    EXPECT_NE(platform::file_stamp(names), namesStamp);
    EXPECT_EQ(find_game_names_entry(*ctx, 1, "galaga")->Genre, "Shooter");
    EXPECT_EQ(folder.read("MAME/Tavrin_exe_datafile_mame.dat"), test::crlf(more));

    // A manual import writes the file even when the values are the same.
    const auto before = platform::file_stamp(names);
    // The manual import sets pacman to the Maze it already holds, and the names file is still
    // written anew.
    EXPECT_EQ(manual({"[Genre]", "pacman=Maze"}).matches, 1);
    EXPECT_NE(platform::file_stamp(names), before);
}

TEST_F(Import, TheDirectiveNamesAProgramWithoutItsExeExtension) {
    // Debian's MAME is "mame": the MAME directive names it all the same.
    ctx->registry.emurecarray[0].programfile = "mame";
    // The registered program is "mame" without an extension, yet the directive's MAME.EXE still
    // selects it.
    EXPECT_EQ(manual({"[emulator=MAME.EXE;DMAME.EXE]", "[Genre]", "pacman=Maze"}, "").matches, 1);
    EXPECT_EQ(game("pacman.zip").Genre.str(), "Maze");
}

// Without a chosen emulator, catver.ini is still imported, two values for pacman. Afterwards no
// file remains at converted_import_path.
TEST_F(Import, ACatverIniWithoutAnEmulatorLeavesNoWorkingFileBehind) {
    const ImportOutcome outcome = manual(
        {"[Category]", "pacman=Maze / Collect", "", "[VerAdded]", "pacman=.36"}, "", "catver.ini");
    EXPECT_EQ(outcome.matches, 2);
    EXPECT_EQ(game("pacman.zip").Category.str(), "Maze / Collect");
    EXPECT_EQ(game("pacman.zip").VerAdded.str(), ".36");
    EXPECT_FALSE(platform::file_exists(converted_import_path(*ctx)));
}

TEST_F(Import, FirstMatchOfAGameInTheListIsUpdated) {
    // A second row for the same game in upper case is added, and the import fills only one of the
    // two rows.
    add_game(1, "MAME", "PACMAN.ZIP");
    manual({"[Genre]", "pacman=Maze"});
    int withGenre = 0;
    for (const GameRow& g : ctx->games) withGenre += g.Genre.view() == "Maze";
    EXPECT_EQ(withGenre, 1);
}

// A rebuild reads its data files ahead while it sorts the list: the lines
// read ahead import exactly as the file read then would, and a file that
// changed since is imported as it is now.
TEST_F(Import, LinesReadAheadImportAsTheFileItself) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"wizsort.ini: the first line is MAME's directive",
         "TAVCFG/wizsort.ini",
         {";; wizsort.ini ;;", "[Genre]", "pacman=Maze", "'1941.zip'=\"Shooter\"", "", "[YEAR]",
          "galaga=1981", "nosuchgame=1999"}},
        {"directives, an unknown section, N/A and marks",
         "TAVCFG/Additional_NonMame_Info.dat",
         {"[Genre]", "pacman=No emulator yet", "[emulator=GENS.EXE;MAME.EXE]", "[Genre]",
          "pacman=Maze", "sonic=Platform", "[FOLDER_SETTINGS]", "galaga=Ignored", "[Category]",
          "galaga=N/A", "invaders=Shooter", "[MATURE]", "005=*mature*", "[CLONE]", "1941j=Y",
          "[emulator=]", "[Genre]", "galaga=Nobody's"}},
    };
    // Each case imports the file directly and keeps the resulting rows. It then imports again from
    // the lines read ahead, which must give the same match count and byte-identical rows. Last, it
    // rewrites the file and imports with the stale read-ahead, which must follow the new bytes.
    const std::vector<GameRow> before = ctx->games;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(c.file, test::crlf(c.lines));
        ctx->games = before;
        const int matches = import_additional_game_data(*ctx, true, path).matches;
        const std::vector<GameRow> read = ctx->games;

        ctx->games = before;
        const auto ahead = read_field_file_ahead(*ctx, path);
        ASSERT_TRUE(ahead);
        EXPECT_EQ(import_additional_game_data(*ctx, true, path, {}, ahead.get()).matches, matches);
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(std::memcmp(&ctx->games[i], &read[i], sizeof(GameRow)), 0)
                << read[i].romname.view();

        // Changed since: the file's bytes of now count.
        ctx->games = before;
        folder.write(c.file, test::crlf({"[emulator=mame.exe]", "[Genre]", "pacman=Changed"}));
        EXPECT_EQ(import_additional_game_data(*ctx, true, path, {}, ahead.get()).matches, 1);
        EXPECT_EQ(game("pacman.zip").Genre.str(), "Changed");
    }
    ctx->games = before;

    // Read ahead only as the import would read the file itself.
    EXPECT_FALSE(
        read_field_file_ahead(*ctx, folder.write("games.zip", "[Genre]\r\npacman=Maze\r\n")));
    // Reading ahead is refused for a zip archive and for a missing file. It is also refused for a
    // wizsort.ini holding datafile text with '$' entries, but accepted for one with a field
    // header.
    EXPECT_FALSE(read_field_file_ahead(*ctx, folder.path() + "missing.dat"));
    const std::string datafile =
        test::crlf({"$info=pacman", "$bio", "Text", "$end", "[CREDITS]", "[DAT]", "[EMULATOR]"});
    EXPECT_FALSE(read_field_file_ahead(*ctx, folder.write("TAVCFG/wizsort.ini", datafile)));
    EXPECT_TRUE(read_field_file_ahead(*ctx, folder.write("TAVCFG/wizsort.ini", "[Genre]\r\n")));

    // The rebuild's importer takes what it read ahead, once.
    GameDataImport data;
    const std::string wizsort =
        folder.write("TAVCFG/wizsort.ini", test::crlf({"x", "[Genre]", "galaga=Shooter"}));
    // read_ahead keeps the lines for wizsort.ini, and the first import uses them; its first line
    // "x" is still taken as MAME's directive. The second import, after galaga's genre is cleared,
    // reads the unchanged file again and gives the same value.
    data.read_ahead(*ctx, {wizsort});
    data.import_automatic(*ctx, wizsort);
    EXPECT_EQ(game("galaga.zip").Genre.str(), "Shooter");
    game("galaga.zip").Genre = "";
    data.import_automatic(*ctx, wizsort);
    EXPECT_EQ(game("galaga.zip").Genre.str(), "Shooter");
}

}  // namespace
}  // namespace tav
