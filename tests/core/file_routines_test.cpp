/*
 * Exercises the copy and clean-up routines against a real temporary folder: MyCopyFile, the texts
 * CopyErrs gives for its codes, clearing read-only attributes, and deleting leftover temporary
 * files. Each fixture builds a Context over the test folder, and its recording progress object
 * counts every window pump, so the tests can tell how many blocks were copied or names were tried.
 * The terminating and readonlymode flags on that context steer the routines, and several tests set
 * them before or during a call. After a failure the whole folder listing is compared to show that
 * no partial or temporary file is left behind.
 */
#include "core/file_routines.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::ProgramTest;

class CopyFile : public ProgramTest {
protected:
    // Returns the sorted entry names of a folder under the test folder, so comparisons ignore
    // listing order; an empty rel lists the test folder itself.
    std::vector<std::string> names(const std::string& rel) {
        std::vector<std::string> out;
        for (const auto& e : platform::list_folder(folder.path() + rel)) out.push_back(e.name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Builds n bytes whose values change with position and include zero bytes, so a copy that drops,
// repeats or reorders a block, or stops at a zero byte, no longer matches.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

TEST_F(CopyFile, CopiesInBlocksLettingTheWindowBreathe) {
    // Four pumps for 200000 bytes with a short last block means a block holds more than 50000 and
    // at most 66666 bytes, since 3 × 66666 = 199998.
    const std::string data = pattern(200000);  // four blocks, the last one short
    folder.write("src/Game.zip", data);
    int code = 99;
    // The source is named in another letter case than on disk. The code starts at 99 to show that
    // a success writes 0 into it.
    EXPECT_TRUE(MyCopyFile(*ctx, folder.path() + "SRC/game.ZIP", folder.path() + "dst.zip", code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(folder.read("dst.zip"), data);
    EXPECT_EQ(progress.pumps, 4);
    // Only the new file appears beside the source folder, which keeps its stored name, so no
    // temporary file remains.
    EXPECT_EQ(names(""), (std::vector<std::string>{"dst.zip", "src"}));
}

TEST_F(CopyFile, AnEmptyFileIsCopiedToo) {
    folder.write("empty.txt", "");
    int code = 99;
    EXPECT_TRUE(MyCopyFile(*ctx, folder.path() + "empty.txt", folder.path() + "copy.txt", code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(folder.exists("copy.txt"));
    EXPECT_EQ(folder.read("copy.txt"), "");
}

TEST_F(CopyFile, ReplacesAReadOnlyTargetWithAWritableCopy) {
    folder.write("src.txt", "new");
    const std::string target = folder.write("Dst/Target.TXT", "old");
    // The read-only target must still be overwritten and must end up writable.
    platform::set_read_only(target, true);
    int code = 99;
    // The existing target keeps its name, whatever case the caller used.
    EXPECT_TRUE(MyCopyFile(*ctx, "src.txt", folder.path() + "dst/target.txt", code));
    EXPECT_EQ(code, 0);
    // Dst holds a single entry, so the target was replaced in place rather than joined by a second
    // file under the caller's spelling.
    EXPECT_EQ(names("Dst"), (std::vector<std::string>{"Target.TXT"}));
    EXPECT_EQ(folder.read("Dst/Target.TXT"), "new");
    EXPECT_FALSE(platform::is_read_only(target));
}

TEST_F(CopyFile, TheSameFileSucceedsWithoutTouchingIt) {
    // Each entry names f itself: the full path, another letter case, a path through .., a path
    // relative to the test folder, and a symbolic link.
    const std::string f = folder.write("Roms/Game.zip", "precious");
    platform::set_read_only(f, true);
    ASSERT_EQ(::symlink(f.c_str(), (folder.path() + "link.zip").c_str()), 0);
    const std::vector<std::string> sameAsF = {f, folder.path() + "roms/GAME.ZIP",
                                              folder.path() + "Roms/../Roms/Game.zip",
                                              "Roms/Game.zip", folder.path() + "link.zip"};
    for (const auto& other : sameAsF) {
        int code = 99;
        EXPECT_TRUE(MyCopyFile(*ctx, f, other, code)) << other;
        EXPECT_EQ(code, 0) << other;
        EXPECT_EQ(folder.read("Roms/Game.zip"), "precious") << other;
    }
    // The attribute is still set, so copying a file onto itself returns before the attribute
    // clearing seen in the read-only target test.
    EXPECT_TRUE(platform::is_read_only(f));
    EXPECT_EQ(names("Roms"), (std::vector<std::string>{"Game.zip"}));
}

TEST_F(CopyFile, ReadOnlyModeFailsAndKeepsTheCode) {
    folder.write("src.txt", "x");
    // In read-only mode the copy is refused, nothing is written, and the caller's code keeps its
    // old value.
    ctx->flags.readonlymode = true;
    int code = 77;
    EXPECT_FALSE(MyCopyFile(*ctx, folder.path() + "src.txt", folder.path() + "dst.txt", code));
    EXPECT_EQ(code, 77);
    EXPECT_FALSE(folder.exists("dst.txt"));
}

TEST_F(CopyFile, FailuresGiveTheirCodesAndKeepTheTarget) {
    folder.write("src.txt", "x");
    folder.write("dst.txt", "old");
    folder.mkdir("AFolder");
    struct Case {
        std::string source, target;
        int code;
    };
    // -1 marks a source that cannot be opened as a file and -2 a target that cannot be created.
    const Case cases[] = {
        {"missing.txt", "dst.txt", -1},
        {"AFolder", "dst.txt", -1},           // a folder is not a file to copy
        {"src.txt", "NoFolder/dst.txt", -2},  // the target folder is missing
        {"src.txt", "AFolder", -2},           // the target is a folder
    };
    for (const auto& c : cases) {
        int code = 99;
        EXPECT_FALSE(MyCopyFile(*ctx, folder.path() + c.source, folder.path() + c.target, code))
            << c.source << " -> " << c.target;
        EXPECT_EQ(code, c.code) << c.source << " -> " << c.target;
    }
    // None of the failures changed dst.txt or created the missing target folder.
    EXPECT_EQ(folder.read("dst.txt"), "old");
    EXPECT_FALSE(folder.exists("NoFolder"));
    EXPECT_EQ(names(""), (std::vector<std::string>{"AFolder", "dst.txt", "src.txt"}));
}

TEST_F(CopyFile, AWriteFailureKeepsTheOldTarget) {
    folder.write("big.bin", pattern(300000));
    folder.write("dst.bin", "old");
    // A file size limit makes the write fail part-way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without ignoring SIGXFSZ, a write past the size limit would end the test process instead of
    // failing.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The 100000-byte limit is under the 300000-byte source, so the write fails after some blocks.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = 99;
    // The result is checked only after the limit and the handler are put back, so they cannot leak
    // into later tests.
    const bool ok = MyCopyFile(*ctx, folder.path() + "big.bin", folder.path() + "dst.bin", code);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, -4);
    EXPECT_EQ(folder.read("dst.bin"), "old");
    // The old content survives and no partial file is left, so the failed copy never truncated
    // dst.bin.
    EXPECT_EQ(names(""), (std::vector<std::string>{"big.bin", "dst.bin"}));
}

// Sets the program's terminating flag at the n-th pump.
void terminate_at_pump(test::RecordingProgress& progress, Flags& flags, int n) {
    // The lambda holds references to progress and flags, so both must outlive every call that can
    // pump.
    progress.onPump = [&progress, &flags, n] {
        if (progress.pumps == n) flags.terminating = true;
    };
}

TEST_F(CopyFile, ShuttingDownStopsTheCopyAsAFailure) {
    folder.write("big.bin", pattern(200000));
    folder.write("dst.bin", "old");
    int code = 99;
    // With the flag already set, the copy stops with -5 before reading any block, so no pump
    // happens.
    ctx->flags.terminating = true;
    EXPECT_FALSE(MyCopyFile(*ctx, folder.path() + "big.bin", folder.path() + "dst.bin", code));
    EXPECT_EQ(code, -5);
    EXPECT_EQ(progress.pumps, 0);

    // Shutting down in the middle: the old target stays whole.
    test::RecordingProgress stopping;
    Context c(folder.path(), dialogs, stopping);
    terminate_at_pump(stopping, c.flags, 2);
    code = 99;
    EXPECT_FALSE(MyCopyFile(c, folder.path() + "big.bin", folder.path() + "dst.bin", code));
    EXPECT_EQ(code, -5);
    // The flag set at pump 2 is seen before the third block, so the copy stops after two blocks
    // and leaves the old target whole.
    EXPECT_EQ(stopping.pumps, 2);
    EXPECT_EQ(folder.read("dst.bin"), "old");
    EXPECT_EQ(names(""), (std::vector<std::string>{"big.bin", "dst.bin"}));

    // Shutting down after the last block: the copy is complete and counts.
    test::RecordingProgress late;
    Context c2(folder.path(), dialogs, late);
    terminate_at_pump(late, c2.flags, 4);
    // code still holds -5 here, and the success overwrites it with 0. The flag set at pump 4 comes
    // after the last block, so no check sees it.
    EXPECT_TRUE(MyCopyFile(c2, folder.path() + "big.bin", folder.path() + "dst.bin", code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(folder.read("dst.bin"), pattern(200000));
}

// Codes 2 to 5, 100 to 106 and -1 to -4 have fixed texts; any other code, including 0 and -5,
// gives "File I/O Error" followed by the number.
TEST(CopyErrs, TextsOfTheCodes) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {2, "File Not Found"},
        {3, "Invalid File Name"},
        {4, "Too Many Open Files"},
        {5, "Access Denied"},
        {100, "Disk read error"},
        {101, "Disk write error"},
        {102, "File not assigned"},
        {103, "File not open"},
        {104, "File not open for input"},
        {105, "File not open for output"},
        {106, "Invalid numeric format"},
        {-1, "Unable to Access Source File"},
        {-2, "Unable to Create Target File"},
        {-3, "Error Reading From Source File"},
        {-4, "Error Writing To Target File"},
        {7, "File I/O Error 7"},
        {0, "File I/O Error 0"},
        {1, "File I/O Error 1"},
        {-5, "File I/O Error -5"},
        {107, "File I/O Error 107"},
    };
    for (const auto& c : cases) EXPECT_EQ(CopyErrs(c.code), c.text) << c.code;
}

TEST(RemoveReadonlyFromFile, ClearsTheAttributeWhereThereIsOne) {
    test::TempFolder t;
    const std::string ro = t.write("Ro.txt", "x");
    const std::string rw = t.write("rw.txt", "x");
    platform::set_read_only(ro, true);
    // The upper-case name still reaches Ro.txt. A writable file, a missing file and an empty path
    // are passed in too, and none of them fails the test.
    remove_readonly_from_file(t.path() + "RO.TXT");
    remove_readonly_from_file(rw);
    remove_readonly_from_file(t.path() + "missing.txt");
    remove_readonly_from_file("");
    EXPECT_FALSE(platform::is_read_only(ro));
    EXPECT_FALSE(platform::is_read_only(rw));
}

class SystemFiles : public ProgramTest {
protected:
    std::string read_only_file(const std::string& rel) {
        const std::string path = folder.write(rel, "x");
        platform::set_read_only(path, true);
        return path;
    }
};

TEST_F(SystemFiles, ClearsTheProgramsDataFiles) {
    // Relative settings are resolved in the test folder, while mameinfofile is stored absolute;
    // the empty cheatfile keeps cheat.dat out of the cleared set.
    ctx->settings.mamefolder = "MAME/";
    ctx->settings.historyfile = "Data/History.dat";
    ctx->settings.mameinfofile = folder.path() + "Data/mameinfo.dat";  // stored absolute
    ctx->settings.cheatfile = "";
    const std::vector<std::string> cleared = {
        read_only_file("Data/History.dat"),
        read_only_file("Data/mameinfo.dat"),
        read_only_file("MAME/hiscore.dat"),
        read_only_file("MAME/HISCORES.DAT"),
        read_only_file("MAME/GameInfo.txt"),
        read_only_file("MAME/gamelist.txt"),
        read_only_file("MAME/TAVCFG/settings.txt"),
        read_only_file("MAME/TAVCFG/emus.txt"),
        // The program's own TAVCFG, away from the MAME folder.
        read_only_file("TAVCFG/settings.txt"),
        read_only_file("TAVCFG/default.txt"),
        read_only_file("TAVCFG/gameslst.txt"),
        read_only_file("TAVCFG/BIGFONT.TXT"),
        read_only_file("TAVCFG/bigfonta.txt"),
        read_only_file("TAVCFG/BIGFORM.TXT"),
        read_only_file("TAVCFG/RECMODE.TXT"),
        read_only_file("TAVCFG/gridstatus1.TXT"),
        read_only_file("TAVCFG/lastgifo1.txt"),
        read_only_file("TAVCFG/emus.txt"),
    };
    // Names outside the known set stay read-only, and so does cheat.dat, because no cheat file is
    // configured.
    const std::vector<std::string> kept = {
        read_only_file("MAME/other.txt"), read_only_file("TAVCFG/pacman.txt"),
        read_only_file("MAME/cheat.dat"),  // the cheat file setting is empty
    };
    remove_readonly_attributes_from_system_files(*ctx);
    for (const auto& f : cleared) EXPECT_FALSE(platform::is_read_only(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(platform::is_read_only(f)) << f;
}

TEST_F(SystemFiles, NothingInReadOnlyMode) {
    const std::string f = read_only_file("TAVCFG/settings.txt");
    ctx->flags.readonlymode = true;
    remove_readonly_attributes_from_system_files(*ctx);
    EXPECT_TRUE(platform::is_read_only(f));
}

class TempFiles : public ProgramTest {
protected:
    // The removed names cover temp.txt, numbered temp files from 1 to 99 in any letter case,
    // temp.bat and two fixed names; the kept ones show that temp0, temp100 and a numbered .bat
    // fall outside those patterns.
    const std::vector<std::string> removed = {"temp.txt",      "TEMP1.TXT", "temp42.txt",
                                              "temp99.txt",    "temp.bat",  "Tavrin.txt",
                                              "verifytemp.txt"};
    const std::vector<std::string> kept = {"temp0.txt", "temp100.txt", "temp1.bat", "gameinfo.txt"};
    void make_all(const std::string& in) {
        for (const auto& n : removed) folder.write(in + n, "x");
        for (const auto& n : kept) folder.write(in + n, "x");
    }
};

TEST_F(TempFiles, RemovesTheMameToolsWorkingFiles) {
    for (const std::string mame : {"", "MAME/"}) {
        ctx->settings.mamefolder = mame;
        make_all(mame);
        platform::set_read_only(folder.path() + mame + "temp42.txt", true);
        // Both passes share the fixture's recorder, so its count is reset before each pass.
        progress.pumps = 0;
        kill_redundant_temp_files(*ctx);
        for (const auto& n : removed) EXPECT_FALSE(folder.exists(mame + n)) << mame << n;
        for (const auto& n : kept) EXPECT_TRUE(folder.exists(mame + n)) << mame << n;
        // 99 pumps, one for each numbered name from temp1 to temp99.
        EXPECT_EQ(progress.pumps, 99);
    }
}

TEST_F(TempFiles, AlsoRemovesWhatTheToolsLeaveInTavcfgAndAnUnfinishedGameList) {
    // The tools work in TAVCFG when the MAME folder cannot be written.
    ctx->settings.mamefolder = "MAME/";
    make_all("TAVCFG/");
    // Of two hidden leftovers with the same suffix, only the .gameinfo.txt one is removed.
    folder.write("MAME/.gameinfo.txt.Ab12Cd", "half a list");
    folder.write("MAME/.gameinfo.dat.Ab12Cd", "not the tools'");
    kill_redundant_temp_files(*ctx);
    for (const auto& n : removed) EXPECT_FALSE(folder.exists("TAVCFG/" + n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(folder.exists("TAVCFG/" + n)) << n;
    EXPECT_FALSE(folder.exists("MAME/.gameinfo.txt.Ab12Cd"));
    EXPECT_TRUE(folder.exists("MAME/.gameinfo.dat.Ab12Cd"));
}

TEST_F(TempFiles, NothingInReadOnlyMode) {
    make_all("");
    ctx->flags.readonlymode = true;
    kill_redundant_temp_files(*ctx);
    for (const auto& n : removed) EXPECT_TRUE(folder.exists(n)) << n;
}

TEST_F(TempFiles, StopsTheNumberedFilesWhenTheProgramIsEnding) {
    make_all("");
    // With terminating set, the numbered names are skipped from the first one on, while the
    // unnumbered names are still deleted.
    ctx->flags.terminating = true;
    kill_redundant_temp_files(*ctx);
    EXPECT_FALSE(folder.exists("temp.txt"));
    EXPECT_TRUE(folder.exists("TEMP1.TXT"));
    EXPECT_TRUE(folder.exists("temp99.txt"));
    EXPECT_FALSE(folder.exists("temp.bat"));
    EXPECT_FALSE(folder.exists("Tavrin.txt"));
}

}  // namespace
}  // namespace tav
