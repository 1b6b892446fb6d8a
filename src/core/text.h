// Text and number rules shared by every reader and writer of the program's
// files. Only the space character counts as a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

std::string trim_right(std::string_view s);
std::string trim_left(std::string_view s);
std::string trim(std::string_view s);
// `s` less its leading and trailing blanks, without a copy.
std::string_view trimmed(std::string_view s);

std::string upper(std::string_view s);  // ASCII upper case
// The same into `out`, whose room is used again.
void assign_upper(std::string& out, std::string_view s);
bool equals_ignore_case(std::string_view a, std::string_view b);

// Bytes `from` .. `from` + 7 of `s` as one number (zeros past its end) that
// orders as the bytes do, so most comparisons of a sort are of integers.
std::uint64_t ordered_prefix(std::string_view s, std::size_t from = 0);

// Replaces every space by "0" ("05" from number_to_text(5, 2)).
std::string zero_fill(std::string_view s);
// Decimal, right-aligned in at least `width` characters; width 0 gives the plain number.
std::string number_to_text(long long value, int width = 0);
// Removes every space, then parses a signed decimal or "$"-prefixed hex
// 32-bit integer; anything else (or out of range) gives 0.
int text_to_number(std::string_view s);
// Removes every space, parses a real with "." as decimal point; error gives 0.
double text_to_real(std::string_view s);
// Fixed-point text right-aligned in `width` characters.
std::string real_to_text(double value, int width, int decimals);
// A real as the files and the MAME command line write it: the nearest whole
// number, halves away from zero ("1" for 0.8, "2" for 1.6).
std::string whole_number_text(double value);
// Shortest text with at most `precision` significant digits: fixed
// notation, or d.dddE<exponent> ("1.235E4") when the integer part would need
// more digits than that or the value is below 0.0001.
std::string format_general(double value, int precision);
std::string repeat(char c, int n);  // n < 0 gives ""
std::string spaces(int n);
std::string byte_to_hex(unsigned char b);  // two upper-case digits
// Trimmed, upper-cased text equals "Y".
bool yes_no(std::string_view s);
inline const char* yn(bool b) {
    return b ? "Y" : "N";
}

// A fixed-capacity text field: keeps the first `capacity` characters.
std::string cut(std::string_view s, std::size_t capacity);

// True when the text holds a line break (CR or LF). A name with one cannot be
// stored in the program's line-based files: it would come back as another name.
bool has_line_break(std::string_view s);
// The lines joined by "\n".
std::string join_lines(const std::vector<std::string>& lines);
// Lines "* name" for a message, each CR and LF of a name shown as "\r" and
// "\n"; past `most` names a last line tells how many more there are.
std::string bullet_list(const std::vector<std::string>& names, std::size_t most = 20);

// Splits a file's text into lines; accepts CR LF, LF and a lone CR at the
// end of the last line. Never fails on arbitrary bytes.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string& line);
    // The line in place: valid as long as the text read.
    bool next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace tav
