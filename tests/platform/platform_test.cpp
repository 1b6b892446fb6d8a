#include <sys/stat.h>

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

}  // namespace
}  // namespace tav::platform
