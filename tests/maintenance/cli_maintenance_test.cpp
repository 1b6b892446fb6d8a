// tavrin-cli import and edit over a real program folder, checked through
// tavrin-cli list.
#include "catalogue/game_names_file.h"
#include "config/registry.h"
#include "core/text.h"
#include "game_scan_fixtures.h"
#include "maintenance/game_data_import.h"

namespace tav {
namespace {

// SetUp saves the registry but does not rebuild, so each test starts with its own rebuild before
// importing or editing.
class CliMaintenance : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        test::write_rom_zip(folder, "MAME/ROMS/1941.zip");
        test::write_rom_zip(folder, "MAME/ROMS/pacman.zip");
        folder.write("MAME/mame.exe", "#!/bin/sh\n");
        folder.write("GENS/gens.exe", "x");
        folder.write("GENS/ROMS/sonic.bin", "x");
        ctx->registry.emurecarray = {
            test::mame_record({"MAME/ROMS/"}, "MAME", "mame.exe"),
            test::make_emulator("Gens", "GENS/", "gens.exe").games({"GENS/ROMS/"}, "*.bin")};
        ASSERT_TRUE(save_other_emu_settings(*ctx));
    }
    test::CliRun cli(const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, folder.path(), args);
    }
    // The `list` line of a game, its columns split.
    std::vector<std::string> listed(const std::string& romname) {
        const test::CliRun list = cli({"list"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        LineReader lines(list.out);
        std::string line;
        while (lines.next(line)) {
            std::vector<std::string> columns;
            std::size_t pos = 0;
            // Splits the line on tabs: each pass takes the text up to the next tab, and the text
            // after the last tab is pushed after the loop, so a line with n tabs gives n+1
            // columns.
            for (std::size_t tab; (tab = line.find('\t', pos)) != std::string::npos; pos = tab + 1)
                columns.push_back(line.substr(pos, tab - pos));
            columns.push_back(line.substr(pos));
            // Column 3 holds the file name; lines with fewer than four columns are skipped.
            if (columns.size() > 3 && columns[3] == romname) return columns;
        }
        // The empty vector makes the caller's .at() throw, so a missing game also fails the test
        // at that point.
        ADD_FAILURE() << "no " << romname << " in\n" << list.out;
        return {};
    }
    // These are the column positions in a list line that the tests read: description, clone flag,
    // genre, category and mature flag.
    static constexpr std::size_t kRomdesc = 4, kClone = 8, kGenre = 13, kCategory = 14,
                                 kMature = 18;
};

TEST_F(CliMaintenance, ImportThenEditThenRebuild) {
    ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    // The key is the file name without .zip, and the import names MAME, so 1941.zip gets the
    // genre.
    const std::string file = folder.write("genres.ini", test::crlf({"[Genre]", "1941=Shooter"}));

    const test::CliRun imported = cli({"import", file, "--emulator", "MAME"});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find(import_completion_message(1)), std::string::npos) << imported.err;
    EXPECT_EQ(listed("1941.zip").at(kGenre), "Shooter");

    // PACMAN.ZIP still finds pacman.zip. The comma in the category comes back as a space, so
    // "Maze, chase" lists as "Maze  chase" with two spaces.
    const test::CliRun edited =
        cli({"edit", "PACMAN.ZIP", "--emulator", "MAME", "category=Maze, chase",
             "description=Pac-Man", "clone=Y", "adult=Y"});
    EXPECT_EQ(edited.exitCode, 0) << edited.err;
    auto pacman = listed("pacman.zip");
    EXPECT_EQ(pacman.at(kCategory), "Maze  chase");
    EXPECT_EQ(pacman.at(kRomdesc), "Pac-Man");
    EXPECT_EQ(pacman.at(kClone), "Y");
    EXPECT_EQ(pacman.at(kMature), "Y");

    // The rebuild rescans the folders but keeps both the imported genre and the edited category.
    ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    EXPECT_EQ(listed("1941.zip").at(kGenre), "Shooter");
    EXPECT_EQ(listed("pacman.zip").at(kCategory), "Maze  chase");
}

// Today's datafiles: a Logiqx XML file for the chosen emulator and a
// catver.ini with none chosen, told apart by their content alone.
TEST_F(CliMaintenance, LogiqxAndCatverFilesAreImported) {
    ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    // pacman is a clone of puckman, so after the import its clone column reads Y, and &amp; in the
    // description is decoded to &.
    const std::string xml = folder.write(
        "mame.dat.xml",
        "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>MAME</name></header>\n"
        "<machine name=\"puckman\"><description>Puck Man</description><year>1980</year>"
        "<manufacturer>Namco</manufacturer></machine>\n"
        "<machine name=\"pacman\" cloneof=\"puckman\" romof=\"puckman\">"
        "<description>Pac-Man &amp; friends</description><year>1980</year>"
        "<manufacturer>Namco (Midway license)</manufacturer></machine>\n</datafile>\n");
    const test::CliRun logiqx = cli({"import", xml, "--emulator", "MAME"});
    EXPECT_EQ(logiqx.exitCode, 0) << logiqx.err;
    auto pacman = listed("pacman.zip");
    EXPECT_EQ(pacman.at(kRomdesc), "Pac-Man & friends");
    EXPECT_EQ(pacman.at(kClone), "Y");

    // This file has no extension and is given with no --emulator; it is taken as catver.ini from
    // its content, and only its [Category] values are checked below.
    const std::string ini = folder.write(
        "some list", test::crlf({";; catver.ini ;;", "", "[Category]", "1941=Shooter / Flying",
                                 "pacman=Maze / Collect", "", "[VerAdded]", "1941=.36"}));
    const test::CliRun catver = cli({"import", ini});
    EXPECT_EQ(catver.exitCode, 0) << catver.err;
    EXPECT_EQ(listed("1941.zip").at(kCategory), "Shooter / Flying");
    EXPECT_EQ(listed("pacman.zip").at(kCategory), "Maze / Collect");

    // Both survive a rebuild: the Logiqx values through the emulator's
    // converted datafile, all of them through the game names file.
    ASSERT_EQ(cli({"rebuild"}).exitCode, 0);
    EXPECT_EQ(listed("pacman.zip").at(kRomdesc), "Pac-Man & friends");
    EXPECT_EQ(listed("1941.zip").at(kCategory), "Shooter / Flying");
}

TEST_F(CliMaintenance, RefusalsAndUsage) {
    ASSERT_EQ(cli({"rebuild"}).exitCode, 0);

    // err is a substring that must appear in stderr, not the whole of it.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // Refusals of real input exit 1: a .ZIP archive in any case, an unreadable file, an unknown
    // game, and a game of another emulator. Malformed arguments exit 2.
    const Case cases[] = {
        {{"import", folder.write("a.ZIP", "x")}, 1, "is a .zip archive file"},
        {{"import", folder.path() + "missing.dat"}, 1, "cannot read"},
        {{"import"}, 2, "missing FILE"},
        {{"import", "a", "b"}, 2, "unexpected argument"},
        {{"edit", "pacman.zip", "colour=red"}, 2, "unknown field: colour"},
        {{"edit", "pacman.zip", "clone=yes"}, 2, "clone takes Y or N"},
        {{"edit", "pacman.zip", "genre"}, 2, "expected FIELD=VALUE"},
        {{"edit", "nothere.zip", "genre=x"}, 1, "no game nothere.zip"},
        {{"edit", "sonic.bin", "--emulator", "MAME", "genre=x"}, 1, "no game sonic.bin of MAME"},
    };
    for (const auto& c : cases) {
        const test::CliRun r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.front() << " " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A file the directives give to no emulator still ran.
    const test::CliRun none = cli({"import", folder.write("b.dat", "[Genre]\r\npacman=Maze\r\n")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_NE(none.err.find(import_completion_message(0)), std::string::npos);
}

}  // namespace
}  // namespace tav
