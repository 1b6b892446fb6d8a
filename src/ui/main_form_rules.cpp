/*
 * Answers the main window's questions about the selected game, runs the Explore menu's commands
 * and makes the find box's jump. Field reads come from the current row of ctx.table, and an
 * emulator name is mapped to its record in ctx.registry.emurecarray. explore asks explore_folder
 * for a folder and checks that it exists. A missing folder gets explore_missing_message; otherwise
 * the folder goes to the caller's open function, and its failure results become messages.
 * DescriptionIndex caches the first row position of each description, and find_box_target uses it
 * to move the table's current row.
 */
#include "ui/main_form_rules.h"

#include <algorithm>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "launch/game_launch.h"

namespace tav {

namespace {

// With no table, or a table with no rows, the result is "?" rather than a read of a row that is
// not there; all three field getters below go through here.
std::string current_field(const Context& ctx, const char* field) {
    if (!ctx.table || ctx.table->is_empty()) return "?";
    return ctx.table->field_text(field);
}

const eemurec* registry_record(Context& ctx, const std::string& emuname) {
    // Example: number 3 selects emurecarray[2]; a number above the array's size gives null instead
    // of reading past the end.
    const int number = find_emulator(ctx, emuname);
    // Emulators are numbered from 1; 0 is "not in the registry".
    if (number <= 0 || number > static_cast<int>(ctx.registry.emurecarray.size())) return nullptr;
    return &ctx.registry.emurecarray[static_cast<std::size_t>(number - 1)];
}

// Returns the first entry that is not blank after trimming, already trimmed. A null record or a
// list of blank entries gives an empty string, which explore reports with its missing-folder
// message.
std::string first_screenshot_folder(const eemurec* rec) {
    if (!rec) return {};
    for (const std::string& folder : rec->screenshotfolders)
        if (!trim(folder).empty()) return trim(folder);
    return {};
}

}  // namespace

std::string get_romname_from_stringgrid(const Context& ctx) {
    return current_field(ctx, "romname");
}

std::string get_emuname_from_stringgrid(const Context& ctx) {
    return current_field(ctx, "emuname");
}

std::string get_romdesc_from_stringgrid(const Context& ctx) {
    return current_field(ctx, "romdesc");
}

// Copies the current row's rom name, emulator name and Mature flag into a standalone value. There
// is no game when there is no table, the table is empty or it has no current row.
std::optional<ScreenshotGame> current_screenshot_game(const Context& ctx) {
    if (!ctx.table || ctx.table->is_empty()) return std::nullopt;
    const auto row = ctx.table->current_row();
    if (!row) return std::nullopt;
    ScreenshotGame game;
    game.romname = std::string(row->game.romname.view());
    game.emuname = std::string(row->game.emuname.view());
    game.Mature = row->game.Mature;
    return game;
}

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
    // Reached only for a value outside the listed items.
    return "";
}

// Each message covers both an unset folder and a missing one, because explore shows the same text
// for either.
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

// The copied and deleted game folders come straight from the settings and need no selected game.
// The other three need a non-empty table and read the current row's names. An empty result means
// no folder.
std::string explore_folder(Context& ctx, ExploreItem item, const std::string& currentPictureFolder) {
    switch (item) {
        case ExploreItem::CopiedGames:
            return trim(ctx.settings.copytarget);
        case ExploreItem::DeletedGames:
            return trim(ctx.settings.deletedgamesfolder);
        default:
            break;
    }
    if (!ctx.table || ctx.table->is_empty()) return {};
    const std::string romname = trim(get_romname_from_stringgrid(ctx));
    const std::string emuname = trim(get_emuname_from_stringgrid(ctx));
    switch (item) {
        case ExploreItem::GameFolder: {
            if (romname.empty()) return {};
            // The launch's own lookup: a MAME clone without its file opens
            // its parent's folder.
            const auto location = locate_game_file(ctx, romname, emuname);
            return location ? trim(location->folder.folder) : std::string();
        }
        case ExploreItem::ScreenshotFolder: {
            // A folder the picture panel is showing now wins; otherwise the emulator's first
            // non-blank screenshot folder is used.
            const std::string current = trim(currentPictureFolder);
            return current.empty() ? first_screenshot_folder(registry_record(ctx, emuname)) : current;
        }
        case ExploreItem::EmulatorFolder: {
            const eemurec* rec = registry_record(ctx, emuname);
            // An emulator that is not in the registry gives an empty folder.
            return rec ? trim(rec->programfolder) : std::string();
        }
        default:
            return {};
    }
}

void explore(Context& ctx, ExploreItem item, const std::string& currentPictureFolder,
             const std::function<platform::ShellOpenResult(const std::string&)>& open) {
    const std::string folder = explore_folder(ctx, item, currentPictureFolder);
    // A folder that is gone gets the same message as one never set: the
    // messages name both cases, and the desktop would only fail silently.
    const std::optional<std::string> real =
        folder.empty() ? std::nullopt : platform::find_existing(absolute_path(folder));
    if (!real || !platform::folder_exists(*real)) {
        ctx.dialogs.message(explore_missing_message(item), Icon::Error);
        return;
    }
    const std::string& target = *real;
    // NoAssociation gets a message that names the folder and Failed gets a general one; any other
    // result is taken as opened and shows nothing.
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

std::optional<int> DescriptionIndex::first_position(const GameTable& table,
                                                    const std::string& description) {
    // The map is rebuilt for another table object, for a changed generation, or while it is empty,
    // so an empty column is read again on each call.
    if (table_ != &table || generation_ != table.generation() || first_.empty()) {
        table_ = &table;
        generation_ = table.generation();
        first_.clear();
        std::vector<std::string> texts = table.column_texts(GameField::romdesc);
        first_.reserve(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            first_.try_emplace(std::move(texts[i]), static_cast<int>(i));
    }
    // The lookup is an exact match on the whole trimmed text, not a prefix search.
    const auto found = first_.find(description);
    if (found == first_.end()) return std::nullopt;
    return found->second;
}

std::optional<int> find_box_target(Context& ctx, const std::string& text,
                                   DescriptionIndex& index) {
    const std::string wanted = trim(text);
    // No game has an empty description worth jumping to; the index is not
    // built for it (the start-up runs the box once, often with no history).
    if (wanted.empty() || !ctx.table || ctx.table->is_empty()) return std::nullopt;
    const auto position = index.first_position(*ctx.table, wanted);
    // If the table refuses to move to the found position, the caller gets nothing, as for a
    // description with no match.
    if (!position || !ctx.table->move_to(*position)) return std::nullopt;
    return position;
}

}  // namespace tav
