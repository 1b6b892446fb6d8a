/*
 * Gathers the properties window's contents for one game row: labelled lines for the emulator,
 * folders, screenshot, batch file, file size and date, plus a caption, a note and the game's
 * information text. game_properties resolves the emulator, looks for the game file and, for a MAME
 * clone whose file is missing, uses the parent's file instead. The screenshot and batch folders
 * are probed by the game name with its short extension stripped. size_text, date_text and
 * open_failure_message turn the file's status into text, and a failure to open the file is
 * reported through ctx.dialogs.
 */
#include "info/game_properties.h"

#include <charconv>
#include <cstdio>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "discovery/known_emulators.h"
#include "info/game_information.h"
#include "info/picture_files.h"
#include "info/screenshot_folders.h"
#include "platform/platform.h"

namespace tav {

namespace {

// `bytes` / `unit` with two decimals; to_chars keeps the point whatever
// locale the windows set.
std::string two_decimals(std::uint64_t bytes, std::uint64_t unit) {
    char buf[64];
    const double value = static_cast<double>(bytes) / static_cast<double>(unit);
    // Example: 1536 bytes over 1024 gives "1.50".
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2).ptr;
    return std::string(buf, end);
}

// The extension is always upper-case, whatever the case of the file on disk; None gives "".
const char* picture_extension(PictureType type) {
    switch (type) {
        case PictureType::Png:
            return ".PNG";
        case PictureType::Pcx:
            return ".PCX";
        case PictureType::Gif:
            return ".GIF";
        case PictureType::Bmp:
            return ".BMP";
        case PictureType::None:
            break;
    }
    return "";
}

// What the window shows of the emulator: a registered record, or for
// number 0 the MAME installation of Settings, which has no batch files.
struct EmulatorShown {
    std::string programfile;
    std::string programfolder;
    std::string batchfolder;
};

EmulatorShown emulator_shown(const Context& ctx, int number) {
    const auto& records = ctx.registry.emurecarray;
    // Numbers count from 1; 0 or one past the records falls back to the MAME settings, whose empty
    // batch folder makes the batch file not available.
    if (number >= 1 && static_cast<std::size_t>(number) <= records.size()) {
        const eemurec& rec = records[static_cast<std::size_t>(number) - 1];
        return {rec.programfile, rec.programfolder, rec.batchfolder};
    }
    return {ctx.settings.mameprogram, ctx.settings.mamefolder, {}};
}

// The real path of the file `name` in the stored folder; nullopt when missing.
std::optional<std::string> file_in_folder(const Context& ctx, std::string_view folder,
                                          std::string_view name) {
    return platform::find_existing(resolve_path(ctx, with_separator(folder) + std::string(name)));
}

}  // namespace

std::string GameProperties::value(std::string_view label) const {
    // First line with the label wins; an unknown label gives "".
    for (const PropertyLine& line : lines)
        if (line.label == label) return line.value;
    return {};
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t kb = 1024, mb = 1048576, gb = 1073741824;
    std::string text;
    // Example: 1536 gives "1.50 Kb, = 1536 bytes"; 500 gets no unit part and gives "500 bytes".
    // The comparisons with mb - 1 and kb - 1 are the same as >= mb and >= kb.
    if (bytes >= gb)
        text = two_decimals(bytes, gb) + " Gb, = ";
    else if (bytes > mb - 1)
        text = two_decimals(bytes, mb) + " Mb, = ";
    else if (bytes > kb - 1)
        text = two_decimals(bytes, kb) + " Kb, = ";
    return text + std::to_string(bytes) + " bytes";
}

std::string date_text(const std::tm& time) {
    char buf[64];
    // tm_mon counts from 0 and tm_year from 1900, so both are shifted to the calendar month and
    // year.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d at %02d:%02d:%02d", time.tm_mday,
                  time.tm_mon + 1, time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return buf;
}

std::string open_failure_message(std::string_view folder, std::string_view fileName, int error) {
    return "Failed to access file " + with_separator(folder) + std::string(fileName) +
           " I/O Error is " + std::to_string(error) + ".";
}

std::optional<GameProperties> game_properties(Context& ctx, const GameRow& game,
                                              std::string_view screenshotFolder) {
    const std::string romname = game.romname.str();
    // An empty name shows a message and the window is not opened.
    if (romname.empty()) {
        ctx.dialogs.message(kNoGameToShowMessage);
        return std::nullopt;
    }
    const std::string emuname = game.emuname.str();
    const int number = find_emulator(ctx, emuname);
    const bool mameRoad = number == 0 || is_mame_emulator(ctx, number);

    // A clone whose own file is missing is shown by its parent's file.
    std::string parent;
    // The parent is looked up only for MAME games; for other emulators it stays empty and no
    // fallback happens.
    if (mameRoad) parent = parent_rom_name(ctx, emuname, romname);
    std::string shownFile = romname;
    GameFolder found = find_game_folder(ctx, emuname, romname, number);
    bool parentMode = false;
    // A slot of 0 means the file was not found; the parent is tried only then and only when its
    // name is not blank.
    if (found.slot == 0 && !trim(parent).empty()) {
        const GameFolder parentFound = find_game_folder(ctx, emuname, parent, number);
        if (parentFound.slot != 0) {
            parentMode = true;
            found = parentFound;
            shownFile = parent;
        }
    }

    // find_game_folder may have loaded a MAME record into Settings; the
    // emulator is read after it.
    const EmulatorShown emulator = emulator_shown(ctx, number);
    // Taken from romname, not shownFile, so the screenshot and batch file are sought under the
    // clone's name even in parent mode.
    const std::string base = strip_short_extension(romname);

    std::string screenshotFile = kNotAvailable;
    const std::string shotFolder = trim(screenshotFolder);
    if (!shotFolder.empty()) {
        platform::LookupCache cache;
        if (const auto picture =
                probe_picture(cache, picture_folder_on_disk(ctx, shotFolder), base))
            screenshotFile = base + picture_extension(picture->type);
    }

    const std::string batchFolder = trim(emulator.batchfolder);
    std::string batchFile = kNotAvailable;
    // The batch file is sought as ".bat" but shown as ".BAT".
    if (!batchFolder.empty() && file_in_folder(ctx, batchFolder, base + ".bat"))
        batchFile = base + ".BAT";

    std::string size = kNotAvailable;
    std::string date = kNotAvailable;
    // Size and date are filled only when a folder was found and the file exists in it; a missing
    // file leaves them not available without a message.
    if (found.slot != 0) {
        if (const auto path = file_in_folder(ctx, found.folder, shownFile)) {
            const auto opened = platform::open_file_status(*path);
            if (opened.error != 0) {
                // An open error shows a message and leaves size and date not available, but the
                // properties are still returned.
                ctx.dialogs.message(open_failure_message(found.folder, shownFile, opened.error),
                                    Icon::Error);
            } else {
                size = size_text(opened.status.size);
                date = date_text(opened.status.modified);
            }
        }
    }

    GameProperties props;
    props.caption = "Properties for " + romname;
    props.parentMode = parentMode;
    props.lines = {
        {kGameNameLabel, parentMode ? parent + " (parent of " + trim(romname) + ")" : romname},
        {kEmulatorDescriptionLabel, known_emulator_for(trim(emulator.programfile)).description},
        {kEmulatorFolderLabel, emulator.programfolder},
        {kGameFolderLabel, found.folder},
        {kEmulatorExeLabel, emulator.programfile},
        {kScreenshotFolderLabel, shotFolder.empty() ? std::string(kNotAvailable) : shotFolder},
        {kScreenshotFileLabel, screenshotFile},
        {kBatchFolderLabel, batchFolder.empty() ? std::string(kNotAvailable) : batchFolder},
        {kBatchFileLabel, batchFile},
        {kSizeLabel, size},
        {kDateLabel, date},
    };
    props.note = "Note: All folders above are relative to " + ctx.programFolder + ".";
    // Built with a one-off cache, so the info files are read afresh each time the window opens.
    props.information = show_game_information(ctx, game_info_query(ctx, game));
    return props;
}

std::string current_screenshot_folder(Context& ctx, const GameRow& game) {
    // A fresh state each call, so the result depends only on this row and the context.
    ScreenshotState state;
    setup_dynamic_screenshot_folders_array(ctx, state, game.romname.view(), game.emuname.view(),
                                           true);
    return current_picture_folder(state);
}

}  // namespace tav
