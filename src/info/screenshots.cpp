/*
 * Chooses the picture to show for the selected game, steps through the folders that hold it, sizes
 * the picture for its window and carries out the two picture commands of the context menu. A
 * change of row goes through refresh_screenshot_selection, which rebuilds the folder list and then
 * asks choose_current_screenshot for a file. That search tries the game's own picture, then its
 * MAME snapshot (which it may rename), then the parent game's picture, and gives message labels
 * when none is found. The switching functions move the 1-based currentpicture around the list
 * cyclically, and the fit functions shrink a picture into a box without changing its aspect ratio.
 */
#include "info/screenshots.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "catalogue/builtin_data.h"
#include "catalogue/game_discovery.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"

namespace tav {

namespace {

// Pairs each extension with its type. The same table serves both probing and picture_type.
struct PictureProbe {
    const char* extension;
    PictureType type;
};
// Always probed in this order.
constexpr std::array<PictureProbe, 4> kPictureProbes = {{{".png", PictureType::Png},
                                                         {".pcx", PictureType::Pcx},
                                                         {".gif", PictureType::Gif},
                                                         {".bmp", PictureType::Bmp}}};

struct FoundPicture {
    std::string file;  // real path
    PictureType type = PictureType::None;
};

// Where a stored folder is on disk, with a trailing separator.
std::string folder_on_disk(const Context& ctx, std::string_view stored) {
    // The stored text is trimmed before it is resolved, so surrounding blanks in the registry do
    // not matter.
    return with_separator(resolve_path(ctx, trim(stored)));
}

// The real path of an existing file (a folder of that name does not count).
std::optional<std::string> find_file(platform::LookupCache& cache, const std::string& path) {
    auto real = cache.find_existing(path);
    if (!real || !platform::file_status(*real)) return std::nullopt;
    return real;
}

// The first of folder + name + ".png", ".pcx", ".gif", ".bmp" that exists.
std::optional<FoundPicture> probe_picture(platform::LookupCache& cache, const std::string& folder,
                                          const std::string& name) {
    // An empty name gives nothing, rather than probing for a file called just ".png" and so on.
    if (name.empty()) return std::nullopt;
    // The order decides which file wins: when both name.png and name.bmp exist, the PNG is
    // returned.
    for (const auto& probe : kPictureProbes) {
        if (auto real = find_file(cache, folder + name + probe.extension))
            return FoundPicture{*real, probe.type};
    }
    return std::nullopt;
}

// The screenshot folder list of a record; empty when the number is out of range.
std::vector<std::string> screenshot_folders_of(const Context& ctx, int number) {
    const auto& records = ctx.registry.emurecarray;
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) return {};
    return records[static_cast<std::size_t>(number) - 1].screenshotfolders;
}

// The parentrom of the first game of the in-memory list with this emulator
// description and game file name, both compared exactly.
std::string parent_rom_of(const Context& ctx, std::string_view description,
                          std::string_view gameFile) {
    // Only the first match counts. When there is none the result is empty, which callers treat as
    // having no parent.
    for (const auto& g : ctx.games) {
        if (g.emuname == description && g.romname == gameFile) return g.parentrom.str();
    }
    return {};
}

// Only ASCII A to Z are changed. Every other byte is kept as it is.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Cycles forward through 1..count: with 3 folders it goes 1, 2, 3, 1. Any out-of-range value
// restarts at 1, and so does an empty list.
void step_forward(ScreenshotState& state) {
    const int count = static_cast<int>(state.picturefolders.size());
    if (state.currentpicture < 1 || state.currentpicture >= count)
        state.currentpicture = 1;
    else
        ++state.currentpicture;
}

// Cycles backward: with 3 folders it goes 3, 2, 1, 3. An out-of-range value jumps to count, which
// is 0 for an empty list, so callers check for emptiness first.
void step_back(ScreenshotState& state) {
    const int count = static_cast<int>(state.picturefolders.size());
    if (state.currentpicture <= 1 || state.currentpicture > count)
        state.currentpicture = count;
    else
        --state.currentpicture;
}

int round_half_even(double v) {
    // In the default rounding mode, nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// A ratio whose denominator is zero counts as 1.
double ratio(double a, double b) {
    return b == 0 ? 1.0 : a / b;
}

// Only shrinks a picture, never enlarges it. For 800x600 in a 400x400 box, the width is reduced to
// 400 and the height to 300. For 300x600, the height is capped at 400 and the width becomes 200. A
// 100x50 picture stays 100x50. Negative sizes count as 0.
PictureRect fitted_size(int width, int height, const PictureRect& box) {
    const double w0 = std::max(width, 0), h0 = std::max(height, 0);
    const double bw = std::max(box.width, 0), bh = std::max(box.height, 0);
    double w = w0, h = h0, current = h0;
    bool reduced = false;
    if (w0 > bw) {
        w = bw;
        current = bw * ratio(h0, w0);
        h = std::min(bh, current);
        reduced = true;
    }
    // This covers a picture still too tall after the width cut, or one that was only too tall from
    // the start; the height then decides the scale.
    if (current > bh) {
        h = bh;
        w = std::min(bw, bh * ratio(w0, h0));
    } else if (!reduced) {
        h = h0;
    }
    return {0, 0, round_half_even(w), round_half_even(h)};
}

}  // namespace

// --- lock checks ---

bool adult_lock_in_force(const Context& /*ctx*/) {
    return false;
}

bool screenshot_lock_allows(Context& /*ctx*/) {
    return true;
}

// --- folders ---

bool discover_screenshot_folders(Context& ctx, int emuNumber, platform::LookupCache& cache) {
    auto& records = ctx.registry.emurecarray;
    if (emuNumber < 1 || static_cast<std::size_t>(emuNumber) > records.size()) return false;
    const std::size_t index = static_cast<std::size_t>(emuNumber) - 1;
    const std::string programFolder = with_separator(trim(records[index].programfolder));

    // This runs on every change of game: folders already listed are ruled out
    // before the disk is touched, so a fully known emulator costs nothing.
    std::vector<std::string_view> unknown;
    for (std::string_view name : kScreenshotFolderNames) {
        const std::string entry = programFolder + std::string(name) + platform::kSep;
        const auto& listed = records[index].screenshotfolders;
        if (std::none_of(listed.begin(), listed.end(), [&](const std::string& f) {
                return same_path(f, entry, ctx.programFolder);
            }))
            unknown.push_back(name);
    }
    if (unknown.empty() || !emulator_program_exists(ctx, records[index])) return false;

    const auto base = cache.find_existing(folder_on_disk(ctx, programFolder));
    if (!base) return false;
    const std::string realBase = with_separator(*base);
    std::map<std::string, std::string> subfolders;  // upper-cased name -> name on disk
    for (const auto& e : platform::list_folder(realBase))
        if (e.isDir) subfolders.emplace(upper(e.name), e.name);

    bool added = false;
    for (std::string_view name : unknown) {
        const auto it = subfolders.find(upper(name));
        if (it == subfolders.end()) continue;
        const auto entries = platform::list_folder(realBase + it->second);
        const bool holdsFile = std::any_of(
            entries.begin(), entries.end(),
            [](const platform::DirEntry& e) { return !e.isDir && e.name != "dir.txt"; });
        if (!holdsFile) continue;
        // An entry cut to the field's size would name another folder, and this
        // one would be found and appended again on every change of game.
        const std::string entry = programFolder + it->second + platform::kSep;
        if (entry.size() > kFolderEntryCapacity) continue;
        records[index].screenshotfolders.push_back(entry);
        added = true;
    }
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
    if (number > 0 && !base.empty()) {
        discover_screenshot_folders(ctx, number, cache);
        const std::string snapshot = short_picture_name(base) + "_000.png";
        for (const auto& stored : screenshot_folders_of(ctx, number)) {
            if (trim(stored).empty()) continue;
            const std::string folder = folder_on_disk(ctx, stored);
            if (probe_picture(cache, folder, base) || find_file(cache, folder + snapshot))
                state.picturefolders.push_back(stored);
        }
    }
    if (!restore) return;
    state.currentpicture = 1;
    const std::string& last = ctx.settings.lastscreenshotfolder;
    if (!last.empty()) {
        const auto it = std::find(state.picturefolders.begin(), state.picturefolders.end(), last);
        if (it != state.picturefolders.end())
            state.currentpicture = static_cast<int>(it - state.picturefolders.begin()) + 1;
    }
    state.navigationVisible = state.picturefolders.size() > 1;
}

void setup_dynamic_screenshot_folders_array(Context& ctx, ScreenshotState& state,
                                            std::string_view gameFile,
                                            std::string_view emuDescription, bool restore) {
    platform::LookupCache cache;
    setup_dynamic_screenshot_folders_array(ctx, state, gameFile, emuDescription, restore, cache);
}

std::string current_picture_folder(const ScreenshotState& state) {
    const int n = state.currentpicture;
    if (n < 1 || static_cast<std::size_t>(n) > state.picturefolders.size()) return {};
    return state.picturefolders[static_cast<std::size_t>(n) - 1];
}

// A name without spaces is returned unchanged at any length. Otherwise the spaces are removed and
// the result is cut to 6 characters plus "~1": "Street Fighter" gives "Street~1" and "a b" gives
// "ab~1".
std::string short_picture_name(std::string_view name) {
    std::string packed;
    for (char c : name)
        if (c != ' ') packed += c;
    if (packed.size() == name.size()) return packed;
    return packed.substr(0, 6) + "~1";
}

bool is_mame_game(const Context& ctx, int emuNumber) {
    // An emulator number of 0 also counts as MAME.
    return emuNumber == 0 || is_mame_emulator(ctx, emuNumber);
}

// The text after the last dot is compared without regard to case, so "x.PNG" is Png. Any other
// extension, or a path with no dot, gives None.
PictureType picture_type(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return PictureType::None;
    for (const auto& probe : kPictureProbes)
        if (equals_ignore_case(path.substr(dot), probe.extension)) return probe.type;
    return PictureType::None;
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

// Checks in order: no row or blank name gives the no-games labels; a game file that cannot be
// located gives the no-screenshot labels; then the current folder is tried for the picture and
// then the snapshot; a MAME game finally tries its parent.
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
    // A slot of 0 means the game file was not located. A MAME game may be located through its
    // parent's file instead.
    bool located = find_game_folder(ctx, description, game, number).slot != 0;
    if (!located && choice.mameGame && !trim(parent).empty())
        located = find_game_folder(ctx, description, parent, number).slot != 0;
    if (!located) {
        choice.labels = no_screenshot_labels(choice.mameGame);
        return choice;
    }

    const bool withheld = adult_lock_in_force(ctx) && row->Mature == 'Y';
    // Both names are lower-cased with their short extension stripped before any probe.
    const std::string name = lower(strip_short_extension(game));
    const std::string parentName = lower(strip_short_extension(parent));
    std::string folder = current_picture_folder(state);
    std::optional<FoundPicture> found;
    // Only the current folder is probed here, not the whole list.
    if (!trim(folder).empty()) found = probe_picture(cache, folder_on_disk(ctx, folder), name);

    // The game's own MAME snapshot comes before its parent's picture.
    if (!found && !withheld && !trim(folder).empty()) {
        const std::string folderPath = folder_on_disk(ctx, folder);
        if (auto snapshot = find_file(cache, folderPath + short_picture_name(name) + "_000.png")) {
            found = FoundPicture{*snapshot, PictureType::Png};
            // Given the game's name so that the next lookup finds it directly;
            // read-only mode changes nothing, and a failed rename still shows it.
            if (!ctx.flags.readonlymode) {
                // The target sits in the snapshot's own folder. For example, "sf2_000.png" is
                // renamed to "sf2.png".
                const std::string target = folder_part(*snapshot) + name + ".png";
                if (platform::rename_file(*snapshot, target)) found->file = target;
            }
        }
    }

    if (!found && !withheld && choice.mameGame && !parentName.empty()) {
        // This replaces state.picturefolders with the parent's folders and resets currentpicture,
        // so the navigation buttons now step through the parent's pictures.
        setup_dynamic_screenshot_folders_array(ctx, state, parentName, description, true, cache);
        folder = current_picture_folder(state);
        if (!trim(folder).empty())
            found = probe_picture(cache, folder_on_disk(ctx, folder), parentName);
    }

    // A withheld game gets the labels even when a picture was found.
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
    // One cache is shared by the folder setup and the search in this refresh.
    platform::LookupCache cache;
    if (row) {
        setup_dynamic_screenshot_folders_array(ctx, state, row->romname, row->emuname, true, cache);
    } else {
        // Without a row the state is set to what restore would give for an empty list.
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
    // PCX failures get a fixed message with the Error icon and an OK button. Other failures show
    // the loader's error text.
    if (choice.type == PictureType::Pcx)
        ctx.dialogs.message(kInvalidPcxMessage, Icon::Error, Buttons::Ok);
    else
        ctx.dialogs.message(picture_load_failure_message(choice.file, error), Icon::Warning);
    // The labels are returned so that the caller can show "no screenshot" in place of the picture.
    return no_screenshot_labels(choice.mameGame);
}

// --- switching ---

bool next_picture(Context& ctx, ScreenshotState& state) {
    // Any manual step stops automatic switching, even when the list is empty.
    state.autoswitch = false;
    if (state.picturefolders.empty()) return false;
    step_forward(state);
    // Remembered so that the next game's setup with restore makes this folder current, if that
    // game also has it.
    ctx.settings.lastscreenshotfolder = current_picture_folder(state);
    return true;
}

bool previous_picture(Context& ctx, ScreenshotState& state) {
    state.autoswitch = false;
    if (state.picturefolders.empty()) return false;
    step_back(state);
    ctx.settings.lastscreenshotfolder = current_picture_folder(state);
    return true;
}

void toggle_autoswitch(Context& ctx, ScreenshotState& state) {
    state.autoswitch = !state.autoswitch;
    // The folder is remembered only when switching is turned off, so the folder where it stopped
    // is the one kept.
    if (!state.autoswitch && !state.picturefolders.empty())
        ctx.settings.lastscreenshotfolder = current_picture_folder(state);
}

// A timer step does not change lastscreenshotfolder; only manual steps and turning switching off
// record it.
bool autoswitch_tick(ScreenshotState& state) {
    if (!state.autoswitch || state.picturefolders.empty()) return false;
    step_forward(state);
    return true;
}

void change_switch_delay(ScreenshotState& state) {
    // Cycles through 1..9 and then back to 1: 3 gives 4 and 9 gives 1. Any out-of-range value,
    // such as 0, gives 1.
    state.switchdelay =
        (state.switchdelay >= 9 || state.switchdelay < 1) ? 1 : state.switchdelay + 1;
}

void stop_autoswitch(ScreenshotState& state) {
    state.autoswitch = false;
}

// --- placing the picture ---

PictureRect fit_picture(int width, int height, const PictureRect& box) {
    PictureRect r = fitted_size(width, height, box);
    // Centred in the same box, with halves rounded to even. A width difference of 101 gives 50.5,
    // which gives a left offset of 50.
    r.left = box.left + round_half_even((box.width - r.width) / 2.0);
    r.top = box.top + round_half_even((box.height - r.height) / 2.0);
    return r;
}

PictureRect fit_picture_in_panel(int width, int height, const PictureRect& box,
                                 const PictureRect& panel) {
    PictureRect r = fitted_size(width, height, box);
    // Sized by the box but centred in the panel, with integer division truncating toward zero. A
    // difference of 101 gives 50, and a difference of -5 gives -2.
    r.left = panel.left + (panel.width - r.width) / 2;
    r.top = panel.top + (panel.height - r.height) / 2;
    return r;
}

// Marks each corner with a small triangle of 6 pixels, mirrored into all four corners. Points
// outside the picture are dropped, and sort plus unique removes overlaps. Each side must be at
// least 6 to get 24 points, and a 1x1 picture gives only (0,0). The result is ordered by x, then
// y.
std::vector<std::pair<int, int>> frame_mark_points(int width, int height) {
    static constexpr std::pair<int, int> kCorner[] = {{0, 0}, {1, 0}, {2, 0},
                                                      {0, 1}, {1, 1}, {0, 2}};
    std::vector<std::pair<int, int>> points;
    for (const auto& [dx, dy] : kCorner) {
        for (const auto& p :
             {std::pair{dx, dy}, std::pair{width - 1 - dx, dy}, std::pair{dx, height - 1 - dy},
              std::pair{width - 1 - dx, height - 1 - dy}}) {
            if (p.first >= 0 && p.first < width && p.second >= 0 && p.second < height)
                points.push_back(p);
        }
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// --- commands of the game context menu ---

void view_current_picture(
    Context& ctx, const ScreenshotState& state, const std::optional<ScreenshotGame>& row,
    const std::function<platform::ShellOpenResult(const std::string&)>& open) {
    // When the screenshot lock forbids it, the command ends without a message.
    if (!screenshot_lock_allows(ctx)) return;
    std::optional<FoundPicture> found;
    const std::string folder = current_picture_folder(state);
    // There is no picture to find without a row, a ROM name and a current folder, and all three
    // cases end in the same message.
    if (row && !trim(row->romname).empty() && !trim(folder).empty()) {
        platform::LookupCache cache;
        found =
            probe_picture(cache, folder_on_disk(ctx, folder), strip_short_extension(row->romname));
    }
    if (!found) {
        ctx.dialogs.message("No recognised game/ROM picture file found - nothing to display.");
        return;
    }
    // Opened and OtherError both pass without a message. Only a missing association and a failure
    // are reported.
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
    // nullopt means there is no row, while an empty string means the row has a blank ROM name.
    if (!row) return std::nullopt;
    if (trim(row->romname).empty()) return std::string();
    std::string folder = current_picture_folder(state);
    // With no current folder, the emulator's first non-blank stored folder stands in, so the text
    // still names a folder.
    if (trim(folder).empty()) {
        for (const auto& f : screenshot_folders_of(ctx, find_emulator(ctx, row->emuname))) {
            if (!trim(f).empty()) {
                folder = f;
                break;
            }
        }
    }
    std::string path = folder_on_disk(ctx, folder);
    // The folder's spelling on disk is used when it exists. Otherwise the resolved text is kept.
    if (auto real = platform::find_existing(path)) path = with_separator(*real);
    return path + strip_short_extension(row->romname);
}

}  // namespace tav
