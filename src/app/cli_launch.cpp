// tavrin-cli command-line / launch: one game of the catalogue, as the front
// end's "Copy game run parameters to Clipboard" and its launch treat it.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_table.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/file_routines.h"
#include "core/paths.h"
#include "core/startup.h"
#include "core/storage.h"
#include "core/text.h"
#include "launch/game_launch.h"

namespace tav::cli {

namespace {

struct GameArgs {
    std::string gameFile;
    std::string emulator;  // empty: any
};

int usage_error(const char* command, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << " GAME-FILE [--emulator DESCRIPTION]\n";
    return 2;
}

std::optional<GameArgs> parse(const Args& args, std::string& why) {
    GameArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--emulator") {
            if (i + 1 >= args.size()) {
                why = "--emulator needs a description";
                return std::nullopt;
            }
            out.emulator = args[++i];
        } else if (out.gameFile.empty() && !args[i].empty()) {
            out.gameFile = args[i];
        } else {
            why = "unexpected argument: " + args[i];
            return std::nullopt;
        }
    }
    if (out.gameFile.empty()) {
        why = "missing GAME-FILE";
        return std::nullopt;
    }
    return out;
}

// Start-up as the front end runs it up to the catalogue: defaults, TAVCFG,
// the table, settings.txt, emus.txt, the default MAME options and the
// catalogue load. Null when the table cannot be opened.
std::unique_ptr<GameTable> start_up(Context& ctx) {
    auto table = start_up_to_registry(ctx);
    if (!table) return nullptr;
    remove_readonly_attributes_from_system_files(ctx);
    set_factory_default_game_values(ctx);
    ctx.mameOptions.loadedKey = kUnknownOptionsKey;
    load_mame_game_settings(ctx, kDefaultOptionsKey);
    NullProgress splash;
    catalogue_load(ctx, false, splash);
    return table;
}

// Makes the first row of the game (and emulator) current: an exact name
// first, else one that differs only in letter case. False when none.
bool select_game(GameTable& table, const GameArgs& game) {
    const std::string wanted = trim(game.gameFile);
    const std::string emulator = trim(game.emulator);
    for (const bool exact : {true, false}) {
        for (int i = 0; i < table.row_count(); ++i) {
            const GameRow& row = table.row_at(i).game;
            const std::string name = trim(row.romname.view());
            if (exact ? name != wanted : !equals_ignore_case(name, wanted)) continue;
            if (!emulator.empty() && trim(row.emuname.view()) != emulator) continue;
            return table.move_to(i);
        }
    }
    return false;
}

// The game's row selected as at the end of start-up, with its MAME options
// in memory. Null (reason on stderr) when something is missing.
std::unique_ptr<GameTable> open_on_game(Context& ctx, const char* command, const GameArgs& game) {
    auto table = start_up(ctx);
    if (!table) return nullptr;
    if (!select_game(*table, game)) {
        std::cerr << "tavrin-cli " << command << ": no game " << game.gameFile
                  << (game.emulator.empty() ? "" : " of " + game.emulator) << " in the catalogue\n";
        close_game_table(ctx, table);
        return nullptr;
    }
    load_mame_game_settings(ctx, table->field_text("romname"));
    return table;
}

}  // namespace

int cmd_command_line(Context& ctx, const Args& args) {
    std::string why;
    const auto game = parse(args, why);
    if (!game) return usage_error("command-line", why);
    auto table = open_on_game(ctx, "command-line", *game);
    if (!table) return 1;
    LaunchHost host;
    GameLauncher launcher(ctx, host);
    const auto text = launcher.game_run_parameters_text();
    close_game_table(ctx, table);
    if (!text) {
        std::cerr << "tavrin-cli command-line: the file " << game->gameFile
                  << " is in none of the emulator's folders\n";
        return 1;
    }
    std::cout << *text << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

int cmd_launch(Context& ctx, const Args& args) {
    std::string why;
    const auto game = parse(args, why);
    if (!game) return usage_error("launch", why);
    auto table = open_on_game(ctx, "launch", *game);
    if (!table) return 1;
    LaunchHost host;
    GameLauncher launcher(ctx, host);
    const LaunchOutcome outcome = launcher.launch_selected_game();
    close_game_table(ctx, table);
    return outcome == LaunchOutcome::Started ? 0 : 1;
}

}  // namespace tav::cli
