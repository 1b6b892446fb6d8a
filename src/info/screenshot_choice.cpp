#include "info/screenshot_choice.h"

#include "access/access.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"

namespace tav {

namespace {

// The parentrom of the first game of the in-memory list with this emulator
// description and game file name, both compared exactly.
std::string parent_rom_of(const Context& ctx, std::string_view description,
                          std::string_view gameFile) {
    for (const auto& g : ctx.games) {
        if (g.emuname == description && g.romname == gameFile) return g.parentrom.str();
    }
    return {};
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// --- lock checks ---

bool adult_lock_in_force(const Context& ctx) {
    return lock_in_force(ctx, Lock::AdultGame);
}

bool screenshot_lock_allows(Context& ctx) {
    return ask_unlock(ctx, Lock::Screenshot);
}

bool is_mame_game(const Context& ctx, int emuNumber) {
    return emuNumber == 0 || is_mame_emulator(ctx, emuNumber);
}

// --- the picture to show ---

MessageLabels no_games_labels() {
    return {"No games/Roms found. Click the refresh button and",
            "select \"Scan for new Emulators and Games\"."};
}

MessageLabels no_screenshot_labels(bool mameGame) {
    if (mameGame) return {"No Screenshot available.", "Press F12 during a game to create one."};
    return {"No Screenshot available. Check the documentation for",
            "this Emulator to determine how to create one."};
}

ScreenshotChoice choose_current_screenshot(Context& ctx, ScreenshotState& state,
                                           const std::optional<ScreenshotGame>& row,
                                           platform::LookupCache& cache) {
    ScreenshotChoice choice;
    if (!row || trim(row->romname).empty()) {
        choice.labels = no_games_labels();
        return choice;
    }
    const std::string& game = row->romname;
    const std::string& description = row->emuname;
    const int number = find_emulator(ctx, description);
    choice.mameGame = is_mame_game(ctx, number);

    // Without its game file there is no game to show a picture of.
    const std::string parent = parent_rom_of(ctx, description, game);
    bool located = find_game_folder(ctx, description, game, number).slot != 0;
    if (!located && choice.mameGame && !trim(parent).empty())
        located = find_game_folder(ctx, description, parent, number).slot != 0;
    if (!located) {
        choice.labels = no_screenshot_labels(choice.mameGame);
        return choice;
    }

    const bool withheld = adult_lock_in_force(ctx) && row->Mature == 'Y';
    const std::string name = lower(strip_short_extension(game));
    const std::string parentName = lower(strip_short_extension(parent));
    std::string folder = current_picture_folder(state);
    std::optional<FoundPicture> found;
    if (!trim(folder).empty())
        found = probe_game_picture(cache, picture_folder_on_disk(ctx, folder), name);

    // A MAME clone without a picture of its own shows its parent's, and the
    // next and previous buttons then walk the parent's folders. A parent
    // without any picture has nothing to lend: the clone keeps its own
    // folders, where its snapshot may lie.
    if (!found && !withheld && choice.mameGame && !parentName.empty()) {
        const ScreenshotState own = state;
        setup_dynamic_screenshot_folders_array(ctx, state, parentName, description, true, cache);
        if (state.picturefolders.empty()) {
            state = own;
        } else {
            folder = current_picture_folder(state);
            if (!trim(folder).empty())
                found = probe_game_picture(cache, picture_folder_on_disk(ctx, folder), parentName);
        }
    }

    // Still nothing: the game's own MAME snapshot in the current folder.
    if (!found && !withheld && !trim(folder).empty()) {
        const std::string folderPath = picture_folder_on_disk(ctx, folder);
        if (auto snapshot =
                find_picture_file(cache, folderPath + short_picture_name(name) + "_000.png")) {
            found = FoundPicture{*snapshot, PictureType::Png};
            // Given the game's name so that the next lookup finds it directly;
            // read-only mode changes nothing, and a failed rename still shows it.
            if (!ctx.flags.readonlymode) {
                const std::string target = folder_part(*snapshot) + name + ".png";
                if (platform::rename_file(*snapshot, target)) found->file = target;
            }
        }
    }

    if (!found || withheld) {
        choice.labels = no_screenshot_labels(choice.mameGame);
        return choice;
    }
    choice.file = found->file;
    choice.type = found->type;
    return choice;
}

ScreenshotChoice refresh_screenshot_selection(Context& ctx, ScreenshotState& state,
                                              const std::optional<ScreenshotGame>& row) {
    platform::LookupCache cache;
    if (row) {
        setup_dynamic_screenshot_folders_array(ctx, state, row->romname, row->emuname, true, cache);
    } else {
        state.picturefolders.clear();
        state.currentpicture = 1;
        state.navigationVisible = false;
    }
    return choose_current_screenshot(ctx, state, row, cache);
}

std::string picture_load_failure_message(const std::string& path, const std::string& error) {
    return "Failed to load " + path + "\nError message is: -\n" + error;
}

MessageLabels report_picture_failure(Context& ctx, const ScreenshotChoice& choice,
                                     const std::string& error) {
    if (choice.type == PictureType::Pcx)
        ctx.dialogs.message(kInvalidPcxMessage, Icon::Error, Buttons::Ok);
    else
        ctx.dialogs.message(picture_load_failure_message(choice.file, error), Icon::Warning);
    return no_screenshot_labels(choice.mameGame);
}

}  // namespace tav
