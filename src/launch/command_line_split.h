// Windows command-line quoting, so a parameter string built for a Windows
// emulator becomes the same argument vector here (the rules of the Microsoft
// C runtime that every emulator's main() sees).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Splits a parameter string into arguments:
// - spaces and tabs outside double quotes separate arguments;
// - a double quote starts or ends a quoted part (which may hold blanks);
// - 2n backslashes before a quote give n backslashes, and the quote toggles;
// - 2n+1 backslashes before a quote give n backslashes and a literal quote;
// - backslashes not before a quote are literal;
// - "" inside a quoted part gives a literal quote and the part goes on (the
//   current Universal CRT rule; older runtimes ended the part there);
// - "" outside quotes is an empty argument (or nothing added to a started one).
std::vector<std::string> split_command_line(std::string_view commandLine);

// The reverse for one argument: unchanged when it is not empty and holds no
// blank or quote, else quoted so that split_command_line gives it back.
std::string quote_argument(std::string_view argument);

// Arguments quoted and joined with single spaces.
std::string join_command_line(const std::vector<std::string>& arguments);

}  // namespace tav
