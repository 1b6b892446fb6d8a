// The screenshot folders of an emulator and of the current game: discovery of
// the folders an emulator's program folder holds, the list of those that hold
// a picture of the game, and which of them is current.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "platform/platform.h"

namespace tav {

// Subfolders of an emulator's program folder that may hold pictures, probed in this order.
inline constexpr std::array<std::string_view, 26> kScreenshotFolderNames = {
    "bmp",       "bmps",       "bitmap",      "bitmaps",     "png",          "pcx",      "pic",
    "pics",      "picture",    "pictures",    "snap",        "snaps",        "shots",    "snapshot",
    "snapshots", "screenshot", "screenshots", "screen shot", "screen shots", "cabinets", "cabinet",
    "cabs",      "flyers",     "flyer",       "screens",     "sshots"};

// The picture state the main window holds; the big-menu window's buttons act on the same one.
struct ScreenshotState {
    // Folders (as the emulator record stores them) holding a picture of the current game.
    std::vector<std::string> picturefolders;
    int currentpicture = 1;          // 1-based into picturefolders
    bool navigationVisible = false;  // the next and previous picture buttons of both windows
    bool autoswitch = false;         // the switch timer runs while this is on
    int switchdelay = 3;             // seconds between automatic switches, 1 to 9
};

// Probes emulator `emuNumber`'s program folder for the screenshot folder
// names and appends each new one that holds a file other than "dir.txt" or
// a game's folder of MAME snapshots ("<game>/0000.png");
// saves the registry when any was added. True when something was added.
bool discover_screenshot_folders(Context& ctx, int emuNumber, platform::LookupCache& cache);

// Runs discovery for the emulator described by `emuDescription` and rebuilds
// picturefolders for `gameFile`; with `restore`, makes the folder of
// lastscreenshotfolder (else the first) current and sets navigationVisible.
// An emulator not in the registry leaves the game without folders.
void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore,
                                            platform::LookupCache& cache);
void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore);

// Entry currentpicture of picturefolders, or "" when it is out of range.
std::string current_picture_folder(const ScreenshotState& state);

// The screenshot folder list of emulator record `number`; empty when the
// number is out of range.
std::vector<std::string> screenshot_folders_of(const Context& ctx, int number);

}  // namespace tav
