// tavrin-cli scan-emulators: the emulator scan without its dialog. Registers
// what it finds, saves emus.txt and prints the result lines.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/builtin_data.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/storage.h"
#include "discovery/emulator_scan.h"
#include "platform/platform.h"

namespace tav::cli {

namespace {

constexpr const char* kScanUsage =
    "usage: tavrin-cli scan-emulators [--exclude-non-game] [--log] [FOLDER]";

}  // namespace

int cmd_scan_emulators(Context& ctx, const Args& args) {
    bool exclude = false;
    bool log = false;
    std::string folder;
    for (const auto& arg : args) {
        if (arg == "--exclude-non-game") {
            exclude = true;
        } else if (arg == "--log") {
            log = true;
        } else if (arg.rfind("--", 0) == 0 || !folder.empty()) {
            std::cerr << "tavrin-cli scan-emulators: unexpected argument: " << arg << '\n'
                      << kScanUsage << '\n';
            return 2;
        } else {
            folder = arg;
        }
    }
    // By default the drive the program is on, as the scan dialog offers.
    if (folder.empty()) folder = platform::drive_root(ctx.programFolder);
    // Relative to where the command was started (the shell's PWD): the
    // program folder is the working folder by now.
    if (folder.front() != '/') {
        if (const auto pwd = platform::get_env("PWD"); pwd && !pwd->empty() && pwd->front() == '/')
            folder = with_separator(*pwd) + folder;
    }
    folder = platform::absolute_path(folder);
    if (!platform::folder_exists(folder)) {
        std::cerr << "tavrin-cli scan-emulators: folder not found: " << folder << '\n';
        return 1;
    }

    // The state start-up leaves behind, which the scan updates.
    auto session = start_up(ctx, Frontend::Stage::Registry);
    if (!session) return 1;
    // The emulator scan is the refresh dialog's first choice.
    if (!session->host.unlocked(Lock::Refresh)) return 1;

    // The non-game folder list the dialog would show; the check boxes from the flags.
    ScanOptions options = initial_scan_options(ctx);
    options.initialFolder = with_separator(folder);
    options.excludeNonGameFolders = exclude;
    options.saveScanLog = log;

    const ScanResult result = run_emulator_scan(ctx, options, ctx.progress);
    for (const auto& line : result.resultLines) std::cout << line << '\n';
    std::cout.flush();
    if (!result.found.empty() && !result.registrySaved) {
        std::cerr << "tavrin-cli scan-emulators: "
                  << (ctx.flags.readonlymode ? "read-only mode: emus.txt was not saved"
                                             : "emus.txt could not be saved")
                  << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tav::cli
