// The commands of tavrin-cli. Each takes the context over the program folder
// and its own arguments, and answers the process exit code: 0 success,
// 1 failure (reason on stderr), 2 usage error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "core/context.h"

namespace tav::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;  // arguments after the command name
    int (*run)(Context& ctx, const Args& args);
};

// What start-up does before the catalogue: read-only marker, defaults,
// TAVCFG, the game table, settings.txt and emus.txt. Null when the table
// cannot be opened (the reason is on stderr).
std::unique_ptr<GameTable> start_up_to_registry(Context& ctx);

// Every command, in the order `tavrin-cli` lists them.
const std::vector<Command>& commands();

}  // namespace tav::cli
