// tavrin-cli export / make-gameinfo: the grid's export and the creation of
// an emulator's gameinfo.dat, without their dialogs.
#include <iostream>

#include "app/cli_commands.h"
#include "core/text.h"
#include "maintenance/gameinfo_creation.h"
#include "maintenance/grid_export.h"

namespace tav::cli {

namespace {

constexpr const char* kExportUsage = "FILE --type txt|csv|htm|xml|xls";
constexpr const char* kGameinfoUsage = "DESCRIPTION [--overwrite]";

// Prints the reason and this command's usage line to stderr and answers 2, the exit code for usage
// errors.
int usage_error(const char* command, const char* usage, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << ' ' << usage << '\n';
    return 2;
}

}  // namespace

int cmd_export(Context& ctx, const Args& args) {
    std::string file;
    std::optional<ExportType> type;
    // The first non-empty argument other than --type becomes FILE; a second one, or an empty
    // argument, is a usage error. --type may come before or after FILE, and a repeated --type
    // replaces the earlier one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--type") {
            if (i + 1 >= args.size())
                return usage_error("export", kExportUsage, "--type needs a type");
            // The pre-increment consumes the type name, so the error below quotes args[i], the
            // unknown name itself.
            type = export_type_named(args[++i]);
            if (!type) return usage_error("export", kExportUsage, "unknown type: " + args[i]);
        } else if (file.empty() && !args[i].empty()) {
            file = args[i];
        } else {
            return usage_error("export", kExportUsage, "unexpected argument: " + args[i]);
        }
    }
    // Both checks come before start_up, so a bad command line is refused without opening the game
    // table.
    if (file.empty()) return usage_error("export", kExportUsage, "missing FILE");
    if (!type) return usage_error("export", kExportUsage, "missing --type");
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    // The message names the file written; it goes to stderr with the others.
    const auto outcome = session->frontend.export_grid(ExportRequest{file, *type});
    // Every ExportOutcome other than Written answers 1.
    return outcome == Frontend::ExportOutcome::Written ? 0 : 1;
}

int cmd_make_gameinfo(Context& ctx, const Args& args) {
    std::string description;
    bool overwrite = false;
    // A whitespace-only argument does not count as DESCRIPTION; it falls to the usage error, as
    // does a second description. --overwrite may appear anywhere and more than once.
    for (const std::string& a : args) {
        if (a == "--overwrite") {
            overwrite = true;
        } else if (description.empty() && !trim(a).empty()) {
            description = a;
        } else {
            return usage_error("make-gameinfo", kGameinfoUsage, "unexpected argument: " + a);
        }
    }
    if (description.empty())
        return usage_error("make-gameinfo", kGameinfoUsage, "missing DESCRIPTION");
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return 1;
    // Without --overwrite the mode is Ask; under StderrDialogs, any question put through message()
    // is printed and gets its default answer.
    const auto outcome = session->frontend.create_gameinfo_file(
        description, overwrite ? GameinfoOverwrite::Yes : GameinfoOverwrite::Ask);
    // An empty optional is read here as an empty catalogue, so that is the reason printed.
    if (!outcome) {
        std::cerr << "tavrin-cli make-gameinfo: the catalogue holds no games\n";
        return 1;
    }
    // Every GameinfoCreation other than Created answers 1.
    return *outcome == GameinfoCreation::Created ? 0 : 1;
}

}  // namespace tav::cli
