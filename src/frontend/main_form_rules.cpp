/*
 * Turns the main window's selected row into what its menus and find box need, without any widget.
 * The getters and screenshot_game copy fields from the selected GameRow. Each Explore item
 * resolves a folder through explore_folder, and explore checks that folder on disk, hands it to
 * the injected opener and reports failures through ctx.dialogs. The find box trims its text and
 * asks a DescriptionIndex, which uses the grid's folded description column when it is current and
 * otherwise reads and keeps its own.
 */
#include "frontend/main_form_rules.h"

#include <algorithm>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "launch/game_launch.h"

namespace tav {

namespace {

// find_emulator numbers records from 1, so number 3 gives emurecarray[2]. The answer is null for
// an unknown name or an out-of-range number, so every caller must test it.
const eemurec* registry_record(Context& ctx, const std::string& emuname) {
    const int number = find_emulator(ctx, emuname);
    // Emulators are numbered from 1; 0 is "not in the registry".
    if (number <= 0 || number > static_cast<int>(ctx.registry.emurecarray.size())) return nullptr;
    return &ctx.registry.emurecarray[static_cast<std::size_t>(number - 1)];
}

// Slots are tried in order and the first non-blank one is answered trimmed; the answer is empty
// for a null record or when all slots are blank.
std::string first_screenshot_folder(const eemurec* rec) {
    if (!rec) return {};
    for (const std::string& folder : rec->screenshotfolders)
        if (!trim(folder).empty()) return trim(folder);
    return {};
}

}  // namespace

// These three getters accept a null row and answer "?" for it, unlike screenshot_game below, which
// needs a real row.
std::string get_romname_from_stringgrid(const GameRow* selected) {
    return selected ? selected->romname.str() : "?";
}

std::string get_emuname_from_stringgrid(const GameRow* selected) {
    return selected ? selected->emuname.str() : "?";
}

std::string get_romdesc_from_stringgrid(const GameRow* selected) {
    return selected ? selected->romdesc.str() : "?";
}

ScreenshotGame screenshot_game(const GameRow& selected) {
    ScreenshotGame game;
    game.romname = selected.romname.str();
    game.emuname = selected.emuname.str();
    game.Mature = selected.Mature;
    return game;
}

// The switch names every enumerator, so the trailing empty caption only answers a value outside
// the enum.
const char* explore_caption(ExploreItem item) {
    switch (item) {
        case ExploreItem::GameFolder:
            return "Expore Selected Game's Folder";
        case ExploreItem::ScreenshotFolder:
            return "Explore Selected Game's Screenshot Folder";
        case ExploreItem::EmulatorFolder:
            return "Explore Selected Game's Emulator Folder";
        case ExploreItem::CopiedGames:
            return "Explore Copied Games Folder";
        case ExploreItem::DeletedGames:
            return "Explore Deleted Games Folder";
    }
    return "";
}

std::string explore_missing_message(ExploreItem item) {
    switch (item) {
        case ExploreItem::CopiedGames:
            return "Tavrin.exe's Game Copy folder has not been defined or does not exist.\n"
                   "Check the folder selected in the Copy Game Options window.";
        case ExploreItem::DeletedGames:
            return "Tavrin.exe's Deleted Games folder has not been defined or does not exist.\n"
                   "Check the folder selected in the Delete Selected Games window.";
        case ExploreItem::GameFolder:
            return "The folder containing the file for this game has not been defined or does not "
                   "exist.\nCheck the relevant Emulator's Options screen settings.";
        case ExploreItem::ScreenshotFolder:
            return "This game either does not have a screenshot, or the Emulator's\n"
                   "screenshot folders are not correctly defined.\n"
                   "Check the Options screen's \"Screenshot Folder\" settings.";
        case ExploreItem::EmulatorFolder:
            return "The Emulator folder for this game does not exist or is incorrectly defined.\n"
                   "Check the Options screen's \"EMU Program Folder\" setting.";
    }
    return {};
}

// The copied-games and deleted-games folders come from the settings and need no selection; every
// other item answers empty without a selected row.
std::string explore_folder(Context& ctx, ExploreItem item, const GameRow* selected,
                           const std::string& currentPictureFolder) {
    switch (item) {
        case ExploreItem::CopiedGames:
            return trim(ctx.settings.copytarget);
        case ExploreItem::DeletedGames:
            return trim(ctx.settings.deletedgamesfolder);
        default:
            break;
    }
    if (!selected) return {};
    const std::string romname = trim(selected->romname.view());
    const std::string emuname = trim(selected->emuname.view());
    switch (item) {
        case ExploreItem::GameFolder: {
            if (romname.empty()) return {};
            // The launch's own lookup: a MAME clone without its file opens
            // its parent's folder.
            const auto location = locate_game_file(ctx, romname, emuname);
            return location ? trim(location->folder.folder) : std::string();
        }
        case ExploreItem::ScreenshotFolder: {
            // The folder the screenshot display is showing takes priority. Only when it is blank
            // does the emulator's first non-blank slot serve, and a name missing from the registry
            // yields empty.
            const std::string current = trim(currentPictureFolder);
            return current.empty() ? first_screenshot_folder(registry_record(ctx, emuname))
                                   : current;
        }
        case ExploreItem::EmulatorFolder: {
            const eemurec* rec = registry_record(ctx, emuname);
            return rec ? trim(rec->programfolder) : std::string();
        }
        default:
            return {};
    }
}

void explore(Context& ctx, ExploreItem item, const GameRow* selected,
             const std::string& currentPictureFolder,
             const std::function<platform::ShellOpenResult(const std::string&)>& open) {
    // A stored folder may be relative, so it is made absolute and resolved by find_existing before
    // the existence test. The resolved path is what gets opened and named in the message.
    const std::string folder = explore_folder(ctx, item, selected, currentPictureFolder);
    // A folder that is gone gets the same message as one never set: the
    // messages name both cases, and the desktop would only fail silently.
    const std::optional<std::string> real =
        folder.empty() ? std::nullopt : platform::find_existing(absolute_path(folder));
    if (!real || !platform::folder_exists(*real)) {
        ctx.dialogs.message(explore_missing_message(item), Icon::Error);
        return;
    }
    const std::string& target = *real;
    // NoAssociation names the folder, Failed gives a general message, and any other result shows
    // nothing.
    switch (open(target)) {
        case platform::ShellOpenResult::NoAssociation:
            ctx.dialogs.message("Unable to explore folder \"" + target +
                                    "\", please check that it exists and\n"
                                    "that you have the appropriate access permissions.",
                                Icon::Error);
            break;
        case platform::ShellOpenResult::Failed:
            ctx.dialogs.message(
                "Unable to Explore the required folder, please check that it exists and\n"
                "that you have the appropriate access permissions.",
                Icon::Error);
            break;
        default:
            break;
    }
}

// The grid's column is used only when it is the romdesc column of the table's current generation
// with one entry per row. Its own copy is then dropped to free memory. Otherwise its own copy is
// reread only when stale, so the column is read once per change of rows.
std::optional<int> DescriptionIndex::first_position(
    const GameTable& table, const std::string& description,
    const std::shared_ptr<const ColumnValues>& held) {
    const auto current = [&](const std::shared_ptr<const ColumnValues>& v) {
        return v && v->field == GameField::romdesc && v->generation == table.generation() &&
               static_cast<int>(v->size()) == table.row_count();
    };
    const ColumnValues* column = nullptr;
    if (current(held)) {
        own_.reset();  // the grid's copy serves
        column = held.get();
    } else {
        if (!current(own_))
            own_ = std::make_shared<const ColumnValues>(
                read_column_values(table, GameField::romdesc, false));
        column = own_.get();
    }
    // Folded equality narrows candidates cheaply, and the exact comparison makes the match
    // case-sensitive. For example, "pac-man" passes the folded test against "Pac-Man" but is then
    // rejected.
    const std::string folded = fold_text(description);
    for (std::size_t i = 0; i < column->size(); ++i) {
        if (column->folded[i] != folded) continue;
        const int position = static_cast<int>(i);
        if (table.row_at(position).game.romdesc.view() == description) return position;
    }
    return std::nullopt;
}

std::optional<int> find_box_target(const GameTable& table, const std::string& text,
                                   DescriptionIndex& index,
                                   const std::shared_ptr<const ColumnValues>& held) {
    const std::string wanted = trim(text);
    // No game has an empty description worth jumping to; the column is not
    // read for it (the start-up runs the box once, often with no history).
    if (wanted.empty() || table.is_empty()) return std::nullopt;
    // Only the typed text is trimmed. A row whose stored description has its own leading or
    // trailing blanks fails the exact comparison.
    return index.first_position(table, wanted, held);
}

}  // namespace tav
