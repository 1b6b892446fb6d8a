/*
 * Exercises the platform layer's file-system helpers against real files in a fresh TempFolder per
 * test: lookup that ignores letter case and its cache, path normalising, the owner write bit,
 * atomic replacement and the streaming AtomicFileWriter, folder listing and walking, instance
 * locking, finding the desktop folder, and file status and stamps. Some tests wrap calls in a
 * FaultInjection object, whose failures last only while it lives, so each fault scope is a braced
 * block whose end restores normal behaviour before the checks that follow. Tests that change the
 * environment save the old value and put it back afterwards.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace tav::platform {
namespace {

using test::TempFolder;
using testing::FaultInjection;

TEST(CaseInsensitiveLookup, FindsRealNamesOfEveryComponent) {
    TempFolder t;
    t.write("Roms/PACMAN.ZIP", "x");
    // Every component is matched ignoring case, and both the folder and the file come back spelled
    // as they are stored on disk.
    EXPECT_EQ(find_existing(t.path() + "roms/pacman.zip"), t.path() + "Roms/PACMAN.ZIP");
    // A trailing separator in the query is kept in the answer, so a folder query returns a path
    // ending in '/'.
    EXPECT_EQ(find_existing(t.path() + "ROMS/"), t.path() + "Roms/");
    // A name with no match in any letter case gives nullopt, not the path as asked.
    EXPECT_EQ(find_existing(t.path() + "roms/galaga.zip"), std::nullopt);
    EXPECT_TRUE(file_exists(t.path() + "ROMS/pacman.zip"));
    // file_exists and folder_exists also ignore case, but each checks the kind: the zip is a file,
    // so folder_exists rejects it.
    EXPECT_FALSE(folder_exists(t.path() + "ROMS/pacman.zip"));
    EXPECT_TRUE(folder_exists(t.path() + "roms"));

    LookupCache cache;
    // The cache lists Roms/ here, and later queries on the same folder are answered from that
    // listing.
    EXPECT_EQ(cache.find_existing(t.path() + "roms/Pacman.Zip"), t.path() + "Roms/PACMAN.ZIP");
    // The cache answers from the listing it took, not from a new one.
    t.write("Roms/galaga.zip", "x");
    // The second zip was written after the listing was taken, so the cached answer is nullopt even
    // though the file now exists.
    EXPECT_EQ(cache.find_in_folder(t.path() + "Roms/", "GALAGA.ZIP"), std::nullopt);
}

TEST(ShortPath, IsTheAbsoluteRealPathOrEmpty) {
    TempFolder t;
    t.write("a/b.txt", "x");
    // Case is resolved and the '..' step removed, giving the stored spelling of each component; a
    // path that does not exist yields an empty string, not nullopt.
    EXPECT_EQ(short_path(t.path() + "A/../a/B.TXT"), t.path() + "a/b.txt");
    EXPECT_EQ(short_path(t.path() + "missing.txt"), "");
}

TEST(ReadOnlyAttribute, IsTheOwnerWriteBit) {
    TempFolder t;
    const auto f = t.write("f.txt", "x");
    EXPECT_FALSE(is_read_only(f));
    ASSERT_TRUE(set_read_only(f, true));
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // Checked with stat directly so the test does not rest on is_read_only alone:
    // set_read_only(true) must clear S_IWUSR in the mode.
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_TRUE(is_read_only(f));
    ASSERT_TRUE(set_read_only(f, false));
    EXPECT_FALSE(is_read_only(f));
}

TEST(AtomicReplace, KeepsTheExistingNameAndLeavesNoTemporaryFile) {
    TempFolder t;
    t.write("Settings.TXT", "old");
    // Asked for by an all-lowercase name, the replacement must land on the existing Settings.TXT
    // instead of creating a second file.
    ASSERT_TRUE(replace_file_atomically(t.path() + "settings.txt", "new"));
    EXPECT_EQ(t.read("Settings.TXT"), "new");
    EXPECT_FALSE(t.exists("settings.txt"));
    // A single entry shows that the temporary file used for the swap did not stay beside the
    // target.
    EXPECT_EQ(list_folder(t.path()).size(), 1u);
    // Without the parent folder there is nowhere to write the temporary file, so the call reports
    // failure.
    EXPECT_FALSE(replace_file_atomically(t.path() + "nofolder/x.txt", "y"));
}

// The rename is only durable once the folder is flushed too; when that
// fails the new file is in place but the caller must not be told it is safe.
TEST(AtomicReplace, AFolderThatCannotBeFlushedIsReportedAfterTheRename) {
    TempFolder t;
    t.write("Data/old.txt", "old");
    const std::string folder = t.path() + "Data/";
    {
        FaultInjection faults;
        // Only flushing this one folder is made to fail; writing the file and renaming it still
        // succeed.
        faults.syncing_fails(folder);
        EXPECT_FALSE(replace_file_atomically(folder + "old.txt", "new"));
        EXPECT_EQ(t.read("Data/old.txt"), "new");
        AtomicFileWriter w;
        ASSERT_TRUE(w.open(folder + "streamed.txt"));
        ASSERT_TRUE(w.write("x", 1));
        // commit behaves as replace_file_atomically does here: it returns false, yet the streamed
        // content is in place.
        EXPECT_FALSE(w.commit());
        EXPECT_EQ(t.read("Data/streamed.txt"), "x");
        // No temporary file is left behind either way.
        EXPECT_EQ(list_folder(folder).size(), 2u);
        // Another folder is flushed as usual.
        EXPECT_TRUE(replace_file_atomically(t.path() + "beside.txt", "x"));
    }
    // With the FaultInjection object gone, the same folder flushes again and both ways of writing
    // report success.
    EXPECT_TRUE(replace_file_atomically(folder + "old.txt", "newer"));
    AtomicFileWriter w;
    ASSERT_TRUE(w.open(folder + "streamed.txt"));
    ASSERT_TRUE(w.write("y", 1));
    EXPECT_TRUE(w.commit());
    EXPECT_EQ(t.read("Data/streamed.txt"), "y");
}

// A check for one matching file stops reading the folder at the first one;
// folders are never taken for files.
TEST(FolderHasEntry, StopsAtTheFirstAcceptedEntry) {
    TempFolder t;
    // Fifty matching files, so a check that read the whole folder would call the predicate far
    // more than twice.
    for (int i = 0; i < 50; ++i) t.write("Games/game" + std::to_string(i) + ".zip", "z");
    // A folder whose name ends in .zip: the predicate must see isDir true for it, or it would be
    // accepted as a file.
    t.mkdir("Games/sub.zip");
    const std::string games = t.path() + "Games/";
    int looked = 0;
    EXPECT_TRUE(folder_has_entry(games, [&](const DirEntry& e) {
        ++looked;
        return !e.isDir && e.name.ends_with(".zip");
    }));
    // At most two calls: the first entry read may be the sub.zip folder, which is rejected, and
    // the next one is a zip file.
    EXPECT_LE(looked, 2);

    looked = 0;
    EXPECT_FALSE(folder_has_entry(games, [&](const DirEntry& e) {
        ++looked;
        return !e.isDir && e.name.ends_with(".nes");
    }));
    // With no entry accepted, every entry is seen: 50 files plus the sub.zip folder gives 51.
    EXPECT_EQ(looked, 51);
    bool sawFolder = false;
    folder_has_entry(games, [&](const DirEntry& e) {
        if (e.name == "sub.zip") sawFolder = e.isDir;
        return false;
    });
    EXPECT_TRUE(sawFolder);
    // A folder that cannot be listed answers false, even for a predicate that accepts everything.
    EXPECT_FALSE(folder_has_entry(t.path() + "missing/", [](const DirEntry&) { return true; }));
}

TEST(InstanceGuard, OnlyOneHolderPerFolder) {
    TempFolder t;
    InstanceGuard first, second;
    EXPECT_TRUE(first.acquire(t.path()));
    // The first guard holds the folder while it lives, so a second guard on the same folder cannot
    // acquire it.
    EXPECT_FALSE(second.acquire(t.path()));
}

TEST(DesktopFolder, FollowsXdg) {
    TempFolder t;
    const auto old = get_env("XDG_DESKTOP_DIR");
    set_env("XDG_DESKTOP_DIR", t.path() + "Desk");
    // The variable's value is used as the desktop, with a separator appended.
    EXPECT_EQ(desktop_folder(), t.path() + "Desk/");
    if (old)
        set_env("XDG_DESKTOP_DIR", *old);
    else
        ::unsetenv("XDG_DESKTOP_DIR");
}

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class EnvSetting {
public:
    // old_ is initialised from name_, which works because name_ is declared first and so is
    // constructed before old_.
    EnvSetting(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), old_(get_env(name_)) {
        set(value);
    }
    // Restores the saved state: the variable is set again if it existed before and unset if it did
    // not.
    ~EnvSetting() { set(old_); }

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            set_env(name_, *value);
        else
            ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

TEST(DesktopFolder, ReadsUserDirsAsXdgUserDirsDoes) {
    TempFolder t;
    // The variable must be absent, or desktop_folder would follow it instead of reading
    // user-dirs.dirs.
    EnvSetting desktop("XDG_DESKTOP_DIR", std::nullopt);
    // user-dirs.dirs is read from under XDG_CONFIG_HOME, here inside the temporary folder, so each
    // case below only rewrites that file.
    EnvSetting config("XDG_CONFIG_HOME", t.path() + "config");
    EnvSetting home("HOME", "/home/ann");
    // Each pair is the file text and the expected desktop: $HOME expands only when a '/' or the
    // closing quote follows it, backslash escapes are undone, and the last assignment wins. The
    // length 23 given to the NUL case keeps the NUL byte and the bytes after it in the string;
    // built from the literal alone, the text would stop at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "/home/ann/Bureau/"},
        {"XDG_DESKTOP_DIR=\"/srv/Desk\"\n", "/srv/Desk/"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/ann/"},
        // Written on Windows: the CR after the value is no part of it.
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\r\n", "/home/ann/Schreibtisch/"},
        {"  XDG_DESKTOP_DIR = \"$HOME/My\\ \\\"Desk\\\"\"\n", "/home/ann/My \"Desk\"/"},
        {"XDG_DESKTOP_DIR=\"$HOME/First\"\nXDG_DESKTOP_DIR=\"$HOME/Last\"\n", "/home/ann/Last/"},
        // Values xdg-user-dirs does not support fall back to ~/Desktop.
        {"XDG_DESKTOP_DIR=\"Relative\"\n", "/home/ann/Desktop/"},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n", "/home/ann/Desktop/"},
        {"XDG_DESKTOP_DIR=\"/unclosed\n", "/home/ann/Desktop/"},
        {"XDG_DESKTOP_DIR=/unquoted\n", "/home/ann/Desktop/"},
        {"XDG_DESKTOP_DIR=\"\"\n", "/home/ann/Desktop/"},
        {std::string("XDG_DESKTOP_DIR=\"/a\0b\"\n", 23), "/home/ann/Desktop/"},
        {"", "/home/ann/Desktop/"},
    };
    for (const auto& [text, expected] : cases) {
        t.write("config/user-dirs.dirs", text);
        // The case text is streamed into the failure message so that a failure shows which case it
        // came from.
        EXPECT_EQ(desktop_folder(), expected) << text;
    }
}

TEST(AtomicFileWriter, StreamsIntoTheFileOnlyOnCommit) {
    TempFolder t;
    t.mkdir("Data");
    t.write("Data/Old.BIN", "old");
    {
        AtomicFileWriter w;
        // An existing file keeps its name; the folder is found ignoring case.
        ASSERT_TRUE(w.open(t.path() + "data/old.bin"));
        ASSERT_TRUE(w.write("ne", 2));
        ASSERT_TRUE(w.write("w", 1));
        EXPECT_EQ(t.read("Data/Old.BIN"), "old");  // untouched until commit
        // Commit puts the new content in place under the existing name Old.BIN.
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(t.read("Data/Old.BIN"), "new");
    {
        AtomicFileWriter w;
        // The folder is matched ignoring case here too, while the new file's own name is used as
        // given.
        ASSERT_TRUE(w.open(t.path() + "DATA/fresh.bin"));
        ASSERT_TRUE(w.write("x", 1));
        // Dropped without commit: no file and no temporary left.
    }
    EXPECT_FALSE(t.exists("Data/fresh.bin"));
    // Only Old.BIN remains, so the writer's temporary file went away when w was destroyed.
    EXPECT_EQ(list_folder(t.path() + "Data/").size(), 1u);
    AtomicFileWriter w;
    // A writer whose open failed then refuses both write and commit.
    EXPECT_FALSE(w.open(t.path() + "nofolder/x.bin"));
    EXPECT_FALSE(w.write("x", 1));
    EXPECT_FALSE(w.commit());
}

TEST(AtomicFileWriter, ReplacesAReadOnlyFileWithAWritableOne) {
    TempFolder t;
    const auto f = t.write("ro.txt", "old");
    ASSERT_TRUE(set_read_only(f, true));
    AtomicFileWriter w;
    ASSERT_TRUE(w.open(f));
    ASSERT_TRUE(w.write("new", 3));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(t.read("ro.txt"), "new");
    // The file put in place is writable: the read-only state of the file it replaced is not
    // carried over.
    EXPECT_FALSE(is_read_only(f));
}

TEST(SameFile, FollowsCaseAndLinksNotText) {
    TempFolder t;
    const auto a = t.write("Dir/A.txt", "x");
    t.write("Dir/b.txt", "x");
    ASSERT_EQ(::symlink(a.c_str(), (t.path() + "link.txt").c_str()), 0);
    // Identity goes by the file on disk: a spelling with different case and a symlink both name
    // A.txt, while another file does not.
    EXPECT_TRUE(same_file(a, t.path() + "dir/a.TXT"));
    EXPECT_TRUE(same_file(a, t.path() + "link.txt"));
    EXPECT_FALSE(same_file(a, t.path() + "Dir/b.txt"));
    // A missing path gives false rather than being treated as an error.
    EXPECT_FALSE(same_file(a, t.path() + "Dir/missing.txt"));
}

TEST(PathKind, TellsWhatIsThereWithoutFollowingALinkAtTheEnd) {
    TempFolder t;
    const auto f = t.write("Dir/file.txt", "x");
    ASSERT_EQ(::symlink((t.path() + "Dir").c_str(), (t.path() + "dirlink").c_str()), 0);
    ASSERT_EQ(::symlink("gone", (t.path() + "broken").c_str()), 0);
    ASSERT_EQ(::mkfifo((t.path() + "fifo").c_str(), 0600), 0);
    // Each case is checked by the exact name, without following a link at the end; a fifo is
    // neither file, folder nor link, so it is Other.
    const std::pair<std::string, PathKind> cases[] = {
        {"Dir/file.txt", PathKind::File},
        {"Dir", PathKind::Folder},
        {"Dir/", PathKind::Folder},
        {"dirlink", PathKind::Link},
        {"dirlink/", PathKind::Link},  // a trailing separator does not follow it
        {"broken", PathKind::Link},
        {"fifo", PathKind::Other},
        {"dir/file.txt", PathKind::Missing},  // exact names only
        {"Dir/missing", PathKind::Missing},
        // Folders on the way are followed: the caller checks each step.
        {"dirlink/file.txt", PathKind::File},
    };
    for (const auto& [rel, kind] : cases) EXPECT_EQ(path_kind(t.path() + rel), kind) << rel;
    // An empty path is Missing.
    EXPECT_EQ(path_kind(""), PathKind::Missing);
}

// Entries as list_folder gives them, sorted by name.
std::vector<std::tuple<std::string, bool, bool>> entries_of(WalkFolder& dir) {
    std::vector<std::tuple<std::string, bool, bool>> out;
    DirEntry e;
    while (dir.next(e)) out.emplace_back(e.name, e.isDir, e.isLink);
    // Sorting makes the comparison independent of the order in which the folder gives its entries.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WalkFolder, ListsAsListFolderAndOpensSubFoldersButNotLinks) {
    TempFolder t;
    t.write("a.zip", "x");
    t.write("sub/b.zip", "x");
    ::symlink((t.path() + "sub").c_str(), (t.path() + "dirlink").c_str());
    ::symlink((t.path() + "a.zip").c_str(), (t.path() + "filelink").c_str());
    ::symlink((t.path() + "missing").c_str(), (t.path() + "dangling").c_str());

    WalkFolder root(t.path());
    ASSERT_TRUE(root.is_open());
    using E = std::tuple<std::string, bool, bool>;
    // Links carry isLink, and isDir follows the target: dirlink points to a folder, while filelink
    // and the dangling link do not.
    EXPECT_EQ(entries_of(root), (std::vector<E>{{"a.zip", false, false},
                                                {"dangling", false, true},
                                                {"dirlink", true, true},
                                                {"filelink", false, true},
                                                {"sub", true, false}}));
    // The child walk is opened from its parent walk by entry name, with the full path also given.
    WalkFolder sub(root, "sub", t.path() + "sub/");
    ASSERT_TRUE(sub.is_open());
    EXPECT_EQ(entries_of(sub), (std::vector<E>{{"b.zip", false, false}}));
    EXPECT_TRUE(sub.same_file_system(root));
    EXPECT_FALSE(sub.is_kernel_view());
    // A link to a folder is listed as a folder but is not opened as a sub-walk.
    EXPECT_FALSE(WalkFolder(root, "dirlink", t.path() + "dirlink/").is_open());
    EXPECT_FALSE(WalkFolder(root, "missing", t.path() + "missing/").is_open());
    EXPECT_FALSE(WalkFolder(t.path() + "missing/").is_open());

    {
        FaultInjection faults;
        // A listing that fails for the sub-folder shows as a walk that is not open.
        faults.listing_fails(t.path() + "sub");
        EXPECT_FALSE(WalkFolder(root, "sub", t.path() + "sub/").is_open());
    }
    {
        FaultInjection faults;
        // With sub treated as a mount point, the walk still opens but same_file_system turns
        // false.
        faults.mounted_elsewhere(t.path() + "sub");
        WalkFolder mounted(root, "sub", t.path() + "sub/");
        ASSERT_TRUE(mounted.is_open());
        EXPECT_FALSE(mounted.same_file_system(root));
    }
    // /proc counts as a kernel view, unlike sub above.
    EXPECT_TRUE(WalkFolder("/proc/").is_kernel_view());
}

TEST(FileSystemId, SameForNeighboursAndMissingForMissing) {
    TempFolder t;
    const auto f = t.write("f.txt", "x");
    ASSERT_TRUE(file_system_id(f).has_value());
    // A file and its folder on the same file system share an id.
    EXPECT_EQ(file_system_id(f), file_system_id(t.path()));
    EXPECT_EQ(file_system_id(t.path() + "missing"), std::nullopt);
}

}  // namespace
}  // namespace tav::platform

namespace tav::platform {
namespace {

TEST(ExecutableFile, NeedsAnExecuteBitOnARegularFile) {
    test::TempFolder dir;
    const std::string exe = dir.write("mame", "#!/bin/sh\n");
    const std::string data = dir.write("stella", "data");
    // Modes are set explicitly so the result does not depend on the mode that TempFolder's write
    // leaves.
    ASSERT_EQ(::chmod(exe.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(data.c_str(), 0644), 0);
    EXPECT_TRUE(is_executable_file(exe));
    EXPECT_FALSE(is_executable_file(data));
    EXPECT_FALSE(is_executable_file(dir.mkdir("x64")));  // a folder, even though searchable
    EXPECT_FALSE(is_executable_file(dir.path() + "missing"));
}

}  // namespace
}  // namespace tav::platform

namespace tav::platform {
namespace {

TEST(FileStatus, SizeAndDateOfAFileByItsExactName) {
    test::TempFolder dir;
    const std::string f = dir.write("Game.zip", std::string(2500, 'x'));
    // UTIME_OMIT leaves the access time alone; only the modification time in times[1] is set.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    std::tm when{};
    when.tm_year = 2003 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 12;
    // tm_isdst -1 lets mktime decide about daylight saving for the chosen local time.
    when.tm_isdst = -1;
    times[1].tv_sec = std::mktime(&when);
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    const auto status = file_status(f);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->size, 2500u);
    // Only the year, month and day are compared; the hour is left out of the check.
    EXPECT_EQ(status->modified.tm_year, 2003 - 1900);
    EXPECT_EQ(status->modified.tm_mon, 0);
    EXPECT_EQ(status->modified.tm_mday, 5);
    // No letter-case lookup, folders and missing files give nothing.
    EXPECT_FALSE(file_status(dir.path() + "GAME.ZIP").has_value());
    EXPECT_FALSE(file_status(dir.path()).has_value());
    EXPECT_FALSE(file_status(dir.path() + "missing").has_value());
}

TEST(FileStamp, ChangesWhenTheFileIsRewrittenOrReplaced) {
    test::TempFolder dir;
    const std::string f = dir.write("history.dat", "abc");
    const auto first = file_stamp(f);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size, 3u);
    // Two stamps of an unchanged file compare equal.
    EXPECT_EQ(file_stamp(f), first);
    dir.write("history.dat", "abcd");
    const auto rewritten = file_stamp(f);
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(rewritten->size, 4u);
    // A new file of the same size and date put in its place: another inode.
    ASSERT_TRUE(replace_file_atomically(f, "wxyz"));
    // The replacement is given the exact modification time of the rewritten file, with modifiedNs
    // split into seconds and nanoseconds; "wxyz" also matches its 4 bytes.
    const struct timespec times[2] = {
        {rewritten->modifiedNs / 1000000000, rewritten->modifiedNs % 1000000000},
        {rewritten->modifiedNs / 1000000000, rewritten->modifiedNs % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    // The stamps still differ although size and time match, so file_stamp must also tell one file
    // from another in some other way.
    EXPECT_NE(file_stamp(f), rewritten);
    // Exact name only; folders are no files.
    EXPECT_FALSE(file_stamp(dir.path() + "HISTORY.DAT").has_value());
    EXPECT_FALSE(file_stamp(dir.path()).has_value());
}

}  // namespace
}  // namespace tav::platform

namespace tav::platform {
namespace {

TEST(FolderFiles, StatusOfFilesByNameInsideTheFolder) {
    test::TempFolder dir;
    dir.write("Roms/Game.zip", "12345");
    dir.mkdir("Roms/sub");
    dir.write("elsewhere.zip", "x");
    // FolderFiles is bound to one folder, and status takes a bare name within it.
    const FolderFiles files(dir.path() + "Roms/");
    ASSERT_TRUE(files.status("Game.zip").has_value());
    EXPECT_EQ(files.status("Game.zip")->size, 5u);
    EXPECT_FALSE(files.status("game.zip").has_value());  // exact names only
    EXPECT_FALSE(files.status("sub").has_value());
    EXPECT_FALSE(files.status("../elsewhere.zip").has_value());  // never outside the folder
    EXPECT_FALSE(files.status("").has_value());
    // A missing folder gives nothing for any name.
    EXPECT_FALSE(FolderFiles(dir.path() + "missing/").status("Game.zip").has_value());
}

// Many names at once (enough to be shared out over threads) answer what
// each would alone, in the order asked, missing ones and folders included.
TEST(FolderFiles, StatusesOfManyNamesAnswerAsOneByOne) {
    test::TempFolder dir;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        names.push_back("game" + std::to_string(i) + ".zip");
        // Every seventh name (i = 3, 10, 17, ...) is asked for but never written, so some answers
        // must be empty.
        if (i % 7 == 3) continue;  // listed, then gone
        // Sizes cycle from 0 to 49 bytes, so index 49 is 49 bytes long.
        dir.write("Roms/" + names.back(), std::string(static_cast<std::size_t>(i % 50), 'x'));
    }
    dir.mkdir("Roms/sub");
    names.push_back("sub");
    names.push_back("../elsewhere.zip");
    const FolderFiles files(dir.path() + "Roms/");
    const auto all =
        files.statuses(names.size(), [&](std::size_t i) -> const std::string& { return names[i]; });
    ASSERT_EQ(all.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto one = files.status(names[i]);
        // Each batched answer must match the one-name answer, both in presence and in size.
        ASSERT_EQ(all[i].has_value(), one.has_value()) << names[i];
        if (one) EXPECT_EQ(all[i]->size, one->size) << names[i];
    }
    // 3 % 7 == 3, so index 3 is one of the names never written.
    EXPECT_FALSE(all[3].has_value());
    EXPECT_EQ(all[49]->size, 49u);
    EXPECT_TRUE(
        files.statuses(0, [&](std::size_t) -> const std::string& { return names[0]; }).empty());
}

}  // namespace
}  // namespace tav::platform
