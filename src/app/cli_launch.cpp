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
#include "core/storage.h"
#include "core/text.h"
#include "frontend/startup.h"
#include "launch/game_launch.h"

namespace tav::cli {

namespace {

// Shared by command-line and launch, which take the same arguments, hence the fixed usage tail.
int usage_error(const char* command, const std::string& why) {
    std::cerr << "tavrin-cli " << command << ": " << why << '\n'
              << "usage: tavrin-cli " << command << " GAME-FILE [--emulator DESCRIPTION]\n";
    return 2;
}

}  // namespace

// Makes two passes over the whole table: the first accepts only an exact trimmed romname, the
// second a case-insensitive one. An exact match anywhere therefore beats an earlier row that
// differs only in case. For example, with rows 0 'PacMan.zip' and 1 'pacman.zip' and wanted
// 'pacman.zip', it returns 1. An empty emulator accepts any emuname.
std::optional<int> find_game_row(const GameTable& table, const std::string& gameFile,
                                 const std::string& emulator) {
    const std::string wanted = trim(gameFile);
    const std::string only = trim(emulator);
    for (const bool exact : {true, false}) {
        for (int i = 0; i < table.row_count(); ++i) {
            const GameRow& row = table.row_at(i).game;
            const std::string name = trim(row.romname.view());
            if (exact ? name != wanted : !equals_ignore_case(name, wanted)) continue;
            if (!only.empty() && trim(row.emuname.view()) != only) continue;
            return i;
        }
    }
    return std::nullopt;
}

std::optional<GameArgs> parse_game_args(const Args& args, std::string& why) {
    GameArgs out;
    // The first non-empty argument is GAME-FILE; a further positional, or an empty one, is
    // refused. --emulator may come before or after GAME-FILE.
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

// Used by the one-game commands; it prints its own reason on failure, so callers just answer 1.
std::unique_ptr<Session> open_on_game(Context& ctx, const char* command, const GameArgs& game) {
    auto session = start_up(ctx, Frontend::Stage::Catalogue);
    if (!session) return nullptr;
    const auto position = find_game_row(*session->frontend.table(), game.gameFile, game.emulator);
    if (!position) {
        std::cerr << "tavrin-cli " << command << ": no game " << game.gameFile
                  << (game.emulator.empty() ? "" : " of " + game.emulator) << " in the catalogue\n";
        return nullptr;
    }
    // The row is selected before the MAME settings are loaded, because the load is keyed by the
    // selected game's romname.
    session->host.select_game(*position);
    load_mame_game_settings(ctx, session->frontend.selected_game()->romname.str());
    return session;
}

int cmd_command_line(Context& ctx, const Args& args) {
    std::string why;
    const auto game = parse_game_args(args, why);
    if (!game) return usage_error("command-line", why);
    auto session = open_on_game(ctx, "command-line", *game);
    if (!session) return 1;
    const auto text = session->frontend.selected_game_run_parameters();
    if (!text) {
        std::cerr << "tavrin-cli command-line: the file " << game->gameFile
                  << " is in none of the emulator's folders\n";
        return 1;
    }
    // Only the parameters go to stdout, as one line a script can capture; every message goes to
    // stderr.
    std::cout << *text << '\n' << std::flush;
    return std::cout ? 0 : 1;
}

int cmd_launch(Context& ctx, const Args& args) {
    std::string why;
    const auto game = parse_game_args(args, why);
    if (!game) return usage_error("launch", why);
    auto session = open_on_game(ctx, "launch", *game);
    if (!session) return 1;
    LaunchOutcome outcome = session->frontend.play_selected_game();
    // As the front end's timer would: the first seconds decide whether the
    // game counts as started, and a failure's message is printed.
    if (outcome == LaunchOutcome::Started && session->frontend.launcher().watching())
        outcome = session->frontend.launcher().finish_watch();
    // finish_watch's outcome replaces the first one, so a game that fails while being watched
    // answers 1 even though play_selected_game said Started.
    return outcome == LaunchOutcome::Started ? 0 : 1;
}

}  // namespace tav::cli
