#include "catalogue/builtin_data.h"
#include "app/cli_commands.h"

#include "config/registry.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/startup.h"
#include "core/storage.h"

namespace tav::cli {

// Each command lives in a cli_<name>.cpp of its own.
int cmd_settings(Context& ctx, const Args& args);
int cmd_emulators(Context& ctx, const Args& args);
int cmd_builtin_list(Context& ctx, const Args& args);
int cmd_rebuild(Context& ctx, const Args& args);
int cmd_list(Context& ctx, const Args& args);
int cmd_scan_emulators(Context& ctx, const Args& args);
int cmd_command_line(Context& ctx, const Args& args);
int cmd_launch(Context& ctx, const Args& args);

std::unique_ptr<GameTable> start_up_to_registry(Context& ctx) {
    check_readonly_marker(ctx);
    set_default_folder_settings(ctx);
    set_copy_delete_defaults(ctx);
    if (!ctx.flags.readonlymode) make_folder(ctx.tavcfg());
    auto table = open_game_table(ctx);
    if (!table) return nullptr;
    load_settings(ctx, true);
    if (load_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
    return table;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"settings", "", cmd_settings},
        {"emulators", "", cmd_emulators},
        {"builtin-list", "", cmd_builtin_list},
        {"rebuild", "", cmd_rebuild},
        {"list", "", cmd_list},
        {"scan-emulators", "[--exclude-non-game] [--log] [FOLDER]", cmd_scan_emulators},
        {"command-line", "GAME-FILE [--emulator DESCRIPTION]", cmd_command_line},
        {"launch", "GAME-FILE [--emulator DESCRIPTION]", cmd_launch},
    };
    return all;
}

}  // namespace tav::cli
