/*
 * Turns external text, whether UTF-8 or Windows-1252 bytes, into the catalogue's
 * one-byte-per-character Latin-1. utf8_sequence decodes one UTF-8 character at a time; both the
 * validity test and the converter build on it. append_latin1 is the single place that maps any
 * code point to Latin-1 bytes. eight_bit_to_latin1 chooses a decoding per line: UTF-8 only when
 * the whole line is valid and has a non-ASCII character.
 */
#include "core/text_encoding.h"

#include "core/text.h"

namespace tav {

namespace {

void append_latin1(std::string& out, char32_t c) {
    // Line breaks and tabs become blanks, so a converted value can never split a line of the
    // program's line-based files.
    if (c == '\r' || c == '\n' || c == '\t') {
        out += ' ';
    } else if (c < 0x100) {
        out += static_cast<char>(static_cast<unsigned char>(c));
    } else if (c == 0x2018 || c == 0x2019 || c == 0x201A || c == 0x2032) {
        out += '\'';
    } else if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2033) {
        out += '"';
    } else if (c >= 0x2010 && c <= 0x2015) {
        out += '-';
    } else if (c == 0x2026) {
        out += "...";
    } else {
        out += '?';
    }
}

// Length of the UTF-8 sequence that starts at text[i] and its character;
// 0 when no valid sequence starts there.
std::size_t utf8_sequence(std::string_view text, std::size_t i, char32_t& c) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes. A stray continuation byte,
    // or a lead byte of 0xF8 or above, gives -1.
    const int extra = b < 0x80           ? 0
                      : (b >> 5) == 0x6  ? 1
                      : (b >> 4) == 0xE  ? 2
                      : (b >> 3) == 0x1E ? 3
                                         : -1;
    // A sequence that would run past the end of the text counts as invalid rather than being read
    // short.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two-byte sequences, 0x0F for three and
    // 0x07 for four. For C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return static_cast<std::size_t>(extra) + 1;
}

std::string utf8_untrimmed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t n = utf8_sequence(text, i, c);
        if (n == 0) {
            // Not UTF-8: one unknown character.
            out += '?';
            // Moving on by only one byte lets a valid sequence that follows a broken byte still
            // decode.
            ++i;
            continue;
        }
        append_latin1(out, c);
        i += n;
    }
    return out;
}

// Bytes 0x80 to 0x9F of Windows-1252; 0 where the code page has no character.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string utf8_to_latin1(std::string_view text) {
    return trim(utf8_untrimmed(text));
}

char32_t windows1252_character(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char32_t c = kWindows1252High[byte - 0x80];
    // A zero entry marks an undefined byte, which is returned unchanged. It is below 0x100, so
    // append_latin1 keeps it as the same byte.
    return c ? c : byte;
}

bool looks_like_utf8(std::string_view text) {
    bool beyondAscii = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t n = utf8_sequence(text, i, c);
        if (n == 0) return false;
        beyondAscii = beyondAscii || n > 1;
        i += n;
    }
    // An all-ASCII or empty line answers false. That line then goes through the Windows-1252 path,
    // which maps ASCII to itself anyway.
    return beyondAscii;
}

std::string eight_bit_to_latin1(std::string_view line) {
    if (looks_like_utf8(line)) return utf8_untrimmed(line);
    std::string out;
    out.reserve(line.size());
    for (const char ch : line)
        append_latin1(out, windows1252_character(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace tav
