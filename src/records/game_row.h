// One entry of the in-memory game list. Its memory layout is the 658-byte
// record of lastgifo1.txt (length-prefixed text slots, little-endian
// integers, a trailing word), so the binary list loads with one copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tav {

// Text of at most N characters: a length byte followed by N bytes. Bytes
// beyond the length are not significant. Assigning a longer text keeps its
// first N characters.
template <std::size_t N>
struct ShortText {
    static_assert(N > 0 && N < 256);
    static constexpr std::size_t capacity = N;

    std::uint8_t length = 0;
    char chars[N] = {};

    // A length byte above the capacity (a damaged record) reads as full.
    std::string_view view() const noexcept { return {chars, length < N ? length : N}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return length == 0; }

    ShortText& operator=(std::string_view s) noexcept {
        const std::size_t n = s.copy(chars, N);
        for (std::size_t i = n; i < N; ++i) chars[i] = 0;
        length = static_cast<std::uint8_t>(n);
        return *this;
    }
    // The length byte is within the capacity.
    bool valid() const noexcept { return length <= N; }

    friend bool operator==(const ShortText& a, std::string_view b) noexcept {
        return a.view() == b;
    }
};

// A 32-bit signed integer stored little-endian, whatever the machine.
struct Int32LE {
    unsigned char bytes[4] = {};

    std::int32_t get() const noexcept {
        const std::uint32_t u = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
        return static_cast<std::int32_t>(u);
    }
    operator std::int32_t() const noexcept { return get(); }
    Int32LE& operator=(std::int32_t v) noexcept {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
        return *this;
    }
};

// A 16-bit word stored little-endian.
struct Word16LE {
    unsigned char bytes[2] = {};

    std::uint16_t get() const noexcept {
        return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    }
    operator std::uint16_t() const noexcept { return get(); }
    Word16LE& operator=(std::uint16_t v) noexcept {
        bytes[0] = static_cast<unsigned char>(v);
        bytes[1] = static_cast<unsigned char>(v >> 8);
        return *this;
    }
};

struct GameRow {
    ShortText<30> emuname;   // emulator description
    Int32LE emurecno;        // 1-based registry number, 0 = MAME of the settings
    ShortText<100> romname;  // game file name (MAME: set name + ".zip")
    ShortText<65> romdesc;   // description
    ShortText<4> year;       // "????" when unknown
    ShortText<40> manufacturer;
    ShortText<10> date;  // "YYYY-MM-DD"
    char clone = ' ';    // "Y", "N" or " "
    char working = ' ';  // "Y", "N" or " "
    ShortText<40> parentrom;
    ShortText<150> therompath;  // folder of the game file as stored, trailing separator
    Int32LE thefilesize;        // kilobytes
    ShortText<40> Genre;
    ShortText<50> Category;
    ShortText<20> Driver;
    ShortText<12> Resolution;
    ShortText<10> VerAdded;
    char Mature = ' ';  // "Y" adult content
    ShortText<20> BIOS;
    ShortText<39> ROMSET;
    Word16LE trailer;  // 0 in every entry the program creates

    // Every length byte is within its slot's capacity.
    bool valid() const noexcept;
};

inline constexpr std::size_t kGameRowSize = 658;
static_assert(sizeof(GameRow) == kGameRowSize, "GameRow must be the 658-byte list record");
static_assert(alignof(GameRow) == 1);
static_assert(std::is_trivially_copyable_v<GameRow>);
static_assert(std::is_standard_layout_v<GameRow>);
static_assert(offsetof(GameRow, emurecno) == 31);
static_assert(offsetof(GameRow, romname) == 35);
static_assert(offsetof(GameRow, romdesc) == 136);
static_assert(offsetof(GameRow, year) == 202);
static_assert(offsetof(GameRow, manufacturer) == 207);
static_assert(offsetof(GameRow, date) == 248);
static_assert(offsetof(GameRow, clone) == 259);
static_assert(offsetof(GameRow, working) == 260);
static_assert(offsetof(GameRow, parentrom) == 261);
static_assert(offsetof(GameRow, therompath) == 302);
static_assert(offsetof(GameRow, thefilesize) == 453);
static_assert(offsetof(GameRow, Genre) == 457);
static_assert(offsetof(GameRow, Category) == 498);
static_assert(offsetof(GameRow, Driver) == 549);
static_assert(offsetof(GameRow, Resolution) == 570);
static_assert(offsetof(GameRow, VerAdded) == 583);
static_assert(offsetof(GameRow, Mature) == 594);
static_assert(offsetof(GameRow, BIOS) == 595);
static_assert(offsetof(GameRow, ROMSET) == 616);
static_assert(offsetof(GameRow, trailer) == 656);

inline bool GameRow::valid() const noexcept {
    return emuname.valid() && romname.valid() && romdesc.valid() && year.valid() &&
           manufacturer.valid() && date.valid() && parentrom.valid() && therompath.valid() &&
           Genre.valid() && Category.valid() && Driver.valid() && Resolution.valid() &&
           VerAdded.valid() && BIOS.valid() && ROMSET.valid();
}

// The list grows in whole steps of this many entries.
inline constexpr std::size_t kGameListStep = 2000;

// Appends a blank entry and answers it. Capacity grows in whole steps of
// 2000 entries (at least half again each time, so a long list is not copied
// over and over).
GameRow& append_game(std::vector<GameRow>& games);
// Empties the list, keeping its capacity, at least one step, as a rebuild starts.
void reset_game_list(std::vector<GameRow>& games);
// Cuts the capacity to the count, as a rebuild ends, unless the room left
// is under a sixteenth of it.
void cut_game_list(std::vector<GameRow>& games);

}  // namespace tav
