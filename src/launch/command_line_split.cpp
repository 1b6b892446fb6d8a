/*
 * Splits a Windows-style parameter string into an argument vector, and does the reverse for one
 * argument or a whole list. split_command_line walks the text once, keeping an in-quotes flag for
 * each argument. A run of backslashes is counted as a whole before deciding what it means, since
 * its meaning depends on whether a quote follows. quote_argument writes a quoted form that
 * split_command_line reads back as the same argument, and join_command_line uses it for each
 * argument of a list.
 */
#include "launch/command_line_split.h"

namespace tav {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && is_blank(line[i])) ++i;
        if (i >= n) break;
        std::string arg;
        bool inQuotes = false;
        while (i < n && (inQuotes || !is_blank(line[i]))) {
            // The whole run of backslashes is counted first. For example, three backslashes and a
            // quote give one backslash and a literal quote, while four backslashes and a quote
            // give two backslashes and leave the quote to toggle.
            if (line[i] == '\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even count leaves the quote to the code below.
                } else {
                    arg.append(slashes, '\\');
                }
                // In the even case i still points at the quote, so the next pass through the loop
                // toggles on it.
                continue;
            }
            if (line[i] == '"') {
                if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                    // "" inside a quoted part: a literal quote, still quoted.
                    arg += '"';
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
                continue;
            }
            arg += line[i++];
        }
        // An argument is pushed even when it is empty, so a lone "" gives one empty argument.
        out.push_back(std::move(arg));
    }
    return out;
}

std::string quote_argument(std::string_view argument) {
    // An empty argument is always quoted so that it survives as "". Backslashes alone need no
    // quotes, because those not before a quote are literal.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);
    std::string out = "\"";
    std::size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote are doubled, and the quote escaped.
            out.append(slashes * 2 + 1, '\\');
            out += '"';
        } else {
            out.append(slashes, '\\');
            out += c;
        }
        slashes = 0;
    }
    // Backslashes before the closing quote are doubled too.
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}

std::string join_command_line(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& a : arguments) {
        if (!out.empty()) out += ' ';
        out += quote_argument(a);
    }
    return out;
}

}  // namespace tav
