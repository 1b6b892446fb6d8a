// The filter's search of a column's texts as one block, against a search of
// each text on its own.
#include "frontend/grid_column_values.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tav {
namespace {

// Reference answer: a plain substring search of each text on its own, 1 where the needle is found
// and 0 where it is not, with no folding of letter case.
std::vector<std::uint8_t> each_on_its_own(const std::vector<std::string>& texts,
                                          std::string_view needle) {
    std::vector<std::uint8_t> found;
    for (const std::string& t : texts) found.push_back(t.find(needle) != std::string::npos);
    return found;
}

// Pushes the texts in order, so row i of a search result belongs to texts[i].
TextColumn column_of(const std::vector<std::string>& texts) {
    TextColumn column;
    for (const std::string& t : texts) column.push_back(t);
    return column;
}

TEST(TextColumnSearch, FindsTheTextsThatHoldTheNeedle) {
    const struct {
        const char* name;
        std::vector<std::string> texts;
        std::string needle;
        std::vector<std::uint8_t> found;
    } cases[] = {
        {"no texts", {}, "a", {}},
        {"an empty needle holds everywhere", {"x", ""}, "", {1, 1}},
        {"a match across two texts is none", {"xa", "bx"}, "ab", {0, 0}},
        {"after a match across, the next text still counts", {"xa", "ab"}, "ab", {0, 1}},
        {"empty texts between", {"", "ab", "", "", "cab"}, "ab", {0, 1, 0, 0, 1}},
        {"at the very end", {"x", "zzab"}, "ab", {0, 1}},
        {"twice in one text, once in the next", {"abab", "ab"}, "ab", {1, 1}},
        {"longer than every text", {"ab", "c"}, "abc", {0, 0}},
        {"texts are folded", {"Pac-Man", "PACLAND"}, "pac", {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column_of(c.texts).rows_containing(c.needle), c.found) << c.name;
    }
}

// Short texts of few letters, so matches often start in one text and run
// into the next.
TEST(TextColumnSearch, AgreesWithASearchOfEachText) {
    // A fixed seed makes every round repeatable. The texts use only a, b and c, already lower
    // case, so the reference search without folding agrees with the folded column search.
    std::mt19937 random(20261213);
    const auto text = [&](std::size_t longest) {
        // Lengths run from 0 to longest inclusive, so empty texts and an empty needle both occur.
        std::string s(random() % (longest + 1), 'a');
        for (char& c : s) c = "abc"[random() % 3];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> texts(random() % 40);
        for (std::string& t : texts) t = text(6);
        const std::string needle = text(3);
        EXPECT_EQ(column_of(texts).rows_containing(needle), each_on_its_own(texts, needle))
            << "round " << round << " needle " << needle;
    }
}

}  // namespace
}  // namespace tav
