// Fixture helpers of the emulator scan tests: a small "drive" of real folders
// inside the test's program folder.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tav::test {

// Writes a file the scan may take for a program: execute bits set.
inline std::string write_program(const TempFolder& folder, const std::string& rel) {
    const std::string path = folder.write(rel, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Empty files, one per name, in `relFolder` (ending in '/').
inline void write_files(const TempFolder& folder, const std::string& relFolder,
                        const std::vector<std::string>& names) {
    for (const auto& name : names) folder.write(relFolder + name, "x");
}

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace tav::test
