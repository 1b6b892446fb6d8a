#include "discovery/scan_data.h"

#include "config/config_files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr int kCodeInitialFolder = 1;
constexpr int kCodeExclude = 2;
constexpr int kCodeExcludedFolder = 3;
constexpr int kCodeSaveLog = 4;

std::string code_line(int code, std::string_view value) {
    return number_to_text(code, 3) + one_line(value) + "\r\n";
}

}  // namespace

const std::vector<std::string>& excluded_folder_candidates() {
    return platform::non_game_folders();
}

std::vector<std::string> default_excluded_folders() {
    std::vector<std::string> out;
    for (const auto& folder : excluded_folder_candidates()) {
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
    load_scan_data(ctx, options);
    return options;
}

void apply_scan_data_text(std::string_view text, ScanOptions& options) {
    options.excludedFolders.clear();
    LineReader reader(text);
    std::string line;
    bool first = true;
    while (reader.next(line)) {
        if (first) {  // the header line
            first = false;
            continue;
        }
        const int code = text_to_number(line.substr(0, 3));
        const std::string value = line.size() > 3 ? trim(std::string_view(line).substr(3)) : "";
        switch (code) {
            case kCodeInitialFolder:
                if (!value.empty() && platform::folder_exists(value))
                    options.initialFolder = with_separator(value);
                break;
            case kCodeExclude:
                options.excludeNonGameFolders = value != "N";
                break;
            case kCodeExcludedFolder:
                if (!value.empty() && platform::folder_exists(value))
                    options.excludedFolders.push_back(value);
                break;
            case kCodeSaveLog:
                options.saveScanLog = value != "N";
                break;
            default:
                break;
        }
    }
}

bool load_scan_data(Context& ctx, ScanOptions& options) {
    const auto text = read_text_file(tavcfg_file(ctx, kScanDataFileName));
    if (!text) return false;
    apply_scan_data_text(*text, options);
    return true;
}

std::string scan_data_text(const ScanOptions& options) {
    std::string out = std::string(kScanDataHeader) + "\r\n";
    out += code_line(kCodeInitialFolder, options.initialFolder);
    out += code_line(kCodeExclude, yn(options.excludeNonGameFolders));
    for (const auto& folder : options.excludedFolders)
        out += code_line(kCodeExcludedFolder, folder);
    out += code_line(kCodeSaveLog, yn(options.saveScanLog));
    return out;
}

bool save_scan_data(Context& ctx, const ScanOptions& options) {
    if (ctx.flags.readonlymode) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, kScanDataFileName),
                                             scan_data_text(options));
}

bool save_scan_log(Context& ctx, const std::vector<std::string>& resultLines) {
    if (ctx.flags.readonlymode) return false;
    std::string text;
    for (const auto& line : resultLines) text += one_line(line) + "\r\n";
    return platform::replace_file_atomically(tavcfg_file(ctx, kScanLogFileName), text);
}

void log_scan_results(Context& ctx, bool saveLog, const std::vector<std::string>& resultLines,
                      bool automatic) {
    if (!saveLog) return;
    // Success only when this write succeeded: an older log left on disk is
    // not this scan's log.
    const bool saved = save_scan_log(ctx, resultLines);
    if (automatic) return;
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
