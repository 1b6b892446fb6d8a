/*
 * Tests the keyed text format, in which each line holds a numeric key and a value, and a Format
 * binds keys to members of a record. Sample has one member for each kind of binding, and
 * sample_format maps them to keys 1 to 21 and 30 behind an exact header. Reading takes the program
 * folder, against which paths are made relative, and whether the find history may be replaced;
 * writing takes the program folder only. CRLF helpers build the text, and the tests cover each
 * kind's reading and writing, round trips, headers, slots and line layouts.
 */
#include "core/keyed_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "records/game_row.h"
#include "support/test_support.h"

namespace tav::keyed {
namespace {

// The program folder passed to reads and writes; paths inside it are stored relative to it.
constexpr const char* kProgram = "/games/tavrin/";

struct Base {
    std::string inherited;
};

// A record with a member of every kind.
struct Sample : Base {
    std::string name;
    std::string shortName;
    std::string folder;
    std::string file;
    std::string program;
    bool on = false;
    // Starts true, so the cases can show which value turns it false and that an empty value leaves
    // it alone.
    bool strict = true;
    bool unlessNo = false;
    int number = 0;
    int mode = 0;
    double real = 0;
    // Starts as a space, so an empty value can be seen to leave it unchanged.
    char mark = ' ';
    ShortText<4> code;
    Int32LE size;
    std::vector<std::string> lines;
    std::vector<std::string> paths;
    std::array<std::string, 4> slots;
    std::vector<std::string> history;
    std::string secret;
    std::string start;
    std::vector<std::string> existing;
};

// A reversible stand-in for a scrambler.
std::string reversed(std::string_view s) {
    // Applying it twice gives back the input, so writing and then reading a scrambled value
    // restores it.
    return {s.rbegin(), s.rend()};
}

const Format<Sample>& sample_format() {
    using S = Sample;
    // Built once, on first use, and shared by every test; key 30 binds a member of the base
    // struct.
    static const Format<S> format(  //
        LineShape::comma(), {"SAMPLE FILE", Header::Check::Exact},
        {
            text(1, &S::name),
            text(2, &S::shortName, 3),
            folder(3, &S::folder),
            path(4, &S::file),
            file_part(5, &S::program),
            flag(6, &S::on),
            strict_flag(7, &S::strict),
            flag_unless_no(8, &S::unlessNo),
            integer(9, &S::number),
            integer_in(10, &S::mode, 0, 2),
            real(11, &S::real),
            character(12, &S::mark),
            text(13, &S::code),
            integer(14, &S::size),
            text_lines(15, &S::lines),
            path_lines(16, &S::paths),
            folder_slots(17, &S::slots, {.first = 2, .last = 3, .capacity = 8}),
            find_history(18, &S::history),
            scrambled(19, &S::secret, reversed, reversed),
            existing_folder(20, &S::start),
            existing_folder_lines(21, &S::existing),
            text(30, &S::inherited),
        });
    return format;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

std::string file(const std::vector<std::string>& lines) {
    return "SAMPLE FILE\r\n" + crlf(lines);
}

// Reads the lines behind the header and expects success; takeFindHistory decides whether key 18
// may replace the history.
Sample read(const std::vector<std::string>& lines, bool takeFindHistory = true) {
    Sample s;
    EXPECT_TRUE(sample_format().read(file(lines), s, {kProgram, takeFindHistory}));
    return s;
}

TEST(KeyedText, EachKindReads) {
    test::TempFolder temp;
    // there ends in a separator; case 20 feeds it without one and expects it back with the
    // separator added.
    const std::string there = temp.mkdir("there") + "/";
    // Each case reads its lines into a fresh Sample and tests one member. Text is trimmed but
    // keeps inner commas, short texts are cut to their length, and folder and path kinds work
    // relative to kProgram.
    struct Case {
        std::vector<std::string> lines;
        std::function<bool(const Sample&)> holds;
    } cases[] = {
        {{"1, pac,man "}, [](auto& s) { return s.name == "pac,man"; }},
        {{"2,abcdef"}, [](auto& s) { return s.shortName == "abc"; }},
        {{"3,/games/tavrin/ROMS/a.zip"}, [](auto& s) { return s.folder == "ROMS/"; }},
        {{"3,NOSEPARATOR"}, [](auto& s) { return s.folder.empty(); }},
        {{"4,/games/DATS/history.dat"}, [](auto& s) { return s.file == "../DATS/history.dat"; }},
        {{"5,/usr/games/mame"}, [](auto& s) { return s.program == "mame"; }},
        {{"6,y"}, [](auto& s) { return s.on; }},
        {{"6,yes"}, [](auto& s) { return !s.on; }},
        {{"7,y"}, [](auto& s) { return !s.strict; }},
        {{"7,"}, [](auto& s) { return s.strict; }},  // empty: left as it is
        {{"8,n"}, [](auto& s) { return s.unlessNo; }},
        {{"8,N"}, [](auto& s) { return !s.unlessNo; }},
        {{"9,-1 2"}, [](auto& s) { return s.number == -12; }},
        {{"9,$10"}, [](auto& s) { return s.number == 16; }},
        {{"10,2"}, [](auto& s) { return s.mode == 2; }},
        {{"10,3"}, [](auto& s) { return s.mode == 0; }},
        {{"11,1.6"}, [](auto& s) { return s.real == 1.6; }},
        {{"12,Yes"}, [](auto& s) { return s.mark == 'Y'; }},
        {{"12,"}, [](auto& s) { return s.mark == ' '; }},
        {{"13,toolong"}, [](auto& s) { return s.code == "tool"; }},
        {{"14,-5"}, [](auto& s) { return s.size == -5; }},
        {{"15,a", "15,", "15,b"},
         [](auto& s) {
             // The blank line is skipped, so three lines give two entries.
             return s.lines == std::vector<std::string>{"a", "b"};
         }},
        {{"16,/games/tavrin/x/", "16,y/"},
         [](auto& s) {
             // A path inside kProgram is stored relative to it, and a relative one is kept as
             // given.
             return s.paths == std::vector<std::string>{"x/", "y/"};
         }},
        {{"18,a", "18,", "18,b"},
         [](auto& s) {
             // The find history keeps an empty entry in its place.
             return s.history == std::vector<std::string>{"a", "", "b"};
         }},
        {{"19,cba"}, [](auto& s) { return s.secret == "abc"; }},
        {{"30,base"}, [](auto& s) { return s.inherited == "base"; }},
        {{"20," + there.substr(0, there.size() - 1)}, [&](auto& s) { return s.start == there; }},
        {{"20," + there + "missing/"}, [](auto& s) { return s.start.empty(); }},
        {{"21," + there, "21," + there + "missing/", "21,"},
         [&](auto& s) { return s.existing == std::vector<std::string>{there}; }},
    };
    // Note the rules these cases show: "y" sets a plain flag but "yes" does not; only an
    // upper-case N clears flag_unless_no; integers drop inner spaces and read $ as hex, so "$10"
    // gives 16; an out-of-range mode reads 0.
    for (const auto& c : cases) EXPECT_TRUE(c.holds(read(c.lines))) << c.lines.front();
}

TEST(KeyedText, DamagedNumbersReadAsZero) {
    // Letters, a fraction or exponent, a bare sign or $, an empty value and a number too big for
    // int all read as 0. The real gets each value with an x appended, which also reads as 0.
    for (const char* value : {"abc", "1.5", "$", "-", "99999999999", "", "1e3"}) {
        const Sample s = read({"9," + std::string(value), "11," + std::string(value) + "x"});
        EXPECT_EQ(s.number, 0) << value;
        EXPECT_EQ(s.real, 0) << value;
    }
}

TEST(KeyedText, EachKindWrites) {
    Sample s;
    s.inherited = "base";
    s.name = "two\r\nlines";  // cannot start a line of its own
    s.shortName = "abc";
    s.folder = "/games/tavrin/ROMS/";
    s.file = "/games/tavrin/DATS/h.dat";
    s.program = "MAME.EXE";
    s.on = true;
    s.strict = false;
    s.unlessNo = true;
    s.number = -7;
    s.mode = 1;
    // 1.6 is written as 2, so a real is rounded to a whole number when written.
    s.real = 1.6;
    s.mark = 'N';
    s.code = "abcd";
    s.size = 12;
    s.lines = {"a", "  ", "b"};  // blank entries are not written
    s.paths = {"/games/x/", ""};
    // Blank slots are left out, and the rest are written relative to kProgram, giving ONE/ and
    // TWO/.
    s.slots = {"", "ONE/", " ", "/games/tavrin/TWO/"};
    s.history = {"pac", ""};  // every entry, empty ones too
    s.secret = "abc";
    s.start = "/start/";
    s.existing = {"/a/", ""};
    // CR and LF are each written as a space. Blank text lines and empty path lines are left out,
    // while empty history and existing-folder entries are kept. Lines follow the binding order.
    EXPECT_EQ(sample_format().text(s, {kProgram}),
              "SAMPLE FILE\r\n"
              "1,two  lines\r\n2,abc\r\n3,ROMS/\r\n4,DATS/h.dat\r\n5,MAME.EXE\r\n"
              "6,Y\r\n7,N\r\n8,Y\r\n9,-7\r\n10,1\r\n11,2\r\n12,N\r\n13,abcd\r\n14,12\r\n"
              "15,a\r\n15,b\r\n16,../x/\r\n17,ONE/\r\n17,TWO/\r\n18,pac\r\n18,\r\n19,cba\r\n"
              "20,/start/\r\n21,/a/\r\n21,\r\n30,base\r\n");

    // An empty coded text writes no line at all.
    s.secret.clear();
    EXPECT_EQ(sample_format().text(s, {kProgram}).find("\r\n19,"), std::string::npos);
}

TEST(KeyedText, RoundTrip) {
    Sample s;
    s.name = "pac man";
    s.folder = "ROMS/";
    s.on = true;
    s.number = 42;
    s.real = 3;
    s.mark = 'Y';
    s.code = "ab";
    s.size = -1;
    s.lines = {"x", "y"};
    s.slots[1] = "R/";
    s.history = {"a", "b"};
    s.secret = "pass word";
    const std::string text = sample_format().text(s, {kProgram});

    Sample back;
    ASSERT_TRUE(sample_format().read(text, back, {kProgram, true}));
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.folder, s.folder);
    EXPECT_EQ(back.on, s.on);
    EXPECT_EQ(back.number, s.number);
    EXPECT_EQ(back.real, s.real);
    EXPECT_EQ(back.code, "ab");
    EXPECT_EQ(back.size, -1);
    EXPECT_EQ(back.lines, s.lines);
    EXPECT_EQ(back.slots, s.slots);
    EXPECT_EQ(back.history, s.history);
    EXPECT_EQ(back.secret, s.secret);
    // Writing the record read back gives the same text, so a read loses or reorders nothing.
    EXPECT_EQ(sample_format().text(back, {kProgram}), text);
}

TEST(KeyedText, UnknownKeysAndLinesWithoutACommaAreSkipped) {
    // The text of a record read from no value lines is the baseline to compare with.
    const std::string plain = sample_format().text(read({}), {kProgram});
    // Keys with no binding, a key that reads as 0, lines without a comma, an empty line and a lone
    // comma all leave the record as it started.
    const Sample s = read({"99,x", "0,x", "-3,x", "29,x", "no comma here", "x,1", "", ",", "1"});
    EXPECT_EQ(sample_format().text(s, {kProgram}), plain);
}

TEST(KeyedText, FindHistoryIsTakenOnlyWhenAsked) {
    Sample s;
    s.history = {"old"};
    // With takeFindHistory false, key 18 lines are ignored and the old history stays.
    ASSERT_TRUE(sample_format().read(file({"18,new"}), s, {kProgram, false}));
    EXPECT_EQ(s.history, std::vector<std::string>{"old"});
    ASSERT_TRUE(sample_format().read(file({"18,new"}), s, {kProgram, true}));
    EXPECT_EQ(s.history, std::vector<std::string>{"new"});
}

TEST(KeyedText, FolderSlots) {
    using Slots = std::array<std::string, 4>;
    // OLD/ in slot 1 and LAST/ in slot 4 sit outside slots 2 and 3, which the lines fill.
    const Slots before = {"OLD/", "", "", "LAST/"};
    struct Case {
        bool emptied;
        std::vector<std::string> lines;
        Slots slots;
    } cases[] = {
        // The first line goes to slot 2; slot 1 keeps what it holds.
        {false, {"17,A/", "17,B/"}, {"OLD/", "A/", "B/", "LAST/"}},
        {true, {"17,A/", "17,B/"}, {"", "A/", "B/", ""}},
        // Lines beyond the last slot are skipped.
        {true, {"17,A/", "17,B/", "17,C/"}, {"", "A/", "B/", ""}},
        // A folder already listed, or no folder part, uses up its slot.
        {false, {"17, old/ ", "17,B/"}, {"OLD/", "", "B/", "LAST/"}},
        {true, {"17,NOSEPARATOR", "17,B/"}, {"", "", "B/", ""}},
        // The very last slot does not count as listed.
        {false, {"17,last/"}, {"OLD/", "last/", "", "LAST/"}},
        // Only the folder part is taken, cut to the capacity.
        {true, {"17,/games/tavrin/LONGFOLDER/x.zip"}, {"", "LONGFOLD", "", ""}},
    };
    // Each case builds its own format. With emptiedOnRead set, all four slots are cleared first,
    // not only slots 2 and 3.
    for (const auto& c : cases) {
        using S = Sample;
        const Format<S> format(
            LineShape::comma(), {},
            {folder_slots(17, &S::slots,
                          {.first = 2, .last = 3, .capacity = 8, .emptiedOnRead = c.emptied})});
        Sample s;
        s.slots = before;
        ASSERT_TRUE(format.read(crlf(c.lines), s, {kProgram}));
        EXPECT_EQ(s.slots, c.slots) << c.lines.front();
    }
}

TEST(KeyedText, HeaderChecks) {
    struct Case {
        Header::Check check;
        const char* first;
        bool accepted;
    } cases[] = {
        {Header::Check::Exact, "SAMPLE FILE", true},
        {Header::Check::Exact, "SAMPLE FILE ", false},
        {Header::Check::Exact, "", false},
        {Header::Check::Contains, "** SAMPLE FILE v2", true},
        {Header::Check::Contains, "sample file", false},
        {Header::Check::Skipped, "15,not a value", true},
    };
    for (const auto& c : cases) {
        using S = Sample;
        // The history starts non-empty so the check below can see it cleared.
        const Format<S> format(LineShape::comma(), {"SAMPLE FILE", c.check},
                               {text_lines(15, &S::lines), find_history(18, &S::history)});
        Sample s;
        s.history = {"old"};
        const std::string text = std::string(c.first) + "\r\n15,pacman\r\n";
        // Exact needs the whole first line to match and Contains a case-sensitive match anywhere
        // in it; Skipped takes any first line without reading it as a value.
        EXPECT_EQ(format.read(text, s, {kProgram, true}), c.accepted) << c.first;
        // A rejected header stops every value line from being read.
        EXPECT_EQ(s.lines,
                  c.accepted ? std::vector<std::string>{"pacman"} : std::vector<std::string>{})
            << c.first;
        // The start rules run as soon as there is a file, header or not.
        EXPECT_TRUE(s.history.empty()) << c.first;
    }
    // Without a header the first line is a value line, and none is written.
    using S = Sample;
    const Format<S> bare(LineShape::comma(), {}, {text(1, &S::name)});
    Sample s;
    ASSERT_TRUE(bare.read("1,pacman\r\n", s));
    EXPECT_EQ(s.name, "pacman");
    EXPECT_EQ(bare.text(s), "1,pacman\r\n");
}

TEST(KeyedText, LineShapes) {
    struct Case {
        LineShape shape;
        const char* line;
        std::optional<int> key;  // nothing: the line holds no value
        const char* value;
    } cases[] = {
        {LineShape::comma(), "12,value", 12, "value"},
        {LineShape::comma(), " 1 2 , a,b ", 12, "a,b"},
        {LineShape::comma(), "x,value", 0, "value"},
        {LineShape::comma(), "12", std::nullopt, ""},
        {LineShape::comma(2), "1 ,value", 1, "value"},
        {LineShape::columns(3), "  1value", 1, "value"},
        {LineShape::columns(3), "  4 N ", 4, "N"},
        {LineShape::columns(3), "  1", 1, ""},
        {LineShape::columns(3), "ab", 0, ""},
        {LineShape::columns(3, ","), " 12, v ", 12, "v"},
        {LineShape::columns(3, ","), " 12,", 12, ""},
        {LineShape::columns(3, ","), "1,2,v", 0, "v"},  // the key is its columns, not up to a comma
    };
    for (const auto& c : cases) {
        // comma() trims the key and drops inner spaces, reads a non-numeric key as 0, and gives no
        // line without a comma. columns(n) takes the first n characters as the key and trims the
        // rest.
        const auto line = parse_line(c.shape, c.line);
        ASSERT_EQ(line.has_value(), c.key.has_value()) << c.line;
        if (!line) continue;
        EXPECT_EQ(line->key, *c.key) << c.line;
        EXPECT_EQ(line->value, c.value) << c.line;
    }

    struct Written {
        LineShape shape;
        int key;
        const char* line;
    } written[] = {
        {LineShape::comma(), 12, "12,v\r\n"},          {LineShape::comma(2), 1, "1 ,v\r\n"},
        {LineShape::comma(2), 20, "20,v\r\n"},         {LineShape::columns(3), 1, "  1v\r\n"},
        {LineShape::columns(3, ","), 14, " 14,v\r\n"},
    };
    for (const auto& w : written) {
        std::string out;
        // comma(2) pads a short key to width 2 with spaces, and columns(3) right-aligns it in
        // three columns; every line ends in CRLF.
        append_line(out, w.shape, w.key, "v");
        EXPECT_EQ(out, w.line);
    }
}

TEST(KeyedText, RecordsOfAFileOfSeveral) {
    // Each record's lines carry a prefix of their own (emus.txt numbers them).
    using S = Sample;
    const Format<S> format(LineShape::columns(3, ","), {},
                           {text(1, &S::name), text_lines(15, &S::lines)});
    Sample a;
    a.name = "first";
    a.lines = {"x"};
    std::string out;
    // The prefix comes before each line's key columns, so a file can hold several records apart.
    format.write(a, out, {}, "     1,");
    EXPECT_EQ(out, "     1,  1,first\r\n     1, 15,x\r\n");

    Sample back;
    // The caller feeds each line without its prefix through one Reading, and the unknown key 99 is
    // ignored.
    Reading reading({});
    format.read_line("  1,first", back, reading);
    format.read_line(" 15,x", back, reading);
    format.read_line(" 99,unknown", back, reading);
    EXPECT_EQ(back.name, "first");
    EXPECT_EQ(back.lines, std::vector<std::string>{"x"});
    // Gives 1 here, the key of the first binding.
    EXPECT_EQ(format.first_key(), 1);
}

}  // namespace
}  // namespace tav::keyed
