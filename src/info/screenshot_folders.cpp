/*
 * Keeps each emulator record's list of screenshot folders up to date and derives from it, for one
 * game, the folders that hold that game's picture. Setting up a game first runs discovery, which
 * may append folders to the registry record and save it. It then probes every stored folder for
 * the game's picture or its short-named snapshot, and when asked to restore it picks the current
 * entry. Emulator records and ScreenshotState.currentpicture are both addressed 1-based, and
 * current_picture_folder reads the same picturefolders and currentpicture that setup writes.
 */
#include "info/screenshot_folders.h"

#include <algorithm>
#include <map>

#include "catalogue/builtin_data.h"
#include "catalogue/game_discovery.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "info/picture_files.h"

namespace tav {

bool discover_screenshot_folders(Context& ctx, int emuNumber, platform::LookupCache& cache) {
    auto& records = ctx.registry.emurecarray;
    // emuNumber is 1-based. Zero, negative numbers and numbers past the end name no record, so
    // nothing is probed and false is returned.
    if (emuNumber < 1 || static_cast<std::size_t>(emuNumber) > records.size()) return false;
    const std::size_t index = static_cast<std::size_t>(emuNumber) - 1;
    // The stored, unresolved program folder is used here because the stored entries are compared
    // in this form and new entries are built in it.
    const std::string programFolder = with_separator(trim(records[index].programfolder));

    // This runs on every change of game: folders already listed are ruled out
    // before the disk is touched, so a fully known emulator costs nothing.
    std::vector<std::string_view> unknown;
    for (std::string_view name : kScreenshotFolderNames) {
        const std::string entry = programFolder + std::string(name) + platform::kSep;
        const auto& listed = records[index].screenshotfolders;
        if (std::none_of(listed.begin(), listed.end(), [&](const std::string& f) {
                // Entries are matched through same_path with the application's program folder, not
                // by plain string equality.
                return same_path(f, entry, ctx.programFolder);
            }))
            unknown.push_back(name);
    }
    // Both cheap checks come first: nothing is listed on disk when every name is already known or
    // when the emulator's program does not exist.
    if (unknown.empty() || !emulator_program_exists(ctx, records[index])) return false;

    const auto base = cache.find_existing(picture_folder_on_disk(ctx, programFolder));
    if (!base) return false;
    const std::string realBase = with_separator(*base);
    // Keys are upper-cased so that the probe names match the folders whatever their case. emplace
    // keeps the first listed folder when two names differ only in case.
    std::map<std::string, std::string> subfolders;  // upper-cased name -> name on disk
    for (const auto& e : platform::list_folder(realBase))
        if (e.isDir) subfolders.emplace(upper(e.name), e.name);

    bool added = false;
    for (std::string_view name : unknown) {
        const auto it = subfolders.find(upper(name));
        if (it == subfolders.end()) continue;
        // The path is built from the on-disk spelling of the name, not from the probe name.
        const std::string path = realBase + it->second + platform::kSep;
        const auto entries = platform::list_folder(path);
        // A folder whose only file is dir.txt does not count as holding pictures.
        const bool holdsFile = std::any_of(
            entries.begin(), entries.end(),
            [](const platform::DirEntry& e) { return !e.isDir && e.name != "dir.txt"; });
        // Today's MAME keeps only a folder per game there, each with its
        // numbered pictures; the name it writes is tried as it stands.
        const bool holdsSnapshots =
            holdsFile ||
            std::any_of(entries.begin(), entries.end(), [&](const platform::DirEntry& e) {
                if (!e.isDir) return false;
                // One game folder that holds the snapshot file is enough. Game folders without it
                // are passed over.
                return platform::file_status(path + e.name + platform::kSep + kMameSnapshotFile)
                    .has_value();
            });
        if (!holdsSnapshots) continue;
        // An entry cut to the field's size would name another folder, and this
        // one would be found and appended again on every change of game.
        const std::string entry = programFolder + it->second + platform::kSep;
        if (entry.size() > kFolderEntryCapacity) continue;
        records[index].screenshotfolders.push_back(entry);
        added = true;
    }
    // The game info files are rewritten only when the save succeeded. Even if the save fails, the
    // function still returns true for the folders appended in memory.
    if (added && save_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
    return added;
}

void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore,
                                            platform::LookupCache& cache) {
    const std::string base = strip_short_extension(gameFile);
    const int number = find_emulator(ctx, emuDescription);
    // Never keep the previous game's folders: they belong to another game,
    // maybe of another emulator.
    state.picturefolders.clear();
    // Discovery and probing run only for an emulator found in the registry (a positive number) and
    // a non-empty base name. Otherwise the list stays empty.
    if (number > 0 && !base.empty()) {
        discover_screenshot_folders(ctx, number, cache);
        // Built once per game from short_picture_name. For example, the base "Street Fighter"
        // packs to "StreetFighter", which gives "Street~1_000.png".
        const std::string snapshot = short_picture_name(base) + "_000.png";
        for (const auto& stored : screenshot_folders_of(ctx, number)) {
            if (trim(stored).empty()) continue;
            const std::string folder = picture_folder_on_disk(ctx, stored);
            // A folder is kept for either the game's own picture or its snapshot, and it is kept
            // in the stored form, not the resolved one.
            if (probe_game_picture(cache, folder, base) ||
                find_picture_file(cache, folder + snapshot))
                state.picturefolders.push_back(stored);
        }
    }
    // Without restore, currentpicture and navigationVisible are left as they were. If
    // currentpicture now points past the new list, current_picture_folder returns "".
    if (!restore) return;
    state.currentpicture = 1;
    const std::string& last = ctx.settings.lastscreenshotfolder;
    if (!last.empty()) {
        // The match is an exact string match against the stored form. With the list {A, B, C} and
        // last folder B, currentpicture becomes 2. With no match or an empty list it stays 1.
        const auto it = std::find(state.picturefolders.begin(), state.picturefolders.end(), last);
        if (it != state.picturefolders.end())
            state.currentpicture = static_cast<int>(it - state.picturefolders.begin()) + 1;
    }
    state.navigationVisible = state.picturefolders.size() > 1;
}

void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore) {
    // The cache lives only for this one setup.
    platform::LookupCache cache;
    setup_dynamic_screenshot_folders_array(ctx, state, gameFile, emuDescription, restore, cache);
}

std::string current_picture_folder(const ScreenshotState& state) {
    const int n = state.currentpicture;
    // Returns a copy of the entry, so later changes to the list do not affect it.
    if (n < 1 || static_cast<std::size_t>(n) > state.picturefolders.size()) return {};
    return state.picturefolders[static_cast<std::size_t>(n) - 1];
}

std::vector<std::string> screenshot_folders_of(const Context& ctx, int number) {
    const auto& records = ctx.registry.emurecarray;
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) return {};
    return records[static_cast<std::size_t>(number) - 1].screenshotfolders;
}

}  // namespace tav
