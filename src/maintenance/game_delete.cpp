/*
 * Deletes the game files of selected table rows, optionally copying each into a deleted games
 * folder first, along with their pictures, MAME option set and side files. It also builds the
 * dialog texts around the deletion. `delete_games` works in passes: each row is made ready, the
 * ready rows leave the game list and table through `CatalogueRemoval`, the lists are saved once,
 * and only then are files deleted. A failed save, or a file that stays, puts rows back in reverse
 * order, so the catalogue keeps matching the disk. Side files are skipped when they lie in TAVCFG
 * or are an emulator's program; only the option set is removed from TAVCFG.
 */
#include "maintenance/game_delete.h"

#include <algorithm>

#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "config/config_files.h"
#include "config/game_files.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kPictureTypes[] = {".png", ".pcx", ".gif", ".bmp"};

// Absolute, upper-cased, with a trailing separator: folders compared as the
// program compares them, letter case ignored.
std::string folder_key(const Context& ctx, std::string_view folder) {
    // Two spellings of one folder that differ only in letter case or a trailing separator give
    // equal keys.
    return upper(with_separator(platform::absolute_path(resolve_path(ctx, trim(folder)))));
}

// A bare file name: no folder part, not "." or "..".
bool plain_name(std::string_view name) {
    // The character checks stop a name such as "../x" or "C:x" from reaching a file outside the
    // folder it is joined to.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

bool inside_tavcfg(const Context& ctx, const std::string& path) {
    const std::string key = folder_key(ctx, ctx.tavcfg());
    // `rfind(key, 0) == 0` is a prefix test; because the key ends in a separator, a sibling folder
    // whose name only begins with the same letters does not match.
    return upper(platform::absolute_path(path)).rfind(key, 0) == 0;
}

// An emulator's own program: no game and no side file may take it along.
bool is_program_file(const Context& ctx, const std::string& path) {
    const std::string wanted = upper(platform::absolute_path(path));
    auto matches = [&](std::string_view folder, std::string_view file) {
        // A record without a program file names no program, so it matches nothing.
        if (trim(file).empty()) return false;
        const std::string program = folder_key(ctx, folder) + upper(trim(file));
        // The platform's `same_file` catches a second name for one file that the upper-cased text
        // comparison misses.
        return program == wanted || platform::same_file(platform::absolute_path(path), program);
    };
    for (const eemurec& rec : ctx.registry.emurecarray)
        if (matches(rec.programfolder, rec.programfile)) return true;
    // The MAME settings' own program is checked as well as every registry record's program.
    return matches(ctx.settings.mamefolder, ctx.settings.mameprogram);
}

// Deletes folder + name when it exists, is no program file and lies
// outside TAVCFG. Failures are ignored.
void remove_side_file(const Context& ctx, std::string_view folder, const std::string& name) {
    // An unset folder means that kind of side file is not kept, so nothing is removed.
    if (trim(folder).empty()) return;
    const std::string path = resolve_path(ctx, with_separator(trim(folder))) + name;
    if (inside_tavcfg(ctx, path) || is_program_file(ctx, path)) return;
    const auto found = platform::find_existing(path);
    if (found && platform::file_exists(*found)) platform::remove_file(*found);
}

// The game's own MAME option set in TAVCFG: only a real option file, and
// never the default set.
void remove_option_set(Context& ctx, const std::string& base) {
    // The default set shares TAVCFG with the game sets; a game whose base name equals its key must
    // never remove it.
    if (equals_ignore_case(base, kDefaultOptionsKey)) return;
    const auto found = platform::find_existing(ctx.tavcfg() + base + ".txt");
    if (!found || !platform::file_exists(*found)) return;
    const auto text = read_text_file(*found);
    // Only a file that starts with `kGameOptionsHeader` counts as an option set; another .txt of
    // the same base name stays.
    if (!text || text->rfind(kGameOptionsHeader, 0) != 0) return;
    // The loaded key is reset only when the removal succeeded, so later code does not treat a
    // deleted set as the current one.
    if (platform::remove_file(*found) && equals_ignore_case(ctx.mameOptions.loadedKey, base))
        ctx.mameOptions.loadedKey = kUnknownOptionsKey;
}

bool is_mame_road(const Context& ctx, int number) {
    // Number 0 takes the MAME route, as does any registry record that `is_mame_emulator` accepts.
    return number == 0 || is_mame_emulator(ctx, number);
}

// The row's own game file: its file name in its own folder (therompath),
// when that folder is one of its emulator's game folders and the file is
// no emulator's program. nullopt when there is no such file.
std::optional<std::string> own_game_file(Context& ctx, const GameRow& row) {
    const std::string name = trim(row.romname.view());
    const std::string folder = trim(row.therompath.view());
    // A name with a folder part, or a row with no folder, gives no file; the row can still leave
    // the catalogue.
    if (!plain_name(name) || folder.empty()) return std::nullopt;
    std::vector<std::string> folders;
    const int number = row.emurecno.get();
    if (is_mame_road(ctx, number)) {
        apply_mame_record(ctx, number);
        // `romfolders` is read from `ctx.settings` after `apply_mame_record`; this is why
        // `delete_games` keeps its own copy of the settings taken before its loop.
        folders.assign(ctx.settings.romfolders.begin(), ctx.settings.romfolders.end());
    } else {
        const int found = find_emulator(ctx, row.emuname.view());
        if (found <= 0) return std::nullopt;
        // Emulator numbers are 1-based: record k is `emurecarray[k-1]`.
        folders = ctx.registry.emurecarray[static_cast<std::size_t>(found) - 1].gamefolders;
    }
    const std::string key = folder_key(ctx, folder);
    bool known = false;
    for (const std::string& f : folders)
        if (!trim(f).empty() && folder_key(ctx, f) == key) known = true;
    // A folder that is not one of the emulator's game folders gives no file, so a row whose folder
    // points elsewhere never deletes anything there.
    if (!known) return std::nullopt;
    const auto path = platform::find_existing(resolve_path(ctx, with_separator(folder)) + name);
    if (!path || !platform::file_exists(*path) || is_program_file(ctx, *path)) return std::nullopt;
    return path;
}

void remove_side_files(Context& ctx, const GameRow& row, const std::string& gameFile,
                       bool pictures) {
    const std::string base = strip_short_extension(gameFile);
    // Side files are named as `base` plus their own extension, so a `base` with a folder part or
    // dots alone would reach outside each folder.
    if (!plain_name(base)) return;
    const int number = row.emurecno.get();
    if (is_mame_road(ctx, number)) {
        apply_mame_record(ctx, number);
        const Settings s = ctx.settings;
        if (pictures)
            for (const std::string& slot : s.screenshotfolders)
                for (const char* type : kPictureTypes) remove_side_file(ctx, slot, base + type);
        // The option set goes even without pictures; `remove_side_file` would refuse it because it
        // lies in TAVCFG.
        remove_option_set(ctx, base);
        remove_side_file(ctx, s.hiscorefolder, base + ".hi");
        remove_side_file(ctx, s.cfgfolder, base + ".cfg");
        remove_side_file(ctx, s.nvramfolder, base + ".nv");
        remove_side_file(ctx, s.inputfolder, base + ".inp");
        return;
    }
    const int found = find_emulator(ctx, row.emuname.view());
    if (found <= 0) return;
    const eemurec rec = ctx.registry.emurecarray[static_cast<std::size_t>(found) - 1];
    if (pictures)
        for (const std::string& folder : rec.screenshotfolders)
            for (const char* type : kPictureTypes) remove_side_file(ctx, folder, base + type);
    remove_side_file(ctx, rec.batchfolder, base + ".bat");
    // A game's .bat is looked for in both the batch folder and the program folder.
    remove_side_file(ctx, rec.programfolder, base + ".bat");
}

// Writes both list files now; the text file first, as at shutdown.
ListSave save_lists_now(Context& ctx) {
    // In read-only mode nothing is written.
    if (ctx.flags.readonlymode) return {};
    const std::string text = tavcfg_file(ctx, kGamesListFile);
    if (!platform::replace_file_atomically(text, games_list_text(ctx.games))) return {false, text};
    const std::string binary = tavcfg_file(ctx, kBinaryListFile);
    if (!platform::replace_file_atomically(binary, std::string(binary_list_bytes(ctx.games)))) {
        // The failed binary list is removed, so no binary list older than the text list just
        // written is left beside it.
        platform::remove_file(binary);
        return {false, binary};
    }
    return {};
}

// One row taken out of the catalogue, and how to put it back.
class CatalogueRemoval {
public:
    CatalogueRemoval(Context& ctx, const TableRow& row) : ctx_(ctx), row_(row) {}

    void remove() {
        const GameRow& g = row_.game;
        auto same = [&](const GameRow& e, bool folderToo) {
            return equals_ignore_case(trim(e.emuname.view()), trim(g.emuname.view())) &&
                   equals_ignore_case(trim(e.romname.view()), trim(g.romname.view())) &&
                   (!folderToo || e.therompath.view() == g.therompath.view());
        };
        // The entry of the row's own folder: a file of the same name in
        // another folder is another game.
        for (const bool folderToo : {true, false}) {
            // There are two passes: first an entry with the same emulator, name and folder; only
            // if there is none, the first with the same emulator and name in any folder. Names
            // ignore letter case, but the folder is compared byte for byte.
            const auto it = std::find_if(ctx_.games.begin(), ctx_.games.end(),
                                         [&](const GameRow& e) { return same(e, folderToo); });
            if (it == ctx_.games.end()) continue;
            listed_ = *it;
            index_ = static_cast<std::size_t>(it - ctx_.games.begin());
            // The entries after it keep all their fields and their order.
            ctx_.games.erase(it);
            break;
        }
        // The table row goes only when it is the current one, which `delete_games` has moved to;
        // otherwise the table keeps it.
        if (ctx_.table && ctx_.table->current_row() &&
            ctx_.table->current_row()->uniquenumber == row_.uniquenumber)
            tableRemoved_ = ctx_.table->delete_current();
        // `lastUniqueNumber` is lowered only from above zero, and `counted_` records whether it
        // was, so `put_back` raises it only then.
        counted_ = ctx_.lastUniqueNumber > 0;
        if (counted_) --ctx_.lastUniqueNumber;
        ctx_.flags.gamelistchanged = true;
    }

    void put_back() {
        // `index_` is a position in the list as it was when this entry left it. Putting removals
        // back in reverse order therefore rebuilds the list. For example, entries taken at 3, then
        // at 5 of the shortened list, return to 5 first, then 3.
        if (listed_)
            ctx_.games.insert(ctx_.games.begin() + static_cast<std::ptrdiff_t>(index_), *listed_);
        // The row returns under its old unique number.
        if (tableRemoved_ && ctx_.table) ctx_.table->insert(row_.uniquenumber, row_.game);
        if (counted_) ++ctx_.lastUniqueNumber;
    }

private:
    Context& ctx_;
    TableRow row_;
    std::optional<GameRow> listed_;
    std::size_t index_ = 0;
    bool tableRemoved_ = false;
    bool counted_ = false;
};

}  // namespace

DeleteDialogText delete_dialog_text(int count, const std::string& romname) {
    // For example, a count of 1 with "pacman" asks about that one file and labels the button
    // "&Delete Game"; a count of 3 gives "Delete the 3 selected ROM/Game files…".
    if (count == 1)
        return {"Delete ROM/Game file \"" + romname + "\" and it's associated screenshot and",
                "configuration files (if they exist)?", "&Delete Game"};
    return {"Delete the " + std::to_string(count) +
                " selected ROM/Game files and their associated screenshot and",
            "configuration files (if they exist)?", "&Delete Games"};
}

std::string deleted_games_folder_for(const std::string& chosen, bool& appended) {
    std::string folder = with_separator(trim(chosen));
    // A chosen folder already named `kDeletedGamesFolderName` (in any letter case) is used as it
    // is; any other gets that sub-folder appended, and `appended` tells the caller.
    appended = upper(last_folder_name(folder)) != upper(kDeletedGamesFolderName);
    if (appended) folder += std::string(kDeletedGamesFolderName) + "/";
    return folder;
}

std::string unusable_deleted_games_folder_message(const std::string& folder, bool appended) {
    const std::string note =
        appended ? "\nNote: \"Deleted_Games_Folder\" was appended as a sub-folder onto your "
                   "original\ndeleted games folder selection so that Tavrin.exe knows that it "
                   "contains\ndeleted games and should therefore be ignored when scanning for "
                   "games etc.\n"
                 : "";
    return "Unable to use folder: -\n" + folder +
           "\nThis folder may be on a read-only drive or folder, or you may not\n"
           "have full file access rights to it.\n" +
           note + "\nPlease check your settings and try again.";
}

std::optional<std::string> choose_deleted_games_folder(Context& ctx, const std::string& chosen) {
    bool appended = false;
    const std::string folder = deleted_games_folder_for(chosen, appended);
    // Only an appended sub-folder is made here; the result must then be writable, or the error
    // names the folder and the note.
    if (appended) make_folder(resolve_path(ctx, folder));
    if (folder_writable(ctx, resolve_path(ctx, folder))) return folder;
    ctx.dialogs.message(unusable_deleted_games_folder_message(folder, appended), Icon::Error);
    return std::nullopt;
}

std::string deleted_games_folder_inaccessible_message(const std::string& folder) {
    return "Error: The selected deleted games folder: =\n" + folder +
           "\nIs not accessible.\nPlease check your file access permissions and folder settings "
           "before trying again.";
}

std::string delete_failed_message(const std::string& romname) {
    return "ROM/Game file \"" + romname +
           "\" could not be deleted.\nThe file may be on a read only drive, has it's \"read "
           "only\" file attribute set\nor is in use by another program.";
}

std::string delete_copy_failed_message(const std::string& file, const std::string& folder) {
    return "Error: Unable to copy " + file + " into the deleted games folder: -\n" + folder +
           "\nPlease check your file access permissions and folder settings before trying again.";
}

std::string delete_confirmation(int count, const std::string& romname) {
    if (count == 1) return "ROM/Game file \"" + romname + "\" has been successfully deleted.";
    return "The " + std::to_string(count) +
           " selected ROM/Game files have been deleted successfully.";
}

DeleteRun delete_games(Context& ctx, const std::vector<int>& positions) {
    DeleteRun run;
    GameTable* table = ctx.table;
    if (!table || ctx.flags.readonlymode) return run;
    // Looking a MAME game up may read the settings file again: the options
    // are taken once, as the dialog left them.
    const Settings s = ctx.settings;
    // The path is resolved once for the checks and copies; messages show the setting as the user
    // entered it.
    const std::string copyFolder = resolve_path(ctx, s.deletedgamesfolder);
    // This is checked before any row, so nothing is deleted when the copies cannot be made.
    if (s.deletecopyfirst && !folder_writable(ctx, copyFolder)) {
        ctx.dialogs.message(deleted_games_folder_inaccessible_message(s.deletedgamesfolder),
                            Icon::Error);
        run.refused = true;
        return run;
    }
    // The positions shift as rows go: each row is found again by its number.
    std::vector<TableRow> rows;
    // Out-of-range positions are dropped; the rows are kept by value because positions shift once
    // rows are deleted.
    for (const int p : positions)
        if (p >= 0 && p < table->row_count()) rows.push_back(table->row_at(p));

    // First each game is made ready (its file found, copied first, checked);
    // a failure stops there. Then the games ready leave the catalogue, which
    // is saved once; only then are their files deleted.
    struct Ready {
        TableRow row;
        std::optional<std::string> file;
    };
    std::vector<Ready> ready;
    // `count` includes any dropped positions, so the progress maximum can exceed the steps taken.
    const int count = static_cast<int>(positions.size());
    ctx.progress.start(count, "Deleting selected games, please wait.", true);
    for (const TableRow& row : rows) {
        ctx.progress.step(1);
        ctx.progress.pump();
        if (ctx.progress.stop_requested()) {
            run.stopped = true;
            break;
        }
        if (!table->position_of(GameField::uniquenumber, std::to_string(row.uniquenumber)))
            continue;
        const GameRow& game = row.game;
        const std::string romname = trim(game.romname.view());
        const auto file = own_game_file(ctx, game);
        if (file) {
            remove_readonly_attributes_from_game(ctx, romname, game.emurecno.get());
            if (s.deletecopyfirst) {
                const std::string target = with_separator(copyFolder) + romname;
                remove_readonly_from_file(target);
                int code = 0;
                // A copy onto the file itself would leave no copy once it is deleted.
                const bool itself = platform::same_file(*file, target);
                // A copy target that is the game file itself, or a failed copy, stops the run
                // before this row is ready.
                if (itself || !MyCopyFile(ctx, *file, target, code)) {
                    ctx.progress.close();
                    ctx.dialogs.message(delete_copy_failed_message(romname, s.deletedgamesfolder),
                                        Icon::Error);
                    run.failed = true;
                    break;
                }
            }
            // With `deletereadonly`, the attribute is cleared now; otherwise a read-only file
            // stops the run before the catalogue changes.
            if (s.deletereadonly) {
                platform::set_read_only(*file, false);
            } else if (platform::is_read_only(*file)) {
                // As the system refuses to delete a read-only file.
                ctx.progress.close();
                ctx.dialogs.message(delete_failed_message(romname), Icon::Error);
                run.failed = true;
                break;
            }
        }
        // A row without its own file is made ready too; only its catalogue entry goes.
        ready.push_back({row, file});
    }
    // After a Stop or a failure, the rows made ready before it still leave the catalogue and lose
    // their files below.
    ctx.progress.close();

    // The catalogue first, then the files.
    std::vector<CatalogueRemoval> removals;
    removals.reserve(ready.size());
    bool anyFile = false;
    {
        // All removals happen inside one table batch.
        GameTable::Batch batch(table);
        for (const Ready& r : ready) {
            const auto position =
                table->position_of(GameField::uniquenumber, std::to_string(r.row.uniquenumber));
            // Moving to the row makes it current, so `CatalogueRemoval` also takes it out of the
            // table.
            if (position) table->move_to(*position);
            removals.emplace_back(ctx, r.row).remove();
            anyFile = anyFile || r.file.has_value();
        }
    }
    // Back in the reverse order, so each entry returns to its place.
    auto put_back_from = [&](std::size_t first) {
        for (std::size_t i = removals.size(); i-- > first;) removals[i].put_back();
    };
    // The lists are saved now only when a file will be deleted, so the list on disk never names a
    // file already gone.
    if (anyFile) {
        if (const ListSave saved = save_lists_now(ctx); !saved.ok) {
            // No file has been deleted yet, so every row returns.
            put_back_from(0);
            ctx.dialogs.message(list_save_failed_message(saved.reason), Icon::Error);
            run.failed = true;
            return run;
        }
    }
    for (std::size_t i = 0; i < ready.size(); ++i) {
        const Ready& r = ready[i];
        const std::string romname = trim(r.row.game.romname.view());
        if (r.file) {
            platform::remove_file(*r.file);
            // The result of `remove_file` is not used; the file's existence afterwards decides
            // whether it failed.
            if (platform::file_exists(*r.file)) {
                // This file and the ones after it stay: so do their rows.
                put_back_from(i);
                save_lists_now(ctx);
                ctx.dialogs.message(delete_failed_message(romname), Icon::Error);
                run.failed = true;
                break;
            }
            // Side files go only after the game file itself is gone.
            remove_side_files(ctx, r.row.game, romname, s.deletescreenshots);
        }
        // `removed` also counts rows that had no file to delete.
        ++run.removed;
        run.descriptions.push_back(r.row.game.romdesc.str());
    }
    return run;
}

}  // namespace tav
