// Starting programs detached and the desktop's open action, with small shell
// scripts standing in for the programs.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::platform {
namespace {

using test::TempFolder;

// The started program runs on its own; wait for the file it writes last.
std::string wait_for_file(const TempFolder& t, const std::string& rel) {
    // The '.done' marker is written after the output, so the output is complete once it exists;
    // after ten seconds without it '<timeout>' is returned, which fails the caller's comparison.
    if (!test::wait_for([&] { return t.exists(rel + ".done"); }, std::chrono::seconds(10)))
        return "<timeout>";
    return t.read(rel);
}

// Writes the script and gives it mode 0755 so it can be run directly; returns the full path.
std::string executable(const TempFolder& t, const std::string& rel, const std::string& body) {
    const std::string path = t.write(rel, body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// Writes its working folder and each argument on a line of `out`.
std::string recorder_script(const std::string& out) {
    // Each argument is bracketed, so an empty one still shows as [] and spaces at either end stay
    // visible; the marker is touched only after the output file is closed.
    return "#!/bin/sh\n"
           "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
           out +
           "'\n"
           "touch '" +
           out + ".done'\n";
}

TEST(StartProcess, RunsInItsFolderWithEachArgumentIntact) {
    TempFolder t;
    t.mkdir("Emu");
    executable(t, "Emu/Runner", recorder_script(t.path() + "out.txt"));
    // Spaces, shell separators, command substitution, quotes and an empty string: each must arrive
    // as one literal argument.
    const std::vector<std::string> args = {"a b.zip", "x;rm -rf y", "$(touch pwned)", "\"q'", ""};
    // Program and folder are found ignoring case.
    const StartResult r = start_process("RUNNER", args, t.path() + "emu/");
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(wait_for_file(t, "out.txt"),
              t.path() + "Emu\n[a b.zip]\n[x;rm -rf y]\n[$(touch pwned)]\n[\"q']\n[]\n");
    // pwned would exist if any argument had been run through a shell.
    EXPECT_FALSE(t.exists("Emu/pwned"));
}

TEST(StartProcess, RunsABatchFileWithTheShellAndLeavesNoZombie) {
    TempFolder t;
    // No execute bit: a batch file is read by /bin/sh.
    t.write("bats/invaders.bat", recorder_script(t.path() + "out.txt"));
    // The folder is given without a trailing separator, which works as well.
    const StartResult r = start_process("INVADERS.BAT", {}, t.path() + "bats");
    ASSERT_TRUE(r.started);
    EXPECT_EQ(wait_for_file(t, "out.txt"), t.path() + "bats\n");
    // The program is not our child: nothing is left to reap.
    errno = 0;
    // waitpid(-1, ..., WNOHANG) fails with ECHILD only when this process has no children at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(StartProcess, PassesTheEnvironmentButNoOpenDescriptors) {
    TempFolder t;
    // Set in this process, so the script's output shows whether the variable reached the program.
    ASSERT_TRUE(set_env("TAVRIN_TEST_VARIABLE", "S:80:discims/GAME.SSD"));
    const std::string marker = t.write("marker-file.txt", "x");
    const int fd = ::open(marker.c_str(), O_RDONLY);  // deliberately inheritable
    ASSERT_GE(fd, 0);
    executable(t, "env.sh",
               "#!/bin/sh\n{ printf '%s\\n' \"$TAVRIN_TEST_VARIABLE\"; ls -l /proc/$$/fd; } > '" +
                   t.path() + "out.txt'\ntouch '" + t.path() + "out.txt.done'\n");
    // An empty working folder still lets the program start.
    ASSERT_TRUE(start_process(t.path() + "env.sh", {}, "").started);
    const std::string out = wait_for_file(t, "out.txt");
    ::close(fd);
    EXPECT_EQ(out.substr(0, out.find('\n')), "S:80:discims/GAME.SSD");
    // ls shows each open descriptor with its target; no marker name means the inherited descriptor
    // was closed before the program ran.
    EXPECT_EQ(out.find("marker-file.txt"), std::string::npos) << out;
}

TEST(StartProcess, ReportsTheLauncherErrorNumbers) {
    TempFolder t;
    executable(t, "ok", "#!/bin/sh\n");
    t.write("plain", "#!/bin/sh\n");  // no execute bit
    executable(t, "garbage", std::string("\x7f\x01\x02junk", 7));
    t.mkdir("adir");
    // Links whose targets have gone name no program at all.
    ASSERT_EQ(::symlink((t.path() + "gone").c_str(), (t.path() + "broken").c_str()), 0);
    ASSERT_EQ(::symlink("gone.bat", (t.path() + "broken.bat").c_str()), 0);
    ASSERT_EQ(::symlink("ok", (t.path() + "okay-link").c_str()), 0);
    struct Case {
        std::string program;
        std::string folder;
        int error;
    };
    // Expected numbers: a missing or empty program or a broken link gives 2, a missing folder 3, a
    // file without execute bit or a folder 5, and an executable whose content cannot be run 11.
    const Case cases[] = {
        {"missing", t.path(), 2}, {"", t.path(), 2},           {"ok", t.path() + "nofolder/", 3},
        {"plain", t.path(), 5},   {"adir", t.path(), 5},       {"garbage", t.path(), 11},
        {"broken", t.path(), 2},  {"BROKEN.BAT", t.path(), 2},
    };
    for (const Case& c : cases) {
        const StartResult r = start_process(c.program, {}, c.folder);
        EXPECT_FALSE(r.started) << c.program;
        EXPECT_EQ(r.error, c.error) << c.program;
    }
    // A link whose target exists is followed and the program starts.
    EXPECT_TRUE(start_process("okay-link", {}, t.path()).started);
}

TEST(FindOnPath, FindsOnlyExecutableFiles) {
    // A program reachable through PATH gives a non-empty path.
    EXPECT_EQ(find_on_path("sh").empty(), false);
    EXPECT_EQ(find_on_path("no-such-program-tavrin"), "");
    // A name containing a separator gives an empty string.
    EXPECT_EQ(find_on_path("bin/sh"), "");
}

// A PATH of stub xdg tools for one test, given back afterwards.
class StubDesktop : public ::testing::Test {
protected:
    // The stub bin folder comes first in PATH, so the stubs are found before any system tools.
    StubDesktop() : oldPath_(get_env("PATH").value_or("")) {
        set_env("PATH", t.path() + "bin:/usr/bin:/bin");
    }
    // PATH is restored when the fixture is destroyed.
    ~StubDesktop() override { set_env("PATH", oldPath_); }

    // xdg-mime answers `type` for every file and `app` as its default.
    void stub_mime(const std::string& type, const std::string& app) {
        // The script's second argument picks the query: filetype prints the fixed type, and
        // default prints app only when asked about that same type.
        executable(t, "bin/xdg-mime",
                   "#!/bin/sh\n"
                   "if [ \"$2\" = filetype ]; then echo '" +
                       type +
                       "'; exit 0; fi\n"
                       "if [ \"$2\" = default ] && [ \"$3\" = '" +
                       type + "' ]; then echo '" + app + "'; fi\nexit 0\n");
    }
    void stub_open() {
        // Records the single path it was asked to open, then touches the marker.
        executable(t, "bin/xdg-open",
                   "#!/bin/sh\nprintf '%s' \"$1\" > '" + t.path() + "opened'\ntouch '" + t.path() +
                       "opened.done'\n");
    }

    TempFolder t;

private:
    std::string oldPath_;
};

TEST_F(StubDesktop, OpensAFileThatHasAnAssociatedApplication) {
    stub_mime("application/x-d64", "vice.desktop");
    stub_open();
    t.write("Games/Space Game.D64", "x");
    // The path is matched ignoring case, and xdg-open receives the stored spelling.
    EXPECT_EQ(shell_open(t.path() + "games/space game.d64"), ShellOpenResult::Opened);
    EXPECT_EQ(wait_for_file(t, "opened"), t.path() + "Games/Space Game.D64");
}

TEST_F(StubDesktop, ReportsAMissingAssociationWithoutOpening) {
    // An empty default application means the type has no association.
    stub_mime("application/x-unknown", "");
    stub_open();
    t.write("game.xyz", "x");
    EXPECT_EQ(shell_open(t.path() + "game.xyz"), ShellOpenResult::NoAssociation);
    // The short pause gives an opener that was wrongly started time to write its file before the
    // check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(t.exists("opened"));
}

TEST_F(StubDesktop, AMissingFileOrOpenerIsAFailure) {
    stub_mime("application/x-d64", "vice.desktop");
    // Only the stubs on the path: no xdg-open, even where the system has one.
    set_env("PATH", t.path() + "bin");
    // The association is found, but with no xdg-open reachable the open fails.
    EXPECT_EQ(shell_open(t.path() + "game.d64"), ShellOpenResult::Failed);
    set_env("PATH", t.path() + "bin:/usr/bin:/bin");
    stub_open();
    // A missing file gives a result different from a missing opener.
    EXPECT_EQ(shell_open(t.path() + "missing.d64"), ShellOpenResult::OtherError);
}

// --- A watched child: output to files, its status, Stop and release ---

TEST(ChildProcess, SendsItsOutputToFilesAndGivesItsStatus) {
    TempFolder t;
    t.mkdir("Mame Dir");
    executable(t, "Mame Dir/tool",
               "#!/bin/sh\npwd; for a in \"$@\"; do echo \"[$a]\"; done; echo oops >&2; exit 3\n");
    // Working folder, output file and error file; the folder is found ignoring case, and the
    // output name contains a semicolon.
    ChildOptions options{t.path() + "mame dir/", t.path() + "out;x.txt", t.path() + "err.txt"};
    ChildProcess p = ChildProcess::start("TOOL", {"-listxml", "a;b c"}, options);
    ASSERT_TRUE(p.started());
    // wait_for gives the exit status, here 3 from the script.
    EXPECT_EQ(p.wait_for(std::chrono::seconds(10)), 3);
    EXPECT_FALSE(p.running());
    // Standard output went to one file and standard error to the other.
    EXPECT_EQ(t.read("out;x.txt"), t.path() + "Mame Dir\n[-listxml]\n[a;b c]\n");
    EXPECT_EQ(t.read("err.txt"), "oops\n");
}

TEST(ChildProcess, StartFailuresCarryTheLauncherNumber) {
    TempFolder t;
    t.write("plain", "not a program");
    struct Case {
        std::string program, folder, output;
        int error;
    } cases[] = {
        {"missing", t.path(), "", 2},
        {"plain", t.path() + "nowhere/", "", 3},
        {"plain", t.path(), "", 5},
        {"/bin/true", "", t.path() + "no/such/folder/out.txt", 5},
    };
    for (const auto& c : cases) {
        // The last case fails with 5 because the output file's folder does not exist, though
        // /bin/true can run.
        ChildProcess p = ChildProcess::start(c.program, {}, {c.folder, c.output, ""});
        EXPECT_FALSE(p.started()) << c.program;
        EXPECT_EQ(p.error(), c.error) << c.program;
        // A child that never started has no status to wait for, even with a zero wait.
        EXPECT_EQ(p.wait_for(std::chrono::milliseconds(0)), std::nullopt);
    }
}

TEST(ChildProcess, TerminateEndsTheProgramAndWhatItStarted) {
    TempFolder t;
    // The script's own child would keep the output open if only the script died.
    executable(t, "slow", "#!/bin/sh\nsleep 60 & echo $! > '" + t.path() + "pid'\nwait\n");
    ChildProcess p = ChildProcess::start(t.path() + "slow", {}, {});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(test::wait_for([&] { return t.exists("pid") && !t.read("pid").empty(); },
                               std::chrono::seconds(10)));
    EXPECT_TRUE(p.running());
    // running() must already be false right after terminate returns.
    p.terminate();
    EXPECT_FALSE(p.running());
    const pid_t grandchild = std::stoi(t.read("pid"));
    // kill with signal 0 only checks that the process exists; once it fails, the backgrounded
    // sleep has ended too.
    EXPECT_TRUE(
        test::wait_for([&] { return ::kill(grandchild, 0) != 0; }, std::chrono::seconds(10)));
}

TEST(ChildProcess, AReleasedProgramRunsOnAndLeavesNoZombie) {
    TempFolder t;
    executable(t, "game", "#!/bin/sh\nsleep 0.3\ntouch '" + t.path() + "ended'\n");
    const auto children = [] {
        const std::string self = std::to_string(::getpid());
        // This file lists the pids of the process's direct children, so an empty line means none
        // is left.
        std::ifstream in("/proc/" + self + "/task/" + self + "/children");
        std::string text;
        std::getline(in, text);
        return text;
    };
    {
        ChildProcess p = ChildProcess::start(t.path() + "game", {}, {});
        ASSERT_TRUE(p.started());
        // 50 ms is well within the script's 0.3 s sleep, so there is no status yet.
        EXPECT_EQ(p.wait_for(std::chrono::milliseconds(50)), std::nullopt);
    }  // released as it goes out of scope, still running
    EXPECT_TRUE(test::wait_for([&] { return t.exists("ended"); }, std::chrono::seconds(10)));
    // Its end is collected: no zombie child of ours remains.
    EXPECT_TRUE(test::wait_for([&] { return children().empty(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace tav::platform
