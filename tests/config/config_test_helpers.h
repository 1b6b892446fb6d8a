// Small builders for settings.txt and emus.txt fixtures.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/text.h"

namespace tav::test {

// Lines joined with CR LF, each line ended.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// One emus.txt line in its fixed columns.
inline std::string emu_line(int number, int key, const std::string& value) {
    return number_to_text(number, 6) + "," + number_to_text(key, 3) + "," + value;
}

}  // namespace tav::test
