// Runs the built tavrin-cli rebuild and list on fixture program folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "core/text.h"
#include "game_scan_fixtures.h"

namespace tav {
namespace {

// exitCode stays -1 when popen fails or the tool does not exit normally; out is the tool's
// standard output and err is its standard error, read back from a file.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps s in single quotes for the shell; each quote inside closes the quoting, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One emus.txt line: the record number and the key, through number_to_text with widths 6 and 3,
// then the value and CRLF.
std::string emu_line(int number, int key, const std::string& value) {
    return number_to_text(number, 6) + "," + number_to_text(key, 3) + "," + value + "\r\n";
}

class CliCatalogue : public ::testing::Test {
protected:
    // Runs the tool on the program folder through the shell, with HOME and the desktop inside
    // scratch; popen reads only standard output, so standard error goes to a file.
    CliRun run(const std::vector<std::string>& args) {
        const std::string errFile = scratch.path() + "stderr.txt";
        // A desktop of its own, so no read-only marker of the machine applies.
        std::string command = "HOME=" + quoted(scratch.path()) +
                              " XDG_DESKTOP_DIR=" + quoted(scratch.path() + "Desktop") + " " +
                              quoted(TAVRIN_CLI) + " --program-folder " + quoted(program.path());
        // Every argument is quoted, so one with spaces or quotes reaches the tool as a single
        // argument.
        for (const auto& a : args) command += " " + quoted(a);
        command += " 2>" + quoted(errFile);
        CliRun r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        // pclose waits for the tool and returns its wait status, which WIFEXITED and WEXITSTATUS
        // decode.
        const int status = ::pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose, when the tool has finished writing the file.
        r.err = scratch.read("stderr.txt");
        return r;
    }

    // MAME with puckman and galaga, Gens with one game.
    void fixture() {
        program.write("MAME/mame", "#!/bin/sh\n");
        // Fixed dates, so the expected rows can name them.
        test::set_date(test::write_rom_zip(program, "MAME/ROMS/puckman.zip", 5000), 2003, 1, 5);
        test::set_date(test::write_rom_zip(program, "MAME/ROMS/galaga.zip", 3000), 2002, 3, 4);
        program.write("EMUS/GENS/gens", "x");
        // 2048 bytes, shown as 2 kilobytes in the expected Gens row.
        test::set_date(program.write("GENS/ROMS/sonic.bin", std::string(2048, 's')), 1991, 6, 23);
        // Two records; the values show keys 1 to 6 as description, status, program file, program
        // folder, game folder and mask. Gens names GENS.EXE while the file on disk is gens.
        program.write("TAVCFG/emus.txt",
                      emu_line(1, 1, "MAME") + emu_line(1, 2, "Y") + emu_line(1, 3, "mame") +
                          emu_line(1, 4, "MAME/") + emu_line(1, 5, "MAME/ROMS/") +
                          emu_line(1, 6, "*.zip") + emu_line(2, 1, "Gens") + emu_line(2, 2, "Y") +
                          emu_line(2, 3, "GENS.EXE") + emu_line(2, 4, "EMUS/GENS/") +
                          emu_line(2, 5, "GENS/ROMS/") + emu_line(2, 6, "*.bin"));
    }

    // The rows list prints, tab-separated, numbered 1 to 3 in emulator then file-name order. The
    // zip sizes are measured, because their bytes come from write_rom_zip.
    std::vector<std::string> expected_rows() const {
        const std::string galaga =
            std::to_string(test::kilobytes_of(program.path() + "MAME/ROMS/galaga.zip"));
        const std::string puckman =
            std::to_string(test::kilobytes_of(program.path() + "MAME/ROMS/puckman.zip"));
        return {
            "1\tGens\t2\tsonic.bin\tsonic.bin\t\t\t1991-06-23\t \t \t\tGENS/ROMS/\t2\t\t\t\t\t\t "
            "\t\t",
            // Driver and resolution come from the wizsort.ini every rebuild imports.
            "2\tMAME\t1\tgalaga.zip\tGalaga (Namco rev. B)\t1981\tNamco\t2002-03-04\tN\tY\t\t"
            "MAME/ROMS/\t" +
                galaga + "\t\t\tgalaga.cpp\t224x288\t\t \t\t",
            "3\tMAME\t1\tpuckman.zip\tPuck Man (Japan set 1)\t1980\tNamco\t2003-01-05\tN\tY\t\t"
            "MAME/ROMS/\t" +
                puckman + "\t\t\tpacman.cpp\t224x288\t\t \t\t",
        };
    }

    // Each row ends with a newline, as in the tool's output.
    static std::string lines(const std::vector<std::string>& rows) {
        std::string out;
        for (const auto& r : rows) out += r + "\n";
        return out;
    }

    // The folder given to --program-folder; scratch holds HOME, the desktop and stderr.txt.
    test::TempFolder program;
    test::TempFolder scratch;
};

TEST_F(CliCatalogue, RebuildSavesTheListsAndListShowsTheTable) {
    fixture();
    const CliRun rebuild = run({"rebuild"});
    EXPECT_EQ(rebuild.exitCode, 0) << rebuild.err;
    EXPECT_EQ(rebuild.out, "3 Games\n");
    EXPECT_EQ(rebuild.err, "");
    EXPECT_TRUE(program.exists("TAVCFG/gameslst.txt"));
    // Each game takes kGameRowSize bytes in this file, 3 games here.
    EXPECT_EQ(program.read("TAVCFG/lastgifo1.txt").size(), 3u * kGameRowSize);
    // rfind(..., 0) == 0 checks only the start: the header with the count, then the first field of
    // the first game.
    EXPECT_EQ(program.read("TAVCFG/gameslst.txt")
                  .rfind("Tavrin.exe Games List - 3 games known.\r\n1 ,Gens\r\n", 0),
              0u);

    // A new game is not seen by list: it loads the saved lists.
    program.write("GENS/ROMS/zany.bin", "x");
    const CliRun list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, lines(expected_rows()));
}

TEST_F(CliCatalogue, RebuildThatCannotSaveFailsWithTheReason) {
    fixture();
    // A file in the place of the storage folder: nothing can be saved there.
    std::filesystem::remove_all(program.path() + "TAVCFG");
    program.write("TAVCFG", "not a folder");
    const CliRun rebuild = run({"rebuild"});
    // Exit code 1, with nothing on standard output: the count is not printed when the save fails.
    EXPECT_EQ(rebuild.exitCode, 1);
    EXPECT_EQ(rebuild.out, "");
    EXPECT_EQ(rebuild.err,
              "tavrin-cli: the game list could not be saved: Cannot create a file "
              "in \"" +
                  program.path() + "TAVCFG/\".\n");
    // The file in the folder's place is left as written.
    EXPECT_EQ(program.read("TAVCFG"), "not a folder");
}

// With no saved lists, list rebuilds and prints the same rows that follow a rebuild.
TEST_F(CliCatalogue, ListWithoutSavedListsRebuilds) {
    fixture();
    const CliRun list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, lines(expected_rows()));
}

// A hand-written list of one game: the tab in the emulator name is printed as a space, and the
// unreadable date leaves its column empty.
TEST_F(CliCatalogue, ListShowsAnUnknownDateAsEmpty) {
    program.write("TAVCFG/gameslst.txt",
                  "Tavrin.exe Games List - 1 games known.\r\n"
                  "1 ,Emu\tOne\r\n2 ,3\r\n3 ,game.bin\r\n4 ,A Game\r\n7 ,someday\r\n12,7\r\n");
    const CliRun list = run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "1\tEmu One\t3\tgame.bin\tA Game\t\t\t\t \t \t\t\t7\t\t\t\t\t\t \t\t\n");
}

TEST_F(CliCatalogue, CommandsTakeNoArguments) {
    for (const char* command : {"rebuild", "list"}) {
        // A second argument gives exit code 2 for both commands.
        const CliRun r = run({command, "extra"});
        EXPECT_EQ(r.exitCode, 2) << command;
    }
}

}  // namespace
}  // namespace tav
