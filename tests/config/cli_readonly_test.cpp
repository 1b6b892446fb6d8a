// Every tavrin-cli command in read-only mode: with the marker on the desktop
// nothing in the program folder (TAVCFG, emulator folders) changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "config_test_helpers.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

using test::crlf;
using test::emu_line;

// Every entry below `root`: a file with its bytes (a long one by its size
// and a hash of them, so that a failure stays readable), a folder as "<folder>".
std::map<std::string, std::string> snapshot(const test::TempFolder& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
        const std::string rel = fs::relative(e.path(), root.path()).string();
        if (e.is_directory()) {
            entries[rel] = "<folder>";
            continue;
        }
        const std::string bytes = root.read(rel);
        entries[rel] = bytes.size() <= 200 ? bytes
                                           : std::to_string(bytes.size()) + " bytes, hash " +
                                                 std::to_string(std::hash<std::string>{}(bytes));
    }
    return entries;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

class CliReadOnly : public ::testing::Test {
protected:
    CliReadOnly() {
        desktop.write("tavrinisreadonly.txt", "");
        test::write_program(program, "GENS/gens");
        program.write("GENS/ROMS/sonic.bin", "x");
        // Zinc has a built-in gameinfo.dat that a registry save writes beside it.
        test::write_program(program, "ZINC/zinc");
        program.write("ZINC/ROMS/game.zip", "x");
    }

    // Gens and Zinc active and complete; "Gone" active without its program,
    // so loading the registry switches it off and wants to save emus.txt.
    void write_tavcfg() {
        program.write(
            "TAVCFG/emus.txt",
            crlf({emu_line(1, 1, "Gens"), emu_line(1, 2, "Y"), emu_line(1, 3, "gens"),
                  emu_line(1, 4, "GENS/"), emu_line(1, 5, "GENS/ROMS/"), emu_line(1, 6, "*.bin"),
                  emu_line(1, 14, "<gamedir><gamename>"), emu_line(2, 1, "Zinc"),
                  emu_line(2, 2, "Y"), emu_line(2, 3, "ZINC.EXE"), emu_line(2, 4, "ZINC/"),
                  emu_line(2, 5, "ZINC/ROMS/"), emu_line(2, 6, "*.zip"), emu_line(3, 1, "Gone"),
                  emu_line(3, 2, "Y"), emu_line(3, 3, "gone.exe")}));
        program.write("TAVCFG/settings.txt", crlf({"TAVRIN.EXE SETTIMGS", "17,pacman"}));
    }

    test::CliRun run(const std::vector<std::string>& args) {
        return test::run_cli(TAVRIN_CLI, program.path(), args, desktop.path());
    }

    test::TempFolder program;
    test::TempFolder desktop;
};

// Each command with what it writes outside read-only mode.
const std::vector<std::vector<std::string>> kCommands = {
    {"settings"},                   // nothing
    {"emulators"},                  // emus.txt after a deactivation, gameinfo.dat
    {"builtin-list"},               // nothing
    {"rebuild"},                    // TAVCFG, the data files, the table, the lists
    {"list"},                       // TAVCFG, the data files, the table
    {"scan-emulators", "--log"},    // emus.txt, ScanLog.txt, gameinfo.dat
    {"command-line", "sonic.bin"},  // the table
    {"launch", "sonic.bin"},        // settings.txt, the table
};

TEST_F(CliReadOnly, NoCommandChangesTheProgramFolder) {
    for (const bool withTavcfg : {true, false}) {
        if (withTavcfg) write_tavcfg();
        for (auto args : kCommands) {
            if (args.front() == "scan-emulators") args.push_back(program.path());
            const std::string what = args.front() + (withTavcfg ? "" : " without TAVCFG");
            const auto before = snapshot(program);
            const test::CliRun r = run(args);
            EXPECT_EQ(snapshot(program), before) << what << "\n" << r.err;
            // The marker is noticed once, before the command does anything.
            EXPECT_EQ(occurrences(r.err, "exists on your desktop"), 1u) << what << "\n" << r.err;
        }
        if (withTavcfg) fs::remove_all(program.path() + "TAVCFG");
    }
}

TEST_F(CliReadOnly, ScanOfEmulatorsSaysWhyItSavedNothing) {
    write_tavcfg();
    const test::CliRun r = run({"scan-emulators", program.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Found Emulator: gens in folder " + program.path() + "GENS/"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("tavrin-cli scan-emulators: read-only mode: emus.txt was not saved\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace tav
