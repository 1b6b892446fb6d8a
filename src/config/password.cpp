/*
 * Stores a password in scrambled form by substituting characters. tables() builds, once, a
 * permutation of the 87 codes 40..126 and its inverse table, drawing from a fixed-seed linear
 * congruential sequence. scramble_password writes the length as one table character, then each
 * in-range character through the table, shifted by its position. unscramble_password reads the
 * length and each character back through the second table with the position taken out. Characters
 * outside 40..126 are copied unchanged both ways.
 */
#include "config/password.h"

#include <array>
#include <cstdint>

#include "core/text.h"

namespace tav {

namespace {

constexpr int kCodes = 87;  // character codes 40..126
constexpr int kFirstCode = 40;
constexpr int kLastCode = 126;
// The generator's starting state; changing it changes every stored password.
constexpr std::uint32_t kSeed = 27139;
constexpr std::size_t kMaxScrambledInput = 200;

// F maps 1..87 to a code and G is its inverse (index 0 unused).
struct Tables {
    std::array<int, kCodes + 1> f{};
    std::array<int, kCodes + 1> g{};
};

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        std::uint32_t state = kSeed;
        // Gives 0..n-1 from the high 32 bits of state × n.
        auto draw_below = [&state](std::uint32_t n) {
            state = state * 134775813u + 1u;
            return static_cast<int>((static_cast<std::uint64_t>(state) * n) >> 32);
        };
        for (int i = 1; i <= kCodes; ++i) {
            int a = 1 + draw_below(kCodes);
            while (t.f[a] != 0) a = a % kCodes + 1;
            t.f[a] = i + 39;
            t.g[i] = a + 39;
        }
        return t;
    }();
    return t;
}

bool in_range(unsigned char c) {
    return c >= kFirstCode && c <= kLastCode;
}

}  // namespace

std::string scramble_password(std::string_view password) {
    const Tables& t = tables();
    std::string plain = cut(password, kMaxScrambledInput);
    // Longer text would index past the table through the length character.
    if (plain.size() > kMaxPasswordLength) plain.resize(kMaxPasswordLength);
    for (char& c : plain)
        if (c == ' ') c = '~';
    const int n = static_cast<int>(plain.size());
    std::string out;
    out.reserve(plain.size() + 1);
    // The first character encodes the length: table entry n+1.
    out += static_cast<char>(t.f[n + 1]);
    for (int p = 1; p <= n; ++p) {
        const auto c = static_cast<unsigned char>(plain[p - 1]);
        // Position p (from 1) is added to the character's table value, modulo 87, and the result
        // is moved back into 40..126.
        if (in_range(c))
            out += static_cast<char>(((p + t.f[c - 39] - 39) % kCodes) + kFirstCode);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string unscramble_password(std::string_view stored) {
    if (stored.empty()) return {};
    const Tables& t = tables();
    const auto first = static_cast<unsigned char>(stored[0]);
    // A damaged length character cannot be decoded.
    if (!in_range(first)) return {};
    // The length is read back from the first character; characters beyond the stored text are not
    // invented, because the loop also stops at the text's end.
    const int n = t.g[first - 39] - 40;
    std::string out;
    for (int p = 2; p <= n + 1 && p <= static_cast<int>(stored.size()); ++p) {
        const auto c = static_cast<unsigned char>(stored[p - 1]);
        if (in_range(c)) {
            // Takes the position back out, with a double modulo so a negative difference still
            // gives an index in 1..87.
            const int index = (((c - p + 47) % kCodes) + kCodes) % kCodes + 1;
            out += static_cast<char>(t.g[index]);
        } else {
            out += static_cast<char>(c);
        }
    }
    for (char& c : out)
        if (c == '~') c = ' ';
    return cut(out, kMaxScrambledInput);
}

// Checks the raw password, before any blank is changed to "~".
bool password_storable(std::string_view password) {
    return password.size() <= kMaxPasswordLength &&
           password.find_first_of("~\r\n") == std::string_view::npos;
}

}  // namespace tav
