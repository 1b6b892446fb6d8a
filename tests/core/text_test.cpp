/*
 * Tests for the text helpers: trimming, tolerant number parsing, fixed-width and significant-digit
 * formatting, yes/no flags, ASCII case rules, a line reader and bullet lists. Each test passes
 * literal inputs and compares exact outputs, so each expected value records a rule the helpers
 * must keep, such as answering zero instead of failing on text that is not a number.
 */
#include "core/text.h"

#include <string>
#include <vector>

#include "support/test_support.h"

namespace tav {
namespace {

// Only the space character is trimmed: tabs survive at either end, and input that is all spaces or
// empty comes back empty.
TEST(Trim, RemovesOnlySpaces) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim(" \ta\t "), "\ta\t");
    EXPECT_EQ(trim_left("  a "), "a ");
    EXPECT_EQ(trim_right("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
}

TEST(TextToNumber, IsTolerantAndAnswersZeroOnError) {
    struct Case {
        const char* text;
        int value;
    };
    // Spaces anywhere are dropped before parsing, so " 1 2 " reads as 12, but a tab is not a space
    // and "\t5" fails. A leading $ marks hexadecimal in either letter case and may follow the
    // sign. "$FFFFFFFF" wraps to -1 as 32 bits, while decimal text above 2147483647 answers 0, as
    // do a bare sign, a bare $, decimals and the 0x prefix.
    const Case cases[] = {
        {" 1 2 ", 12},     {"12a", 0},
        {"", 0},           {"   ", 0},
        {"-7", -7},        {" - 7", -7},
        {"+7", 7},         {"$1F", 31},
        {"$1f", 31},       {"-$10", -16},
        {"$", 0},          {"-", 0},
        {"$FFFFFFFF", -1}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"99999999999", 0},
        {"1.5", 0},        {"0x10", 0},
        {"\t5", 0},
    };
    // The streamed text names the failing case in the message.
    for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToReal, RemovesSpacesAndAnswersZeroOnError) {
    // Spaces are removed even around the point, so " 1 . 5 " reads as 1.5; a comma is not a
    // decimal point, and an overflowing exponent such as 1e999 answers 0.
    EXPECT_DOUBLE_EQ(text_to_real(" 1 . 5 "), 1.5);
    EXPECT_DOUBLE_EQ(text_to_real("-0.25"), -0.25);
    EXPECT_DOUBLE_EQ(text_to_real(".5"), 0.5);
    EXPECT_DOUBLE_EQ(text_to_real("1e3"), 1000);
    EXPECT_DOUBLE_EQ(text_to_real("1,5"), 0);
    EXPECT_DOUBLE_EQ(text_to_real("abc"), 0);
    EXPECT_DOUBLE_EQ(text_to_real(""), 0);
    EXPECT_DOUBLE_EQ(text_to_real("."), 0);
    EXPECT_DOUBLE_EQ(text_to_real("1e999"), 0);
}

// Padding goes on the left up to the width and never cuts, so 123 at width 2 stays "123";
// zero_fill turns the padding into zeros, and a zero or negative repeat count gives an empty
// string.
TEST(NumberText, WidthsAndFills) {
    EXPECT_EQ(number_to_text(5, 0), "5");
    EXPECT_EQ(number_to_text(5, 2), " 5");
    EXPECT_EQ(zero_fill(number_to_text(5, 2)), "05");
    EXPECT_EQ(number_to_text(-5, 4), "  -5");
    EXPECT_EQ(number_to_text(123, 2), "123");
    EXPECT_EQ(real_to_text(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(repeat('x', 3), "xxx");
    EXPECT_EQ(repeat('x', 0), "");
    EXPECT_EQ(repeat('x', -1), "");
    EXPECT_EQ(spaces(2), "  ");
    EXPECT_EQ(byte_to_hex(0x0A), "0A");
    EXPECT_EQ(byte_to_hex(0xFF), "FF");
    EXPECT_EQ(byte_to_hex(0), "00");
}

TEST(FormatGeneral, FourSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Values are rounded to four significant digits, switching to E notation with a bare exponent
    // when needed: 9999.9 rounds to 10000, which needs five digits, so "1E4"; 0.0001 stays plain
    // but 0.00005 becomes "5E-5"; trailing zeros are dropped. The last case, 115200, is the form
    // the zip tests expect for totals built from 3840 MB entries.
    const Case cases[] = {
        {0, "0"},
        {0.5, "0.5"},
        {1, "1"},
        {1234.5678, "1235"},
        {123.45678, "123.5"},
        {9999.4, "9999"},
        {9999.9, "1E4"},
        {12345.6, "1.235E4"},
        {100000, "1E5"},
        {0.0001, "0.0001"},
        {0.00005, "5E-5"},
        {0.012345, "0.01235"},
        {-2.5, "-2.5"},
        {1024, "1024"},
        {3840.0 * 30, "1.152E5"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_general(c.value, 4), c.text) << c.value;
}

// Only a single Y after trimming spaces counts, in either case; "YES" is no, and a tab is not
// trimmed.
TEST(YesNo, TrimmedUpperCaseY) {
    EXPECT_TRUE(yes_no("Y"));
    EXPECT_TRUE(yes_no(" y "));
    EXPECT_FALSE(yes_no("YES"));
    EXPECT_FALSE(yes_no("N"));
    EXPECT_FALSE(yes_no(""));
    EXPECT_FALSE(yes_no("\tY"));
    EXPECT_STREQ(yn(true), "Y");
    EXPECT_STREQ(yn(false), "N");
}

TEST(Cut, KeepsTheFirstCharacters) {
    EXPECT_EQ(cut("abcdef", 3), "abc");
    EXPECT_EQ(cut("ab", 3), "ab");
    EXPECT_EQ(cut("ab", 0), "");
}

TEST(CaseRules, AsciiOnly) {
    EXPECT_EQ(upper("Pac-Man 2\xE9"), "PAC-MAN 2\xE9");
    EXPECT_TRUE(equals_ignore_case("Roms", "ROMS"));
    EXPECT_FALSE(equals_ignore_case("Roms", "ROM"));
}

// Drains a LineReader into a vector so whole results can be compared.
std::vector<std::string> lines_of(std::string_view text) {
    LineReader reader(text);
    std::vector<std::string> out;
    std::string line;
    while (reader.next(line)) out.push_back(line);
    return out;
}

TEST(LineReader, AcceptsCrLfLfAndATrailingCr) {
    using V = std::vector<std::string>;
    // CRLF, a bare LF and a trailing bare CR each end a line; a final line break adds no empty
    // line, but a lone "\n" gives one empty line.
    EXPECT_EQ(lines_of("a\r\nb\nc\r"), (V{"a", "b", "c"}));
    EXPECT_EQ(lines_of("a\r\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(lines_of("a\n"), (V{"a"}));
    EXPECT_EQ(lines_of(""), V{});
    EXPECT_EQ(lines_of("\n"), (V{""}));
    // Arbitrary bytes pass through untouched.
    const std::string binary("x\0\xff y", 5);
    // The string is built with an explicit length of 5 so that the NUL byte is kept.
    EXPECT_EQ(lines_of(binary + "\r\nz"), (V{binary, "z"}));
}

TEST(BulletList, ShowsLineBreaksAndCountsWhatIsNotListed) {
    using V = std::vector<std::string>;
    EXPECT_EQ(bullet_list({}), "");
    // Items get "* " and are joined by newlines; line breaks inside an item are shown as the two
    // characters \n or \r. With a limit, that many items are listed and the rest are counted, with
    // no count line when nothing is left over.
    EXPECT_EQ(bullet_list(V{"a\nb", "c\rd"}), "* a\\nb\n* c\\rd");
    EXPECT_EQ(bullet_list(V{"a", "b", "c", "d"}, 2), "* a\n* b\n* ... and 2 more");
    EXPECT_EQ(bullet_list(V{"a", "b"}, 2), "* a\n* b");
    EXPECT_TRUE(has_line_break("x\r"));
    EXPECT_FALSE(has_line_break("x\ty z"));
}

}  // namespace
}  // namespace tav
