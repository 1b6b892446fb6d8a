// Game discovery: which files in an emulator's folders count as its games.
//
// A MAME build's games are the sets of its game list (gameinfo.txt in its
// folder, else the built-in list) whose zip lies in one of its ROM folders,
// or, for a clone, whose parent's (merged) zip does. Another emulator's
// games are the files of its game folders that match its masks and are not
// excluded. Every folder is listed once into a case-insensitive index and
// the existence tests are answered from it; only the files found are
// stat'ed, for their date and size. Nothing descends into sub-folders.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "records/emulator_record.h"

namespace tav::platform {
class FolderFiles;
}

namespace tav {

struct Context;
class Progress;

// Date ("YYYY-MM-DD", local time) and size of a file found in a listing.
struct FileFacts {
    std::string date;
    std::uint64_t size = 0;
};

class FactsReader;

// One folder listed once: its files (not its sub-folders) in file-system
// order, looked up by name without regard to letter case.
class FolderIndex {
public:
    struct File {
        std::string name;  // as on disk
    };

    FolderIndex();
    // Lists `folder` (an absolute path, found ignoring letter case). A missing
    // or unreadable folder gives an empty index.
    explicit FolderIndex(const std::string& folder);
    // The files `names` of `realFolder` (as on disk, with its separator),
    // listed already by the caller.
    FolderIndex(std::string realFolder, std::vector<std::string> names);
    ~FolderIndex();
    FolderIndex(FolderIndex&&) noexcept;
    FolderIndex& operator=(FolderIndex&&) noexcept;

    // The folder as on disk, with a trailing separator; empty when missing.
    const std::string& real_folder() const { return folder_; }
    const std::vector<File>& files() const { return files_; }
    bool empty() const { return files_.empty(); }

    // Position of the file called `name` ignoring case, or -1. With two
    // names that differ only in case, the first listed wins.
    int find(std::string_view name) const;
    // The same for a name already in upper case.
    int find_upper(std::string_view upperName) const;
    // Date and size of the file at `position`, read once and remembered;
    // nullopt when it vanished since the listing (or is no longer a file).
    // A file a FactsReader's helper is reading is waited for, reading
    // meanwhile files the helper would come to last.
    const std::optional<FileFacts>& facts(int position);

private:
    friend class FactsReader;
    enum : unsigned char { kUnread, kReading, kRead };
    void prepare_facts();
    // Reads the file at `p` unless another thread has taken it; true when
    // this call read it.
    bool take_and_read(std::size_t p);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::string folder_;
    std::vector<File> files_;
    std::vector<std::optional<FileFacts>> facts_;
    // Per file: kUnread, kReading or kRead; a helper thread may read a file
    // while the owner asks for another.
    std::unique_ptr<std::atomic<unsigned char>[]> state_;
    FactsReader* reader_ = nullptr;  // while one reads ahead in this folder
    std::unique_ptr<platform::FolderFiles> handle_;
    // Made on the first lookup by name: the MAME search matches names its own way.
    mutable std::unordered_map<std::string, int, Hash, std::equal_to<>> byUpperName_;
    mutable bool indexed_ = false;
};

// Reads the facts of many files, in the order given, on helper threads
// while the owner of the indexes goes on making games of the files read:
// FolderIndex::facts reads a file itself when no helper has come to it
// yet; when a helper is reading it, it reads files from the far end of
// the order meanwhile, so both threads stay busy until they meet. Few
// files get no helper. The helpers stop, leaving the rest unread, when it
// is destroyed, which must come before the indexes go.
class FactsReader {
public:
    struct File {
        FolderIndex* index;
        int position;
    };
    explicit FactsReader(std::vector<File> files);
    ~FactsReader();
    FactsReader(const FactsReader&) = delete;
    FactsReader& operator=(const FactsReader&) = delete;

private:
    friend class FolderIndex;
    void read();
    // Reads a few files from the far end; false when none was left.
    bool read_from_end();

    std::vector<File> files_;
    std::atomic<std::size_t> next_{0};
    // Files from here on are the owner's; it takes them from the end.
    std::atomic<std::size_t> end_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
};

// Date and size of the file at exactly `path` (no letter-case lookup).
std::optional<FileFacts> file_facts(const std::string& path);

// --- MAME ---

// One game of a MAME game list (built-in or gameinfo.txt), as views into
// the list that holds it.
struct MameGame {
    std::string_view name;    // ROM set name
    std::string_view parent;  // the set whose zip may hold this one's ROMs, or ""
    bool clone = false;
    std::string_view description;
    std::string_view year;
    std::string_view manufacturer;
    bool working = false;
};

// A game found for a MAME emulator.
struct MameGameFound {
    const MameGame& game;
    int slot;                      // 1-based ROM folder slot
    const std::string& romFolder;  // the slot's text, as held
    bool throughParent;            // found only through its parent's zip
    const FileFacts& file;         // the zip the game is found in
};
using MameGameSink = std::function<void(const MameGameFound&)>;

// Game discovery for MAME emulator `emulator` (1-based): applies its record
// to the Settings MAME fields, takes gameinfo.txt from its folder when
// usable (else the built-in list; a file read part-way is followed by the
// built-in sets it did not name) and reports each (ROM folder, list entry)
// pair present: with the built-in list slot by slot, with gameinfo.txt
// entry by entry. `progress` is pumped after each list entry; answers false
// when the load was cancelled (ctx.flags.loadcancelled set).
// `listed`, when given, is told the number of files in the ROM folders
// before the first game is reported, so the finder can make room at once.
bool discover_mame_games(Context& ctx, int emulator, Progress& progress, const MameGameSink& found,
                         const std::function<void(std::size_t)>& listed = {});

// --- other emulators ---

// A game found for another emulator.
struct OtherGameFound {
    const std::string& gameFolder;  // the game folder entry, as held
    const std::string& fileName;    // the file's name on disk
    const FileFacts& file;
};
using OtherGameSink = std::function<void(const OtherGameFound&)>;

// The program file `programfolder` + `programfile` exists (an executable
// named like a ".EXE" program less ".EXE" counts as that program).
bool emulator_program_exists(Context& ctx, const eemurec& rec);
// The record takes part in the game scan: a description, its program
// present, active, at least one extension and at least one game folder.
bool takes_part_in_game_scan(Context& ctx, const eemurec& rec);
// A file of the game folders that is no game: its name less a short
// extension begins with the program's (ZINC.EXE excludes zincfix.zip), or
// it is one of the ';'-separated `excludedfiles`. Letter case is ignored.
bool is_excluded_game_file(const eemurec& rec, std::string_view fileName);

// Game discovery for a non-MAME emulator `emulator` (1-based): every
// matching file of every game folder, folder by folder in list order and
// in file-system order within a folder. A file whose name holds a line
// break is no game (the list files could not give its name back); its
// game folder entry + name is added to `unstorable` when given. Pumps
// `progress` after each directory entry; answers false when the load was
// cancelled. `listed`, when given, is told the number of entries of each
// game folder before its games are reported.
bool discover_other_games(Context& ctx, int emulator, Progress& progress,
                          const OtherGameSink& found,
                          std::vector<std::string>* unstorable = nullptr,
                          const std::function<void(std::size_t)>& listed = {});

// Pumps the progress and notes a stop as a cancelled load; true when the
// load is cancelled.
bool load_cancelled(Context& ctx, Progress& progress);

}  // namespace tav
