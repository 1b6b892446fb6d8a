#include "config/password.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Stored forms worked out by hand from the generator (seed 27139).
TEST(Scrambler, KnownStoredForms) {
    EXPECT_EQ(scramble_password("secret"), "BA-|c0G");
    // "!" (code 33) is outside the table and passes unchanged; the blank becomes "~" first.
    EXPECT_EQ(scramble_password("Open Sesame!"), "d>7.YMd2H*<6!");
    EXPECT_EQ(scramble_password(""), "Q");
    EXPECT_EQ(unscramble_password("BA-|c0G"), "secret");
    EXPECT_EQ(unscramble_password(""), "");
}

TEST(Scrambler, RoundTrips) {
    std::string printable;  // every code the table covers but "~"
    for (int c = 40; c <= 125; ++c) printable += static_cast<char>(c);
    const std::string cases[] = {
        "a",
        "with blanks inside",
        "  leading and trailing  ",
        "!\"#$%&'",          // below the table
        "caf\xe9 \x01\x7f",  // 8-bit and control characters
        printable,
        std::string(printable.rbegin(), printable.rend()),
        std::string(86, 'x'),
    };
    for (const auto& plain : cases) {
        const std::string stored = scramble_password(plain);
        EXPECT_EQ(stored.size(), plain.size() + 1) << plain;
        EXPECT_EQ(stored.find(' '), std::string::npos) << plain;  // survives trimming
        EXPECT_EQ(unscramble_password(stored), plain) << plain;
    }
}

TEST(Scrambler, TildeReadsBackAsABlank) {
    EXPECT_EQ(unscramble_password(scramble_password("a~b c")), "a b c");
}

TEST(Scrambler, DamagedStoredFormsGiveWhatCanBeRead) {
    // A length character outside the table.
    EXPECT_EQ(unscramble_password(std::string("\x01"
                                              "abc")),
              "");
    EXPECT_EQ(unscramble_password(" abc"), "");
    // A length that promises more characters than there are.
    const std::string stored = scramble_password("secret");
    EXPECT_EQ(unscramble_password(stored.substr(0, 4)), "sec");
    // Extra characters after the promised length are ignored.
    EXPECT_EQ(unscramble_password(stored + "zzz"), "secret");
}

TEST(Scrambler, TooLongTextKeepsFirst86Characters) {
    const std::string plain(120, 'k');
    EXPECT_EQ(unscramble_password(scramble_password(plain)), std::string(86, 'k'));
}

class SetPassword : public test::ProgramTest {};

TEST_F(SetPassword, AcceptsOnlyWhatTheStoredFormCarries) {
    EXPECT_TRUE(set_password(*ctx, std::string(86, 'p')));
    EXPECT_EQ(ctx->settings.password, std::string(86, 'p'));

    struct Case {
        std::string password;
        const char* why;
    } refused[] = {
        {std::string(87, 'q'), "87 characters"},
        {"tilde~", "reads back as a blank"},
        {"two\nlines", "line feed"},
        {"two\rlines", "carriage return"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(set_password(*ctx, c.password)) << c.why;
        EXPECT_EQ(ctx->settings.password, std::string(86, 'p')) << c.why;
    }
    EXPECT_TRUE(set_password(*ctx, ""));
    EXPECT_EQ(ctx->settings.password, "");
}

}  // namespace
}  // namespace tav
