// The platform's answers about the system itself: where a drive walk starts
// and what it never enters, whole-file reads, the system's request to end,
// and the failures tests inject (the tests run as root).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::platform {
namespace {

using test::TempFolder;
using testing::FaultInjection;

// An environment variable for one test, given back afterwards.
class ScopedVariable {
public:
    // old_ is taken before the value is overwritten, so the destructor can restore it.
    ScopedVariable(const char* name, const std::string& value) : name_(name), old_(get_env(name)) {
        set_env(name, value);
    }
    // Puts the previous value back, or unsets a variable that did not exist before.
    ~ScopedVariable() {
        if (old_)
            set_env(name_, *old_);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DriveRoots, TheRootFirstThenMountedDisksThenHome) {
    TempFolder t;
    const std::string home = t.mkdir("home/user");
    const std::vector<std::string> roots = [&] {
        // HOME is changed only while drive_roots runs inside the lambda.
        ScopedVariable h("HOME", home);
        return drive_roots();
    }();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots.front(), "/");
    // The home folder comes back with a separator appended.
    EXPECT_EQ(roots.back(), home + "/");
    for (std::size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(roots[i].back(), '/') << roots[i];
        // No root appears twice.
        EXPECT_EQ(std::count(roots.begin(), roots.end(), roots[i]), 1) << roots[i];
        if (i == 0 || i + 1 == roots.size()) continue;
        // Between them only file systems of their own, under /media or /mnt.
        const std::string& r = roots[i];
        EXPECT_TRUE(r.starts_with("/media/") || r.starts_with("/mnt/")) << r;
        // The parent is everything up to the separator before the last one: "/media/usb/" gives
        // "/media/".
        const std::string parent = r.substr(0, r.rfind('/', r.size() - 2) + 1);
        // Each middle root lies on a different file system than its parent, so it is a mount
        // point.
        EXPECT_NE(file_system_id(r), file_system_id(parent)) << r;
    }
}

TEST(DriveRoots, AHomeThatIsNoFolderOfItsOwnIsNotOffered) {
    TempFolder t;
    t.write("file", "x");
    // Missing, a regular file, the root itself, a relative path and an empty value must all be
    // left out, and "/" must not appear a second time.
    for (const std::string& home : {t.path() + "missing", t.path() + "file", std::string("/"),
                                    std::string("relative/home"), std::string()}) {
        ScopedVariable h("HOME", home);
        const auto roots = drive_roots();
        EXPECT_EQ(roots.front(), "/") << home;
        EXPECT_EQ(std::count(roots.begin(), roots.end(), "/"), 1) << home;
        for (const auto& r : roots) EXPECT_FALSE(r.starts_with(t.path())) << home;
        EXPECT_EQ(std::find(roots.begin(), roots.end(), "relative/home/"), roots.end());
    }
}

TEST(DriveRoot, IsTheOneTreesRoot) {
    EXPECT_EQ(drive_root("/usr/share/"), "/");
    // A relative path also belongs to the single tree, so the answer is "/".
    EXPECT_EQ(drive_root("relative/folder"), "/");
}

TEST(NeverScannedFolders, AreTheKernelsViewsWhateverTheirName) {
    struct Case {
        std::string folder;
        bool never;
    };
    TempFolder t;
    const Case cases[] = {
        {"/proc", true},
        {"/proc/", true},
        {"/proc/self/", true},
        {"/sys/", true},
        {"/sys/fs/cgroup/", true},
        {"/", false},
        {"/usr/", false},
        {"/procedures/", false},
        {"/system", false},
        {t.path(), false},
        {t.path() + "proc/", false},
        {"/no/such/folder/", false},
    };
    // Look-alike names such as /procedures/ or a proc folder inside the temporary folder are not
    // kernel views.
    for (const Case& c : cases) EXPECT_EQ(is_never_scanned_folder(c.folder), c.never) << c.folder;
    // Known by what is mounted there, not only by the name: the terminals'
    // file system, wherever the machine mounts it.
    std::string mounts;
    read_file("/proc/self/mounts", mounts);
    std::istringstream lines(mounts);
    std::string device, where, type, rest;
    // Each line of the mount table gives device, mount point and type first; the rest of the line
    // is skipped.
    while (lines >> device >> where >> type && std::getline(lines, rest)) {
        if (type == "devpts") {
            // A separator is appended, as in the other cases.
            EXPECT_TRUE(is_never_scanned_folder(where + "/")) << where;
        }
    }
}

TEST(NonGameFolders, AreSystemFoldersWithTheirSeparator) {
    const auto& folders = non_game_folders();
    for (const char* wanted : {"/proc/", "/sys/", "/dev/", "/usr/include/"})
        EXPECT_NE(std::find(folders.begin(), folders.end(), wanted), folders.end()) << wanted;
    // Every entry starts and ends with '/'.
    for (const auto& f : folders) EXPECT_TRUE(f.front() == '/' && f.back() == '/') << f;
}

TEST(ReadFile, TheWholeFileByItsExactName) {
    TempFolder t;
    const std::string bytes("a\0b\r\n\xff", 6);
    const std::string f = t.write("Data.bin", bytes);
    t.write("big.bin", std::string(200000, 'z'));
    // out starts with stale content, to show that a successful read replaces it.
    std::string out = "stale";
    EXPECT_EQ(read_file(f, out), ReadResult::Complete);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(read_file(t.path() + "big.bin", out), ReadResult::Complete);
    EXPECT_EQ(out.size(), 200000u);
    t.write("empty", "");
    EXPECT_EQ(read_file(t.path() + "empty", out), ReadResult::Complete);
    EXPECT_EQ(out, "");

    for (const std::string& unopenable :
         {t.path() + "data.bin", t.path() + "missing", t.path(), std::string()}) {
        out = "stale";
        EXPECT_EQ(read_file(unopenable, out), ReadResult::CannotOpen) << unopenable;
        EXPECT_EQ(out, "") << unopenable;
    }
}

// --- Injected faults ---

TEST(FaultInjection, ListingFailsOnlyForThatFolderAndOnlyWhileItLives) {
    TempFolder t;
    t.write("Locked/Game.zip", "x");
    t.write("Open/game.zip", "x");
    {
        FaultInjection faults;
        faults.listing_fails(t.path() + "Locked");
        EXPECT_TRUE(list_folder(t.path() + "Locked/").empty());
        // The fault is on the folder itself, however the path reaches it.
        EXPECT_TRUE(list_folder(t.path() + "Open/../Locked").empty());
        EXPECT_EQ(list_folder(t.path() + "Open/").size(), 1u);
        // A letter-case lookup inside it needs the listing too.
        EXPECT_EQ(find_existing(t.path() + "Locked/GAME.ZIP"), std::nullopt);
        // An exact-case path needs no listing and still resolves.
        EXPECT_EQ(find_existing(t.path() + "Locked/Game.zip"), t.path() + "Locked/Game.zip");
        LookupCache cache;
        EXPECT_EQ(cache.find_in_folder(t.path() + "Locked/", "game.zip"), std::nullopt);
    }
    EXPECT_EQ(list_folder(t.path() + "Locked/").size(), 1u);
    // With the fault gone, the lookup that ignores case works again.
    EXPECT_EQ(find_existing(t.path() + "locked/GAME.ZIP"), t.path() + "Locked/Game.zip");
}

TEST(FaultInjection, NothingIsWrittenInAFolderWhoseWritingFails) {
    TempFolder t;
    t.write("Locked/old.txt", "old");
    t.write("elsewhere.txt", "x");
    const std::string locked = t.path() + "Locked/";
    FaultInjection faults;
    // Writing fails for entries inside Locked/, not for Locked itself as an entry of its parent.
    faults.writing_fails(locked);
    EXPECT_FALSE(replace_file_atomically(locked + "old.txt", "new"));
    EXPECT_FALSE(replace_file_atomically(locked + "new.txt", "new"));
    EXPECT_FALSE(create_folder(locked + "Sub"));
    EXPECT_FALSE(remove_file(locked + "old.txt"));
    EXPECT_FALSE(rename_file(locked + "old.txt", t.path() + "moved.txt"));
    // Moving a file into the locked folder fails, just as moving one out does.
    EXPECT_FALSE(rename_file(t.path() + "elsewhere.txt", locked + "moved.txt"));
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.open(locked + "streamed.txt"));
    EXPECT_FALSE(writer.is_open());
    EXPECT_EQ(t.read("Locked/old.txt"), "old");
    // Locked still holds only old.txt: no temporary or new file was left there.
    EXPECT_EQ(list_folder(locked).size(), 1u);
    EXPECT_TRUE(t.exists("elsewhere.txt"));
    // The folder itself, and every other folder, can still be written.
    EXPECT_TRUE(replace_file_atomically(t.path() + "beside.txt", "x"));
    EXPECT_TRUE(create_folder(locked + "../Other"));
    // Renaming Locked itself changes its parent, which can still be written.
    EXPECT_TRUE(rename_file(t.path() + "Locked", t.path() + "Renamed"));
}

TEST(FaultInjection, AFileThatCannotBeOpenedAndNestedObjects) {
    TempFolder t;
    const std::string a = t.write("a.txt", "a");
    const std::string b = t.write("b.txt", "b");
    std::string out;
    FaultInjection outer;
    outer.opening_fails(a);
    {
        FaultInjection inner;
        // The "./" spelling still matches b.txt as read below.
        inner.opening_fails(t.path() + "./b.txt");
        EXPECT_EQ(read_file(a, out), ReadResult::CannotOpen);
        EXPECT_EQ(read_file(b, out), ReadResult::CannotOpen);
    }
    // Each object takes away only its own faults.
    EXPECT_EQ(read_file(a, out), ReadResult::CannotOpen);
    EXPECT_EQ(read_file(b, out), ReadResult::Complete);
    EXPECT_EQ(out, "b");
}

TEST(FaultInjection, RelativePathsCountFromTheCurrentFolder) {
    TempFolder t;
    t.write("Roms/game.zip", "x");
    const std::string here = current_folder();
    // Moved into the temporary folder so that "Roms/" below refers to the folder written there.
    ASSERT_TRUE(set_current_folder(t.path()));
    {
        FaultInjection faults;
        faults.listing_fails("Roms/");
        // The fault set by a relative path applies to the same folder reached by its absolute
        // path.
        EXPECT_TRUE(list_folder(t.path() + "Roms").empty());
    }
    // Restored so that later tests run from the folder they started in.
    set_current_folder(here);
}

// --- The system's request to end ---

TEST(TerminationRequest, EachSignalIsNotedInsteadOfEndingTheProgram) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A fresh object for each signal, so each check starts with no request.
        TerminationRequest request;
        EXPECT_FALSE(request.requested()) << sig;
        // raise delivers the signal to the calling thread before it returns, so the handler has
        // run before requested() is checked.
        ASSERT_EQ(::raise(sig), 0);
        EXPECT_TRUE(request.requested()) << sig;
    }
}

TEST(TerminationRequest, TheFormerHandlingComesBackAfterwards) {
    struct sigaction before;
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationRequest request;
        struct sigaction during;
        ASSERT_EQ(::sigaction(SIGTERM, nullptr, &during), 0);
        // While the object lives, SIGTERM has a different handler installed.
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after;
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    // After the object is destroyed, the earlier handler is back.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // A new object starts with no request from before.
    TerminationRequest again;
    EXPECT_FALSE(again.requested());
}

}  // namespace
}  // namespace tav::platform
