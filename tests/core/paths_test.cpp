/*
 * Tests the path helpers. It covers turning paths into the form stored relative to the program
 * folder, comparing paths despite case, blanks and form, taking the last folder name, and
 * splitting folder and file parts. Tests for these use a fixed program folder, "/games/tavrin/",
 * so no real folder is read. Only MakeFolder touches the disk, inside a temporary folder.
 */
#include "core/paths.h"

#include <string>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::TempFolder;

// A path outside the program folder climbs one "../" per level below the shared ancestor. For
// example, "/other/x.dat" shares only "/" with "/games/tavrin/", so it becomes
// "../../other/x.dat". Relative input comes back unchanged.
TEST(ProgramRelativePath, StoredFormOfPaths) {
    const std::string program = "/games/tavrin/";
    struct Case {
        const char* path;
        const char* stored;
    };
    const Case cases[] = {
        {"/games/tavrin/", ""},  // the program folder itself
        {"/games/tavrin", ""},
        {"/games/tavrin/ROMS/", "ROMS/"},                      // a sub-folder
        {"/games/tavrin/ROMS/pacman.zip", "ROMS/pacman.zip"},  // a file
        {"/games/MAME/", "../MAME/"},                          // a sibling
        {"/games/tavrin/../MAME/roms/", "../MAME/roms/"},
        {"/other/x.dat", "../../other/x.dat"},
        {"/", "../../"},
        {"ROMS/", "ROMS/"},  // relative stays as it is
        {"../MAME/", "../MAME/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(program_relative_path(c.path, program), c.stored) << c.path;
}

TEST(SamePath, IgnoresCaseBlanksAndForm) {
    const std::string program = "/games/tavrin/";
    // "ROMS/" is first resolved against the program folder, then compared with the trimmed,
    // case-folded "/games/tavrin/roms/".
    EXPECT_TRUE(same_path("ROMS/", " /games/tavrin/roms/ ", program));
    EXPECT_TRUE(same_path("../mame/", "/games/MAME/", program));
    EXPECT_FALSE(same_path("ROMS/", "ROMS2/", program));
}

TEST(LastFolderName, TextAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Names come back upper-cased, so " /mame/roms " becomes "ROMS" once the blanks and a single
    // trailing separator are dropped.
    const Case cases[] = {
        {"/MAME/ROMS/", "ROMS"},
        {" /mame/roms ", "ROMS"},
        {"roms", "ROMS"},
        {"/", ""},  // the root has no name, like a drive's "C:" before it
        {"", ""},
        {"/a/b//", ""},  // only one trailing separator is removed
    };
    for (const auto& c : cases) EXPECT_EQ(last_folder_name(c.path), c.name) << c.path;
}

TEST(PathParts, FolderAndFile) {
    EXPECT_EQ(folder_part("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(file_part("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(folder_part("c.txt"), "");
    EXPECT_EQ(file_part("c.txt"), "c.txt");
    EXPECT_EQ(file_part("/a/"), "");
    EXPECT_EQ(with_separator("/a"), "/a/");
    EXPECT_EQ(with_separator("/a/"), "/a/");
    EXPECT_EQ(with_separator(""), "");
}

TEST(MakeFolder, CreatesOneLevelOnly) {
    TempFolder t;
    // The parent "a" is missing, so the nested request fails and creates nothing.
    EXPECT_FALSE(make_folder(t.path() + "a/b/"));
    EXPECT_FALSE(t.exists("a"));
    EXPECT_TRUE(make_folder(t.path() + "a"));
    EXPECT_TRUE(t.exists("a"));
    EXPECT_TRUE(make_folder(t.path() + "a/b/"));
    EXPECT_TRUE(t.exists("a/b"));
    // An existing folder in another letter case counts as there.
    EXPECT_TRUE(make_folder(t.path() + "A/B"));
    // A single entry shows that the existing "a" was reused rather than a sibling "A" being
    // created.
    EXPECT_EQ(platform::list_folder(t.path()).size(), 1u);
    t.write("file.txt", "x");
    // A file already holding the name makes the call fail.
    EXPECT_FALSE(make_folder(t.path() + "file.txt"));
}

}  // namespace
}  // namespace tav
