#include "maintenance/game_copy.h"

#include "catalogue/game_table.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "info/screenshot_folders.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kPictureTypes[] = {".png", ".pcx", ".gif", ".bmp"};

// The last folder name of a folder path, letter case kept ("MAME/ROMS/" gives "ROMS").
std::string folder_name(std::string_view folder) {
    std::string f = trim(folder);
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return file_part(f);
}

// Makes `folder` (one level) unless it is there already.
bool ensure_folder(const std::string& folder) {
    return platform::folder_exists(folder) || make_folder(folder);
}

// Copies `from` over `to`, a read-only file already there made writable first.
bool copy_over(Context& ctx, const std::string& from, const std::string& to) {
    if (auto existing = platform::find_existing(to)) remove_readonly_from_file(*existing);
    int code = 0;
    return MyCopyFile(ctx, from, to, code);
}

// The first picture of the game in each of its picture folders, into a
// folder of the same name under the target. Failures are ignored.
void copy_pictures(Context& ctx, const std::vector<std::string>& pictureFolders,
                   const std::string& gameFile, const std::string& target) {
    const std::string base = strip_short_extension(gameFile);
    for (const std::string& p : pictureFolders) {
        const std::string folder = with_separator(resolve_path(ctx, p));
        for (const char* type : kPictureTypes) {
            const auto found = platform::find_existing(folder + base + type);
            if (!found || !platform::file_exists(*found)) continue;
            const std::string into = with_separator(target + folder_name(p));
            if (ensure_folder(into)) copy_over(ctx, *found, into + file_part(*found));
            break;
        }
    }
}

// One game file F from its folder S into the target; false when the file
// or its folder could not be made (the error has been shown).
bool copy_one(Context& ctx, const std::string& gameFile, const std::string& sourceFolder,
              const std::vector<std::string>& pictureFolders, const std::string& target,
              bool pictures) {
    const auto source = platform::find_existing(resolve_path(ctx, sourceFolder + gameFile));
    if (!source || !platform::file_exists(*source)) return true;
    const std::string into = pictures ? with_separator(target + folder_name(sourceFolder)) : target;
    if (!ensure_folder(into) || !copy_over(ctx, *source, into + gameFile)) {
        ctx.dialogs.message(copy_error_message(gameFile, target), Icon::Error);
        return false;
    }
    if (pictures) copy_pictures(ctx, pictureFolders, gameFile, target);
    return true;
}

// The parentrom of the first list entry of this emulator and file name.
std::string parent_of(const Context& ctx, std::string_view emuname, std::string_view romname) {
    for (const GameRow& g : ctx.games)
        if (g.emuname.view() == emuname && g.romname.view() == romname)
            return trim(g.parentrom.view());
    return {};
}

}  // namespace

std::string copy_dialog_folder(Context& ctx) {
    const std::string remembered = trim(ctx.settings.copytarget);
    if (!remembered.empty() && platform::folder_exists(resolve_path(ctx, remembered)))
        return remembered;
    std::string desktop = ctx.desktopFolder;
    if (desktop.empty()) desktop = desktop_folder(ctx);
    return with_separator(desktop);
}

std::string copy_error_message(const std::string& file, const std::string& target) {
    return "Error: Unable to copy " + file + " to folder: -\n" + target +
           "\nPlease check your file access permissions and try again.";
}

std::string copy_confirmation(int count, const std::string& romname, const std::string& target) {
    if (count == 1) return "File " + romname + " has been successfully copied to\n" + target;
    return "The selected files have been successfully copied to\n" + target;
}

CopyRun copy_games(Context& ctx, const std::vector<int>& positions, const std::string& target) {
    CopyRun run;
    GameTable* table = ctx.table;
    if (!table) return run;
    const std::string into = with_separator(resolve_path(ctx, target));
    // Looking a MAME game up may read the settings file again: the option
    // is taken once, as the dialog left it.
    const bool pictures = ctx.settings.copyscreenshots;
    ctx.progress.start(static_cast<int>(positions.size()), "Copying selected files to " + target,
                       true);
    for (const int position : positions) {
        ctx.progress.pump();
        // A Stop is noticed before a row; the row in hand is finished first.
        if (ctx.progress.stop_requested()) {
            run.stopped = true;
            break;
        }
        if (!table->move_to(position)) continue;
        const GameRow row = table->row_at(position).game;
        const std::string romname = trim(row.romname.view());
        if (romname.empty()) continue;
        const std::string emuname = row.emuname.str();
        const int number = row.emurecno.get();

        std::string parent;
        GameFolder parentFolder;
        if (number == 0 || is_mame_emulator(ctx, number)) {
            parent = parent_of(ctx, row.emuname.view(), row.romname.view());
            if (!parent.empty()) parentFolder = find_game_folder(ctx, emuname, parent, number);
        }
        std::vector<std::string> pictureFolders;
        if (pictures) {
            ScreenshotState state;
            setup_dynamic_screenshot_folders_array(ctx, state, romname, emuname, true);
            pictureFolders = state.picturefolders;
        }
        const GameFolder own = find_game_folder(ctx, emuname, romname, number);
        bool ok = true;
        if (own.slot != 0) {
            ok = copy_one(ctx, romname, own.folder, pictureFolders, into, pictures);
            if (ok) ++run.copied;
        }
        ctx.progress.step(1);
        if (ok && parentFolder.slot != 0) {
            ok = copy_one(ctx, parent, parentFolder.folder, pictureFolders, into, pictures);
            if (ok) ++run.copied;
        }
        if (!ok) {
            run.failed = true;
            break;
        }
    }
    ctx.progress.close();
    return run;
}

}  // namespace tav
