// The properties window of the selected game: where the game and what
// belongs to it lie on disk (its file and folder, the emulator's program,
// the screenshot and batch files), the file's size and date, and the
// information text. The window and tavrin-cli show what is worked out here.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "records/game_row.h"

namespace tav {

inline constexpr const char* kNotAvailable = "<Not Available>";
inline constexpr const char* kNoGameToShowMessage = "No game/ROM found - nothing to display.";

// The labels, in the window's order.
inline constexpr const char* kGameNameLabel = "Game/Rom Name:";
inline constexpr const char* kEmulatorDescriptionLabel = "Emulator Description:";
inline constexpr const char* kEmulatorFolderLabel = "Emulator Folder:";
inline constexpr const char* kGameFolderLabel = "Game/Rom Folder:";
inline constexpr const char* kEmulatorExeLabel = "Emulator EXE Name:";
inline constexpr const char* kScreenshotFolderLabel = "Screenshot Folder:";
inline constexpr const char* kScreenshotFileLabel = "Screenshot Filename:";
inline constexpr const char* kBatchFolderLabel = "Batch File Folder:";
inline constexpr const char* kBatchFileLabel = "Batch (.bat) Filename:";
inline constexpr const char* kSizeLabel = "Size:";
inline constexpr const char* kDateLabel = "Date/Time Modified:";

struct PropertyLine {
    std::string label;
    std::string value;
    friend bool operator==(const PropertyLine&, const PropertyLine&) = default;
};

struct GameProperties {
    std::string caption;                   // "Properties for " + romname
    std::vector<PropertyLine> lines;       // every label, in the window's order
    std::string note;                      // the line below the values
    std::vector<std::string> information;  // the information text
    // A MAME clone whose own file is missing is shown by its parent's file.
    bool parentMode = false;

    // The value of a label; "" when the window has no such label.
    std::string value(std::string_view label) const;
};

// "500 bytes", "1.50 Kb, = 1536 bytes", "1.00 Mb, = 1048576 bytes",
// "1.00 Gb, = 1073741824 bytes": two decimals, whatever the locale.
std::string size_text(std::uint64_t bytes);
// "05-03-2004 at 09:07:02".
std::string date_text(const std::tm& time);
// What the user is told when the file cannot be opened; `folder` as shown
// on the "Game/Rom Folder:" line.
std::string open_failure_message(std::string_view folder, std::string_view fileName, int error);

// The window's contents for `game`, with `screenshotFolder` the screenshot
// display's current folder as stored ("" when it has none). An empty
// romname is told to the user (kNoGameToShowMessage) and answers nullopt; a
// file that cannot be opened is told too, and its size and date stay
// "<Not Available>". Games of no registered emulator (number 0) are read
// from the MAME installation of Settings. The information text follows the
// adult gate as it holds now.
std::optional<GameProperties> game_properties(Context& ctx, const GameRow& game,
                                              std::string_view screenshotFolder);

// The screenshot display's current folder for `game` after a change of
// selection, for callers without the display (tavrin-cli); "" when none.
std::string current_screenshot_folder(Context& ctx, const GameRow& game);

}  // namespace tav
