// The capture tool's rules without a display: screenshot.txt, the window
// list's choice, the crop fields, the bitmap file and saving it.
#include "frontend/capture_tool.h"

#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace tav {
namespace {

// --- screenshot.txt ---

TEST(CaptureSettingsFile, WritesTheHeaderAndEightKeyedLines) {
    CaptureSettings s;
    s.folder = "/games/snap/";
    s.fileType = 0;
    s.removeTitleBars = false;
    s.closeAfterSave = true;
    s.cropLeft = "4";
    s.cropRight = "x";
    s.cropTop = "22";
    s.cropBottom = "0";
    // After the header come lines of a blank, a key digit and the value: 1 folder, 2 file type, 3
    // remove title bars, 4 close after save (Y or N), then 5 to 8 crop left, right, top and
    // bottom. Crop text is written as typed, even "x".
    EXPECT_EQ(capture_settings_text(s),
              "Tavrin.exe screenshot window settings file - you can delete this file at any "
              "time.\r\n"
              " 1/games/snap/\r\n 20\r\n 3N\r\n 4Y\r\n 54\r\n 6x\r\n 722\r\n 80\r\n");
}

TEST(CaptureSettingsFile, ReadsBackEverythingButTheFolder) {
    CaptureSettings written;
    written.folder = "/games/snap/";
    written.removeTitleBars = false;
    written.closeAfterSave = true;
    written.cropLeft = "3";
    written.cropRight = "5";
    written.cropTop = "30";
    written.cropBottom = "7";
    CaptureSettings read;
    // Key 1 is present in the text, yet the folder set before reading must survive.
    read.folder = "kept/";
    read_capture_settings(capture_settings_text(written), read);
    EXPECT_EQ(read.folder, "kept/");
    EXPECT_EQ(read.fileType, 0);
    EXPECT_FALSE(read.removeTitleBars);
    EXPECT_TRUE(read.closeAfterSave);
    EXPECT_EQ(read.cropLeft, "3");
    EXPECT_EQ(read.cropRight, "5");
    EXPECT_EQ(read.cropTop, "30");
    EXPECT_EQ(read.cropBottom, "7");
}

TEST(CaptureSettingsFile, DamagedFilesKeepWhatTheyDoNotSay) {
    struct Case {
        const char* name;
        std::string text;
        bool removeTitleBars;
        std::string cropLeft;
    };
    // Defaults are removeTitleBars true and cropLeft "0". A row expecting them means its lines
    // were ignored. Some worked cases: with no header, " 3N" is swallowed as the header and only "
    // 512" counts. "x3N" lacks the leading blank, so it is ignored. A bare \n ends a line, and a
    // last line without an end (" 57") is still read. The binary value is kept byte for byte, NUL
    // included.
    const Case cases[] = {
        {"empty", "", true, "0"},
        {"header only", "Tavrin.exe screenshot window settings file\r\n", true, "0"},
        // The first line is the header whatever it says.
        {"no header", " 3N\r\n 512\r\n", true, "12"},
        {"lower-case yes, blanks", "h\r\n 3 y \r\n", true, "0"},
        {"anything but Y is no", "h\r\n 3YES\r\n", false, "0"},
        {"unknown keys", "h\r\n 9N\r\n 0N\r\n99N\r\n", true, "0"},
        {"damaged keys", "h\r\nx3N\r\n-\r\n\r\n", true, "0"},
        {"lines without ends", "h\n 3N\n 57", false, "7"},
        {"binary", std::string("h\r\n 5\0\xff\x01", 8) + "\r\n", true,
         std::string("\0\xff\x01", 3)},
    };
    // Every case starts from a fresh default CaptureSettings, so results never leak from one case
    // into the next.
    for (const Case& c : cases) {
        CaptureSettings s;
        read_capture_settings(c.text, s);
        EXPECT_EQ(s.removeTitleBars, c.removeTitleBars) << c.name;
        EXPECT_EQ(s.cropLeft, c.cropLeft) << c.name;
    }
}

TEST(CaptureSettingsFile, AFileTypeBeyondTheBoxIsReadAsWritten) {
    CaptureSettings s;
    // The value after key 2 is " 7". The blank before the number is accepted.
    read_capture_settings("h\r\n 2 7\r\n", s);
    // The window falls back to its first entry; the rule keeps the number.
    EXPECT_EQ(s.fileType, 7);
}

// Fixture from the test support. These tests use its ctx, its temporary program folder and,
// further down, its recorded dialogs.
class CaptureSettingsStore : public test::ProgramTest {};

TEST_F(CaptureSettingsStore, SavedInTavcfgAndLoadedBack) {
    // The settings file goes into TAVCFG inside the program folder. The folder is made first so
    // that saving can succeed.
    folder.mkdir("TAVCFG");
    CaptureSettings s;
    s.cropTop = "25";
    ASSERT_TRUE(save_capture_settings(*ctx, s));
    EXPECT_TRUE(folder.exists("TAVCFG/screenshot.txt"));
    CaptureSettings read;
    ASSERT_TRUE(load_capture_settings(*ctx, read));
    EXPECT_EQ(read.cropTop, "25");
}

TEST_F(CaptureSettingsStore, MissingFileLeavesTheDefaults) {
    CaptureSettings read;
    // A missing file makes loading report false and leaves every field at its default.
    EXPECT_FALSE(load_capture_settings(*ctx, read));
    EXPECT_EQ(read.cropTop, "0");
    EXPECT_TRUE(read.removeTitleBars);
}

TEST_F(CaptureSettingsStore, NothingIsWrittenInReadOnlyModeOrWhenTavcfgRefuses) {
    folder.mkdir("TAVCFG");
    // The read-only flag alone must stop the save. It is cleared again so that the second failure
    // comes only from the refused write into TAVCFG.
    ctx->flags.readonlymode = true;
    EXPECT_FALSE(save_capture_settings(*ctx, CaptureSettings{}));
    ctx->flags.readonlymode = false;
    platform::testing::FaultInjection faults;
    faults.writing_fails(folder.path() + "TAVCFG");
    EXPECT_FALSE(save_capture_settings(*ctx, CaptureSettings{}));
    EXPECT_FALSE(folder.exists("TAVCFG/screenshot.txt"));
}

// --- the window list ---

TEST(CaptureWindowList, LeavesOutTheDesktopTheProgramAndTheDevelopmentTools) {
    struct Case {
        const char* title;
        bool left;
    };
    // left means the title is kept out of the list. A marker counts only when it lies wholly
    // inside the first 20 characters. With 14 leading digits, TAVRIN ends at character 20 and the
    // title is left out. With 15 digits it ends at character 21, and the title stays.
    const Case cases[] = {
        {"MAME: Pac-Man [pacman]", false},
        {"Program Manager", true},
        {"the program manager of mine", true},
        {"Tavrin.exe - Emulator Frontend", true},
        {"Tavrin.exe : Screenshot Capture Tool", true},
        {"mainform", true},
        // Only within the first 20 characters.
        {"A game called the tale of TAVRIN", false},
        {"123456789012345TAVRIN", false},
        {"12345678901234TAVRIN", true},
        {"main_window.cpp @ tavrin", true},
        {"capture_tool.hpp - Editor", true},
        {"An editor with capture_tool.hpp", false},
        {"file.cpp", true},
        {"Qt Creator", true},
        {"Stella 6.7", false},
    };
    for (const Case& c : cases) EXPECT_EQ(left_out_of_capture_list(c.title), c.left) << c.title;
}

// Builds a window with only title, visible and minimised set; every other field keeps its default.
platform::TopWindow window(const char* title, bool visible = true, bool minimised = false) {
    platform::TopWindow w;
    w.title = title;
    w.visible = visible;
    w.minimised = minimised;
    return w;
}

TEST(CaptureWindowList, ShownTitledWindowsInStackingOrder) {
    const std::vector<platform::TopWindow> windows = {
        window("Galaga"),
        window("hidden", false),
        window("iconic", true, true),
        window(""),
        window("Program Manager"),
        window("Tavrin.exe : Screenshot"),
        window("Nester - Zelda"),
    };
    // Hidden, minimised, untitled and left-out windows are dropped. The rest keep the order they
    // were given in.
    EXPECT_EQ(capture_window_titles(windows),
              (std::vector<std::string>{"Galaga", "Nester - Zelda"}));
}

TEST(CaptureWindowList, WithNoWindowOneEmptyRow) {
    // An empty result is one row holding an empty string, never an empty vector.
    EXPECT_EQ(capture_window_titles({}), std::vector<std::string>{""});
    EXPECT_EQ(capture_window_titles({window("iconic", true, true)}), std::vector<std::string>{""});
}

TEST(CaptureCrops, WholeNumbersOrNothing) {
    struct Case {
        const char* text;
        int pixels;
    };
    // Blanks anywhere are dropped (" 1 2 " gives 12) and a minus sign is accepted. Any other
    // character gives 0, and so does a number too large for an int (99999999999).
    const Case cases[] = {{"0", 0},   {"12", 12}, {" 1 2 ", 12}, {"-3", -3},        {"", 0},
                          {"abc", 0}, {"4px", 0}, {"2.5", 0},    {"99999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(crop_pixels(c.text), c.pixels) << c.text;
}

TEST(CaptureArea, TheFrameComesOffOnlyWithTitleBarsRemovedThenTheCrops) {
    platform::TopWindow w;
    w.left = 100;
    w.top = 50;
    w.width = 400;
    w.height = 300;
    // The fields are left, right, top, bottom. "title bars off" gives left 100+4=104, top
    // 50+24=74, width 400-4-5=391 and height 300-24-6=270. "and crops" then gives 104+1, 74+3,
    // 391-1-2=388 and 270-3-4=263. "nothing left across" gives 391-200-191=0, so no area. "one
    // pixel left" gives 300-150-149=1 row starting at 50+150=200.
    const platform::FrameExtents frame{4, 5, 24, 6};
    struct Case {
        const char* name;
        bool removeTitleBars;
        const char *left, *right, *top, *bottom;
        std::optional<CaptureArea> area;
    };
    const Case cases[] = {
        {"whole frame", false, "0", "0", "0", "0", CaptureArea{100, 50, 400, 300}},
        {"title bars off", true, "0", "0", "0", "0", CaptureArea{104, 74, 391, 270}},
        {"and crops", true, "1", "2", "3", "4", CaptureArea{105, 77, 388, 263}},
        {"crops alone", false, "10", "0", "0", "20", CaptureArea{110, 50, 390, 280}},
        {"negative crops widen", false, "-5", "0", "0", "0", CaptureArea{95, 50, 405, 300}},
        {"not numbers", true, "x", "", "1.5", "?", CaptureArea{104, 74, 391, 270}},
        {"nothing left across", true, "200", "191", "0", "0", std::nullopt},
        {"nothing left down", false, "0", "0", "150", "150", std::nullopt},
        {"one pixel left", false, "0", "0", "150", "149", CaptureArea{100, 200, 400, 1}},
    };
    for (const Case& c : cases) {
        CaptureRequest request;
        request.removeTitleBars = c.removeTitleBars;
        request.cropLeft = c.left;
        request.cropRight = c.right;
        request.cropTop = c.top;
        request.cropBottom = c.bottom;
        EXPECT_EQ(capture_area(w, frame, request), c.area) << c.name;
    }
}

// --- the bitmap ---

platform::ScreenImage image_of(int width, int height) {
    platform::ScreenImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(
                static_cast<std::uint32_t>((x * 40) << 16 | (y * 60) << 8 | 0x11));
    return image;
}

// Reads bytes little-endian, starting from the highest byte. With 3 bytes the value is s[at] |
// s[at+1]<<8 | s[at+2]<<16.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(CaptureBitmap, TwentyFourBitRowsBottomFirstPaddedToFourBytes) {
    const auto image = image_of(3, 2);
    const std::string bmp = bitmap_file_bytes(image);
    // A row of 3 pixels takes 9 bytes and is padded to 12. Two rows follow the 54-byte header. The
    // header fields checked next are the standard BMP ones: file size at 2, pixel offset at 10,
    // width at 18, height at 22 and bits per pixel at 28.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le(bmp, 2, 4), bmp.size());
    EXPECT_EQ(le(bmp, 10, 4), 54u);
    EXPECT_EQ(le(bmp, 18, 4), 3u);
    EXPECT_EQ(le(bmp, 22, 4), 2u);
    EXPECT_EQ(le(bmp, 28, 2), 24u);
    // The first row in the file is the picture's bottom row, blue first.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Picture row y is stored as file row 1-y. Bytes stored blue, green, red read back
            // little-endian as 0xRRGGBB, which is image.at's layout.
            const std::size_t at = 54 + static_cast<std::size_t>((1 - y) * 12 + x * 3);
            EXPECT_EQ(le(bmp, at, 3), image.at(x, y)) << x << "," << y;
        }
}

// --- saving ---

class CaptureSaving : public test::ProgramTest {
protected:
    // The texts of every dialog shown so far, in the order they appeared.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : dialogs.shown) out.push_back(m.text);
        return out;
    }
    // 4 x 3 pixels: 12 bytes per row, so the rows need no padding.
    platform::ScreenImage image = image_of(4, 3);
};

TEST_F(CaptureSaving, MissingFolderOrNameIsToldAndNothingIsWritten) {
    // A folder or name of blanks counts as missing. Each call stops with one error dialog before
    // anything is written.
    EXPECT_EQ(save_capture(*ctx, "  ", "pacman", ".BMP", image).outcome, CaptureSave::NoFolder);
    EXPECT_EQ(save_capture(*ctx, "snap/", " ", ".BMP", image).outcome, CaptureSave::NoName);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Error: Screenshot Folder has not been selected.",
                                        "Error: Screenshot File Name has not been selected."}));
    EXPECT_FALSE(folder.exists("snap/.BMP"));
}

TEST_F(CaptureSaving, WritesTheBitmapAndSaysWhere) {
    const std::string snap = folder.mkdir("snap") + "/";
    // Folder, name and extension are each trimmed of blanks and then joined as given to form the
    // file path.
    const auto result = save_capture(*ctx, " " + snap + " ", " pacman ", " .BMP ", image);
    EXPECT_EQ(result.outcome, CaptureSave::Saved);
    EXPECT_EQ(result.file, snap + "pacman.BMP");
    EXPECT_EQ(folder.read("snap/pacman.BMP"), bitmap_file_bytes(image));
    EXPECT_EQ(texts(), std::vector<std::string>{"Screenshot successfully saved to file: \"" + snap +
                                                "pacman.BMP\"."});
}

TEST_F(CaptureSaving, ARelativeFolderLiesInTheProgramFolder) {
    folder.mkdir("snap");
    // "snap/" is resolved against the program folder, but the reported file stays relative.
    const auto result = save_capture(*ctx, "snap/", "galaga", ".BMP", image);
    EXPECT_EQ(result.outcome, CaptureSave::Saved);
    EXPECT_EQ(result.file, "snap/galaga.BMP");
    EXPECT_TRUE(folder.exists("snap/galaga.BMP"));
}

TEST_F(CaptureSaving, AnExistingFileIsReplacedOnlyAfterYes) {
    const std::string snap = folder.mkdir("snap") + "/";
    folder.write("snap/pacman.BMP", "old picture");
    // The answer the dialog stub gives to the overwrite question. No keeps the old file and
    // reports Kept.
    dialogs.answers = {Answer::No};
    EXPECT_EQ(save_capture(*ctx, snap, "pacman", ".BMP", image).outcome, CaptureSave::Kept);
    EXPECT_EQ(folder.read("snap/pacman.BMP"), "old picture");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Screenshot already exists, OK to overwrite?");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);

    dialogs.answers = {Answer::Yes};
    EXPECT_EQ(save_capture(*ctx, snap, "pacman", ".BMP", image).outcome, CaptureSave::Saved);
    EXPECT_EQ(folder.read("snap/pacman.BMP"), bitmap_file_bytes(image));
}

TEST_F(CaptureSaving, AFolderThatRefusesTheFileIsToldWithTheFileName) {
    const std::string snap = folder.mkdir("snap") + "/";
    platform::testing::FaultInjection faults;
    // Refuses writing into snap, so saving fails after the name has been formed.
    faults.writing_fails(snap);
    const auto result = save_capture(*ctx, snap, "pacman", ".BMP", image);
    EXPECT_EQ(result.outcome, CaptureSave::Failed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Error: Failed to save screenshot file \"" + snap +
                  "pacman.BMP\", error is: -\nThe file could not be written.");
    EXPECT_FALSE(folder.exists("snap/pacman.BMP"));
}

// --- browsing ---

class CaptureBrowse : public test::ProgramTest {};

TEST_F(CaptureBrowse, AFolderInsideTheProgramFolderIsKeptRelative) {
    const std::string snap = folder.mkdir("snap") + "/";
    // The chooser returns the folder without a trailing separator. A folder inside the program
    // folder comes back relative, with "/" added.
    dialogs.folders = {snap.substr(0, snap.size() - 1)};
    EXPECT_EQ(browse_capture_folder(*ctx, ""), "snap/");
}

TEST_F(CaptureBrowse, AFolderElsewhereStaysAbsolute) {
    test::TempFolder other;
    dialogs.folders = {other.path()};
    // A folder outside the program folder is returned exactly as chosen.
    EXPECT_EQ(browse_capture_folder(*ctx, "snap/"), other.path());
}

TEST_F(CaptureBrowse, CancellingLeavesTheField) {
    // nullopt from the chooser stands for cancel and is passed on, so the caller keeps the old
    // field text.
    dialogs.folders = {std::nullopt};
    EXPECT_EQ(browse_capture_folder(*ctx, "snap/"), std::nullopt);
}

}  // namespace
}  // namespace tav
