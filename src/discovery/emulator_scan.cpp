#include "discovery/emulator_scan.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

// The file extensions an emulator's folder walk tells apart: the pictures',
// the batch files' and every known emulator's game extensions. Any other
// extension is class 0. The drive walk keeps one class number per file, so
// that the emulator walks need not list the folders again.
class ExtensionClasses {
public:
    ExtensionClasses() {
        names_.emplace_back();  // class 0: any other extension
        for (const char* e : {"PNG", "PCX", "GIF", "BMP", "BAT"}) add(e);
        for (const auto& entry : known_emulators())
            for (const auto& e : parse_extension_list(entry.filemasks))
                if (e != "*") add(upper(e));
    }

    // The class of a file's extension (registry.h's file_extension, any letter case).
    int of(std::string_view fileName) const {
        // The rare name with spaces around it goes the slow, exact way.
        if (!fileName.empty() && (fileName.front() == ' ' || fileName.back() == ' '))
            return find(upper(file_extension(fileName)));
        const auto dot = fileName.rfind('.');
        const std::string_view ext =
            dot == std::string_view::npos ? fileName : fileName.substr(dot + 1);
        if (ext.size() > maxLength_) return 0;
        key_.assign(ext);
        for (char& c : key_)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return find(key_);
    }

    // Class of an upper-cased extension; -1 when it is not told apart.
    int known(const std::string& upperExtension) const {
        const auto it = ids_.find(upperExtension);
        return it == ids_.end() ? -1 : it->second;
    }

    std::size_t size() const { return names_.size(); }
    const std::string& name(std::size_t id) const { return names_[id]; }

private:
    void add(const std::string& name) {
        if (ids_.emplace(name, static_cast<int>(names_.size())).second) {
            names_.push_back(name);
            maxLength_ = std::max(maxLength_, name.size());
        }
    }
    int find(const std::string& upperExtension) const {
        const auto it = ids_.find(upperExtension);
        return it == ids_.end() ? 0 : it->second;
    }

    std::vector<std::string> names_;
    std::unordered_map<std::string, int> ids_;
    std::size_t maxLength_ = 0;
    mutable std::string key_;
};

const ExtensionClasses& extension_classes() {
    static const ExtensionClasses classes;
    return classes;
}

}  // namespace

struct WalkedTree {
    // An item of a folder's listing that is a link to a folder (never entered).
    static constexpr std::int32_t kLink = std::numeric_limits<std::int32_t>::min();
    struct Folder {
        std::string path;     // absolute, trailing '/'
        bool listed = false;  // false: the drive walk did not list it
        // The listing in order: a file's extension class (>= 0), kLink, or
        // -(index + 1) of a sub-folder.
        std::vector<std::int32_t> items;
    };
    std::vector<Folder> folders;

    int add(std::string path) {
        folders.push_back({std::move(path), false, {}});
        return static_cast<int>(folders.size()) - 1;
    }
};

namespace {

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
    const ExtensionClasses& classes = extension_classes();
    std::shared_ptr<WalkedTree> tree = std::make_shared<WalkedTree>();

    // The excluded folders' keys, worked out once for the whole walk.
    std::vector<std::string> excludedKeys;

    DriveWalk(const ScanOptions& o, Progress& p, const ScanObserver& obs,
              std::vector<std::string>& l, const ExecutableIndex& i, const std::string& program)
        : options(o), progress(p), observer(obs), lines(l), index(i), programFolder(program) {}

    bool excluded(const std::string& folder) const {
        if (!options.excludeNonGameFolders) return false;
        // Most folders differ from every key in length: no upper-casing for them.
        if (!folder.empty() && folder.front() != ' ' && folder.back() == '/' &&
            std::none_of(excludedKeys.begin(), excludedKeys.end(),
                         [&](const std::string& key) { return key.size() == folder.size(); }))
            return false;
        return std::find(excludedKeys.begin(), excludedKeys.end(), folder_key(folder)) !=
               excludedKeys.end();
    }

    // Lists `dir` (at `folder`, recorded as tree node `node`) and, depth
    // first, its sub-folders on the start folder's file system.
    void walk(platform::WalkFolder& dir, const platform::WalkFolder& start,
              const std::string& folder, int node) {
        show_folder(observer, folder);
        tree->folders[node].listed = true;
        const bool enterSubFolders = !excluded(folder);
        const bool atRoot = folder == "/";
        platform::DirEntry entry;
        while (dir.next(entry)) {
            if (entry.isDir) {
                // A link to a folder is never followed: a loop would never end.
                if (entry.isLink) {
                    tree->folders[node].items.push_back(WalkedTree::kLink);
                } else {
                    std::string sub = folder + entry.name + '/';
                    const int child = tree->add(sub);
                    tree->folders[node].items.push_back(-(child + 1));
                    // Other file systems (the kernel's views among them) are
                    // left out; /proc and /sys by name too, in case they are
                    // not mounted.
                    if (enterSubFolders && !(atRoot && platform::is_never_scanned_folder(sub))) {
                        platform::WalkFolder subDir(dir, entry.name, sub);
                        if (subDir.is_open() && subDir.same_file_system(start))
                            walk(subDir, start, sub, child);
                    }
                }
                if (stopped) return;
            } else {
                tree->folders[node].items.push_back(classes.of(entry.name));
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
                        found.push_back({entry.name, folder, i, nullptr, node});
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

// The file classes an emulator's folder walk counts.
enum FileClass : unsigned char { kPicture = 1, kBatch = 2, kGame = 4 };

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

    // One folder's state while its files are counted.
    struct Counting {
        explicit Counting(const std::string& f) : folder(f) {}
        const std::string& folder;
        std::string relative;  // worked out once, for the first counted file
        bool unstorableNoted = false;
    };

    const std::string& relative(Counting& c) {
        if (c.relative.empty()) c.relative = program_relative_path(c.folder, ctx.programFolder);
        return c.relative;
    }

    // A folder emus.txt cannot hold is named once, for the first file that counts.
    bool storable(Counting& c) {
        if (!has_line_break(relative(c))) return true;
        if (!c.unstorableNoted) result.unstorableFolders.push_back(c.folder);
        c.unstorableNoted = true;
        return false;
    }

    void count(Counting& c, unsigned classes) {
        if (classes == 0 || !storable(c)) return;
        if (classes & kPicture) pictures.add(relative(c));
        if (classes & kBatch) batches.add(relative(c));
        if ((classes & kGame) && games.add(relative(c))) {
            result.gameFolders.push_back(relative(c));
            add_line(
                lines, observer,
                "Found a game/rom folder for emulator \"" + entry.name + "\" \"" + c.folder + "\"");
        }
    }

    unsigned classify(const std::string& name) const {
        const std::string extension = upper(file_extension(name));
        unsigned classes = 0;
        if (is_picture(extension)) classes |= kPicture;
        if (extension == "BAT") classes |= kBatch;
        if (extension_matches(extensions, name)) classes |= kGame;
        return classes;
    }

    // Walks the disk from `folder` unless it is one of the kernel's views.
    void walk(const std::string& folder) {
        if (platform::is_never_scanned_folder(folder)) return;
        platform::WalkFolder dir(folder);
        walk(dir, folder);
    }

    void walk(platform::WalkFolder& dir, const std::string& folder) {
        show_folder(observer, folder);
        Counting counting{folder};
        platform::DirEntry e;
        while (dir.next(e)) {
            if (e.isDir) {
                if (!e.isLink) {
                    const std::string sub = folder + e.name + '/';
                    platform::WalkFolder subDir(dir, e.name, sub);
                    // Another drive mounted below may be one of the kernel's views.
                    if (subDir.is_open() &&
                        (subDir.same_file_system(dir) || !subDir.is_kernel_view()) &&
                        !(folder == "/" && platform::is_never_scanned_folder(sub)))
                        walk(subDir, sub);
                }
                if (stopped) return;
            } else {
                count(counting, classify(e.name));
            }
            if (pump_and_test(progress)) {
                stopped = true;
                return;
            }
        }
    }

    // The same walk over the drive walk's record: folders it did not list
    // (excluded ones' sub-folders, other drives) are walked on disk.
    // False when this emulator's extensions are not all told apart there.
    bool replay(const WalkedTree& tree, int node) {
        const auto& catalogue = extension_classes();
        std::vector<unsigned char> classes(catalogue.size(), 0);
        const bool any = std::find(extensions.begin(), extensions.end(), "*") != extensions.end();
        for (const auto& e : extensions) {
            if (e == "*") continue;
            const int id = catalogue.known(upper(e));
            if (id < 0) return false;
            classes[id] |= kGame;
        }
        for (std::size_t id = 0; id < classes.size(); ++id) {
            const std::string& name = catalogue.name(id);
            if (is_picture(name)) classes[id] |= kPicture;
            if (name == "BAT") classes[id] |= kBatch;
            if (any) classes[id] |= kGame;
        }
        replay(tree, node, classes);
        return true;
    }

    void replay(const WalkedTree& tree, int node, const std::vector<unsigned char>& classes) {
        const WalkedTree::Folder& folder = tree.folders[node];
        if (!folder.listed) {
            walk(folder.path);
            return;
        }
        show_folder(observer, folder.path);
        Counting counting{folder.path};
        for (const std::int32_t item : folder.items) {
            if (item >= 0) {
                count(counting, classes[item]);
            } else {
                if (item != WalkedTree::kLink) replay(tree, -item - 1, classes);
                if (stopped) return;
            }
            if (pump_and_test(progress)) {
                stopped = true;
                return;
            }
        }
    }
};

// A folder list's entries by the same-path rule (paths.h's same_path), for
// one look-up a folder instead of a pass over the list: a MAME set of
// thousands of folders would cost millions of comparisons.
class SamePathSet {
public:
    SamePathSet(const Context& ctx, const std::vector<std::string>& list)
        : programFolder_(ctx.programFolder) {
        for (const auto& item : list) add(item);
    }
    bool contains(const std::string& folder) const { return keys_.count(key(folder)) > 0; }
    void add(const std::string& folder) { keys_.insert(key(folder)); }

private:
    std::string key(const std::string& folder) const {
        return upper(program_relative_path(trim(folder), programFolder_));
    }
    const std::string& programFolder_;
    std::unordered_set<std::string> keys_;
};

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
    DriveWalk walk(options, progress, observer, resultLines, index, ctx.programFolder);
    for (const auto& item : options.excludedFolders) walk.excludedKeys.push_back(folder_key(item));

    // The start folder is found ignoring letter case, like every stored path.
    std::string start = trim(options.initialFolder);
    if (start.empty()) start = platform::drive_root(ctx.programFolder);
    const auto real = platform::find_existing(platform::absolute_path(start));
    if (!real || !platform::folder_exists(*real) || platform::is_never_scanned_folder(*real))
        return {};
    const std::string root = with_separator(*real);
    platform::WalkFolder rootFolder(root);
    walk.walk(rootFolder, rootFolder, root, walk.tree->add(root));
    if (unstorable)
        unstorable->insert(unstorable->end(), walk.unstorable.begin(), walk.unstorable.end());
    for (auto& found : walk.found) found.walked = walk.tree;
    return std::move(walk.found);
}

EmulatorFolders walk_emulator_folder(Context& ctx, const std::string& folder,
                                     const KnownEmulator& entry, Progress& progress,
                                     const ScanObserver& observer,
                                     std::vector<std::string>& resultLines) {
    FolderWalk walk(ctx, entry, progress, observer, resultLines);
    walk.walk(with_separator(folder));
    return std::move(walk.result);
}

int register_found_emulator(Context& ctx, const FoundEmulator& found, Progress& progress,
                            const ScanObserver& observer, std::vector<std::string>& resultLines,
                            std::vector<std::string>* unstorable) {
    const auto& catalogue = known_emulators();
    if (found.entry < 0 || found.entry >= static_cast<int>(catalogue.size())) return 0;
    const KnownEmulator& entry = catalogue[found.entry];

    // The drive walk's record spares listing the folders a second time.
    FolderWalk walk(ctx, entry, progress, observer, resultLines);
    const bool recorded = found.walked && found.walkedFolder >= 0 &&
                          found.walkedFolder < static_cast<int>(found.walked->folders.size()) &&
                          found.walked->folders[found.walkedFolder].path == found.folder &&
                          walk.replay(*found.walked, found.walkedFolder);
    if (!recorded) walk.walk(with_separator(found.folder));
    EmulatorFolders folders = std::move(walk.result);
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
    SamePathSet gameFolders(ctx, rec.gamefolders);
    for (const auto& folder : folders.gameFolders) {
        if (is_work_folder(folder, mame) || gameFolders.contains(folder)) continue;
        rec.gamefolders.push_back(cut(folder, kFolderEntryCapacity));
        gameFolders.add(rec.gamefolders.back());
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
    SamePathSet screenshotFolders(ctx, rec.screenshotfolders);
    for (const auto& [folder, count] : pictures) {
        if (is_work_folder(folder, mame) || screenshotFolders.contains(folder)) continue;
        rec.screenshotfolders.push_back(cut(folder, kFolderEntryCapacity));
        screenshotFolders.add(rec.screenshotfolders.back());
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
        // The drive walk's record of every folder is not needed any longer.
        for (auto& found : result.found) found.walked.reset();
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
