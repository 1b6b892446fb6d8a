// The flat index of keys by exact value.
#include "core/string_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

struct Keys {
    std::vector<std::string> keys;
    StringIndex index;
    auto at() const {
        return [this](int p) { return std::string_view(keys[static_cast<std::size_t>(p)]); };
    }
    int add(std::string key) {
        keys.push_back(std::move(key));
        return index.insert(keys.back(), static_cast<int>(keys.size()) - 1, at());
    }
};

TEST(StringIndex, TheFirstPositionOfAKeyKeepsIt) {
    Keys k;
    EXPECT_EQ(k.index.find("pacman", k.at()), -1);  // nothing added yet
    EXPECT_EQ(k.add("pacman"), 0);
    EXPECT_EQ(k.add("galaga"), 1);
    EXPECT_EQ(k.add("pacman"), 0);
    EXPECT_EQ(k.add(""), 3);
    EXPECT_EQ(k.index.find("pacman", k.at()), 0);
    EXPECT_EQ(k.index.find("galaga", k.at()), 1);
    EXPECT_EQ(k.index.find("", k.at()), 3);
    EXPECT_EQ(k.index.find("PACMAN", k.at()), -1);  // exact bytes only
    EXPECT_EQ(k.index.find("pacma", k.at()), -1);
    k.index.clear();
    EXPECT_EQ(k.index.find("pacman", k.at()), -1);
}

// Far more keys than reserved, and reserving again between them: every key
// is still found where it was put.
TEST(StringIndex, GrowsWithoutLosingKeys) {
    Keys k;
    k.index.reserve(4);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(k.add("game" + std::to_string(i)), i);
        if (i == 100) k.index.reserve(3000);
    }
    for (int i = 0; i < 5000; ++i) EXPECT_EQ(k.index.find("game" + std::to_string(i), k.at()), i);
    EXPECT_EQ(k.index.find("game5000", k.at()), -1);
}

}  // namespace
}  // namespace tav
