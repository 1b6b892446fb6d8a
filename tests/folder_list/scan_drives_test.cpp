/*
 * Checks that the scanned drive folders equal the platform's drive roots exactly: the list is not
 * empty, starts with "/", and each entry ends in a separator and appears once.
 */
#include "discovery/scan_drives.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"

namespace tav {
namespace {

TEST(ScanDrivesTest, ThePlatformsDrivesStartingAtTheRoot) {
    const std::vector<std::string> folders = scan_drive_folders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/");
    EXPECT_EQ(folders, platform::drive_roots());
    for (const auto& f : folders) {
        EXPECT_EQ(f.back(), '/') << f;
        EXPECT_EQ(std::count(folders.begin(), folders.end(), f), 1) << f;
    }
}

}  // namespace
}  // namespace tav
