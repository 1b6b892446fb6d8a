#include "discovery/scan_drives.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tav {
namespace {

using Folders = std::vector<std::string>;

TEST(ScanDrivesTest, RootFirstThenMountsThenHome) {
    test::TempFolder root;
    // Plain folders, not file systems of their own: not offered.
    root.mkdir("media/user/disk");
    root.mkdir("mnt/backup");
    const std::string home = root.mkdir("home/user");
    EXPECT_EQ(scan_drive_folders(root.path(), home), (Folders{root.path(), home + "/"}));
    EXPECT_EQ(scan_drive_folders(root.path(), root.path() + "nohome"), Folders{root.path()});
    EXPECT_EQ(scan_drive_folders(root.path(), root.path()), Folders{root.path()});
}

TEST(ScanDrivesTest, ThisMachineStartsAtTheRoot) {
    const Folders folders = scan_drive_folders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/");
    for (const auto& f : folders) EXPECT_EQ(f.back(), '/') << f;
}

}  // namespace
}  // namespace tav
