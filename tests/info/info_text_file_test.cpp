/*
 * Tests LineScanner, which reads a stream and yields each line with the byte offset where it
 * starts. It must cut every text exactly where LineReader cuts the same string held in memory,
 * over fixed edge cases and random bytes. read_file_range and locate_file are then checked on
 * files written to the fixture's folder.
 */
#include "info/info_text_file.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/text.h"
#include "support/test_support.h"

namespace tav {
namespace {

// One scan's result: each line with its start offset, plus the scanner's position after the last
// line, which must reach the text's size.
struct Scanned {
    std::vector<std::string> lines;
    std::vector<std::uint64_t> offsets;
    std::uint64_t end = 0;
};

Scanned scan(const std::string& text) {
    std::istringstream in(text);
    LineScanner scanner(in);
    Scanned out;
    std::string line;
    std::uint64_t offset = 0;
    while (scanner.next(line, offset)) {
        out.lines.push_back(line);
        out.offsets.push_back(offset);
    }
    out.end = scanner.position();
    return out;
}

std::vector<std::string> reader_lines(const std::string& text) {
    std::vector<std::string> out;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) out.push_back(line);
    return out;
}

// The scanner must cut lines exactly where LineReader does, with offsets
// pointing at each line's bytes, whatever the line ends and block borders.
void expect_same_as_line_reader(const std::string& text) {
    const Scanned s = scan(text);
    ASSERT_EQ(s.lines, reader_lines(text));
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        ASSERT_EQ(text.substr(s.offsets[i], s.lines[i].size()), s.lines[i]) << "line " << i;
    EXPECT_EQ(s.end, text.size());
}

TEST(LineScanner, SplitsLikeLineReader) {
    // Texts built on block.substr(1) put the CR at offset 65535 and the LF at 65536, across the
    // first block's border. The nul case is built with an explicit length of 11 so the embedded
    // zero byte stays in the text.
    const std::string block(65536, 'a');
    const std::string cases[] = {
        "",
        "one",
        "one\r\ntwo\r\n",
        "one\ntwo\n\nfour",
        "cr only\rnext\r",
        "mixed\r\n\n\r\r\nend",
        std::string("nul\0byte\xff\n", 11),
        // A CR LF split by the border of the first block, and a lone CR there.
        block.substr(1) + "\r\nafter",
        block.substr(1) + "\rafter",
        block + "\nafter",
        // One line longer than several blocks.
        std::string(200000, 'x') + "\r\nshort",
    };
    for (const std::string& text : cases) expect_same_as_line_reader(text);
}

TEST(LineScanner, RandomBytesSplitLikeLineReader) {
    // A fixed seed keeps the forty texts the same on every run, and sizes up to 150000 let lines
    // and CR LF pairs cross block borders at random places.
    std::mt19937 rng(11);
    const char alphabet[] = {'a', 'b', '\r', '\n', '$', '[', ']', '\0'};
    for (int round = 0; round < 40; ++round) {
        std::uniform_int_distribution<int> size(0, 150000), pick(0, 7);
        std::string text(size(rng), ' ');
        for (char& c : text) c = alphabet[pick(rng)];
        expect_same_as_line_reader(text);
    }
}

class InfoTextFileTest : public test::ProgramTest {};

TEST_F(InfoTextFileTest, ReadsARangeOfAFile) {
    const std::string path = folder.write("a.dat", "0123456789");
    // Ranges are begin-inclusive and end-exclusive: {2, 5} gives three bytes. An end past the file
    // is cut short, and a missing file gives no value rather than an empty string.
    EXPECT_EQ(read_file_range(path, {2, 5}), "234");
    EXPECT_EQ(read_file_range(path, {8, 20}), "89");  // cut at the end
    EXPECT_EQ(read_file_range(path, {5, 5}), "");
    EXPECT_FALSE(read_file_range(folder.path() + "missing.dat", {0, 1}).has_value());
}

TEST_F(InfoTextFileTest, LocatesFilesIgnoringLetterCase) {
    const std::string real = folder.write("Mame/History.DAT", "x");
    const auto exact = locate_file(real);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->path, real);
    const auto other = locate_file(folder.path() + "MAME/history.dat");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->path, real);
    EXPECT_EQ(other->stamp.size, 1u);
    EXPECT_FALSE(locate_file(folder.path() + "MAME/mameinfo.dat").has_value());
    EXPECT_FALSE(locate_file(folder.path() + "mame").has_value());  // a folder
}

}  // namespace
}  // namespace tav
