/*
 * Holds the command table that tavrin-cli dispatches on, plus two helpers its commands share.
 * usage_error handles surplus arguments. start_up builds a windowless Session, opens the game
 * table and runs the front end's start-up up to a chosen stage. Commands that need the catalogue
 * call start_up first and answer 1 on a null result.
 */
#include "app/cli_commands.h"

#include <iostream>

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
int cmd_mame_game_list(Context& ctx, const Args& args);
int cmd_verify_roms(Context& ctx, const Args& args);
int cmd_import(Context& ctx, const Args& args);
int cmd_edit(Context& ctx, const Args& args);
int cmd_export(Context& ctx, const Args& args);
int cmd_make_gameinfo(Context& ctx, const Args& args);
int cmd_copy(Context& ctx, const Args& args);
int cmd_delete(Context& ctx, const Args& args);
int cmd_properties(Context& ctx, const Args& args);

// Only for commands that take no arguments: it quotes args.front(), so callers call it only when
// args is not empty.
int usage_error(const char* command, const Args& args) {
    std::cerr << "tavrin-cli " << command << ": unexpected argument: " << args.front() << '\n'
              << "usage: tavrin-cli " << command << '\n';
    return 2;
}

std::unique_ptr<Session> start_up(Context& ctx, Frontend::Stage until) {
    auto session = std::make_unique<Session>(ctx);
    // A table that cannot be opened ends the command before any start-up stage runs.
    if (!session->frontend.open_game_table()) return nullptr;
    // Welcome::No keeps a command on a first start from running the welcome scan.
    session->frontend.start_up(until, Frontend::Welcome::No);
    // The start-up lock refused: the program would end here.
    if (ctx.flags.terminating) return nullptr;
    return session;
}

const std::vector<Command>& commands() {
    // Built once on the first call. The order is the order usage() prints, and run takes the first
    // entry whose name matches.
    static const std::vector<Command> all = {
        {"settings", "", cmd_settings},
        {"emulators", "", cmd_emulators},
        {"builtin-list", "", cmd_builtin_list},
        {"rebuild", "", cmd_rebuild},
        {"list", "", cmd_list},
        {"scan-emulators", "[--exclude-non-game] [--log] [FOLDER]", cmd_scan_emulators},
        {"command-line", "GAME-FILE [--emulator DESCRIPTION]", cmd_command_line},
        {"launch", "GAME-FILE [--emulator DESCRIPTION]", cmd_launch},
        {"mame-game-list", "[--emulator DESCRIPTION]", cmd_mame_game_list},
        {"verify-roms", "[--emulator DESCRIPTION]", cmd_verify_roms},
        {"import", "FILE [--emulator DESCRIPTION]", cmd_import},
        {"edit", "GAME-FILE [--emulator DESCRIPTION] FIELD=VALUE...", cmd_edit},
        {"export", "FILE --type txt|csv|htm|xml|xls", cmd_export},
        {"make-gameinfo", "DESCRIPTION [--overwrite]", cmd_make_gameinfo},
        {"copy", "--to FOLDER GAME-FILE... [--emulator DESCRIPTION]", cmd_copy},
        {"delete", "GAME-FILE... [--emulator DESCRIPTION]", cmd_delete},
        {"properties", "GAME-FILE [--emulator DESCRIPTION]", cmd_properties},
    };
    return all;
}

}  // namespace tav::cli
