#include "catalogue/game_discovery.h"

#include <algorithm>
#include <memory>

#include "catalogue/builtin_data.h"
#include "catalogue/gameinfo_txt.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/side_by_side.h"
#include "core/string_index.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// A MAME game list prepared for the folder tests: the entries, their
// upper-cased set names and where each entry's parent is.
class MameList {
    // Defined ahead of its uses, which need its type.
    auto key_at() const {
        return [this](int p) { return std::string_view(names[static_cast<std::size_t>(p)]); };
    }

public:
    std::vector<MameGame> games;
    std::vector<std::string> names;  // upper-cased set names
    // The first entry named like the parent, or -1; then parentZip holds
    // "PARENT.ZIP" for a lookup in the folder itself.
    std::vector<int> parentEntry;
    std::vector<std::string> parentZip;

    explicit MameList(std::vector<MameGame> list) : games(std::move(list)) {
        const std::size_t n = games.size();
        names.reserve(n);
        for (const MameGame& g : games) names.push_back(upper(g.name));
        index_.reserve(n);
        nextSameName_.assign(n, -1);
        std::vector<int> lastOfName(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const int first = index_.insert(names[i], static_cast<int>(i), key_at());
            if (first == static_cast<int>(i)) {
                lastOfName[i] = static_cast<int>(i);
            } else {
                // gameinfo.txt may name a set twice: chain the later entries.
                auto& last = lastOfName[static_cast<std::size_t>(first)];
                nextSameName_[static_cast<std::size_t>(last)] = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        }
        parentEntry.assign(n, -1);
        parentZip.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Without a parent the test would look for a file called ".zip".
            if (!games[i].clone || games[i].parent.empty()) continue;
            const std::string parent = upper(games[i].parent);
            parentEntry[i] = find(parent);
            if (parentEntry[i] < 0) parentZip[i] = parent + ".ZIP";
        }
    }

    // The first entry of an upper-cased set name, or -1.
    int find(std::string_view name) const { return index_.find(name, key_at()); }

    // For each entry, the position of its own zip in the folder, or -1.
    std::vector<int> zips_in(const FolderIndex& index) const {
        std::vector<int> at(games.size(), -1);
        // The zips' names without ".zip", upper-cased, one after another.
        struct Stem {
            std::size_t file, from, size;
            std::uint32_t hash;
        };
        std::vector<Stem> stems;
        std::string text;
        const auto& files = index.files();
        for (std::size_t p = 0; p < files.size(); ++p) {
            const std::string_view name = files[p].name;
            if (name.size() <= 4 || !equals_ignore_case(name.substr(name.size() - 4), ".zip"))
                continue;
            const std::size_t from = text.size();
            text += upper(name.substr(0, name.size() - 4));
            const std::string_view stem(text.data() + from, text.size() - from);
            stems.push_back({p, from, stem.size(), StringIndex::hash(stem)});
        }
        // Each lookup misses the cache on its slot, then on the name the
        // slot points to: both are asked for some lookups ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t j = 0; j < stems.size(); ++j) {
            if (j + 2 * kAhead < stems.size()) index_.prefetch_slot(stems[j + 2 * kAhead].hash);
            if (j + kAhead < stems.size()) {
                const int likely = index_.likely_position(stems[j + kAhead].hash);
                if (likely >= 0) prefetch(&names[static_cast<std::size_t>(likely)]);
            }
            const Stem& s = stems[j];
            const std::string_view stem(text.data() + s.from, s.size);
            for (int i = index_.find_hashed(stem, s.hash, key_at()); i >= 0;
                 i = nextSameName_[static_cast<std::size_t>(i)]) {
                // Of two names that differ only in case the first listed wins.
                int& slot = at[static_cast<std::size_t>(i)];
                if (slot < 0) slot = static_cast<int>(s.file);
            }
        }
        return at;
    }

private:
    StringIndex index_;
    std::vector<int> nextSameName_;
};

// The built-in list, prepared once for the whole run.
const MameList& builtin_list() {
    static const std::unique_ptr<const MameList> list = [] {
        std::vector<MameGame> games;
        const auto& builtin = builtin_mame_games();
        games.reserve(builtin.size());
        for (const BuiltinMameGame& b : builtin) {
            games.push_back(MameGame{b.setname, b.parent, yes_no(b.clone), b.description, b.year,
                                     b.manufacturer, yes_no(b.working)});
        }
        return std::make_unique<const MameList>(std::move(games));
    }();
    return *list;
}

// "YYYY-MM-DD" without the cost of a formatted print per file.
std::string date_text(const std::tm& tm) {
    const int year = tm.tm_year + 1900;
    if (year < 0 || year > 9999) return "1899-12-30";
    const int month = tm.tm_mon + 1, day = tm.tm_mday;
    std::string s = "0000-00-00";
    s[0] = static_cast<char>('0' + year / 1000);
    s[1] = static_cast<char>('0' + year / 100 % 10);
    s[2] = static_cast<char>('0' + year / 10 % 10);
    s[3] = static_cast<char>('0' + year % 10);
    s[5] = static_cast<char>('0' + month / 10 % 10);
    s[6] = static_cast<char>('0' + month % 10);
    s[8] = static_cast<char>('0' + day / 10 % 10);
    s[9] = static_cast<char>('0' + day % 10);
    return s;
}

std::optional<FileFacts> facts_of(const std::optional<platform::FileStatus>& status) {
    if (!status) return std::nullopt;
    return FileFacts{date_text(status->modified), status->size};
}

const eemurec* record(const Context& ctx, int number) {
    const auto& records = ctx.registry.emurecarray;
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) return nullptr;
    return &records[static_cast<std::size_t>(number) - 1];
}

// Where a stored folder (program-relative or absolute) is on disk.
std::string stored_folder_path(const Context& ctx, const std::string& stored) {
    return with_separator(resolve_path(ctx, trim(stored)));
}

// The file names that are no games of one emulator, prepared once.
class Exclusions {
public:
    explicit Exclusions(const eemurec& rec)
        : program_(upper(strip_short_extension(rec.programfile))) {
        const std::string list = rec.excludedfiles;
        std::size_t start = 0;
        while (start <= list.size()) {
            auto end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            const std::string name = upper(trim(std::string_view(list).substr(start, end - start)));
            if (!name.empty()) names_.push_back(name);
            start = end + 1;
        }
    }

    bool excludes(std::string_view fileName) const {
        const std::string stem = strip_short_extension(fileName);
        if (stem.size() >= program_.size() &&
            equals_ignore_case(std::string_view(stem).substr(0, program_.size()), program_))
            return true;
        if (names_.empty()) return false;
        const std::string name = trim(fileName);
        for (const auto& n : names_)
            if (equals_ignore_case(n, name)) return true;
        return false;
    }

private:
    std::string program_;
    std::vector<std::string> names_;
};

// One ROM folder slot of the Settings MAME block.
struct RomFolder {
    int slot;
    // A copy: a lookup made for a found game may apply another MAME record.
    std::string held;
    FolderIndex* index;  // shared by slots naming the same folder
};

class MameSearch {
public:
    MameSearch(Context& ctx, Progress& progress, const MameGameSink& found)
        : ctx_(ctx), progress_(progress), found_(found) {
        hideMerged_ = ctx.settings.hidemergedclones;
        const auto& slots = ctx.settings.romfolders;
        std::vector<std::pair<const std::string*, FolderIndex*>> toList;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (trim(slots[i]).empty()) continue;
            const std::string path = stored_folder_path(ctx, slots[i]);
            auto it = indexes_.find(path);
            if (it == indexes_.end()) {
                it = indexes_.emplace(path, std::make_unique<FolderIndex>()).first;
                toList.emplace_back(&it->first, it->second.get());
            }
            folders_.push_back({static_cast<int>(i) + 1, slots[i], it->second.get()});
        }
        // The folders are listed at once, each on its own.
        each_at_once(toList.size(),
                     [&](std::size_t k) { *toList[k].second = FolderIndex(*toList[k].first); });
    }

    // The files of the distinct folders.
    std::size_t files_listed() const {
        std::size_t n = 0;
        for (const auto& [path, index] : indexes_) n += index->files().size();
        return n;
    }

    // Every slot, then every entry of the list (only those of `only` when given).
    bool slot_major(const MameList& list, const std::vector<int>* only) {
        const std::size_t n = only ? only->size() : list.games.size();
        const auto entry = [only](std::size_t k) {
            return only ? static_cast<std::size_t>((*only)[k]) : k;
        };
        // Every folder's zips first, so that their facts are read ahead, in
        // the order the tests come to them, while the games are made.
        const auto zips = zips_in_folders(list);
        std::vector<FactsReader::File> wanted;
        for (std::size_t s = 0; s < folders_.size(); ++s) {
            FolderIndex& index = *folders_[s].index;
            if (index.empty()) continue;
            for (std::size_t k = 0; k < n; ++k)
                if (const int p = zips[s][entry(k)]; p >= 0) wanted.push_back({&index, p});
        }
        const FactsReader reader(std::move(wanted));
        for (std::size_t s = 0; s < folders_.size(); ++s) {
            // An empty or missing folder holds no game: nothing to test.
            if (folders_[s].index->empty()) {
                if (load_cancelled(ctx_, progress_)) return false;
                continue;
            }
            for (std::size_t k = 0; k < n; ++k) {
                test(folders_[s], list, zips[s], entry(k));
                if (load_cancelled(ctx_, progress_)) return false;
            }
        }
        return true;
    }

    // Every entry, then every slot.
    bool entry_major(const MameList& list) {
        const auto zips = zips_in_folders(list);
        std::vector<FactsReader::File> wanted;
        for (std::size_t i = 0; i < list.games.size(); ++i)
            for (std::size_t s = 0; s < folders_.size(); ++s)
                if (const int p = zips[s][i]; p >= 0) wanted.push_back({folders_[s].index, p});
        const FactsReader reader(std::move(wanted));
        for (std::size_t i = 0; i < list.games.size(); ++i) {
            for (std::size_t s = 0; s < folders_.size(); ++s) test(folders_[s], list, zips[s], i);
            if (load_cancelled(ctx_, progress_)) return false;
        }
        return true;
    }

private:
    // For each slot, the position of each entry's zip in its folder; the
    // folders are looked through at once, each on its own.
    std::vector<std::vector<int>> zips_in_folders(const MameList& list) const {
        std::vector<std::vector<int>> zips(folders_.size());
        each_at_once(folders_.size(),
                     [&](std::size_t s) { zips[s] = list.zips_in(*folders_[s].index); });
        return zips;
    }

    // Entry i in folder f: its own zip, else (merged clones shown) its parent's.
    void test(RomFolder& f, const MameList& list, const std::vector<int>& zips, std::size_t i) {
        FolderIndex& index = *f.index;
        int position = zips[i];
        // A vanished zip counts as missing.
        if (position >= 0 && !index.facts(position)) position = -1;
        bool throughParent = false;
        if (position < 0 && !hideMerged_ && list.games[i].clone) {
            const int parent = list.parentEntry[i];
            if (parent >= 0)
                position = zips[static_cast<std::size_t>(parent)];
            else if (!list.parentZip[i].empty())
                position = index.find_upper(list.parentZip[i]);
            if (position >= 0 && !index.facts(position)) position = -1;
            throughParent = position >= 0;
        }
        if (position < 0) return;
        found_(MameGameFound{list.games[i], f.slot, f.held, throughParent, *index.facts(position)});
    }

    Context& ctx_;
    Progress& progress_;
    const MameGameSink& found_;
    bool hideMerged_ = true;
    std::unordered_map<std::string, std::unique_ptr<FolderIndex>> indexes_;
    std::vector<RomFolder> folders_;
};

}  // namespace

// --- FolderIndex ---

FolderIndex::FolderIndex() = default;
FolderIndex::~FolderIndex() = default;
FolderIndex::FolderIndex(FolderIndex&&) noexcept = default;
FolderIndex& FolderIndex::operator=(FolderIndex&&) noexcept = default;

FolderIndex::FolderIndex(const std::string& folder) {
    const auto real = platform::find_existing(folder);
    if (!real) return;
    folder_ = with_separator(*real);
    for (auto& entry : platform::list_folder(folder_))
        if (!entry.isDir) files_.push_back({std::move(entry.name)});
    prepare_facts();
}

FolderIndex::FolderIndex(std::string realFolder, std::vector<std::string> names)
    : folder_(std::move(realFolder)) {
    files_.reserve(names.size());
    for (std::string& name : names) files_.push_back({std::move(name)});
    prepare_facts();
}

void FolderIndex::prepare_facts() {
    facts_.resize(files_.size());
    state_ = std::make_unique<std::atomic<unsigned char>[]>(files_.size());
    for (std::size_t p = 0; p < files_.size(); ++p)
        state_[p].store(kUnread, std::memory_order_relaxed);
    if (!files_.empty()) handle_ = std::make_unique<platform::FolderFiles>(folder_);
}

int FolderIndex::find(std::string_view name) const {
    return find_upper(upper(name));
}

int FolderIndex::find_upper(std::string_view upperName) const {
    if (!indexed_) {
        indexed_ = true;
        byUpperName_.reserve(files_.size());
        for (std::size_t p = 0; p < files_.size(); ++p)
            byUpperName_.emplace(upper(files_[p].name), static_cast<int>(p));
    }
    const auto it = byUpperName_.find(upperName);
    return it == byUpperName_.end() ? -1 : it->second;
}

const std::optional<FileFacts>& FolderIndex::facts(int position) {
    const auto p = static_cast<std::size_t>(position);
    for (;;) {
        const unsigned char state = state_[p].load(std::memory_order_acquire);
        if (state == kRead) break;
        if (state == kUnread) {
            if (take_and_read(p)) break;
        } else if (!reader_ || !reader_->read_from_end()) {
            // A helper has it: one stat, a few microseconds.
            std::this_thread::yield();
        }
    }
    return facts_[p];
}

bool FolderIndex::take_and_read(std::size_t p) {
    unsigned char expected = kUnread;
    if (!state_[p].compare_exchange_strong(expected, kReading, std::memory_order_acq_rel))
        return false;
    try {
        facts_[p] = facts_of(handle_->status(files_[p].name));
    } catch (...) {
        // Left for another try, so no one waits for it for ever.
        state_[p].store(kUnread, std::memory_order_release);
        throw;
    }
    state_[p].store(kRead, std::memory_order_release);
    return true;
}

// --- FactsReader ---

FactsReader::FactsReader(std::vector<File> files) : files_(std::move(files)) {
    // Below this a thread costs more than it saves.
    constexpr std::size_t kShareFrom = 2048;
    if (files_.size() < kShareFrom) return;
    end_.store(files_.size(), std::memory_order_relaxed);
    for (const File& f : files_) f.index->reader_ = this;
    // The owner's thread makes the games meanwhile and reads what it comes
    // to first, so one helper fewer than the processors.
    const std::size_t helpers = helper_threads();
    try {
        for (std::size_t i = 0; i < helpers; ++i) helpers_.emplace_back([this] { read(); });
    } catch (...) {
        // No thread to be had: the owner reads every file itself.
    }
}

FactsReader::~FactsReader() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& t : helpers_) t.join();
    for (const File& f : files_) f.index->reader_ = nullptr;
}

void FactsReader::read() {
    // A few files per turn: the helpers share one counter.
    constexpr std::size_t kTurn = 32;
    try {
        while (!stop_.load(std::memory_order_relaxed)) {
            const std::size_t from = next_.fetch_add(kTurn, std::memory_order_relaxed);
            const std::size_t end = end_.load(std::memory_order_relaxed);
            if (from >= end) return;
            const std::size_t to = std::min(end, from + kTurn);
            for (std::size_t i = from; i < to; ++i)
                files_[i].index->take_and_read(static_cast<std::size_t>(files_[i].position));
        }
    } catch (...) {
        // The files left are read by the owner as it comes to them.
    }
}

bool FactsReader::read_from_end() {
    constexpr std::size_t kTurn = 8;
    std::size_t end = end_.load(std::memory_order_relaxed);
    std::size_t from;
    do {
        const std::size_t front = next_.load(std::memory_order_relaxed);
        if (end <= front) return false;
        from = end - std::min(kTurn, end - front);
    } while (!end_.compare_exchange_weak(end, from, std::memory_order_relaxed));
    // A file both ends reached is read once: the first to take it reads it.
    for (std::size_t i = from; i < end; ++i)
        files_[i].index->take_and_read(static_cast<std::size_t>(files_[i].position));
    return true;
}

std::optional<FileFacts> file_facts(const std::string& path) {
    return facts_of(platform::file_status(path));
}

bool load_cancelled(Context& ctx, Progress& progress) {
    progress.pump();
    if (progress.stop_requested()) ctx.flags.loadcancelled = true;
    return ctx.flags.loadcancelled;
}

// --- MAME ---

bool discover_mame_games(Context& ctx, int emulator, Progress& progress, const MameGameSink& found,
                         const std::function<void(std::size_t)>& listed) {
    apply_mame_record(ctx, emulator);
    const GameInfoTxt file = read_gameinfo_txt(ctx, ctx.settings.mamefolder);
    MameSearch search(ctx, progress, found);
    if (listed) listed(search.files_listed());
    if (file.status == GameInfoTxtStatus::Missing || file.status == GameInfoTxtStatus::Rejected)
        return search.slot_major(builtin_list(), nullptr);

    std::vector<MameGame> games;
    games.reserve(file.games.size());
    for (const MameListEntry& e : file.games) {
        if (e.name.empty()) continue;
        games.push_back(
            MameGame{e.name, e.parent, e.clone, e.description, e.year, e.manufacturer, e.working});
    }
    const MameList list(std::move(games));
    if (!search.entry_major(list)) return false;
    if (file.status == GameInfoTxtStatus::Complete) return true;

    // A file read part-way: the built-in list fills in the sets the file did
    // not reach, without listing a set twice.
    const MameList& builtin = builtin_list();
    std::vector<int> rest;
    for (std::size_t i = 0; i < builtin.games.size(); ++i)
        if (list.find(builtin.names[i]) < 0) rest.push_back(static_cast<int>(i));
    return search.slot_major(builtin, &rest);
}

// --- other emulators ---

bool emulator_program_exists(Context& ctx, const eemurec& rec) {
    const std::string file = trim(rec.programfile);
    if (file.empty()) return false;
    const std::string path = stored_folder_path(ctx, rec.programfolder) + file;
    if (platform::file_exists(path)) return true;
    // The port rule: "ZINC.EXE" may be the executable "zinc".
    return file.size() > 4 && equals_ignore_case(file.substr(file.size() - 4), ".EXE") &&
           platform::file_exists(path.substr(0, path.size() - 4));
}

bool takes_part_in_game_scan(Context& ctx, const eemurec& rec) {
    if (trim(rec.description).empty()) return false;
    if (trim(rec.status).rfind('Y', 0) != 0) return false;
    if (parse_extension_list(rec.extensions).empty()) return false;
    bool hasFolder = false;
    for (const auto& f : rec.gamefolders) hasFolder = hasFolder || !trim(f).empty();
    return hasFolder && emulator_program_exists(ctx, rec);
}

bool is_excluded_game_file(const eemurec& rec, std::string_view fileName) {
    return Exclusions(rec).excludes(fileName);
}

bool discover_other_games(Context& ctx, int emulator, Progress& progress,
                          const OtherGameSink& found, std::vector<std::string>* unstorable,
                          const std::function<void(std::size_t)>& listed) {
    const eemurec* stored = record(ctx, emulator);
    if (!stored) return true;
    // A copy: the sink may change the registry.
    const eemurec rec = *stored;
    if (!takes_part_in_game_scan(ctx, rec)) return true;
    const auto extensions = parse_extension_list(rec.extensions);
    const Exclusions exclusions(rec);
    for (const std::string& held : rec.gamefolders) {
        if (trim(held).empty()) continue;
        const auto real = platform::find_existing(stored_folder_path(ctx, held));
        if (!real) continue;
        const std::string folder = with_separator(*real);
        const auto entries = platform::list_folder(folder);
        if (listed) listed(entries.size());
        std::vector<std::size_t> games;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            if (!entry.isDir && extension_matches(extensions, entry.name) &&
                !exclusions.excludes(entry.name)) {
                games.push_back(i);
                names.push_back(entry.name);
            }
        }
        // The games' files are read ahead while their games are made, in
        // listing order.
        FolderIndex index(folder, std::move(names));
        std::vector<FactsReader::File> wanted;
        wanted.reserve(games.size());
        for (std::size_t k = 0; k < games.size(); ++k)
            wanted.push_back({&index, static_cast<int>(k)});
        const FactsReader reader(std::move(wanted));
        std::size_t next = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (next < games.size() && games[next] == i) {
                const auto& entry = entries[i];
                const auto& facts = index.facts(static_cast<int>(next++));
                if (has_line_break(entry.name)) {
                    if (unstorable) unstorable->push_back(held + entry.name);
                } else if (facts) {
                    // (A file that vanished since the listing is no game.)
                    found(OtherGameFound{held, entry.name, *facts});
                }
            }
            if (load_cancelled(ctx, progress)) return false;
        }
    }
    return true;
}

}  // namespace tav
