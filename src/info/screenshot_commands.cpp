/*
 * Carries out two picture commands of the game context menu, using the folder that ScreenshotState
 * marks as current. The viewer command looks for the game's picture in that folder, passes its
 * path to an opener and reports the failures in dialogs. The location command builds the folder's
 * path on disk followed by the game's base name. Neither command changes the state, so the folder
 * list must already have been set up for the row's game.
 */
#include "info/screenshot_commands.h"

#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "info/picture_files.h"

namespace tav {

void view_current_picture(
    Context& ctx, const ScreenshotState& state, const std::optional<ScreenshotGame>& row,
    const std::function<platform::ShellOpenResult(const std::string&)>& open) {
    // When the screenshot lock forbids it, the command ends silently with no message.
    if (!screenshot_lock_allows(ctx)) return;
    std::optional<FoundPicture> found;
    const std::string folder = current_picture_folder(state);
    // `found` stays empty when there is no row, when the ROM name is blank or when no folder is
    // current. All three cases end in the same "nothing to display" message.
    if (row && !trim(row->romname).empty() && !trim(folder).empty()) {
        platform::LookupCache cache;
        found = probe_game_picture(cache, picture_folder_on_disk(ctx, folder),
                                   strip_short_extension(row->romname));
    }
    if (!found) {
        ctx.dialogs.message("No recognised game/ROM picture file found - nothing to display.");
        return;
    }
    // Only a missing association and an outright failure are reported. Opened needs no message,
    // and OtherError is passed over without one.
    switch (open(found->file)) {
        case platform::ShellOpenResult::NoAssociation:
            ctx.dialogs.message("The screenshot file \"" + found->file +
                                    "\"\nHas no program assiociated with it - unable to open.",
                                Icon::Warning);
            break;
        case platform::ShellOpenResult::Failed:
            ctx.dialogs.message("Windows failed to display the screenshot - unable to proceed.",
                                Icon::Warning);
            break;
        case platform::ShellOpenResult::Opened:
        case platform::ShellOpenResult::OtherError:
            break;
    }
}

std::optional<std::string> picture_location_text(Context& ctx, const ScreenshotState& state,
                                                 const std::optional<ScreenshotGame>& row) {
    // nullopt only means there is no row. A row with a blank ROM name gives an empty string, so
    // these two cases can be told apart.
    if (!row) return std::nullopt;
    if (trim(row->romname).empty()) return std::string();
    std::string folder = current_picture_folder(state);
    // When no folder is current, for instance because the game has no picture, the emulator's
    // first non-blank stored folder is used instead.
    if (trim(folder).empty()) {
        for (const auto& f : screenshot_folders_of(ctx, find_emulator(ctx, row->emuname))) {
            if (!trim(f).empty()) {
                folder = f;
                break;
            }
        }
    }
    std::string path = picture_folder_on_disk(ctx, folder);
    // A folder that exists is given its spelling on disk. A missing one keeps the resolved text,
    // so the command still yields a path.
    if (auto real = platform::find_existing(path)) path = with_separator(*real);
    return path + strip_short_extension(row->romname);
}

}  // namespace tav
