// The commands of tavrin-cli. Each takes the context over the program folder
// and its own arguments, and answers the process exit code: 0 success,
// 1 failure (reason on stderr), 2 usage error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "frontend/frontend.h"

namespace tav::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;  // arguments after the command name
    int (*run)(Context& ctx, const Args& args);
};

// The front end without windows, started as tavrin starts.
struct Session {
    explicit Session(Context& ctx) : host(&ctx), frontend(ctx, host) {}
    HeadlessHost host;
    Frontend frontend;
};

// The game table and the start-up up to `until` (without the first start's
// welcome scan); the read-only marker was checked before the command ran. Null when the table
// cannot be opened (the reason is on stderr).
std::unique_ptr<Session> start_up(Context& ctx, Frontend::Stage until);

// The arguments GAME-FILE [--emulator DESCRIPTION] of the commands on one game.
struct GameArgs {
    std::string gameFile;
    std::string emulator;  // empty: any
};
// nullopt with the reason in `why` when they do not fit.
std::optional<GameArgs> parse_game_args(const Args& args, std::string& why);
// The first row of `gameFile` (of `emulator` when not empty): an exact name
// first, else one that differs only in letter case. nullopt when none.
std::optional<int> find_game_row(const GameTable& table, const std::string& gameFile,
                                 const std::string& emulator);
// The front end started with the game selected, its MAME options in
// memory. Null (reason on stderr) when something is missing.
std::unique_ptr<Session> open_on_game(Context& ctx, const char* command, const GameArgs& game);

// A command that takes no arguments was given some: says so, answers 2.
int usage_error(const char* command, const Args& args);

// Every command, in the order `tavrin-cli` lists them.
const std::vector<Command>& commands();

}  // namespace tav::cli
