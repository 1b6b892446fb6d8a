// Shared pieces of the game information tests.
#pragma once

#include <string>
#include <vector>

namespace tav::test {

// Joins lines with CR LF (or LF), as the files on disk have them.
inline std::string crlf(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + end;
    return out;
}

}  // namespace tav::test
