// Matching an emulator's executable against the ".EXE" names the program
// knows (MAME.EXE, ZINC.EXE, ...).
#pragma once

#include <string_view>

namespace tav {

// The program's web site and mail address, until the project has its own.
inline constexpr const char* kWebsiteAddress = "https://tavrin.example.org/";
inline constexpr const char* kEmailAddress = "tavrin@example.org";

// True when `fileName` (trimmed) names the program `exeName`, ignoring
// letter case. An executable without an extension also names the program
// whose ".EXE" name it equals less ".EXE" ("mame" names MAME.EXE).
bool program_name_matches(std::string_view fileName, std::string_view exeName);

}  // namespace tav
