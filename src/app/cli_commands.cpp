#include "app/cli_commands.h"

namespace tav::cli {

// Each command lives in a cli_<name>.cpp of its own.
int cmd_settings(Context& ctx, const Args& args);
int cmd_emulators(Context& ctx, const Args& args);
int cmd_builtin_list(Context& ctx, const Args& args);

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"settings", "", cmd_settings},
        {"emulators", "", cmd_emulators},
        {"builtin-list", "", cmd_builtin_list},
    };
    return all;
}

}  // namespace tav::cli
