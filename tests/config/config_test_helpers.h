// Small builders for settings.txt and emus.txt fixtures (lines joined with
// test::crlf of support/test_support.h).
#pragma once

#include <string>

#include "core/text.h"
#include "support/test_support.h"

namespace tav::test {

// One emus.txt line in its fixed columns.
inline std::string emu_line(int number, int key, const std::string& value) {
    return number_to_text(number, 6) + "," + number_to_text(key, 3) + "," + value;
}

}  // namespace tav::test
