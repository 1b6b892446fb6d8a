// The commands of tavrin-cli. Each takes the context over the program folder
// and its own arguments, and answers the process exit code: 0 success,
// 1 failure (reason on stderr), 2 usage error.
#pragma once

#include <string>
#include <vector>

#include "core/context.h"

namespace tav::cli {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;  // arguments after the command name
    int (*run)(Context& ctx, const Args& args);
};

// Every command, in the order `tavrin-cli` lists them.
const std::vector<Command>& commands();

}  // namespace tav::cli
