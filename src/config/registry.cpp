/*
 * Keeps the emulator records in ctx.registry.emurecarray, numbered from 1, and reads and writes
 * them to emus.txt in TAVCFG as lines prefixed by a record number. Loading rebuilds the list from
 * the file, then sets each active record that fails validate_emulator to inactive, saves, and
 * warns. find_emulator caches its last lookup, so every reload clears that cache. MAME records are
 * copied into ctx.settings by apply_mame_record, which find_game_folder calls before searching the
 * ROM slots. Editing blanks a record and relies on save-and-reload to renumber.
 */
#include "config/registry.h"

#include <algorithm>

#include "config/config_files.h"
#include "config/settings.h"
#include "core/keyed_text.h"
#include "core/paths.h"
#include "core/program_names.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The program names that is_mame_program matches against.
constexpr const char* kMamePrograms[] = {"MAME.EXE",  "MAMEPP.EXE", "DMAME.EXE",  "DMAMEPP.EXE",
                                         "MAMEW.EXE", "MAME32.EXE", "MAMEWPP.EXE"};

std::string relative(const Context& ctx, std::string_view path) {
    return program_relative_path(path, ctx.programFolder);
}

// A list holding only blank lines counts as empty.
bool has_entry(const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(),
                       [](const std::string& s) { return !trim(s).empty(); });
}

// A stored path names something on disk (the short-path test).
bool path_exists(const Context& ctx, std::string_view path) {
    // A path exists when its short form is non-empty; a relative one is resolved against the
    // program folder first.
    return !platform::short_path(resolve_path(ctx, path)).empty();
}

// Requires more than four characters, so ".EXE" alone does not count; case is ignored.
bool ends_with_exe(std::string_view name) {
    return name.size() > 4 && equals_ignore_case(name.substr(name.size() - 4), ".EXE");
}

// The program file exists; here a program "X.EXE" may also be the file "X".
bool program_exists(const Context& ctx, const std::string& folder, const std::string& file) {
    // Example: "MAME.EXE" is also found as the file "MAME", since program files may be named
    // without the extension.
    if (path_exists(ctx, folder + file)) return true;
    return ends_with_exe(file) &&
           platform::file_exists(resolve_path(ctx, folder + file.substr(0, file.size() - 4)));
}

// Record numbers start at 1; 0 or a number past the end gives nullptr.
const eemurec* record(const Context& ctx, int number) {
    const auto& records = ctx.registry.emurecarray;
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) return nullptr;
    return &records[static_cast<std::size_t>(number) - 1];
}

// Only the wording (singular or plural) depends on the count; each changed description is listed
// in between.
void show_deactivation_warning(Context& ctx, const std::vector<std::string>& changed) {
    std::vector<std::string> lines;
    if (changed.size() == 1) {
        lines = {"Warning: The following Emulator was previously set to \"Active\" but",
                 "has now been set to \"Inactive\" due to problems: -", ""};
    } else {
        lines = {"Warning: The following Emulators were previously set to \"Active\" but",
                 "have now been set to \"Inactive\" due to problems: -", ""};
    }
    lines.insert(lines.end(), changed.begin(), changed.end());
    lines.push_back("");
    lines.push_back(changed.size() == 1
                        ? "Please check the settings for this Emulator in the \"Emulator Settings\""
                        : "Please check the settings for these Emulators in the \"Emulator "
                          "Settings\"");
    lines.push_back("screen.");
    ctx.dialogs.message(join_lines(lines), Icon::Warning);
}

// An emus.txt line: the record number right-aligned in six columns, a
// comma, then the key and value line of the format.
constexpr std::size_t kNumberWidth = 6;
// Example: record 12 key 3 is written as "    12,  3,MAME.EXE", and the key part is read from
// column 7.
constexpr std::size_t kKeyColumn = kNumberWidth + 1;

std::string number_column(int number) {
    return number_to_text(number, kNumberWidth) + ",";
}

// One record's lines: the key right-aligned in three columns, a comma, the
// value. Keys 8, 10, 11 and 13 are not used.
const keyed::Format<eemurec>& emus_format() {
    using namespace keyed;
    using E = eemurec;
    static const Format<E> format(  //
        LineShape::columns(3, ","), {},
        {
            text(1, &E::description, kDescriptionCapacity),
            text(2, &E::status, kStatusCapacity),
            text(3, &E::programfile, kProgramFileCapacity),
            path(4, &E::programfolder, kProgramFolderCapacity),
            path_lines(5, &E::gamefolders, kFolderEntryCapacity),
            text(6, &E::extensions, kExtensionsCapacity),
            path_lines(7, &E::screenshotfolders, kFolderEntryCapacity),
            path(9, &E::batchfolder, kBatchFolderCapacity),
            text(12, &E::overridebatchfiles, kOverrideCapacity),
            text_lines(14, &E::parameters, kParameterCapacity),
            text(15, &E::excludedfiles, kExcludedFilesCapacity),
        });
    return format;
}

// Searches the folders in order for one holding `gameFile`.
GameFolder search_folders(const Context& ctx, const std::vector<std::string>& folders,
                          std::string_view gameFile) {
    // The number returned is the 1-based position in the list, with blank entries skipped but
    // counted. Example: {"", "roms/"} with a match in "roms/" gives {2, "roms/"}. A game found
    // nowhere gives the empty GameFolder.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string folder = trim(folders[i]);
        if (folder.empty()) continue;
        if (path_exists(ctx, folder + std::string(gameFile)))
            return {static_cast<int>(i) + 1, folder};
    }
    return {};
}

}  // namespace

// --- the file ---

bool load_other_emu_settings(Context& ctx) {
    auto& records = ctx.registry.emurecarray;
    // Starts from one blank record, which is what remains when the file is missing.
    records.assign(1, eemurec{});
    // Numbers may change with the new content.
    clear_find_emulator_cache(ctx);

    if (const auto content = read_text_file(tavcfg_file(ctx, kEmusFileName))) {
        keyed::Reading reading({ctx.programFolder});
        LineReader lines(*content);
        std::string line;
        int previous = 0;
        while (lines.next(line)) {
            const std::string_view l = line;
            // The first six columns hold the record number; lines are grouped by it.
            const int number = text_to_number(l.substr(0, kNumberWidth));
            // A damaged number must not make the registry grow without bound.
            if (number < 1 || number > static_cast<int>(kMaxEmulators)) continue;
            // A new number resizes the list to that number and starts that record blank. Example:
            // numbers 1 then 3 leave record 2 blank.
            if (number != previous) {
                records.resize(static_cast<std::size_t>(number));
                records[static_cast<std::size_t>(number) - 1] = eemurec{};
                previous = number;
            }
            // std::min keeps a line shorter than the number column from indexing past its end.
            emus_format().read_line(l.substr(std::min(kKeyColumn, l.size())),
                                    records[static_cast<std::size_t>(number) - 1], reading);
        }
    }

    std::vector<std::string> changed;
    for (auto& rec : records) {
        // Only active records (status starting with "Y") are checked; inactive ones keep any
        // problems.
        if (rec.status.empty() || rec.status.front() != 'Y') continue;
        if (validate_emulator(ctx, rec).empty()) continue;
        rec.status = "N";
        changed.push_back("* " + rec.description);
    }
    // Nothing was deactivated: nothing is written and the result is false.
    if (changed.empty()) return false;
    // Saved before the warning is shown. The result reports the save only, so it is false in
    // read-only mode.
    const bool saved = save_other_emu_settings(ctx);
    show_deactivation_warning(ctx, changed);
    return saved;
}

// Blank records are skipped and the rest are numbered 1, 2, 3 in order, so gaps close on save.
// Example: a blank record 1 and a filled record 2 are written as record 1.
std::string emus_file_text(const Context& ctx) {
    std::string text;
    int number = 0;
    for (const auto& rec : ctx.registry.emurecarray) {
        if (is_blank_record(rec)) continue;
        emus_format().write(rec, text, {ctx.programFolder}, number_column(++number));
    }
    return text;
}

bool save_other_emu_settings(Context& ctx) {
    if (ctx.flags.readonlymode) return false;
    if (!platform::replace_file_atomically(tavcfg_file(ctx, kEmusFileName), emus_file_text(ctx)))
        return false;
    return true;
}

// One target per non-blank record: its resolved program folder and program file.
std::vector<GameInfoTarget> registry_gameinfo_targets(const Context& ctx) {
    std::vector<GameInfoTarget> targets;
    for (const auto& rec : ctx.registry.emurecarray) {
        if (is_blank_record(rec)) continue;
        targets.push_back({resolve_path(ctx, relative(ctx, rec.programfolder)), rec.programfile});
    }
    return targets;
}

// Status and override-batch text are not checked, so a record with only a status counts as blank.
bool is_blank_record(const eemurec& rec) {
    return rec.description.empty() && rec.programfile.empty() && rec.programfolder.empty() &&
           rec.extensions.empty() && rec.excludedfiles.empty() && rec.batchfolder.empty() &&
           !has_entry(rec.gamefolders) && !has_entry(rec.screenshotfolders) &&
           !has_entry(rec.parameters);
}

// Returns one letter per problem: D (no description), P (no program file), A (program missing), G
// (no game folder), E (no extension), M (no matching file). Example: extensions "zip" with no dot
// give no extension, so "E". An empty list gives no problem, since it reads as "*.*".
std::string validate_emulator(Context& ctx, const eemurec& rec) {
    std::string problems;
    if (trim(rec.description).empty()) problems += 'D';
    const std::string programFile = trim(rec.programfile);
    if (programFile.empty()) {
        problems += 'P';
    } else if (!program_exists(ctx, relative(ctx, trim(rec.programfolder)), programFile)) {
        problems += 'A';
    }
    const bool noFolders = !has_entry(rec.gamefolders);
    if (noFolders) problems += 'G';
    const auto extensions = parse_extension_list(rec.extensions);
    if (extensions.empty()) problems += 'E';
    // When folders or extensions are missing, the file search is skipped, so M appears only when
    // both are present.
    if (noFolders || extensions.empty()) return problems;

    for (const auto& entry : rec.gamefolders) {
        const std::string folder = trim(entry);
        if (folder.empty()) continue;
        // A folder that does not exist on disk is skipped and does not count as a match.
        const auto real = platform::find_existing(resolve_path(ctx, relative(ctx, folder)));
        if (!real) continue;
        // One matching file is enough: a folder of thousands is not read whole.
        const bool found = platform::folder_has_entry(*real, [&](const platform::DirEntry& item) {
            // Pumped once per folder entry, since a large folder can take a long time.
            ctx.progress.pump();
            return !item.isDir && extension_matches(extensions, item.name);
        });
        // The first folder with a matching file ends the check; later folders are not read.
        if (found) return problems;
    }
    return problems + 'M';
}

// --- lookups ---

int find_emulator(Context& ctx, std::string_view description) {
    EmulatorRegistry& r = ctx.registry;
    // Compares the raw description, untrimmed, with the last one asked. Results of 0 are cached
    // too.
    if (r.cacheValid && r.lastFindDescription == description) return r.lastFindAnswer;
    int answer = 0;
    // A record without description is no emulator to find.
    const std::string wanted = trim(description);
    // A blank description never matches, even a record with a blank description.
    if (!wanted.empty()) {
        // With duplicate descriptions, the first record wins.
        for (std::size_t i = 0; i < r.emurecarray.size(); ++i) {
            if (trim(r.emurecarray[i].description) == wanted) {
                answer = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    r.lastFindDescription = std::string(description);
    r.lastFindAnswer = answer;
    r.cacheValid = true;
    return answer;
}

// Must be called whenever record numbers or descriptions may have changed; load_other_emu_settings
// does so.
void clear_find_emulator_cache(Context& ctx) {
    ctx.registry.cacheValid = false;
    ctx.registry.lastFindDescription.clear();
    ctx.registry.lastFindAnswer = 0;
}

bool is_mame_program(std::string_view name) {
    for (const char* program : kMamePrograms)
        if (program_name_matches(name, program)) return true;
    return false;
}

// Needs a valid number, a non-blank description and a MAME program name.
bool is_mame_emulator(const Context& ctx, int number) {
    const eemurec* rec = record(ctx, number);
    return rec && !trim(rec->description).empty() && is_mame_program(rec->programfile);
}

void apply_mame_record(Context& ctx, int number) {
    const eemurec* rec = record(ctx, number);
    // An invalid or unnamed record falls back to load_settings instead.
    if (!rec || trim(rec->description).empty()) {
        load_settings(ctx, false);
        return;
    }
    // A copy: the settings must not alias a record that later code changes.
    const eemurec mame = *rec;
    Settings& s = ctx.settings;
    s.mamefolder = relative(ctx, mame.programfolder);
    s.mameprogram = mame.programfile;
    // Fills the slots in order with at most kFolderSlots non-blank folders, each stored relative
    // and cut to the slot capacity; the remaining slots are cleared.
    auto fill = [&ctx](std::array<std::string, kFolderSlots>& slots,
                       const std::vector<std::string>& folders) {
        slots.fill({});
        std::size_t slot = 0;
        for (const auto& folder : folders) {
            if (slot >= slots.size()) break;
            if (trim(folder).empty()) continue;
            slots[slot++] = cut(relative(ctx, folder), kFolderSlotCapacity);
        }
    };
    fill(s.romfolders, mame.gamefolders);
    s.rompathcommand = "-rompath";
    fill(s.screenshotfolders, mame.screenshotfolders);
    // The fixed MAME subfolders and data files are all placed under the program folder.
    const std::string m = s.mamefolder;
    s.hiscorefolder = m + "HI/";
    s.samplesfolder = m + "SAMPLES/";
    s.cfgfolder = m + "CFG/";
    s.nvramfolder = m + "NVRAM/";
    s.memcardfolder = m + "MEMCARD/";
    s.inputfolder = m + "INP/";
    s.statefolder = m + "STA/";
    s.artworkfolder = m + "ARTWORK/";
    s.historyfile = m + "HISTORY.DAT";
    s.mameinfofile = m + "MAMEINFO.DAT";
    s.cheatfile = m + "CHEAT.DAT";
}

GameFolder find_game_folder(Context& ctx, std::string_view description, std::string_view gameFile,
                            int emuNumber) {
    // Without a name the folder itself would count as the game.
    if (trim(gameFile).empty()) return {};
    // Number 0 also goes this way; apply_mame_record then falls back to load_settings, and the
    // search uses the ROM slots that call leaves.
    if (emuNumber == 0 || is_mame_emulator(ctx, emuNumber)) {
        apply_mame_record(ctx, emuNumber);
        const auto& slots = ctx.settings.romfolders;
        return search_folders(ctx, std::vector<std::string>(slots.begin(), slots.end()), gameFile);
    }
    // Other emulators are found by description, not by `emuNumber`.
    const eemurec* rec = record(ctx, find_emulator(ctx, description));
    if (!rec) return {};
    return search_folders(ctx, rec->gamefolders, gameFile);
}

std::string find_game_batch_file(Context& ctx, std::string_view description,
                                 std::string_view gameFile, int emuNumber) {
    // MAME records and number 0 never have a game batch file.
    if (emuNumber == 0 || is_mame_emulator(ctx, emuNumber)) return {};
    const eemurec* rec = record(ctx, find_emulator(ctx, description));
    if (!rec || trim(rec->batchfolder).empty()) return {};
    // Example: batch folder "BAT/" and "pacman.zip" give "BAT/pacman.bat".
    const std::string candidate = rec->batchfolder + strip_short_extension(gameFile) + ".bat";
    // Empty when the batch file does not exist, because short_path is then empty.
    return trim(platform::short_path(resolve_path(ctx, candidate)));
}

// --- file names ---

std::vector<std::string> parse_extension_list(std::string_view text) {
    std::string list = trim(text);
    // An empty list means every file: "*.*" gives {"*"}.
    if (list.empty()) list = "*.*";
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string piece = trim(std::string_view(list).substr(start, end - start));
        const auto dot = piece.find('.');
        // Keeps the text after the first dot: "*.zip; *.7z" gives {"zip", "7z"}. A piece without a
        // dot is dropped.
        if (dot != std::string::npos) out.push_back(cut(piece.substr(dot + 1), kExtensionCapacity));
        start = end + 1;
    }
    return out;
}

std::string file_extension(std::string_view name) {
    const std::string n = trim(name);
    const auto dot = n.rfind('.');
    // A name without a dot is its own extension: "game" gives "game", and "a.tar.gz" gives "gz".
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

// "*" matches any name; the comparison ignores case.
bool extension_matches(const std::vector<std::string>& extensions, std::string_view fileName) {
    const std::string ext = upper(file_extension(fileName));
    return std::any_of(extensions.begin(), extensions.end(),
                       [&ext](const std::string& e) { return e == "*" || upper(e) == ext; });
}

std::string_view without_short_extension(std::string_view name) {
    const std::string_view n = trimmed(name);
    const std::size_t len = n.size();
    // Strips only an extension of one to three characters. Example: "pacman.zip" gives "pacman",
    // while "photo.jpeg" stays whole.
    for (std::size_t back = 2; back <= 4; ++back) {
        if (len >= back && n[len - back] == '.') return n.substr(0, n.rfind('.'));
    }
    return n;
}

std::string strip_short_extension(std::string_view name) {
    return std::string(without_short_extension(name));
}

// --- editing ---

bool add_emulator_record(Context& ctx, int& current) {
    auto& records = ctx.registry.emurecarray;
    // Checked first, so a full list refuses even when the last record is blank.
    if (records.size() >= kMaxEmulators) {
        ctx.dialogs.message(
            "Sorry, the maximum number of Emulators that this program can currently\n"
            "handle is set to 1000, so it's not possible to add a new one.\n"
            "\n"
            "This has been done to ensure that the program can't take up too many\n"
            "system resources.",
            Icon::Warning);
        return false;
    }
    // At most one blank record at the end: the user must fill it before adding another.
    if (!records.empty() && is_blank_record(records.back())) {
        ctx.dialogs.message(
            "The current EMU record is blank, please fill in this one before adding another.",
            Icon::Warning);
        return false;
    }
    records.emplace_back();
    // Points the editor at the new record, which is numbered from 1.
    current = static_cast<int>(records.size());
    return true;
}

bool delete_emulator_record(Context& ctx, int& current) {
    auto& records = ctx.registry.emurecarray;
    if (current < 1 || static_cast<std::size_t>(current) > records.size()) return false;
    // A blank or out-of-range record cannot be deleted.
    if (is_blank_record(records[static_cast<std::size_t>(current) - 1])) return false;
    // No is the default answer.
    if (ctx.dialogs.message("Are you sure that you want to delete this Emulator's settings?",
                            Icon::Question, Buttons::YesNo, Answer::No) != Answer::Yes)
        return false;
    // Blanking the record lets the save drop it and renumber the rest. The reload then rebuilds
    // the list, which can also deactivate records and show the warning.
    records[static_cast<std::size_t>(current) - 1] = eemurec{};
    // The caller writes the built-in gameinfo.dat files, as after any save.
    save_other_emu_settings(ctx);
    load_other_emu_settings(ctx);
    // Keeps the current number within the list, which may have shrunk.
    current = std::min(current, static_cast<int>(ctx.registry.emurecarray.size()));
    return true;
}

}  // namespace tav
