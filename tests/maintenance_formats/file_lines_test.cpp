// The streamed line reader the import's files go through: the same lines as
// the program's own LineReader, whatever the line ends and block bounds.
#include "maintenance/file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

std::vector<std::string> file_lines(const std::string& path) {
    FileLines lines;
    EXPECT_TRUE(lines.open(path));
    std::vector<std::string> out;
    std::string line;
    while (lines.next(line)) out.push_back(line);
    return out;
}

std::vector<std::string> reader_lines(const std::string& text) {
    std::vector<std::string> out;
    LineReader reader(text);
    std::string line;
    while (reader.next(line)) out.push_back(line);
    return out;
}

TEST(FileLines, GivesTheLinesLineReaderGives) {
    TempFolder folder;
    // A line end that falls on the bound of the reader's 64 KB blocks.
    const std::string longLine(64 * 1024 - 1, 'x');
    const std::vector<std::string> texts = {
        "",
        "one",
        "a\r\nb\r\n",
        "a\nb\n\nc",
        // Lone CRs, as files saved on old Macs end their lines.
        "a\rb\rc\r",
        "a\r\rb\r\n\r\nc",
        longLine + "\r\nnext",
        longLine + "\rnext",
        longLine + "x\r\nnext",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string path = folder.write("f" + std::to_string(i), texts[i]);
        EXPECT_EQ(file_lines(path), reader_lines(texts[i])) << i;
    }
}

TEST(FileLines, SkipsAByteOrderMarkAndCutsVeryLongLines) {
    TempFolder folder;
    const std::string huge(FileLines::kMaxLineBytes + 100000, 'y');
    const std::string path = folder.write("f", "\xEF\xBB\xBF[DAT]\r\n" + huge + "\r\nlast");
    const auto lines = file_lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[DAT]");
    EXPECT_EQ(lines[1], std::string(FileLines::kMaxLineBytes, 'y'));
    EXPECT_EQ(lines[2], "last");

    FileLines again;
    ASSERT_TRUE(again.open(path));
    std::string line;
    while (again.next(line)) {
    }
    ASSERT_TRUE(again.rewind());
    ASSERT_TRUE(again.next(line));
    EXPECT_EQ(line, "[DAT]");
    EXPECT_FALSE(FileLines().open(folder.path() + "missing"));
}

}  // namespace
}  // namespace tav::test
