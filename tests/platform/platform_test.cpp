#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::platform {
namespace {

using test::TempFolder;

TEST(CaseInsensitiveLookup, FindsRealNamesOfEveryComponent) {
    TempFolder t;
    t.write("Roms/PACMAN.ZIP", "x");
    EXPECT_EQ(find_existing(t.path() + "roms/pacman.zip"), t.path() + "Roms/PACMAN.ZIP");
    EXPECT_EQ(find_existing(t.path() + "ROMS/"), t.path() + "Roms/");
    EXPECT_EQ(find_existing(t.path() + "roms/galaga.zip"), std::nullopt);
    EXPECT_TRUE(file_exists(t.path() + "ROMS/pacman.zip"));
    EXPECT_FALSE(folder_exists(t.path() + "ROMS/pacman.zip"));
    EXPECT_TRUE(folder_exists(t.path() + "roms"));

    LookupCache cache;
    EXPECT_EQ(cache.find_existing(t.path() + "roms/Pacman.Zip"), t.path() + "Roms/PACMAN.ZIP");
    // The cache answers from the listing it took, not from a new one.
    t.write("Roms/galaga.zip", "x");
    EXPECT_EQ(cache.find_in_folder(t.path() + "Roms/", "GALAGA.ZIP"), std::nullopt);
}

TEST(ShortPath, IsTheAbsoluteRealPathOrEmpty) {
    TempFolder t;
    t.write("a/b.txt", "x");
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
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_TRUE(is_read_only(f));
    ASSERT_TRUE(set_read_only(f, false));
    EXPECT_FALSE(is_read_only(f));
}

TEST(AtomicReplace, KeepsTheExistingNameAndLeavesNoTemporaryFile) {
    TempFolder t;
    t.write("Settings.TXT", "old");
    ASSERT_TRUE(replace_file_atomically(t.path() + "settings.txt", "new"));
    EXPECT_EQ(t.read("Settings.TXT"), "new");
    EXPECT_FALSE(t.exists("settings.txt"));
    EXPECT_EQ(list_folder(t.path()).size(), 1u);
    EXPECT_FALSE(replace_file_atomically(t.path() + "nofolder/x.txt", "y"));
}

TEST(InstanceGuard, OnlyOneHolderPerFolder) {
    TempFolder t;
    InstanceGuard first, second;
    EXPECT_TRUE(first.acquire(t.path()));
    EXPECT_FALSE(second.acquire(t.path()));
}

TEST(DesktopFolder, FollowsXdg) {
    TempFolder t;
    const auto old = get_env("XDG_DESKTOP_DIR");
    set_env("XDG_DESKTOP_DIR", t.path() + "Desk");
    EXPECT_EQ(desktop_folder(), t.path() + "Desk/");
    if (old) set_env("XDG_DESKTOP_DIR", *old);
    else ::unsetenv("XDG_DESKTOP_DIR");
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
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(t.read("Data/Old.BIN"), "new");
    {
        AtomicFileWriter w;
        ASSERT_TRUE(w.open(t.path() + "DATA/fresh.bin"));
        ASSERT_TRUE(w.write("x", 1));
        // Dropped without commit: no file and no temporary left.
    }
    EXPECT_FALSE(t.exists("Data/fresh.bin"));
    EXPECT_EQ(list_folder(t.path() + "Data/").size(), 1u);
    AtomicFileWriter w;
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
    EXPECT_FALSE(is_read_only(f));
}

TEST(SameFile, FollowsCaseAndLinksNotText) {
    TempFolder t;
    const auto a = t.write("Dir/A.txt", "x");
    t.write("Dir/b.txt", "x");
    ASSERT_EQ(::symlink(a.c_str(), (t.path() + "link.txt").c_str()), 0);
    EXPECT_TRUE(same_file(a, t.path() + "dir/a.TXT"));
    EXPECT_TRUE(same_file(a, t.path() + "link.txt"));
    EXPECT_FALSE(same_file(a, t.path() + "Dir/b.txt"));
    EXPECT_FALSE(same_file(a, t.path() + "Dir/missing.txt"));
}

TEST(FileSystemId, SameForNeighboursAndMissingForMissing) {
    TempFolder t;
    const auto f = t.write("f.txt", "x");
    ASSERT_TRUE(file_system_id(f).has_value());
    EXPECT_EQ(file_system_id(f), file_system_id(t.path()));
    EXPECT_EQ(file_system_id(t.path() + "missing"), std::nullopt);
}

}  // namespace
}  // namespace tav::platform
