/*
 * Keeps the emulator scan dialog's choices in scandata.txt and writes each scan's results log.
 * initial_scan_options first builds the defaults: the root of the program folder's drive,
 * exclusion on, no log, and the platform's non-game folders that exist, upper-cased. It then lays
 * load_scan_data over them, so any value the file holds wins. One static keyed format both reads
 * and writes the file, which keeps scan_data_text and apply_scan_data_text in step. Writes are
 * refused in read-only mode, and log_scan_results is the call that closes every scan.
 */
#include "discovery/scan_data.h"

#include "config/config_files.h"
#include "core/keyed_text.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// scandata.txt: after its header (never checked), a three-character code,
// right-aligned, and the value without a separator. The file's list of
// excluded folders replaces the defaults.
const keyed::Format<ScanOptions>& scan_data_format() {
    using namespace keyed;
    using O = ScanOptions;
    // Built on the first call and reused after that. The same field list drives both reading and
    // writing, so codes 1 to 4 map to the same members both ways.
    static const Format<O> format(  //
        LineShape::columns(3), {kScanDataHeader, Header::Check::Skipped},
        {
            existing_folder(1, &O::initialFolder),
            flag_unless_no(2, &O::excludeNonGameFolders),
            existing_folder_lines(3, &O::excludedFolders),
            flag_unless_no(4, &O::saveScanLog),
        });
    return format;
}

}  // namespace

const std::vector<std::string>& excluded_folder_candidates() {
    return platform::non_game_folders();
}

std::vector<std::string> default_excluded_folders() {
    std::vector<std::string> out;
    for (const auto& folder : excluded_folder_candidates()) {
        // Folders that are missing on this machine are dropped, so only existing ones reach the
        // default exclusion list.
        if (!platform::folder_exists(folder)) continue;
        out.push_back(upper(folder));
    }
    return out;
}

ScanOptions initial_scan_options(Context& ctx) {
    ScanOptions options;
    options.initialFolder = platform::drive_root(ctx.programFolder);
    options.excludeNonGameFolders = true;
    options.saveScanLog = false;
    options.excludedFolders = default_excluded_folders();
    // The result is ignored: with no readable file the defaults set above stay as they are.
    load_scan_data(ctx, options);
    return options;
}

void apply_scan_data_text(std::string_view text, ScanOptions& options) {
    scan_data_format().read(text, options);
}

bool load_scan_data(Context& ctx, ScanOptions& options) {
    const auto text = read_text_file(tavcfg_file(ctx, kScanDataFileName));
    if (!text) return false;
    apply_scan_data_text(*text, options);
    return true;
}

std::string scan_data_text(const ScanOptions& options) {
    return scan_data_format().text(options);
}

bool save_scan_data(Context& ctx, const ScanOptions& options) {
    if (ctx.flags.readonlymode) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, kScanDataFileName),
                                             scan_data_text(options));
}

bool save_scan_log(Context& ctx, const std::vector<std::string>& resultLines) {
    if (ctx.flags.readonlymode) return false;
    std::string text;
    // Each result goes through one_line and then gets CR LF, so one entry takes exactly one line
    // of the log. An empty vector writes an empty file.
    for (const auto& line : resultLines) text += one_line(line) + "\r\n";
    return platform::replace_file_atomically(tavcfg_file(ctx, kScanLogFileName), text);
}

void log_scan_results(Context& ctx, bool saveLog, const std::vector<std::string>& resultLines,
                      bool automatic) {
    if (!saveLog) return;
    // Success only when this write succeeded: an older log left on disk is
    // not this scan's log.
    const bool saved = save_scan_log(ctx, resultLines);
    // Automatic scans still save the log when asked, but they show no message either way.
    if (automatic) return;
    // The path in the message is built here from the program folder rather than taken from
    // tavcfg_file.
    const std::string path = ctx.programFolder + "TAVCFG/" + kScanLogFileName;
    if (saved) {
        ctx.dialogs.message("Tavrin.exe's Emulator scan results log has been saved to: -\n" + path,
                            Icon::Information);
    } else {
        ctx.dialogs.message(
            "Tavrin.exe's Emulator scan results log could not be has been saved to: -\n" + path +
                "\nPlease check your file access permissions and that another application isn't"
                "\ncurrently using that file.",
            Icon::Error);
    }
}

}  // namespace tav
