/*
 * Tests split_command_line against the Windows rules for splitting a command line and
 * quote_argument on single arguments. It also checks that join_command_line's text splits back
 * into the same arguments, for fixed and random lists.
 */
#include "launch/command_line_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tav {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, WindowsRules) {
    struct Case {
        const char* line;
        Args args;
    };
    // Backslashes count only before a quote: 2n of them give n and the quote opens or closes
    // quoting, while 2n+1 give n and a literal quote, as a\\\"b gives a\"b. Elsewhere they stay as
    // written.
    const std::vector<Case> cases = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  a   b  ", {"a", "b"}},
        // the examples of the runtime's documentation
        {R"("abc" d e)", {"abc", "d", "e"}},
        {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        {R"(a"b"" c d)", {R"(ab" c d)"}},
        // quotes
        {R"("")", {""}},
        {R"("" "")", {"", ""}},
        {R"(a""b)", {"ab"}},
        {R"("a b)", {"a b"}},              // an unclosed quote runs to the end
        {R"("a""b" c)", {R"(a"b)", "c"}},  // "" inside quotes: a quote, still quoted
        {R"("a""""b")", {R"(a""b)"}},
        {R"(""a)", {"a"}},
        {"\"a\tb\"", {"a\tb"}},
        // backslashes
        {R"(C:\MAME\ROMS\ x)", {R"(C:\MAME\ROMS\)", "x"}},
        {R"("C:\My Roms\\" x)", {R"(C:\My Roms\)", "x"}},
        {R"(\")", {"\""}},
        {R"(\\")", {"\\"}},
        {R"(a\)", {"a\\"}},
        // what a shell would take apart stays as it is
        {"a;b $(rm -rf x) `c` 'd e'", {"a;b", "$(rm", "-rf", "x)", "`c`", "'d", "e'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(split_command_line(c.line), c.args);
    }
}

TEST(SplitCommandLine, QuoteArgument) {
    struct Case {
        const char* arg;
        const char* quoted;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {R"(C:\x\)", R"(C:\x\)"},
        {"", R"("")"},
        {"a b", R"("a b")"},
        {R"(a"b)", R"("a\"b")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(my roms\)", R"("my roms\\")"},
        {"tab\there", "\"tab\there\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(quote_argument(c.arg), c.quoted);
    }
}

TEST(SplitCommandLine, JoinedArgumentsSplitBackUnchanged) {
    const std::vector<Args> fixed = {
        {},
        {""},
        {"", "", "x"},
        {"pacman.zip", "-rompath", "/home/me/My Roms/"},
        {R"(a"b)", R"(\)", R"(\\)", R"(\")", R"(x\\"y)", "\"\"", "trailing\\"},
        {"game; rm -rf ~ $(id) `id` 'q' \"dq\".zip", "\t", " lead", "end "},
    };
    for (const Args& args : fixed) EXPECT_EQ(split_command_line(join_command_line(args)), args);

    // Random arguments over the characters the rules treat specially.
    std::mt19937 random(20240531);
    const std::string alphabet = "ab \t\"\\;$";
    for (int round = 0; round < 2000; ++round) {
        // Up to three arguments of up to seven characters each, so empty lists and empty arguments
        // are drawn too; ASSERT stops at the first mismatch and prints the joined line.
        Args args(random() % 4);
        for (auto& a : args) {
            const int length = static_cast<int>(random() % 8);
            for (int i = 0; i < length; ++i) a += alphabet[random() % alphabet.size()];
        }
        const std::string line = join_command_line(args);
        ASSERT_EQ(split_command_line(line), args) << line;
    }
}

}  // namespace
}  // namespace tav
