/*
 * Checks the file-system helpers against a temporary folder: whether a folder can be written, file
 * size and date lookups, free-space queries, the event-pumping delay, and the desktop folder
 * lookup. Most tests use ProgramTest's Context. The Delay tests build their own, so each can hook
 * the progress recorder's onPump and act in the middle of a wait. Paths are often given in another
 * letter case to show that lookups ignore it.
 */
#include "core/files.h"

#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <string>

#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::ProgramTest;
using test::TempFolder;

class FolderWritable : public ProgramTest {};

TEST_F(FolderWritable, YesLeavesNothingBehind) {
    const std::string f = folder.mkdir("Roms");
    // A writable folder answers yes and is left empty, so the probe file is removed after the
    // check.
    EXPECT_TRUE(folder_writable(*ctx, f));
    EXPECT_TRUE(platform::list_folder(f).empty());
    // Without the trailing separator, and in another letter case.
    EXPECT_TRUE(folder_writable(*ctx, folder.path() + "ROMS"));
    EXPECT_TRUE(platform::list_folder(f).empty());
}

TEST_F(FolderWritable, ALeftOverTestFileIsReplacedAndRemoved) {
    // A read-only test.$$$ left from an earlier probe does not block the check, and it is deleted
    // afterwards.
    folder.write("Roms/test.$$$", "old");
    platform::set_read_only(folder.path() + "Roms/test.$$$", true);
    EXPECT_TRUE(folder_writable(*ctx, folder.path() + "Roms/"));
    EXPECT_FALSE(folder.exists("Roms/test.$$$"));
}

TEST_F(FolderWritable, CreatesAMissingFolderOneLevelDeep) {
    // A missing folder is created when its parent exists and stays, empty. Two missing levels fail
    // without creating the first level.
    EXPECT_TRUE(folder_writable(*ctx, folder.path() + "New/"));
    EXPECT_TRUE(folder.exists("New"));
    EXPECT_TRUE(platform::list_folder(folder.path() + "New/").empty());
    EXPECT_FALSE(folder_writable(*ctx, folder.path() + "Missing/Deeper/"));
    EXPECT_FALSE(folder.exists("Missing"));
}

TEST_F(FolderWritable, NoInReadOnlyModeWithoutTouchingTheDisk) {
    ctx->flags.readonlymode = true;
    // Read-only mode answers no even for the writable test folder and creates nothing.
    EXPECT_FALSE(folder_writable(*ctx, folder.path()));
    EXPECT_FALSE(folder_writable(*ctx, folder.path() + "New/"));
    EXPECT_FALSE(folder.exists("New"));
}

TEST_F(FolderWritable, NoWhereNothingCanBeCreated) {
    folder.write("plain.txt", "x");
    EXPECT_FALSE(folder_writable(*ctx, folder.path() + "plain.txt/"));
    EXPECT_FALSE(folder_writable(*ctx, folder.path() + "plain.txt/sub/"));
    EXPECT_EQ(folder.read("plain.txt"), "x");
}

TEST_F(FolderWritable, NoOnAFolderWithoutWritePermission) {
    const std::string f = folder.mkdir("Locked");
    platform::testing::FaultInjection faults;
    // With writing inside f made to fail, the answer is no and no probe file remains.
    faults.writing_fails(f);
    EXPECT_FALSE(folder_writable(*ctx, f));
    EXPECT_TRUE(platform::list_folder(f).empty());
}

TEST(FileSize, BytesOrZero) {
    TempFolder t;
    t.write("Roms/Game.zip", std::string(1234, 'x'));
    t.write("empty.bin", "");
    // The lookup ignores letter case and gives 0 for a missing file and for a folder alike.
    EXPECT_EQ(file_size_bytes(t.path() + "roms/GAME.ZIP"), 1234u);
    EXPECT_EQ(file_size_bytes(t.path() + "empty.bin"), 0u);
    EXPECT_EQ(file_size_bytes(t.path() + "missing.zip"), 0u);
    EXPECT_EQ(file_size_bytes(t.path() + "Roms"), 0u);
}

TEST(FileDateText, LastWriteDateOrTheDateSystemsDayZero) {
    TempFolder t;
    const std::string f = t.write("f.txt", "x");
    std::tm tm{};
    tm.tm_year = 2003 - 1900;
    // tm_mon counts from 0, so 6 is July. tm_isdst = -1 lets mktime settle daylight time, and noon
    // keeps the local date away from midnight.
    tm.tm_mon = 6;
    tm.tm_mday = 9;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    utimbuf times{when, when};
    ASSERT_EQ(::utime(f.c_str(), &times), 0);
    EXPECT_EQ(file_date_text(t.path() + "F.TXT"), "2003-07-09");
    EXPECT_EQ(file_date_text(t.path() + "missing.txt"), "1899-12-30");
}

TEST(DiskFree, FreeAndTotalMegabytes) {
    TempFolder t;
    // Selector 1 gives free space and 2 gives total space; 0 and 3 both give 0.
    const double free = disk_free(t.path(), 1);
    const double total = disk_free(t.path(), 2);
    EXPECT_GT(free, 0);
    EXPECT_GE(total, free);
    // A folder not made yet is measured on the file system that would hold it.
    EXPECT_DOUBLE_EQ(disk_free(t.path() + "not/made/yet/", 2), total);
    EXPECT_EQ(disk_free(t.path(), 3), 0);
    EXPECT_EQ(disk_free(t.path(), 0), 0);
    // A folder not made yet counts as lying on its nearest existing parent's file system; /proc,
    // where present, is a different one.
    EXPECT_TRUE(same_file_system(t.path(), t.path() + "not/made/"));
    if (platform::folder_exists("/proc/")) {
        EXPECT_FALSE(same_file_system(t.path(), "/proc/"));
    }
}

// Members are built in declaration order, so folder, dialogs and progress exist before ctx takes
// them.
class Delay : public ::testing::Test {
protected:
    TempFolder folder;
    test::RecordingDialogs dialogs;
    test::RecordingProgress progress;  // its onPump runs as a window's event would
    Context ctx{folder.path(), dialogs, progress};
};

using Clock = std::chrono::steady_clock;
long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST_F(Delay, WaitsWhileHandlingEvents) {
    const auto start = Clock::now();
    delay(ctx, 60);
    EXPECT_GE(ms_since(start), 60);
    // A 60 ms wait pumps events at least twice, and the delaying flag is cleared on return.
    EXPECT_GE(progress.pumps, 2);
    EXPECT_FALSE(ctx.flags.delaying);
}

TEST_F(Delay, ANestedDelayReturnsAtOnce) {
    long long nestedMs = -1;
    // Only the first pump starts a nested 5000 ms delay; nestedMs stops the nested delay's own
    // pumps from starting another.
    progress.onPump = [&] {
        if (nestedMs >= 0) return;
        const auto start = Clock::now();
        delay(ctx, 5000);
        nestedMs = ms_since(start);
    };
    delay(ctx, 20);
    EXPECT_GE(nestedMs, 0);
    EXPECT_LT(nestedMs, 1000);
    // The outer delay is over, so the next one waits again.
    progress.onPump = nullptr;
    const auto start = Clock::now();
    delay(ctx, 30);
    EXPECT_GE(ms_since(start), 30);
}

TEST_F(Delay, EndsWhenTheProgramEnds) {
    // Setting terminating from a pump ends a 5000 ms delay well before its time.
    progress.onPump = [&] { ctx.flags.terminating = true; };
    const auto start = Clock::now();
    delay(ctx, 5000);
    EXPECT_LT(ms_since(start), 1000);
}

class DesktopFolder : public ProgramTest {
protected:
    // Saves and restores the variables the desktop lookup reads.
    struct Env {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Env> saved;
    // Each variable's value, or its absence, is saved so TearDown can restore it or unset it.
    void SetUp() override {
        for (const char* n : {"HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"})
            saved.push_back({n, platform::get_env(n)});
    }
    void TearDown() override {
        for (const auto& e : saved) {
            if (e.value)
                platform::set_env(e.name, *e.value);
            else
                ::unsetenv(e.name.c_str());
        }
    }
};

TEST_F(DesktopFolder, FoundOrTheErrorMessage) {
    platform::set_env("XDG_DESKTOP_DIR", folder.path() + "Desktop");
    EXPECT_EQ(desktop_folder(*ctx), folder.path() + "Desktop/");
    EXPECT_TRUE(dialogs.shown.empty());

    // With none of the three variables set, the lookup returns an empty path and shows exactly one
    // error dialog.
    for (const char* n : {"HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"}) ::unsetenv(n);
    EXPECT_EQ(desktop_folder(*ctx), "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Unable to find desktop folder");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
}

}  // namespace
}  // namespace tav
