/*
 * Small text and number helpers that the program's readers and writers share. Blank trimming,
 * ASCII upper-casing and line splitting only slice or copy their input. The number parsers strip
 * every space first and answer 0 on any text they cannot fully read. The formatters go the other
 * way, padding integers, rounding reals and choosing between fixed and exponent notation.
 * LineReader keeps a view of the text and an offset, so the text must outlive it.
 */
#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tav {

std::string trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string trim_left(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string_view trimmed(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    return s.substr(i, n - i);
}

std::string trim(std::string_view s) {
    return std::string(trimmed(s));
}

std::string upper(std::string_view s) {
    std::string out;
    assign_upper(out, s);
    return out;
}

void assign_upper(std::string& out, std::string_view s) {
    out.assign(s);
    // ASCII only, whatever locale the window's toolkit set: the CLI and the
    // window must match names alike.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Big-endian packing: byte `from` lands in the top 8 bits. "AB" from 0 gives 0x4142000000000000,
// so a shorter string ranks as if padded with zero bytes.
std::uint64_t ordered_prefix(std::string_view s, std::size_t from) {
    std::uint64_t k = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        k = k << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return k;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string zero_fill(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == ' ') c = '0';
    return out;
}

std::string number_to_text(long long value, int width) {
    std::string s = std::to_string(value);
    // The pad is counted in characters of the sign and digits, so number_to_text(-5, 4) gives "
    // -5".
    if (width > 0 && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

namespace {
std::string without_spaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}
}  // namespace

int text_to_number(std::string_view text) {
    const std::string s = without_spaces(text);
    if (s.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken here rather than by from_chars, so "-$10" reads as hex 10 negated, giving
    // -16.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    }
    // A lone sign or "$" with nothing after it reads as 0.
    if (i >= s.size()) return 0;
    long long value = 0;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    // from_chars must consume every remaining character, so "12x" gives 0 rather than 12.
    auto [ptr, ec] = std::from_chars(first, last, value, base);
    if (ec != std::errc() || ptr != last) return 0;
    if (negative) value = -value;
    // "$FFFFFFFF" parses as 4294967295, which is above INT_MAX and within 32 bits, so it comes
    // back as -1. "-$FFFFFFFF" falls to the range check below and gives 0.
    if (base == 16 && !negative && value > std::numeric_limits<int>::max() && value <= 0xFFFFFFFFLL)
        return static_cast<int>(static_cast<std::uint32_t>(value));  // hex wraps like a 32-bit word
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

double text_to_real(std::string_view text) {
    const std::string s = without_spaces(text);
    if (s.empty()) return 0;
    std::size_t i = 0;
    if (s[0] == '+' || s[0] == '-') i = 1;
    bool digits = false;
    // This pre-scan lets through only digits, '.', 'e', 'E' and signs, so words such as "inf" or
    // "nan" are refused before from_chars could see them. At least one digit is needed, so "." or
    // "-e" give 0.
    for (std::size_t j = i; j < s.size(); ++j) {
        const char c = s[j];
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return 0;
    }
    if (!digits) return 0;
    double value = 0;
    // from_chars does not accept a leading '+', so it is skipped. A leading '-' is left for
    // from_chars to read.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
    // A value beyond double's range makes from_chars report an error, so "1e400" gives 0.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return 0;
    return value;
}

std::string real_to_text(double value, int width, int decimals) {
    char buf[128];
    // A negative width or decimal count is treated as 0, which means no padding or no fractional
    // digits.
    std::snprintf(buf, sizeof buf, "%*.*f", width < 0 ? 0 : width, decimals < 0 ? 0 : decimals,
                  value);
    return buf;
}

std::string whole_number_text(double value) {
    if (!std::isfinite(value)) return "0";
    // The buffer has room for "%.0f" of the largest double, which prints about 309 digits.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(value));
    std::string out = buf;
    // round(-0.4) is -0.0, which prints as "-0" and is shown as "0".
    return out == "-0" ? "0" : out;
}

std::string format_general(double value, int precision) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    precision = std::clamp(precision, 1, 17);
    // "%.*e" rounds to the wanted significant digits: "-1.235e+04".
    char buf[64];
    // The mantissa then carries exactly `precision` significant digits, already rounded. The
    // exponent is read from after the 'e'.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    std::string s = buf;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    // Example with precision 4: 12345.6 gives "1.235e+04", so exponent 4 and 5 integer digits,
    // which is more than 4, giving "1.235E4". 0.00005 has exponent -5, so -4 < -3 and it gives
    // "5E-5". 0.00012 stays fixed as "0.00012".
    if (exponent + 1 > precision || exponent + 1 < -3) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            // Whole numbers are padded back out with zeros: 1200 at precision 4 has digits "12"
            // and 4 integer places, giving "1200".
            out = digits + std::string(intDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        // An exponent of -2 puts one zero after the point: 0.015 gives "0.015".
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return negative ? "-" + out : out;
}

std::string repeat(char c, int n) {
    return n <= 0 ? std::string() : std::string(n, c);
}

std::string spaces(int n) {
    return repeat(' ', n);
}

std::string byte_to_hex(unsigned char b) {
    static const char* digits = "0123456789ABCDEF";
    // The high nibble comes first: 0xAB gives "AB".
    return {digits[b >> 4], digits[b & 15]};
}

bool yes_no(std::string_view s) {
    return upper(trim(s)) == "Y";
}

std::string cut(std::string_view s, std::size_t capacity) {
    return std::string(s.substr(0, std::min(s.size(), capacity)));
}

bool LineReader::next(std::string& line) {
    std::string_view view;
    if (!next(view)) return false;
    line.assign(view);
    return true;
}

bool LineReader::next(std::string_view& line) {
    // An empty text yields no lines, and a final line break yields no empty last line: "a\n" gives
    // "a" only.
    if (pos_ >= text_.size()) return false;
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    line = text_.substr(pos_, end - pos_);
    if (end < text_.size() && text_[end] == '\r') ++end;
    if (end < text_.size() && text_[end] == '\n') ++end;
    pos_ = end;
    return true;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::string bullet_list(const std::vector<std::string>& names, std::size_t most) {
    std::string text;
    const std::size_t shown = std::min(names.size(), most);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += '\n';
        text += "* ";
        for (char c : names[i]) {
            if (c == '\r')
                text += "\\r";
            else if (c == '\n')
                text += "\\n";
            else
                text += c;
        }
    }
    // The count covers only the names not listed: 25 names with most 20 end with "... and 5 more".
    if (names.size() > shown)
        text += "\n* ... and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace tav
