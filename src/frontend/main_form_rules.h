// The main window's rules that need no widgets: the current-row getters,
// the Explore submenu and the find box's jump to a game. The window classes call these and only
// draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "frontend/grid_column_values.h"
#include "info/screenshots.h"
#include "platform/platform.h"

namespace tav {

// --- the selected game's fields ("?" when there is none) ---

std::string get_romname_from_stringgrid(const GameRow* selected);
std::string get_emuname_from_stringgrid(const GameRow* selected);
std::string get_romdesc_from_stringgrid(const GameRow* selected);
// What the picture rules need of the selected game.
ScreenshotGame screenshot_game(const GameRow& selected);

// --- "Explore Tavrin.exe Folders" ---

enum class ExploreItem { GameFolder, ScreenshotFolder, EmulatorFolder, CopiedGames, DeletedGames };

// The submenu's captions, in menu order.
const char* explore_caption(ExploreItem item);
// The message shown when the item has no folder.
std::string explore_missing_message(ExploreItem item);

// The folder an item opens for the selected game (trimmed, as stored; may be
// relative to the program folder); "" when it has none.
// `currentPictureFolder` is the screenshot display's current folder.
std::string explore_folder(Context& ctx, ExploreItem item, const GameRow* selected,
                           const std::string& currentPictureFolder);

// Opens the item's folder in the desktop's file browser through `open`, or
// tells the user why it cannot.
void explore(Context& ctx, ExploreItem item, const GameRow* selected,
             const std::string& currentPictureFolder,
             const std::function<platform::ShellOpenResult(const std::string&)>& open =
                 platform::shell_open);

// --- the find box ---

// The find box's lookup: the description column with letter case folded,
// read once per change of the rows, scanned for the folded text and each
// match checked against the row's own description. The window's grid keeps
// that column for its filter: when it is handed over, nothing is read.
class DescriptionIndex {
public:
    // nullopt when no row has exactly this description. `held`: the column
    // the grid keeps, used when it is current.
    std::optional<int> first_position(const GameTable& table, const std::string& description,
                                      const std::shared_ptr<const ColumnValues>& held = nullptr);

private:
    std::shared_ptr<const ColumnValues> own_;
};

// The position of the first row (in table order) whose description equals
// `text` trimmed, letter case counting; nullopt when none does.
std::optional<int> find_box_target(const GameTable& table, const std::string& text,
                                   DescriptionIndex& index,
                                   const std::shared_ptr<const ColumnValues>& held = nullptr);

}  // namespace tav
