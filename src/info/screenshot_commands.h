// The picture commands of the game context menu: open the current picture in
// the desktop's viewer, and the text that copies its location.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/context.h"
#include "info/screenshot_choice.h"
#include "info/screenshot_folders.h"
#include "platform/platform.h"

namespace tav {

// Opens the current picture in the desktop's viewer through `open`, with the
// messages for no picture, no associated program and a failed opener.
void view_current_picture(Context& ctx, const ScreenshotState& state,
                          const std::optional<ScreenshotGame>& row,
                          const std::function<platform::ShellOpenResult(const std::string&)>& open =
                              platform::shell_open);

// The text "Copy Game Screenshot Info to Clipboard" copies: the full path of
// the picture folder + the game's base name; nullopt when the table is empty.
std::optional<std::string> picture_location_text(Context& ctx, const ScreenshotState& state,
                                                 const std::optional<ScreenshotGame>& row);

}  // namespace tav
