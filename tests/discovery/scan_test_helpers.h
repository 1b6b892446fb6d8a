// Fixture helpers of the emulator scan tests: a small "drive" of real folders
// inside the test's program folder (programs made with test::write_program).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tav::test {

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
