#include "catalogue/catalogue_rebuild.h"

#include <algorithm>
#include <optional>

#include "catalogue/game_discovery.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/side_by_side.h"
#include "core/storage.h"
#include "core/text.h"
#include "platform/platform.h"
#include "records/game_row.h"

namespace tav {

namespace {

constexpr const char* kUnstorableGamesMessage =
    "The following game files were left out because their names contain a line break,\n"
    "which Tavrin.exe cannot store in its game list: -\n\n";

// MAME's list writes an apostrophe as a backquote; put in place, with no
// copy of the text on the way.
template <std::size_t N>
void assign_with_apostrophes(ShortText<N>& field, std::string_view s) {
    field = s;
    std::replace(field.chars, field.chars + field.size(), '`', '\'');
}

std::string emulator_description(const Context& ctx, int emulator) {
    return trim(ctx.registry.emurecarray[static_cast<std::size_t>(emulator) - 1].description);
}

// The values a game names file gives a game.
void apply_details(GameRow& g, const GameNamesEntry& d) {
    g.romdesc = d.romdesc;
    g.year = d.year;
    g.manufacturer = d.manufacturer;
    g.parentrom = d.parentrom;
    g.clone = d.clone;
    g.Genre = d.Genre;
    g.Category = d.Category;
    g.Driver = d.Driver;
    g.Resolution = d.Resolution;
    g.VerAdded = d.VerAdded;
    g.BIOS = d.BIOS;
    g.Mature = d.Mature;
    g.ROMSET = d.ROMSET;
}

int kilobytes(std::uint64_t bytes) {
    return static_cast<int>(std::min<std::uint64_t>(bytes / 1024, 0x7fffffff));
}

// Fills a new entry in place, so the 658-byte row is not copied; one that
// hidden clones leave out, or whose filling fails, is taken back.
template <typename Fill>
void keep(Context& ctx, Fill&& fill) {
    GameRow& g = append_game(ctx.games);
    try {
        fill(g);
    } catch (...) {
        ctx.games.pop_back();
        throw;
    }
    if (ctx.settings.hideclones && g.clone == 'Y') ctx.games.pop_back();
}

// Room for `count` more games at once; a growth of less than half again
// would copy the list too often when many small folders follow each other.
// An empty list takes just what is wanted: nothing is copied, and the cut
// at the rebuild's end has no room to give back for it.
void make_room(std::vector<GameRow>& games, std::size_t count) {
    const std::size_t wanted = games.size() + count;
    if (wanted <= games.capacity()) return;
    games.reserve(games.empty() ? wanted
                                : std::max(wanted, games.capacity() + games.capacity() / 2));
}

// Below this many games a thread costs more than the work it takes aside.
constexpr std::size_t kAsideFrom = 1024;

bool starts_with_y(std::string_view status) {
    return !status.empty() && status.front() == 'Y';
}

}  // namespace

std::string game_count_label(int count) {
    return std::to_string(count) + " Games";
}

std::string big_menu_caption(std::string_view label) {
    return "Tavrin.exe: Emulator Frontend  (" + std::string(label) + ")";
}

bool add_mame_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data) {
    const std::string emuname = emulator_description(ctx, emulator);
    std::string romname;
    return discover_mame_games(
        ctx, emulator, splash,
        [&](const MameGameFound& f) {
            keep(ctx, [&](GameRow& g) {
                g.emuname = emuname;
                g.emurecno = emulator;
                romname.assign(f.game.name).append(".zip");
                g.romname = romname;
                // The game names file's values replace the list's.
                if (const auto details = data.find_game_names_entry(ctx, emulator, f.game.name)) {
                    apply_details(g, *details);
                } else {
                    assign_with_apostrophes(g.romdesc, f.game.description);
                    assign_with_apostrophes(g.year, f.game.year);
                    assign_with_apostrophes(g.manufacturer, f.game.manufacturer);
                    g.clone = f.game.clone ? 'Y' : 'N';
                    if (!f.game.parent.empty()) g.parentrom = std::string(f.game.parent) + ".zip";
                }
                g.working = f.game.working ? 'Y' : 'N';
                g.date = f.file.date;
                g.therompath = f.romFolder;
                g.thefilesize = kilobytes(f.file.size);
            });
        },
        [&](std::size_t files) { make_room(ctx.games, files); });
}

bool add_other_games(Context& ctx, int emulator, Progress& splash, AdditionalData& data,
                     std::vector<std::string>* unstorable) {
    const std::string emuname = emulator_description(ctx, emulator);
    const auto add = [&](const OtherGameFound& f) {
        keep(ctx, [&](GameRow& g) {
            if (const auto details = data.find_game_names_entry(ctx, emulator, f.fileName)) {
                apply_details(g, *details);
            } else {
                g.romdesc = f.fileName;
            }
            g.emuname = emuname;
            g.emurecno = emulator;
            g.romname = trimmed(f.fileName);
            g.date = f.file.date;
            g.working = ' ';
            g.therompath = f.gameFolder;
            g.thefilesize = kilobytes(f.file.size);
        });
    };
    return discover_other_games(ctx, emulator, splash, add, unstorable,
                                [&](std::size_t files) { make_room(ctx.games, files); });
}

std::string emulator_datafile_path(const Context& ctx, int emulator) {
    const eemurec& rec = ctx.registry.emurecarray[static_cast<std::size_t>(emulator) - 1];
    return with_separator(resolve_path(ctx, trim(rec.programfolder))) + "Tavrin_exe_datafile_" +
           strip_short_extension(rec.programfile) + ".dat";
}

namespace {

// The data files the program ships, in TAVCFG, as found there.
std::vector<std::string> shipped_data_files(const Context& ctx) {
    std::vector<std::string> files;
    for (const char* name : {kAdditionalNonMameInfo, kWizsortIni}) {
        const std::string file = tavcfg_file(ctx, name);
        files.push_back(platform::find_existing(file).value_or(file));
    }
    return files;
}

// The shipped data files, then each emulator's own. The wizsort.ini import
// leaves a copy of itself as the MAME emulator's file: an emulator's file
// with the bytes of a file imported before in this pass is not read again,
// since an automatic import only fills what is still empty, and read
// without wizsort.ini's own first-line rule it could apply no more.
void import_data_files(Context& ctx, int count, AdditionalData& data) {
    std::vector<std::string> imported;
    const auto import = [&](const std::string& file, bool unlessSeen) {
        std::string text;
        if (platform::read_file(file, text) == platform::ReadResult::Complete) {
            if (unlessSeen && std::find(imported.begin(), imported.end(), text) != imported.end())
                return;
            imported.push_back(std::move(text));
        }
        data.import_automatic(ctx, file);
    };
    for (const std::string& file : shipped_data_files(ctx)) import(file, false);
    for (int k = 1; k <= count && !ctx.flags.loadcancelled; ++k) {
        if (emulator_description(ctx, k).empty()) continue;
        const auto file = platform::find_existing(emulator_datafile_path(ctx, k));
        if (file && platform::file_exists(*file)) import(*file, true);
    }
}

}  // namespace

void rebuild_catalogue(Context& ctx, bool hadGames, Progress& splash, AdditionalData& data) {
    ctx.flags.gamelistchanged = true;
    reset_game_list(ctx.games);
    // A damaged table cannot be emptied: it is made afresh.
    if (ctx.table && !ctx.table->usable()) ctx.table->recreate();
    // Emptied and filled in one transaction: a rebuild that is killed
    // leaves the rows it started from, never an empty table.
    GameTable::Batch batch(ctx.table);
    ctx.lastUniqueNumber = 0;

    const int count = static_cast<int>(ctx.registry.emurecarray.size());
    const int maximum = std::max(1, count);
    splash.start(maximum, std::string(), false);
    std::vector<std::string> unstorable;
    // Nothing writes a game names file until the imports below.
    std::optional<GameNamesFilesHeld> held(std::in_place);
    if (!trim(ctx.registry.emurecarray.front().description).empty()) {
        for (int k = 1; k <= count && !ctx.flags.loadcancelled; ++k) {
            splash.step(1);
            // A failing emulator keeps what it found; the others still run.
            try {
                const auto& rec = ctx.registry.emurecarray[static_cast<std::size_t>(k) - 1];
                if (is_mame_emulator(ctx, k) && starts_with_y(rec.status))
                    add_mame_games(ctx, k, splash, data);
                else
                    add_other_games(ctx, k, splash, data, &unstorable);
            } catch (...) {
            }
        }
    }
    held.reset();
    // Once for the whole scan, rather than storing names that would come back wrong.
    if (!unstorable.empty() && !ctx.flags.loadcancelled)
        ctx.dialogs.message(kUnstorableGamesMessage + bullet_list(unstorable) +
                                "\n\nRename these files and scan for games again to include them.",
                            Icon::Warning);
    cut_game_list(ctx.games);
    // A table holding another number of rows is filled afresh: its rows are
    // deleted on another thread meanwhile, as the sort and the imports
    // below need only the list.
    const bool refill = ctx.table && ctx.table->usable() &&
                        static_cast<std::size_t>(ctx.table->row_count()) != ctx.games.size();
    const bool share = ctx.games.size() >= kAsideFrom;
    const auto empty_old_rows = [&] {
        if (refill) ctx.table->empty_table();
    };
    // In the table's order before the imports: a value for a name that two
    // files share goes to the first of them in that order, and the imports
    // then meet the rows in the order of their files' names.
    const auto sort = [&] { sort_game_list(ctx.games); };
    // A closed splash ends the program: the imports would only delay that.
    if (!hadGames && !ctx.flags.loadcancelled) {
        // The shipped data files are read ahead while the list is sorted,
        // then the old rows deleted while the files are imported.
        if (share)
            side_by_side(
                true, [&] { data.read_ahead(ctx, shipped_data_files(ctx)); }, sort);
        else
            sort();
        side_by_side(share && refill, empty_old_rows, [&] { import_data_files(ctx, count, data); });
        data.read_ahead(ctx, {});
    } else {
        side_by_side(share && refill, empty_old_rows, sort);
    }
    // The table is filled once, after the imports have given their details.
    refill_table_from_list(ctx);
    splash.set_position(maximum);
}

bool catalogue_load(Context& ctx, bool force, Progress& splash, AdditionalData& data) {
    platform::set_current_folder(ctx.programFolder);
    splash.set_position(0);
    bool needRebuild = true;
    if (!force && load_saved_list(ctx, splash)) needRebuild = false;
    // With force the list from before is still in memory.
    const bool hadGames = !ctx.games.empty();
    if ((needRebuild || ctx.games.empty()) && !ctx.flags.loadcancelled) {
        rebuild_catalogue(ctx, hadGames, splash, data);
        return true;
    }
    splash.set_position(kSplashProgressMax);
    return false;
}

}  // namespace tav
