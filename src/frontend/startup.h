// The steps of the start-up that come before any window, and the pieces of
// it that tests and tavrin-cli use on their own. The order itself is
// Frontend::start_up.
#pragma once

#include <string>

#include "core/context.h"

namespace tav {

// Looks for the read-only marker on the desktop, sets ctx.desktopFolder and
// ctx.flags.readonlymode and tells the user. Runs before any window.
void check_readonly_marker(Context& ctx);

// The message shown when the program cannot set itself up in its folder
// (working folder, game table), before it ends.
std::string startup_error_message(const Context& ctx, const std::string& error);

// Puts the shipped Additional_NonMame_Info.dat and wizsort.ini into TAVCFG
// from the built-in archives when they are missing.
void extract_builtin_data_files(Context& ctx);

}  // namespace tav
