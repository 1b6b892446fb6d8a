// The big-menu window's rules without a display: BIGFORM.TXT and
// BIGFONTA.TXT over real files, the middle strip's and the random play
// buttons' places, and a restored geometry brought back onto a screen.
#include "frontend/big_menu_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tav {
namespace {

// Creates TAVCFG before each test, because every file here is read from or written into it.
// write_form replaces BIGFORM.TXT with the given text.
class BigMenuFiles : public test::ProgramTest {
protected:
    void SetUp() override { folder.mkdir("TAVCFG"); }
    void write_form(const std::string& lines) { folder.write("TAVCFG/BIGFORM.TXT", lines); }
};

// The file is a header line and then one CRLF-ended value per line: left, top, width, height, Y or
// N for maximised, then the picture width. Reading it back must give the same six values.
TEST_F(BigMenuFiles, TheGeometryFileRoundTrips) {
    write_big_form(*ctx, 10, 20, 900, 500, true, 400);
    EXPECT_EQ(folder.read("TAVCFG/BIGFORM.TXT"),
              "Tavrin.exe Form Size Information - This file can be safely deleted at any time.\r\n"
              "10\r\n20\r\n900\r\n500\r\nY\r\n400\r\n");
    const BigFormGeometry g = read_big_form(*ctx);
    EXPECT_EQ(g.left, 10);
    EXPECT_EQ(g.top, 20);
    EXPECT_EQ(g.width, 900);
    EXPECT_EQ(g.height, 500);
    EXPECT_TRUE(g.maximised);
    EXPECT_EQ(g.pictureWidth, 400);
}

// Reading stops at the first line that is missing or not a number; what
// was read before it counts.
TEST_F(BigMenuFiles, ReadingStopsAtTheFirstBadLine) {
    // Each case pairs a file's text with the fields expected after reading. An unset optional
    // means that line was never accepted, and maximised stays false unless a Y was reached.
    struct Case {
        const char* name;
        std::string lines;
        std::optional<int> left, top, width, height;
        bool maximised;
        std::optional<int> picture;
    };
    const std::string header = std::string(kBigFormHeader) + "\r\n";
    const Case cases[] = {
        {"fourth line not a number", header + "10\r\n20\r\nwide\r\n500\r\nY\r\n400\r\n", 10, 20,
         std::nullopt, std::nullopt, false, std::nullopt},
        {"only a header", header, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
         std::nullopt},
        {"stops after the size", header + "1\r\n2\r\n700\r\n400\r\n", 1, 2, 700, 400, false,
         std::nullopt},
        {"not maximised, empty seventh line", header + "1\r\n2\r\n700\r\n400\r\nN\r\n\r\n", 1, 2,
         700, 400, false, std::nullopt},
        {"spaces and LF only", header + " 5 \n 6\n700 \n400\nY\n341\n", 5, 6, 700, 400, true, 341},
        {"empty file", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
         std::nullopt},
    };
    // All cases share one fixture, so each case overwrites the file before reading it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_form(c.lines);
        const BigFormGeometry g = read_big_form(*ctx);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.top, c.top);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.maximised, c.maximised);
        EXPECT_EQ(g.pictureWidth, c.picture);
    }
}

// With no file, every optional stays unset. In read-only mode neither writer may create its file
// in TAVCFG.
TEST_F(BigMenuFiles, AMissingGeometryFileRestoresNothingAndReadOnlyWritesNothing) {
    const BigFormGeometry g = read_big_form(*ctx);
    EXPECT_FALSE(g.left || g.top || g.width || g.height || g.pictureWidth);
    ctx->flags.readonlymode = true;
    write_big_form(*ctx, 1, 2, 3, 4, false, 5);
    write_grid_font(*ctx, GridFont{"Sans", 9, false, false, false, false, {0, 0, 0}, 1});
    EXPECT_FALSE(folder.exists("TAVCFG/BIGFORM.TXT"));
    EXPECT_FALSE(folder.exists("TAVCFG/BIGFONTA.TXT"));
}

TEST_F(BigMenuFiles, TheGridFontRoundTrips) {
    const GridFont fonts[] = {
        {"DejaVu Sans Mono", 11, true, false, true, false, {200, 0, 30}, 1},
        {"Serif", 8, false, true, false, true, {0, 0, 0}, 0},
    };
    for (const GridFont& font : fonts) {
        write_grid_font(*ctx, font);
        EXPECT_EQ(read_grid_font(*ctx), font) << font.face;
    }
}

// Each text breaks the format in one way: no header, an empty face line, a size that is not a
// number, or no size line. Each must read as no font at all rather than as a partial one.
TEST_F(BigMenuFiles, AGridFontFileThatIsNotOursIsIgnored) {
    const std::string header = std::string(kBigFontHeader) + "\r\n";
    for (const std::string& text : {std::string("Arial\r\n10\r\n"), header + "\r\n10\r\n",
                                    header + "Arial\r\nbig\r\n", header + "Arial\r\n"}) {
        folder.write("TAVCFG/BIGFONTA.TXT", text);
        EXPECT_EQ(read_grid_font(*ctx), std::nullopt) << text;
    }
}

// Worked case: arguments 300 and 18 give a find box 355 wide, the logo at 360 and the web label at
// 383.
TEST(BigMenuPlaces, TheStripFollowsTheInformationTextsWidth) {
    const BigMenuStrip strip = big_menu_strip(300, 18);
    EXPECT_EQ(strip.findBoxWidth, 355);
    EXPECT_EQ(strip.logoLeft, 360);
    EXPECT_EQ(strip.webLabelLeft, 383);
}

// With 22-wide buttons on an 800-wide grid, the third button starts at 800-22-19=759 and each
// earlier one sits 22 further left. With the third argument true, the row moves 3 to the right and
// up to top 0.
TEST(BigMenuPlaces, TheRandomPlayButtonsSitAtTheGridsTopRight) {
    const SkinRect grid{0, 0, 800, 300};
    const auto shown = big_menu_random_positions(grid, 22, false);
    EXPECT_EQ(shown[2], (SkinPoint{800 - 22 - 19, 2}));
    EXPECT_EQ(shown[1], (SkinPoint{800 - 44 - 19, 2}));
    EXPECT_EQ(shown[0], (SkinPoint{800 - 66 - 19, 2}));
    const auto resized = big_menu_random_positions(grid, 22, true);
    EXPECT_EQ(resized[2], (SkinPoint{800 - 22 - 19 + 3, 0}));
}

// A window that touches any screen keeps its place, even when most of it is off that screen. A
// window that touches none moves to the first screen's corner and is cut to that screen's size, so
// 1600x1200 becomes 1280x1024. With no screens at all the rect comes back unchanged.
TEST(BigMenuPlaces, AGeometryOffEveryScreenComesBack) {
    const std::vector<SkinRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
    struct Case {
        SkinRect window, expected;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{2000, 500, 800, 600}, {2000, 500, 800, 600}},    // on the second screen
        {{-700, -500, 800, 600}, {-700, -500, 800, 600}},  // partly on the first
        {{5000, 100, 800, 600}, {0, 0, 800, 600}},         // a screen since removed
        {{100, -3000, 1600, 1200}, {0, 0, 1280, 1024}},    // and too big for the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(bring_onto_screen(c.window, screens), c.expected)
            << c.window.left << "," << c.window.top;
    EXPECT_EQ(bring_onto_screen({5000, 0, 10, 10}, {}), (SkinRect{5000, 0, 10, 10}));
}

}  // namespace
}  // namespace tav
