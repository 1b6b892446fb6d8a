// Placeholder until the settings and registry commands land.
#include <iostream>

#include "app/cli_commands.h"

namespace tav::cli {
int cmd_settings(Context&, const Args&) { std::cerr << "not built yet\n"; return 1; }
int cmd_emulators(Context&, const Args&) { std::cerr << "not built yet\n"; return 1; }
}  // namespace tav::cli
