// The emulator scan's choices (TAVCFG/scandata.txt), its default non-game
// folders and its results log (TAVCFG/ScanLog.txt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"

namespace tav {

inline constexpr const char* kScanDataFileName = "scandata.txt";
inline constexpr const char* kScanLogFileName = "ScanLog.txt";
inline constexpr const char* kScanDataHeader =
    "Tavrin.exe Scan Settings - you can safely delete this file at any time.";

// What the scan dialog's controls hold.
struct ScanOptions {
    std::string initialFolder = "/";  // where the drive walk starts, trailing '/'
    bool excludeNonGameFolders = true;
    bool saveScanLog = false;
    // The non-game folder list: full paths with a trailing '/'. The drive walk
    // lists them but enters none of their sub-folders.
    std::vector<std::string> excludedFolders;
};

// The system folders that hold no games and can be huge or endless (the
// platform's list), in upper case, each only when it exists.
std::vector<std::string> default_excluded_folders();
// Every candidate of that list as it is on disk, existing or not.
const std::vector<std::string>& excluded_folder_candidates();

// The dialog's state when it is shown: the root of the program folder's drive,
// exclusion on, no log, the default excluded folders, then scandata.txt
// applied when present.
ScanOptions initial_scan_options(Context& ctx);

// Applies scandata.txt to `options`; false (options untouched) when the
// file is missing or cannot be read.
bool load_scan_data(Context& ctx, ScanOptions& options);
// Applies the text of a scandata.txt (the same rules, without the file).
void apply_scan_data_text(std::string_view text, ScanOptions& options);
// The exact bytes of scandata.txt for `options`.
std::string scan_data_text(const ScanOptions& options);
// Writes scandata.txt; false in read-only mode or when the write fails.
bool save_scan_data(Context& ctx, const ScanOptions& options);

// Writes the result lines to ScanLog.txt; false in read-only mode or when
// the write fails.
bool save_scan_log(Context& ctx, const std::vector<std::string>& resultLines);
// The end of every scan: when `saveLog`, saves the log and (unless
// `automatic`) tells the user whether it was saved.
void log_scan_results(Context& ctx, bool saveLog, const std::vector<std::string>& resultLines,
                      bool automatic);

}  // namespace tav
