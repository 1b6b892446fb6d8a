#include "discovery/emulator_scan.h"

#include <algorithm>
#include <unordered_map>

#include "catalogue/builtin_data.h"
#include "config/mame_program.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kUnstorableMessage =
    "The following were left out of the emulator scan because their names contain a\n"
    "line break, which Tavrin.exe cannot store in its emulator settings: -\n\n";

// Excluded folders compare upper-cased, with one trailing separator.
std::string folder_key(const std::string& folder) {
    return upper(with_separator(trim(folder)));
}

void add_line(std::vector<std::string>& lines, const ScanObserver& observer, std::string line) {
    if (observer.resultLine) observer.resultLine(line);
    lines.push_back(std::move(line));
}

void show_folder(const ScanObserver& observer, const std::string& folder) {
    if (observer.searching) observer.searching(folder);
}

// Processes pending events after a directory entry; true when the scan must stop.
bool pump_and_test(Progress& progress) {
    progress.pump();
    return progress.stop_requested();
}

// Answers "which catalogue entry is this file" with one hash look-up, so the
// drive walk costs little more than listing the folders.
class ExecutableIndex {
public:
    ExecutableIndex() {
        const auto& entries = known_emulators();
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const std::string name = upper(entries[i].exename);
            exact_.emplace(name, i);  // the first entry wins
            maxLength_ = std::max(maxLength_, name.size());
            constexpr std::string_view kExe = ".EXE";
            if (name.size() > kExe.size() &&
                name.compare(name.size() - kExe.size(), kExe.size(), kExe) == 0)
                bare_.emplace(name.substr(0, name.size() - kExe.size()), i);
        }
    }

    // Entry index for `name`, or -1. `bare` tells that the name has no
    // extension and matched by the ".EXE"-less rule.
    int match(std::string_view name, bool& bare) const {
        bare = false;
        // Trimmed like the catalogue's own comparison.
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name.empty() || name.size() > maxLength_) return -1;
        key_.assign(name);
        for (char& c : key_)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (const auto it = exact_.find(key_); it != exact_.end()) return it->second;
        if (key_.find('.') != std::string::npos) return -1;
        if (const auto it = bare_.find(key_); it != bare_.end()) {
            bare = true;
            return it->second;
        }
        return -1;
    }

private:
    std::unordered_map<std::string, int> exact_;
    std::unordered_map<std::string, int> bare_;
    std::size_t maxLength_ = 0;
    mutable std::string key_;
};

struct DriveWalk {
    const ScanOptions& options;
    Progress& progress;
    const ScanObserver& observer;
    std::vector<std::string>& lines;
    const ExecutableIndex& index;
    const std::string& programFolder;
    std::vector<FoundEmulator> found;
    std::vector<std::string> unstorable;
    bool stopped = false;

    // The excluded folders' keys, worked out once for the whole walk.
    std::vector<std::string> excludedKeys;

    bool excluded(const std::string& folder) const {
        if (!options.excludeNonGameFolders) return false;
        return std::find(excludedKeys.begin(), excludedKeys.end(), folder_key(folder)) !=
               excludedKeys.end();
    }

    void walk(const std::string& folder) {
        show_folder(observer, folder);
        const bool enterSubFolders = !excluded(folder);
        for (const auto& entry : platform::list_folder(folder)) {
            if (entry.isDir) {
                // A link to a folder is never followed: a loop would never end.
                if (enterSubFolders && !entry.isLink) {
                    const std::string sub = folder + entry.name + '/';
                    if (!platform::is_never_scanned_folder(sub)) walk(sub);
                }
                if (stopped) return;
            } else {
                bool bare = false;
                const int i = index.match(entry.name, bare);
                // Without an extension only a program someone may run counts:
                // data files named after an emulator are common here.
                if (i >= 0 && (!bare || platform::is_executable_file(folder + entry.name))) {
                    // emus.txt would give back another folder. (A known
                    // program's own name never holds a line break.)
                    if (has_line_break(program_relative_path(folder, programFolder))) {
                        unstorable.push_back(folder + entry.name);
                    } else {
                        found.push_back({entry.name, folder, i});
                        if (observer.emulatorsFound)
                            observer.emulatorsFound(static_cast<int>(found.size()));
                        add_line(lines, observer,
                                 "Found Emulator: " + entry.name + " in folder " + folder);
                    }
                }
            }
            if (pump_and_test(progress)) {
                stopped = true;
                return;
            }
        }
    }
};

// A folder -> count collection in discovery order, keyed by the same-path rule.
class FolderCounts {
public:
    explicit FolderCounts(std::vector<std::pair<std::string, int>>& list) : list_(list) {}
    // True when the folder is new.
    bool add(const std::string& relativeFolder) {
        const auto [it, isNew] = positions_.emplace(upper(relativeFolder), list_.size());
        if (isNew)
            list_.emplace_back(relativeFolder, 1);
        else
            ++list_[it->second].second;
        return isNew;
    }

private:
    std::vector<std::pair<std::string, int>>& list_;
    std::unordered_map<std::string, std::size_t> positions_;
};

bool is_picture(std::string_view extension) {
    return extension == "PNG" || extension == "PCX" || extension == "GIF" || extension == "BMP";
}

struct FolderWalk {
    FolderWalk(Context& c, const KnownEmulator& e, Progress& p, const ScanObserver& o,
               std::vector<std::string>& l)
        : ctx(c),
          entry(e),
          extensions(parse_extension_list(e.filemasks)),
          progress(p),
          observer(o),
          lines(l) {}

    Context& ctx;
    const KnownEmulator& entry;
    const std::vector<std::string> extensions;
    Progress& progress;
    const ScanObserver& observer;
    std::vector<std::string>& lines;
    EmulatorFolders result;
    FolderCounts games{result.gameCounts};
    FolderCounts pictures{result.pictureCounts};
    FolderCounts batches{result.batchCounts};
    bool stopped = false;

    void walk(const std::string& folder) {
        show_folder(observer, folder);
        std::string relative;  // worked out once, for the first counted file
        auto rel = [&]() -> const std::string& {
            if (relative.empty()) relative = program_relative_path(folder, ctx.programFolder);
            return relative;
        };
        // A folder emus.txt cannot hold is named once, for the first file that counts.
        bool unstorableNoted = false;
        auto storable = [&]() {
            if (!has_line_break(rel())) return true;
            if (!unstorableNoted) result.unstorableFolders.push_back(folder);
            unstorableNoted = true;
            return false;
        };
        for (const auto& e : platform::list_folder(folder)) {
            if (e.isDir) {
                if (!e.isLink) {
                    const std::string sub = folder + e.name + '/';
                    if (!platform::is_never_scanned_folder(sub)) walk(sub);
                }
                if (stopped) return;
            } else {
                const std::string extension = upper(file_extension(e.name));
                const bool picture = is_picture(extension);
                const bool batch = extension == "BAT";
                const bool game = extension_matches(extensions, e.name);
                const bool counted = (picture || batch || game) && storable();
                if (counted && picture) pictures.add(rel());
                if (counted && batch) batches.add(rel());
                if (counted && game && games.add(rel())) {
                    result.gameFolders.push_back(rel());
                    add_line(lines, observer,
                             "Found a game/rom folder for emulator \"" + entry.name + "\" \"" +
                                 folder + "\"");
                }
            }
            if (pump_and_test(progress)) {
                stopped = true;
                return;
            }
        }
    }
};

bool contains_same_path(const Context& ctx, const std::vector<std::string>& list,
                        const std::string& folder) {
    for (const auto& item : list)
        if (same_path(item, folder, ctx.programFolder)) return true;
    return false;
}

bool mame_build(const eemurec& rec) {
    return !trim(rec.description).empty() && is_mame_program(rec.programfile);
}

// The record for a found executable: an existing one with the same program
// file in the same folder, else the blank last record, else a new one.
// Answers the 0-based index, or -1 when the registry is full.
int choose_record(Context& ctx, const FoundEmulator& found, bool& isNew) {
    auto& records = ctx.registry.emurecarray;
    const std::string folder = program_relative_path(found.folder, ctx.programFolder);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (equals_ignore_case(trim(records[i].programfile), found.filename) &&
            same_path(records[i].programfolder, folder, ctx.programFolder)) {
            isNew = false;
            return static_cast<int>(i);
        }
    }
    isNew = true;
    if (!records.empty() && is_blank_record(records.back()))
        return static_cast<int>(records.size()) - 1;
    if (records.size() >= kMaxEmulators) return -1;
    records.emplace_back();
    return static_cast<int>(records.size()) - 1;
}

}  // namespace

bool is_excluded_folder(const ScanOptions& options, const std::string& folder) {
    const std::string key = folder_key(folder);
    for (const auto& item : options.excludedFolders)
        if (folder_key(item) == key) return true;
    return false;
}

bool is_work_folder(const std::string& folder, bool mameBuild) {
    if (upper(folder).find("GAME_COPY_FOLDER") != std::string::npos) return true;
    const std::string last = last_folder_name(folder);
    if (last == "DELETED_GAMES_FOLDER") return true;
    if (!mameBuild) return false;
    static const char* const kMameFolders[] = {"TAVCFG",  "ARTWORK", "CFG", "CTRLR",   "DIFF",
                                               "DOCS",    "HI",      "INP", "MEMCARD", "NVRAM",
                                               "SAMPLES", "SNAP",    "STA"};
    for (const char* name : kMameFolders)
        if (last == name) return true;
    return false;
}

std::string unique_emulator_description(const Context& ctx, const std::string& name) {
    auto taken = [&](const std::string& candidate) {
        const std::string key = upper(trim(candidate));
        for (const auto& rec : ctx.registry.emurecarray)
            if (upper(trim(rec.description)) == key) return true;
        return false;
    };
    std::string candidate = cut(name, kDescriptionCapacity);
    for (int n = 2; taken(candidate); ++n)
        candidate = cut(name + "(" + std::to_string(n) + ")", kDescriptionCapacity);
    return candidate;
}

std::vector<FoundEmulator> find_known_executables(Context& ctx, const ScanOptions& options,
                                                  Progress& progress, const ScanObserver& observer,
                                                  std::vector<std::string>& resultLines,
                                                  std::vector<std::string>* unstorable) {
    static const ExecutableIndex index;
    DriveWalk walk{options,           progress, observer, resultLines, index,
                   ctx.programFolder, {},       {},       false,       {}};
    for (const auto& item : options.excludedFolders) walk.excludedKeys.push_back(folder_key(item));

    // The start folder is found ignoring letter case, like every stored path.
    std::string start = trim(options.initialFolder);
    if (start.empty()) start = platform::drive_root(ctx.programFolder);
    const auto real = platform::find_existing(platform::absolute_path(start));
    if (!real || !platform::folder_exists(*real) || platform::is_never_scanned_folder(*real))
        return {};
    walk.walk(with_separator(*real));
    if (unstorable)
        unstorable->insert(unstorable->end(), walk.unstorable.begin(), walk.unstorable.end());
    return std::move(walk.found);
}

EmulatorFolders walk_emulator_folder(Context& ctx, const std::string& folder,
                                     const KnownEmulator& entry, Progress& progress,
                                     const ScanObserver& observer,
                                     std::vector<std::string>& resultLines) {
    FolderWalk walk(ctx, entry, progress, observer, resultLines);
    if (!platform::is_never_scanned_folder(folder)) walk.walk(with_separator(folder));
    return std::move(walk.result);
}

int register_found_emulator(Context& ctx, const FoundEmulator& found, Progress& progress,
                            const ScanObserver& observer, std::vector<std::string>& resultLines,
                            std::vector<std::string>* unstorable) {
    const auto& catalogue = known_emulators();
    if (found.entry < 0 || found.entry >= static_cast<int>(catalogue.size())) return 0;
    const KnownEmulator& entry = catalogue[found.entry];

    EmulatorFolders folders =
        walk_emulator_folder(ctx, found.folder, entry, progress, observer, resultLines);
    // A walk cut short by Stop would register half the folders.
    if (progress.stop_requested()) return 0;
    if (unstorable)
        unstorable->insert(unstorable->end(), folders.unstorableFolders.begin(),
                           folders.unstorableFolders.end());

    bool isNew = false;
    const int index = choose_record(ctx, found, isNew);
    if (index < 0) return 0;
    eemurec& rec = ctx.registry.emurecarray[index];
    if (isNew) {
        rec = eemurec{};
        rec.description = unique_emulator_description(ctx, entry.name);
        add_line(resultLines, observer, "Added \"" + rec.description + "\" as a new emulator.");
    } else {
        add_line(resultLines, observer,
                 "Updated existing emulator \"" + rec.description + "\" with latest information.");
    }

    rec.status = "Y";
    // The real name on disk, so that the launch finds the program.
    rec.programfile = cut(found.filename, kProgramFileCapacity);
    rec.programfolder = program_relative_path(found.folder, ctx.programFolder);
    rec.extensions = cut(entry.filemasks, kExtensionsCapacity);
    rec.excludedfiles = cut(entry.excludedfiles, kExcludedFilesCapacity);
    write_builtin_gameinfo(ctx, found.folder, rec.programfile, false);

    const bool mame = mame_build(rec);
    for (const auto& folder : folders.gameFolders) {
        if (is_work_folder(folder, mame) || contains_same_path(ctx, rec.gamefolders, folder))
            continue;
        rec.gamefolders.push_back(cut(folder, kFolderEntryCapacity));
    }
    // A MAME without a ROM folder of its own (installed in /usr/games) reads
    // its ROMs from the folders it is configured with.
    const bool ownRomFolder =
        std::any_of(folders.gameFolders.begin(), folders.gameFolders.end(),
                    [&](const std::string& f) { return !is_work_folder(f, mame); });
    const bool configured = mame && !ownRomFolder && add_configured_mame_folders(ctx, rec);
    // Also when every folder found was a work folder: an active emulator
    // without game folders would be switched off with a warning at the next load.
    if (!configured && (folders.gameFolders.empty() || rec.gamefolders.empty())) rec.status = "N";

    // Most pictures first; the first found wins a tie.
    auto pictures = folders.pictureCounts;
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [folder, count] : pictures) {
        if (is_work_folder(folder, mame) || contains_same_path(ctx, rec.screenshotfolders, folder))
            continue;
        rec.screenshotfolders.push_back(cut(folder, kFolderEntryCapacity));
    }

    rec.batchfolder.clear();
    int mostBatches = 0;
    for (const auto& [folder, count] : folders.batchCounts) {
        if (count > mostBatches) {
            mostBatches = count;
            rec.batchfolder = cut(folder, kBatchFolderCapacity);
        }
    }

    rec.overridebatchfiles = "N";
    rec.parameters = {cut(entry.parametertemplate, kParameterCapacity)};

    for (const auto& [folder, count] : folders.gameCounts)
        add_line(resultLines, observer,
                 "Game folder \"" + folder + "\" contained " + std::to_string(count) + " game(s).");
    clear_find_emulator_cache(ctx);
    return index + 1;
}

ScanResult run_emulator_scan(Context& ctx, const ScanOptions& options, Progress& progress,
                             const ScanObserver& observer, bool automatic) {
    ScanResult result;
    result.found = find_known_executables(ctx, options, progress, observer, result.resultLines,
                                          &result.unstorable);
    result.stopped = progress.stop_requested();

    if (result.found.empty() || result.stopped) {
        ctx.dialogs.message(kNoEmulatorsFoundMessage, Icon::Information);
    } else {
        // A stopped scan leaves the registry as it was, in memory as on disk.
        const EmulatorRegistry before = ctx.registry;
        for (const auto& found : result.found) {
            register_found_emulator(ctx, found, progress, observer, result.resultLines,
                                    &result.unstorable);
            if (progress.stop_requested()) {
                result.stopped = true;
                break;
            }
        }
        if (result.stopped) {
            ctx.registry = before;
        } else {
            result.registrySaved = save_other_emu_settings(ctx);
            // Reloading after a failed save (or in read-only mode) would
            // throw away what the scan just registered.
            if (result.registrySaved) {
                write_registry_gameinfo_files(ctx);
                load_other_emu_settings(ctx);
            }
            const auto& records = ctx.registry.emurecarray;
            if (!records.empty() && !is_blank_record(records.back())) {
                result.currentRecord = static_cast<int>(records.size());
                result.currentRecordLabel = "EMU (" + std::to_string(records.size()) + " of " +
                                            std::to_string(records.size()) + ") " +
                                            records.back().description;
            }
        }
    }
    // Stop clears the results before the log is written.
    if (result.stopped) {
        result.resultLines.clear();
        result.unstorable.clear();
    }
    if (!result.unstorable.empty())
        ctx.dialogs.message(kUnstorableMessage + bullet_list(result.unstorable) +
                                "\n\nRename them and scan again to include them.",
                            Icon::Warning);
    log_scan_results(ctx, options.saveScanLog, result.resultLines, automatic);
    return result;
}

}  // namespace tav
