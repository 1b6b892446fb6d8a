// The emulator programs the program knows by the name of their executable:
// the scan recognises and registers them with these values, the info screen
// and the properties window show them, and the seven "MAME" entries decide
// which emulators are MAME builds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct KnownEmulator {
    std::string category;           // "MAME", "Full" (started with the game) or "Partial"
    std::string exename;            // the key, compared ignoring letter case
    std::string name;               // short name: the description of a registered emulator
    std::string description;        // long description
    std::string filemasks;          // ";"-separated game file masks
    std::string parametertemplate;  // command-line template; empty for "Partial"
    std::string excludedfiles;      // ";"-separated names of files that are not games
};

// The 39 entries in their fixed order, values trimmed.
const std::vector<KnownEmulator>& known_emulators();

// Index (0-based) of the first entry for the executable `fileName`, or -1.
// Letter case is ignored, and an executable without an extension names the
// entry whose exe name it equals less ".EXE" ("mame" finds MAME.EXE).
int find_known_emulator(std::string_view fileName);

// A copy of that entry, or an entry with all fields empty when none matches.
KnownEmulator known_emulator_for(std::string_view fileName);

}  // namespace tav
