// tavrin-cli: drives the front end's libraries without windows, for
// scripting a cabinet, benchmarks and tests.
#include <iostream>
#include <optional>

#include "app/cli_commands.h"
#include "app/cli_host.h"
#include "catalogue/builtin_data.h"
#include "frontend/startup.h"
#include "platform/platform.h"

namespace {

int usage() {
    std::cerr
        << "usage: tavrin-cli [--program-folder DIR] [--password TEXT] COMMAND ...\n\ncommands:\n";
    for (const auto& c : tav::cli::commands())
        std::cerr << "  " << c.name << (c.usage[0] ? " " : "") << c.usage << '\n';
    return 2;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string programFolder = tav::platform::executable_folder();
    std::optional<std::string> password;
    std::size_t i = 0;
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        if (args[i] == "--program-folder" && i + 1 < args.size()) {
            programFolder = args[i + 1];
            i += 2;
        } else if (args[i] == "--password" && i + 1 < args.size()) {
            password = args[i + 1];
            i += 2;
        } else if (args[i] == "--help") {
            usage();
            return 0;
        } else {
            return usage();
        }
    }
    if (i >= args.size()) return usage();
    if (!tav::platform::folder_exists(programFolder)) {
        std::cerr << "tavrin-cli: program folder not found: " << programFolder << '\n';
        return 1;
    }
    const std::string name = args[i];
    const tav::cli::Args rest(args.begin() + static_cast<long>(i) + 1, args.end());
    for (const auto& c : tav::cli::commands()) {
        if (name != c.name) continue;
        tav::cli::StderrDialogs dialogs;
        dialogs.password = password;
        tav::NullProgress progress;
        tav::Context ctx(programFolder, dialogs, progress);
        tav::platform::set_current_folder(ctx.programFolder);
        try {
            // Here rather than in each command, so that none can write
            // before the read-only marker is known.
            tav::check_readonly_marker(ctx);
            return c.run(ctx, rest);
        } catch (const std::exception& e) {
            std::cerr << "tavrin-cli: " << e.what() << '\n';
            return 1;
        }
    }
    std::cerr << "tavrin-cli: unknown command: " << name << '\n';
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    // A platform without an implementation fails at its first call; say so
    // instead of aborting.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavrin-cli: " << e.what() << '\n';
        return 1;
    }
}
