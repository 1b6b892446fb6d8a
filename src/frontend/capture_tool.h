// The screenshot capture tool without its window: which windows it offers,
// taking a picture of one, saving it as the game's screenshot, and its
// settings file screenshot.txt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "platform/platform.h"

namespace tav {

inline constexpr const char* kCaptureSettingsFile = "screenshot.txt";
inline constexpr const char* kCaptureSettingsHeader =
    "Tavrin.exe screenshot window settings file - you can delete this file at any time.";
// The file type box's entries; the index is stored in screenshot.txt.
inline constexpr const char* kCaptureFileTypes[] = {".BMP"};

inline constexpr const char* kCaptureFailed =
    "Error: Could not take a screenshot of the selected window.";
// Followed by a line break and the error's text.
inline constexpr const char* kCaptureFailedWithError =
    "Error: Could not take a screenshot of the selected window, the error is: -";
inline constexpr const char* kCaptureNoFolder = "Error: Screenshot Folder has not been selected.";
inline constexpr const char* kCaptureNoName = "Error: Screenshot File Name has not been selected.";
inline constexpr const char* kCaptureOverwrite = "Screenshot already exists, OK to overwrite?";

// What the tool's fields hold between showings, and what screenshot.txt keeps.
struct CaptureSettings {
    std::string folder;  // written to the file but never read back
    int fileType = 0;
    bool removeTitleBars = true;
    bool closeAfterSave = false;  // the hidden box: kept, but it does nothing
    std::string cropLeft = "0";
    std::string cropRight = "0";
    std::string cropTop = "0";
    std::string cropBottom = "0";
};

// screenshot.txt's text, and reading one over `settings` (keys it lacks and
// the folder keep their values; a missing header line does not matter).
std::string capture_settings_text(const CaptureSettings& settings);
void read_capture_settings(std::string_view text, CaptureSettings& settings);
// TAVCFG/screenshot.txt read over `settings`; false when there is none.
bool load_capture_settings(const Context& ctx, CaptureSettings& settings);
// Written on every close; false when it could not be (the caller ignores it).
bool save_capture_settings(const Context& ctx, const CaptureSettings& settings);

// The window list: titled, shown and not minimised windows in stacking
// order, without the desktop, the program's own windows and the
// development tools'. With none, one empty row.
bool left_out_of_capture_list(std::string_view title);
std::vector<std::string> capture_window_titles(const std::vector<platform::TopWindow>& windows);

// A crop field's number; 0 when it holds no whole number.
int crop_pixels(std::string_view text);

struct CaptureRequest {
    std::string title;  // the chosen row
    bool removeTitleBars = true;
    std::string cropLeft, cropRight, cropTop, cropBottom;
};
// The picture, or the message that says why there is none.
struct CaptureResult {
    std::optional<platform::ScreenImage> image;
    std::string failure;
};
// The part of the screen a capture takes: the window's rectangle less the
// frame (when title bars are removed) and the crops; nullopt when nothing
// is left.
struct CaptureArea {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const CaptureArea&, const CaptureArea&) = default;
};
std::optional<CaptureArea> capture_area(const platform::TopWindow& window,
                                        const platform::FrameExtents& frame,
                                        const CaptureRequest& request);

// Finds the first shown window of the title, raises it, lets the windows
// catch up (`process_events`), and copies its rectangle less its frame and
// the crops. Never throws.
CaptureResult capture_window(platform::DesktopWindows& desktop, const CaptureRequest& request,
                             const std::function<void()>& process_events);

// The picture as a Windows bitmap file (24 bits a pixel, rows bottom first).
std::string bitmap_file_bytes(const platform::ScreenImage& image);

enum class CaptureSave { NoFolder, NoName, Kept, Saved, Failed };
struct CaptureSaveResult {
    CaptureSave outcome = CaptureSave::Failed;
    std::string file;  // folder + name + type, as written in the fields
};
// Save Screenshot: checks the fields (telling the user what is missing),
// asks before replacing a file, writes the bitmap and tells the user how
// it went. A relative folder lies in the program folder.
CaptureSaveResult save_capture(Context& ctx, std::string_view folder, std::string_view name,
                               std::string_view type, const platform::ScreenImage& image);

// The folder picker opened on the field's folder (the program folder when it
// is empty); the chosen folder with a separator, relative when it lies in
// the program folder. nullopt when cancelled.
std::optional<std::string> browse_capture_folder(Context& ctx, std::string_view current);

}  // namespace tav
