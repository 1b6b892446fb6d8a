// The parameter string a MAME-type emulator is started with for one game,
// built from the option set in memory and the MAME folder block of the
// settings.
#pragma once

#include <string>
#include <string_view>

#include "core/context.h"

namespace tav {

// The command-line dialect of a MAME build, chosen from its file name:
// "DMAME" anywhere gives Dos, else "MAME32" gives Mame32, else Standard.
enum class MameDialect { Standard, Dos, Mame32 };
MameDialect mame_dialect(std::string_view programName);

struct MameParameters {
    // The game file name and the items, each followed by one space (so the
    // text ends in a space); empty when the build failed.
    std::string parameters;
    // True only when the standard dialect (or its modern form) wrote "-window".
    bool windowed = false;
    // The program answered what it knows: the standard dialect's items were
    // written as today's MAME takes them.
    bool modern = false;
};

// Builds the parameters for `gameFile` (written unchanged, extension
// included) found in `romFolder`, for the MAME program `programName` (file
// name only). Reads ctx.mameOptions.options and the settings'
// rompathcommand, historyfile, mameinfofile and cheatfile. File and folder
// items whose target is missing are left out. A standard-dialect program in
// the settings' mamefolder that answers what it knows (ask_mame_program)
// gets the modern form: the same items in order, each in today's form or
// left out when it does not know it. Never throws.
MameParameters calculate_mame_parameters(const Context& ctx, std::string_view programName,
                                         std::string_view gameFile, std::string_view romFolder);

}  // namespace tav
