/*
 * Decides whether a trimmed file name names an executable: by case-insensitive equality, or, for a
 * name without a dot, by equality with the executable name less a trailing ".EXE".
 */
#include "core/program_names.h"

#include <string>

#include "core/text.h"

namespace tav {

bool program_name_matches(std::string_view fileName, std::string_view exeName) {
    const std::string name = trim(fileName);
    if (name.empty()) return false;
    if (equals_ignore_case(name, exeName)) return true;
    // Executables on this system usually have no extension.
    constexpr std::string_view kExe = ".EXE";
    // A dotted name must match exactly, and an exeName no longer than ".EXE" has no stem to
    // compare.
    if (name.find('.') != std::string::npos || exeName.size() <= kExe.size()) return false;
    const std::string_view tail = exeName.substr(exeName.size() - kExe.size());
    return equals_ignore_case(tail, kExe) &&
           equals_ignore_case(name, exeName.substr(0, exeName.size() - kExe.size()));
}

}  // namespace tav
