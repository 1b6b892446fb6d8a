/*
 * Table tests for the file-name helpers in config/registry.h. Each case pairs an input with its
 * expected result, and the stream message names the input that failed. parse_extension_list turns
 * an extension text into the list that extension_matches uses.
 */
#include <gtest/gtest.h>

#include "config/registry.h"

namespace tav {
namespace {

using List = std::vector<std::string>;

// Empty, blank or "*.*" text means the single wildcard "*". An entry is kept only when it starts
// with a dot. Blank entries are dropped, the text after the first dot is kept with its case, and
// it is cut to 10 characters.
TEST(FileNames, ParseExtensionList) {
    const std::pair<const char*, List> cases[] = {
        {"*.rom;*.zip", {"rom", "zip"}},
        {"", {"*"}},
        {"   ", {"*"}},
        {"*.*", {"*"}},
        {"rom", {}},
        {"*.rom;zip", {"rom"}},
        {" *.rom ; ;*.ZIP ", {"rom", "ZIP"}},
        {"*.tar.gz", {"tar.gz"}},               // text after the first dot
        {"*.abcdefghijklmno", {"abcdefghij"}},  // cut to 10 characters
        {";;", {}},
        {".nes", {"nes"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_extension_list(text), expected) << text;
}

// Matching ignores case and surrounding blanks. "zip" was dropped by parsing, so game.zip fails,
// and "rom" alone parses to no entries, so nothing matches it.
TEST(FileNames, ExtensionMatches) {
    struct Case {
        const char* extensions;
        const char* file;
        bool match;
    } cases[] = {
        {"", "anything.bin", true},
        {"", "noextension", true},
        {"*.rom;zip", "game.rom", true},
        {"*.rom;zip", "game.zip", false},
        {"*.ROM", "game.rom", true},
        {"*.rom", "GAME.ROM", true},
        {"*.rom", "game.rom.bak", false},
        {"*.rom", "rom", true},  // a name without a dot is its own extension
        {"*.rom", " game.rom ", true},
        {"*.nes;*.zip", "game.7z", false},
        {"rom", "game.rom", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extension_matches(parse_extension_list(c.extensions), c.file), c.match)
            << c.extensions << " " << c.file;
}

// The extension is the text after the last dot. A name with no dot is its own extension, a
// trailing dot gives "", and the name is trimmed first.
TEST(FileNames, FileExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"pacman.zip", "zip"}, {"a.tar.gz", "gz"}, {"noext", "noext"},
        {" x.nes ", "nes"},    {"trail.", ""},     {"", ""},
    };
    for (const auto& [name, ext] : cases) EXPECT_EQ(file_extension(name), ext) << name;
}

// Only an extension of one to three characters is removed, so "jpeg" and "longext" stay. A
// trailing dot is kept, and ".a" becomes "".
TEST(FileNames, StripShortExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"pacman.zip", "pacman"},
        {"game.a", "game"},
        {"game.ab", "game"},
        {"picture.jpeg", "picture.jpeg"},
        {"noext", "noext"},
        {"  pacman.zip  ", "pacman"},
        {"a.b.zip", "a.b"},
        {"v1.2.longext", "v1.2.longext"},
        {"x.y.z", "x.y"},
        {"trail.", "trail."},  // the last character is not looked at
        {".a", ""},
        {"", ""},
    };
    for (const auto& [name, stripped] : cases)
        EXPECT_EQ(strip_short_extension(name), stripped) << name;
}

}  // namespace
}  // namespace tav
