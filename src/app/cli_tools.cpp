// tavrin-cli mame-game-list / verify-roms: the MAME tools of the options
// dialog, run on a MAME emulator of the registry.
#include <iostream>

#include "app/cli_commands.h"
#include "config/registry.h"
#include "core/text.h"
#include "tools/mame_tools.h"

namespace tav::cli {

namespace {

int usage_error(const char* command, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << " [--emulator DESCRIPTION]\n";
    return 2;
}

// The emulator named by --emulator, else the first MAME emulator; 0 with
// the reason on stderr when there is none. -1 for a usage error.
int chosen_emulator(Context& ctx, const char* command, const Args& args) {
    std::string description;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--emulator" && i + 1 < args.size()) {
            description = args[++i];
        } else {
            usage_error(command, args[i] == "--emulator" ? "--emulator needs a description"
                                                         : "unexpected argument: " + args[i]);
            return -1;
        }
    }
    if (!description.empty()) {
        const int number = find_emulator(ctx, description);
        if (number == 0 || !is_mame_emulator(ctx, number)) {
            std::cerr << "tavrin-cli " << command << ": no MAME emulator " << description
                      << " in the registry\n";
            return 0;
        }
        return number;
    }
    const int count = static_cast<int>(ctx.registry.emurecarray.size());
    for (int number = 1; number <= count; ++number)
        if (is_mame_emulator(ctx, number)) return number;
    std::cerr << "tavrin-cli " << command << ": no MAME emulator in the registry\n";
    return 0;
}

// The report is written, not opened: there is no desktop to show it on.
class CliToolsHost : public MameToolsHost {
public:
    platform::ShellOpenResult open_report(const std::string&) override {
        return platform::ShellOpenResult::Opened;
    }
};

}  // namespace

int cmd_mame_game_list(Context& ctx, const Args& args) {
    auto session = start_up(ctx, Frontend::Stage::Registry);
    if (!session) return 1;
    const int emulator = chosen_emulator(ctx, "mame-game-list", args);
    if (emulator < 0) return 2;
    if (emulator == 0) return 1;
    return create_mame_game_list(ctx, emulator) == ToolOutcome::Completed ? 0 : 1;
}

int cmd_verify_roms(Context& ctx, const Args& args) {
    // The report takes each set's size and description from the catalogue.
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    const int emulator = chosen_emulator(ctx, "verify-roms", args);
    if (emulator < 0) return 2;
    if (emulator == 0) return 1;
    CliToolsHost host;
    if (verify_mame_roms(ctx, emulator, host) != ToolOutcome::Completed) return 1;
    std::cout << verify_report_path(ctx) << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace tav::cli
