/*
 * Builds a game's information text as a list of lines. show_game_information chooses by emulator:
 * MAME games (number 0 or a MAME record) get a history block and then a mameinfo block through
 * show_dat_block; other games get the gameinfo.dat block of their emulator's program folder, with
 * a fallback line when that shows nothing. Indexes of the files come from the InfoFileCache passed
 * in, so a caller that keeps the cache reads each index once; game names are matched in the files
 * through info_key.
 */
#include "info/game_information.h"

#include "access/access.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "info/history_xml.h"

namespace tav {

std::string parent_rom_name(const Context& ctx, std::string_view emuname,
                            std::string_view romname) {
    // Linear scan of the loaded list; the first match wins.
    for (const GameRow& row : ctx.games)
        if (row.emuname.view() == emuname && row.romname.view() == romname)
            return row.parentrom.str();
    return {};
}

GameInfoQuery game_info_query(const Context& ctx, const GameRow& row, bool adultGate) {
    return {row.emuname.str(), row.romname.str(),
            parent_rom_name(ctx, row.emuname.view(), row.romname.view()), adultGate};
}

GameInfoQuery game_info_query(const Context& ctx, const GameRow& row) {
    // The adult gate is taken from the current state of the context.
    return game_info_query(ctx, row, adult_gate(ctx, row));
}

std::string info_key(std::string_view name) {
    return upper(strip_short_extension(name));
}

bool show_gameinfo_block(Context& ctx, InfoFileCache& cache, std::vector<std::string>& lines,
                         std::string_view romname, std::string_view folder, bool adultGate) {
    // The gate gives one line and returns true, so no file is read and the caller adds no fallback
    // line.
    if (adultGate) {
        lines.emplace_back(kAdultContentLine);
        return true;
    }
    const auto file = locate_file(resolve_path(ctx, with_separator(trim(folder)) + "gameinfo.dat"));
    // A missing file or an unreadable index returns false, and the caller then appends the
    // non-MAME line.
    if (!file) return false;
    const auto index = cache.gameinfo(*file);
    if (!index) return false;

    bool shown = false;
    // Appends one section under its banner; false when its text cannot be read.
    auto show = [&](std::size_t section, const char* banner) {
        const auto text = read_file_range(file->path, index->sections()[section].text);
        if (!text) return false;
        // A blank line separates a section from the one before it, never leading the block.
        if (shown) lines.emplace_back();
        lines.emplace_back(banner);
        append_gameinfo_text(*text, lines);
        shown = true;
        return true;
    };
    // The game's own section wins over every wildcard section.
    const std::string key = info_key(romname);
    auto section = index->find_exact(key);
    if (!section) section = index->find_wildcard(key);
    // An unreadable game section ends the block before the global one; shown is still false here,
    // so the caller adds its fallback line.
    if (section && !show(*section, kGameinfoBanner)) return shown;
    // The global section follows the game's own section, or stands alone when the game has none;
    // if it cannot be read, shown keeps its value.
    if (const auto global = index->find_exact("GLOBAL")) show(*global, kGameinfoGlobalBanner);
    return shown;
}

void show_dat_block(Context& ctx, InfoFileCache& cache, DatFile kind,
                    std::vector<std::string>& lines, std::string_view parentRom,
                    std::string_view romname, std::string_view file, bool adultGate) {
    const bool history = kind == DatFile::history;
    // The history block stays silent, so a MAME game shows the line once.
    if (adultGate) {
        // Both blocks run for a MAME game, so only the mameinfo call writes the line and the text
        // has it once.
        if (!history) lines.emplace_back(kAdultContentLine);
        return;
    }
    const std::string stored = trim(file);
    const std::string path = resolve_path(ctx, stored);
    const auto located = locate_file(path);
    if (!located) {
        // The lines name the MAME folder, where MAME users keep both files,
        // even when the setting points the file elsewhere.
        const std::string folder = with_separator(resolve_path(ctx, trim(ctx.settings.mamefolder)));
        // The history lines end with a blank line and the mameinfo lines start with one, so when
        // both files are missing the two groups share a single separating blank line.
        if (history) {
            lines.push_back("No History.dat file is present in folder \"" + folder + "\".");
            lines.push_back(
                std::string("History.dat contains historical information relating to MAME games "
                            "and can be downloaded from ") +
                kHistoryDatAddress);
            lines.emplace_back();
        } else {
            lines.emplace_back();
            lines.push_back("No MameInfo.dat file is present in folder \"" + folder + "\".");
            lines.push_back(
                std::string("MameInfo.dat contains MAME development information and lists of "
                            "recommended games (etc) and can be downloaded from ") +
                kMameinfoDatAddress);
        }
        return;
    }
    const auto index = cache.history(*located);
    // An unreadable index adds nothing, not even a message.
    if (!index) return;

    auto entry = index->find(info_key(romname));
    std::string parentKey;
    // The parent is tried only when the game has no entry of its own; a non-empty parentKey then
    // switches the banner to name the parent.
    if (!entry && !parentRom.empty()) {
        parentKey = info_key(parentRom);
        entry = index->find(parentKey);
    }
    if (!entry) {
        const std::string name(romname);
        if (history) {
            lines.push_back("The History.dat file \"" + stored + "\" does not have an entry for " +
                            name + ", so no historical information can be displayed.");
            lines.push_back(
                std::string("You can download the latest version of history.dat from ") +
                kHistoryDatAddress);
            lines.emplace_back();
        } else {
            lines.emplace_back();
            lines.push_back("The MameInfo.dat file \"" + stored + "\" does not have an entry for " +
                            name + ", so no additional MAME related information can be displayed.");
            lines.push_back(
                std::string("You can download the latest version of MameInfo.dat from ") +
                kMameinfoDatAddress);
        }
        return;
    }
    const auto text = read_history_entry(located->path, *index, *entry);
    // An entry whose text cannot be read adds nothing.
    if (!text) return;
    if (history) {
        lines.push_back(parentKey.empty()
                            ? std::string(kHistoryBanner)
                            : "*** HISTORY.DAT INFORMATION FOR PARENT ROM " + parentKey + " ***");
    } else {
        lines.emplace_back();
        lines.push_back(parentKey.empty()
                            ? std::string(kMameinfoBanner)
                            : "*** MAMEINFO.DAT INFORMATION FOR PARENT ROM " + parentKey + " ***");
    }
    append_history_entry(*text, lines);
}

std::vector<std::string> show_game_information(Context& ctx, InfoFileCache& cache,
                                               const GameInfoQuery& game) {
    std::vector<std::string> lines;
    // A blank or whitespace-only name gives an empty list.
    if (trim(game.romname).empty()) return lines;
    const int n = find_emulator(ctx, game.emuname);
    // find_emulator numbers registered emulators from 1, hence emurecarray[n - 1] below; 0 stands
    // for no registered emulator.
    if (n == 0 || is_mame_emulator(ctx, n)) {
        show_dat_block(ctx, cache, DatFile::history, lines, game.parentrom, game.romname,
                       ctx.settings.historyfile, game.adultGate);
        show_dat_block(ctx, cache, DatFile::mameinfo, lines, game.parentrom, game.romname,
                       ctx.settings.mameinfofile, game.adultGate);
    } else {
        const std::string folder = trim(ctx.registry.emurecarray[n - 1].programfolder);
        if (!show_gameinfo_block(ctx, cache, lines, game.romname, folder, game.adultGate))
            lines.emplace_back(kNonMameGameLine);
    }
    return lines;
}

std::vector<std::string> show_game_information(Context& ctx, const GameInfoQuery& game) {
    // The cache lives only for this call, so every index is read again next time.
    InfoFileCache once;
    return show_game_information(ctx, once, game);
}

}  // namespace tav
