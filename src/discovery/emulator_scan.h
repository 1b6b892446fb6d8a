// The emulator scan: walks the disk for executables of the known-emulator
// catalogue and registers (or updates) an emulator record for each one, with
// its game, screenshot and batch folders. The scan dialog (TScanForm) and
// `tavrin-cli scan-emulators` drive it; the options and files are in
// scan_data.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/host.h"
#include "discovery/known_emulators.h"
#include "discovery/scan_data.h"

namespace tav {

// The message of a scan that found nothing (or was stopped while walking).
inline constexpr const char* kNoEmulatorsFoundMessage =
    "Sorry, no viable known Emulators were found. Please click the help button on the main "
    "form for more information.";

// What the dialog shows while a scan runs. Every callback may stay empty.
struct ScanObserver {
    std::function<void(const std::string& folder)> searching;  // the progress line
    std::function<void(int count)> emulatorsFound;             // "Emulators Found:"
    std::function<void(const std::string& line)> resultLine;   // appended to "Scan Results: -"
};

// What the drive walk saw below its start folder, kept for the emulators'
// own folder walks (emulator_scan.cpp).
struct WalkedTree;

// One executable found by the drive walk.
struct FoundEmulator {
    std::string filename;  // the name on disk ("mame", "ZINC.EXE")
    std::string folder;    // absolute, trailing '/'
    int entry = -1;        // index into known_emulators()
    // The drive walk's record of `folder` and all below it, so that
    // registering the emulator lists none of them again; empty: the
    // registration walks the disk.
    std::shared_ptr<const WalkedTree> walked;
    int walkedFolder = -1;
};

// What the folder walk of one emulator gathered. Folders are program-relative
// and kept in discovery order; the counts are of matching files, pictures
// (.png .pcx .gif .bmp) and batch files.
struct EmulatorFolders {
    std::vector<std::string> gameFolders;
    std::vector<std::pair<std::string, int>> gameCounts;
    std::vector<std::pair<std::string, int>> pictureCounts;
    std::vector<std::pair<std::string, int>> batchCounts;
    // Folders (absolute) that held such files but whose stored form would
    // hold a line break: left out of the lists above.
    std::vector<std::string> unstorableFolders;
};

struct ScanResult {
    bool stopped = false;                  // a stop request ended the scan
    std::vector<FoundEmulator> found;      // in the order found
    std::vector<std::string> resultLines;  // as the dialog shows them (empty after a stop)
    bool registrySaved = false;            // emus.txt written and loaded again
    // Programs and folders (absolute) left out because a line break in their
    // names cannot be stored in emus.txt; the user was told once.
    std::vector<std::string> unstorable;
    // The record the options window makes current afterwards (1-based, 0 when
    // nothing was registered) and its label "EMU (n of count) Description".
    int currentRecord = 0;
    std::string currentRecordLabel;
};

// The whole Start Scan: drive walk from options.initialFolder, registration
// of every executable found, save and reload of the registry, then the log
// (log_scan_results). Shows kNoEmulatorsFoundMessage when nothing was found
// or the walk was stopped, and one message listing the programs and folders
// left out because their names hold a line break. Calls progress.pump() after every directory entry
// and ends soon after progress.stop_requested(); a stopped scan registers
// nothing further and saves nothing. `automatic` (the first start) shows no
// log message.
ScanResult run_emulator_scan(Context& ctx, const ScanOptions& options, Progress& progress,
                             const ScanObserver& observer = {}, bool automatic = false);

// --- the parts, for tests and other callers ---

// True when `folder` (the folder being listed) is on the excluded list:
// both upper-cased, with a trailing '/'.
bool is_excluded_folder(const ScanOptions& options, const std::string& folder);

// The drive walk: every file below `options.initialFolder` whose name is a
// known executable (the port rule: "mame" counts as MAME.EXE when it is
// executable). Never follows a link to a folder; skips unreadable folders;
// stays on the start folder's file system (like `find -xdev`), so never
// lists the system's own views (platform::is_never_scanned_folder) nor other
// mounted drives, whatever the exclusion choice says.
// Adds "Found Emulator: <file> in folder <folder>" to `resultLines`. A
// program whose stored folder or name would hold a line break is not found
// but added (absolute) to `unstorable` when given.
std::vector<FoundEmulator> find_known_executables(Context& ctx, const ScanOptions& options,
                                                  Progress& progress, const ScanObserver& observer,
                                                  std::vector<std::string>& resultLines,
                                                  std::vector<std::string>* unstorable = nullptr);

// The folder walk of one emulator from `folder` (absolute), all sub-folders
// but the never-scanned ones, no exclusions; adds a "Found a game/rom folder
// ..." line per new game folder. Folders whose stored form would hold a
// line break go to `unstorableFolders` instead.
EmulatorFolders walk_emulator_folder(Context& ctx, const std::string& folder,
                                     const KnownEmulator& entry, Progress& progress,
                                     const ScanObserver& observer,
                                     std::vector<std::string>& resultLines);

// Registers (or updates) the record of one found executable in
// ctx.registry; answers its 1-based number, 0 when it could not be added.
// Does not save the registry. The folders left out for a line break are
// added to `unstorable` when given.
int register_found_emulator(Context& ctx, const FoundEmulator& found, Progress& progress,
                            const ScanObserver& observer, std::vector<std::string>& resultLines,
                            std::vector<std::string>* unstorable = nullptr);

// `name`, or name + "(2)", "(3)" ... : the first no record has as its
// description (trimmed, ignoring letter case).
std::string unique_emulator_description(const Context& ctx, const std::string& name);

// A folder never taken as a game or screenshot folder: the copy and delete
// work folders, and for a MAME build its own sub-folders (SNAP, CFG, ...).
bool is_work_folder(const std::string& folder, bool mameBuild);

}  // namespace tav
