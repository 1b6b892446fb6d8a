// The PCX reader: files written by real encoders (ImageMagick and netpbm's
// ppmtopcx) compared pixel by pixel with the same picture as raw RGBA, small
// hand-made files for the rules encoders rarely use, and damaged files.
#include "info/pcx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Reads a whole file as raw bytes.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A tool counts as installed when platform::find_on_path returns a non-empty path for it.
bool have_tool(const char* name) {
    return !platform::find_on_path(name).empty();
}

// Runs a shell command in `folder`; true when it succeeded.
bool run_in(const std::string& folder, const std::string& command) {
    // The parentheses group the command, so the outer redirection silences all of its output. An
    // inner "> out.pcx" still sends the encoder's picture to its file. std::system gives 0 only
    // when the shell exits with status 0.
    const std::string line = "cd '" + folder + "' && (" + command + ") >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

// One encoder run. makeRef is passed to convert to draw the source picture. width and height are
// the size the decoder must report. bitsPerPixel and planes are the values expected in header
// bytes 3 and 65.
struct EncodedCase {
    const char* name;
    const char* tool;     // the encoder the case needs
    const char* makeRef;  // convert arguments writing the reference picture
    const char* ref;      // its file name
    const char* makePcx;  // command turning it into out.pcx
    int width, height;
    int bitsPerPixel, planes;
};

// Colour counts and tool options are chosen so that each case forces one layout. ImageMagick gives
// the 8-bit palette, 24-bit and 32-bit alpha files. netpbm gives the planar 1-bit files in 1 to 4
// planes, the packed 2 and 4 bit files, and its own 8 and 24 bit files.
const EncodedCase kEncoded[] = {
    {"imagemagick 256 colours", "convert", "-seed 3 -size 13x7 plasma: -colors 200", "ref.ppm",
     "convert ref.ppm -type palette PCX:out.pcx", 13, 7, 8, 1},
    {"imagemagick 2 colours", "convert",
     "-size 9x5 xc:red -fill blue -draw 'point 2,1' -draw 'point 8,4'", "ref.ppm",
     "convert ref.ppm -type palette PCX:out.pcx", 9, 5, 8, 1},
    {"imagemagick 24 bit", "convert", "-seed 3 -size 11x6 plasma:", "ref.ppm",
     "convert ref.ppm -type truecolor PCX:out.pcx", 11, 6, 8, 3},
    {"imagemagick 32 bit with alpha", "convert",
     "-size 7x4 xc:none -fill '#ff000080' -draw 'point 1,1' -fill blue -draw 'point 6,3'",
     "ref.png", "convert ref.png PCX:out.pcx", 7, 4, 8, 4},
    {"netpbm 16 colour planes", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 16", "ref.ppm",
     "ppmtopcx ref.ppm > out.pcx", 11, 5, 1, 4},
    {"netpbm 8 colour planes", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 8", "ref.ppm",
     "ppmtopcx ref.ppm > out.pcx", 11, 5, 1, 3},
    {"netpbm 4 colour planes", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 4", "ref.ppm",
     "ppmtopcx ref.ppm > out.pcx", 11, 5, 1, 2},
    {"netpbm mono", "ppmtopcx", "-size 13x3 pattern:checkerboard -monochrome", "ref.ppm",
     "ppmtopcx ref.ppm > out.pcx", 13, 3, 1, 1},
    {"netpbm 4 bit packed", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 16", "ref.ppm",
     "ppmtopcx -packed ref.ppm > out.pcx", 11, 5, 4, 1},
    {"netpbm 2 bit packed", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 4", "ref.ppm",
     "ppmtopcx -packed ref.ppm > out.pcx", 11, 5, 2, 1},
    {"netpbm 8 bit", "ppmtopcx", "-seed 3 -size 11x5 plasma: -colors 16", "ref.ppm",
     "ppmtopcx -8bit ref.ppm > out.pcx", 11, 5, 8, 1},
    {"netpbm 24 bit", "ppmtopcx", "-seed 3 -size 11x5 plasma:", "ref.ppm",
     "ppmtopcx -24bit ref.ppm > out.pcx", 11, 5, 8, 3},
};

// Makes the case's picture, encodes it and compares the decoded pixels.
void check_encoded(const EncodedCase& c) {
    // path() ends with a separator, since file names are appended to it directly.
    test::TempFolder t;
    // 8-bit samples, so that every encoder stores them unchanged.
    ASSERT_TRUE(run_in(t.path(), std::string("convert ") + c.makeRef + " -depth 8 " + c.ref));
    ASSERT_TRUE(run_in(t.path(), c.makePcx));
    // Raw RGBA is 4 bytes per pixel, row by row, which is the decoder's output layout, so the two
    // can be compared byte for byte.
    ASSERT_TRUE(run_in(t.path(), std::string("convert ") + c.ref + " -depth 8 rgba:ref.rgba"));
    const std::string pcx = read_bytes(t.path() + "out.pcx");
    // The encoder wrote the layout this case is about.
    ASSERT_GE(pcx.size(), 128u);
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(pcx[3])), c.bitsPerPixel);
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(pcx[65])), c.planes);

    const PcxResult r = decode_pcx(pcx);
    // On failure the error code is printed as a number.
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.error);
    EXPECT_EQ(r.image.width, c.width);
    EXPECT_EQ(r.image.height, c.height);
    const std::string ref = read_bytes(t.path() + "ref.rgba");
    // For example 13 × 7 pixels give 364 bytes.
    ASSERT_EQ(ref.size(), static_cast<std::size_t>(c.width * c.height * 4));
    ASSERT_EQ(r.image.rgba.size(), ref.size());
    // Comparing one pixel at a time lets a failure name the first wrong pixel, and ASSERT stops at
    // that pixel.
    for (std::size_t i = 0; i < ref.size(); i += 4) {
        const std::string got(r.image.rgba.begin() + i, r.image.rgba.begin() + i + 4);
        ASSERT_EQ(got, ref.substr(i, 4)) << "pixel " << i / 4;
    }
}

TEST(PcxEncoders, DecodedPixelsMatchTheSourcePicture) {
    // Every case builds its reference with convert, so the whole test is skipped without it. A
    // case whose own encoder is missing is passed over without a message.
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (const auto& c : kEncoded) {
        SCOPED_TRACE(c.name);
        if (have_tool(c.tool)) check_encoded(c);
    }
}

TEST(PcxEncoders, TruncatedFilesAreRefused) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    test::TempFolder t;
    ASSERT_TRUE(run_in(t.path(),
                       "convert -seed 5 -size 21x9 plasma: -colors 64 -type palette "
                       "PCX:pal.pcx"));
    ASSERT_TRUE(run_in(t.path(), "convert -seed 5 -size 21x9 plasma: -type truecolor PCX:rgb.pcx"));
    for (const char* name : {"pal.pcx", "rgb.pcx"}) {
        const std::string whole = read_bytes(t.path() + name);
        // The uncut file must decode, so the failures below come from the cuts alone.
        ASSERT_TRUE(decode_pcx(whole).ok()) << name;
        // Cut inside the pixel data; a 256-colour file cut in its palette
        // may still read (as grey), but must not crash.
        const bool palette = std::string(name) == "pal.pcx";
        // A 256-colour file ends with a 769-byte palette block: one marker byte and 256 RGB
        // triples, as palette256 below builds it. Cuts that fall inside that block are only
        // required not to crash.
        const std::size_t pixelEnd = palette ? whole.size() - 769 : whole.size();
        // len never reaches whole.size(), so the uncut file is only checked by the decode above.
        for (std::size_t len = 0; len < whole.size(); ++len) {
            const PcxResult r = decode_pcx(std::string_view(whole).substr(0, len));
            if (len < pixelEnd) {
                EXPECT_FALSE(r.ok()) << name << " cut at " << len;
                // A refused file must carry no pixels.
                EXPECT_TRUE(r.image.rgba.empty());
            }
        }
    }
}

// --- hand-made files ---

std::string header(int bits, int planes, int width, int height, int bytesPerLine, int version = 5,
                   int encoding = 1) {
    // Builds a 128-byte header with every other byte zero. word stores a 16-bit value low byte
    // first.
    std::string h(128, '\0');
    auto word = [&h](std::size_t at, int v) {
        h[at] = static_cast<char>(v & 0xFF);
        h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    h[0] = 0x0A;
    h[1] = static_cast<char>(version);
    h[2] = static_cast<char>(encoding);
    h[3] = static_cast<char>(bits);
    // xmin and ymin stay 0, so storing width - 1 and height - 1 as xmax and ymax gives back width
    // and height.
    word(8, width - 1);
    word(10, height - 1);
    h[65] = static_cast<char>(planes);
    word(66, bytesPerLine);
    return h;
}

// Each value is cut to one char, so only 0 to 255 come through unchanged.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// A 256-colour palette block with colour `index` set.
std::string palette256(int index, int r, int g, int b) {
    // Colour i sits at 1 + 3i, after the marker byte; every other entry stays black.
    std::string p(769, '\0');
    p[0] = 0x0C;
    p[1 + index * 3] = static_cast<char>(r);
    p[2 + index * 3] = static_cast<char>(g);
    p[3 + index * 3] = static_cast<char>(b);
    return p;
}

// Copies the 4 RGBA bytes of pixel (x, y). x and y must lie inside the image.
std::vector<std::uint8_t> pixel(const RgbaImage& img, int x, int y) {
    const auto at = static_cast<std::size_t>((y * img.width + x) * 4);
    return {img.rgba.begin() + at, img.rgba.begin() + at + 4};
}

using Px = std::vector<std::uint8_t>;

// A byte with its top two bits set is a run whose low six bits give the count. 0xC0 repeats 0x33
// zero times, and 0xC8 repeats 5 eight times, filling both 4-byte lines. With palette entry 5 set
// to (1, 2, 3), every pixel must read 1, 2, 3, opaque.
TEST(PcxReader, RunsMayCrossScanLines) {
    // 4 x 2 with one run of 8 bytes, and a zero-length run before it.
    const auto r =
        decode_pcx(header(8, 1, 4, 2, 4) + bytes({0xC0, 0x33, 0xC8, 5}) + palette256(5, 1, 2, 3));
    ASSERT_TRUE(r.ok());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(r.image, x, y), (Px{1, 2, 3, 255}));
}

// Encoding 0 stores bytes as they are, so 0xC5 is a colour and not a run. Each line holds the red,
// green and blue planes one after another, 2 bytes each: FF 10 | 00 20 | C5 30 gives pixel 0 =
// (FF, 00, C5).
TEST(PcxReader, UncompressedData) {
    const auto r =
        decode_pcx(header(8, 3, 2, 1, 2, 5, 0) + bytes({0xFF, 0x10, 0x00, 0x20, 0xC5, 0x30}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(pixel(r.image, 0, 0), (Px{0xFF, 0x00, 0xC5, 255}));
    EXPECT_EQ(pixel(r.image, 1, 0), (Px{0x10, 0x20, 0x30, 255}));
}

// Each of the four planes takes 1 byte per line: C1 FF writes one 0xFF for plane 0, two raw zeros
// fill planes 1 and 2, and C1 FF writes plane 3. Every pixel then has index 9, and with a blank
// header palette in a version 3 file that index reads as (85, 85, 255).
TEST(PcxReader, OldFilesWithoutPaletteUseTheEgaColours) {
    // Version 3, 8 pixels of 4 planes: planes 0 and 3 set gives colour 9.
    const auto r = decode_pcx(header(1, 4, 8, 1, 1, 3) + bytes({0xC1, 0xFF, 0, 0, 0xC1, 0xFF}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(pixel(r.image, 0, 0), (Px{85, 85, 255, 255}));
    EXPECT_EQ(pixel(r.image, 7, 0), (Px{85, 85, 255, 255}));
}

TEST(PcxReader, MonochromeWithABlankPaletteIsBlackOnWhite) {
    // 0xA5 is 10100101, read from the highest bit. Set bits come out white and clear bits black.
    // The second byte only pads the line to its 2 bytes and is not a pixel.
    const auto r = decode_pcx(header(1, 1, 8, 1, 2) + bytes({0xA5, 0}));
    ASSERT_TRUE(r.ok());
    const Px white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const std::vector<Px> expected = {white, black, white, black, black, white, black, white};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(r.image, x, 0), expected[x]) << x;
}

// No 769-byte palette follows the pixels, so each index is used as its own grey level.
TEST(PcxReader, EightBitWithoutPaletteIsGrey) {
    const auto r = decode_pcx(header(8, 1, 2, 1, 2) + bytes({0x10, 0x20}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(pixel(r.image, 0, 0), (Px{0x10, 0x10, 0x10, 255}));
    EXPECT_EQ(pixel(r.image, 1, 0), (Px{0x20, 0x20, 0x20, 255}));
}

TEST(PcxReader, RefusesWhatItCannotRead) {
    // 64 data bytes are enough for any small picture here, so only the header decides each case.
    const std::string data(64, '\x01');
    struct Case {
        const char* name;
        std::string file;
        PcxError error;
    };
    // Byte 0 is the maker byte that every PCX file starts with.
    std::string notPcx = header(8, 1, 2, 2, 2) + data;
    notPcx[0] = 0x0B;
    std::string upsideDown = header(8, 1, 2, 2, 2) + data;
    // Offset 4 holds xmin and offset 8 the low byte of xmax, so xmin ends above xmax.
    upsideDown[8] = 0;
    upsideDown[4] = 5;  // xmin 5 > xmax 1
    // "line shorter" needs 4 bytes for 4 eight-bit pixels but declares 3. "65535 x 65536" stores
    // 65535 as ymax. In "huge claim", 64 data bytes make at most 32 runs of 63 bytes, about 2016
    // bytes, far below 8192 × 4096 × 3. 0xC4 announces a run of 4 with no value byte after it. A 2
    // × 2 picture needs 4 bytes but is given 2.
    const Case cases[] = {
        {"empty", "", PcxError::NotPcx},
        {"short header", header(8, 1, 2, 2, 2).substr(0, 127), PcxError::NotPcx},
        {"wrong maker", notPcx, PcxError::NotPcx},
        {"xmax below xmin", upsideDown, PcxError::NotPcx},
        {"unknown encoding", header(8, 1, 2, 2, 2, 5, 2) + data, PcxError::NotPcx},
        {"unknown version", header(8, 1, 2, 2, 2, 9) + data, PcxError::NotPcx},
        {"line shorter than the width", header(8, 1, 4, 2, 3) + data, PcxError::NotPcx},
        {"no line at all", header(1, 1, 4, 2, 0) + data, PcxError::NotPcx},
        {"16 bits", header(16, 1, 2, 2, 4) + data, PcxError::Unsupported},
        {"8 bits in 2 planes", header(8, 2, 2, 2, 2) + data, PcxError::Unsupported},
        {"4 bits in 4 planes", header(4, 4, 2, 2, 2) + data, PcxError::Unsupported},
        {"no bits", header(0, 1, 2, 2, 2) + data, PcxError::Unsupported},
        {"65535 x 65536", header(8, 1, 65535, 65536, 65535) + data, PcxError::TooLarge},
        // Within the size limit, but far more than the data could expand to:
        // refused before anything is allocated.
        {"huge claim, little data", header(8, 3, 8192, 4096, 8192) + data, PcxError::Truncated},
        {"run without its value", header(8, 1, 4, 1, 4) + bytes({0xC4}), PcxError::Truncated},
        {"one line short", header(8, 1, 2, 2, 2) + bytes({1, 2}), PcxError::Truncated},
    };
    for (const auto& c : cases) {
        const PcxResult r = decode_pcx(c.file);
        EXPECT_EQ(r.error, c.error) << c.name;
        // Every refused file, whatever its error, must come back with no pixels.
        EXPECT_TRUE(r.image.rgba.empty()) << c.name;
    }
}

TEST(PcxReader, ArbitraryHeadersNeverBreakIt) {
    // Every header byte that matters, varied; the result is either an error or
    // a picture of exactly width x height pixels.
    std::uint32_t seed = 12345;
    // A fixed seed makes the same 3000 headers on every run, so a failure can be repeated.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 3000; ++i) {
        std::string file = header(1 << (next() % 4), 1 + next() % 4, 1 + next() % 40,
                                  1 + next() % 40, next() % 48, next() % 6, next() % 2);
        const std::size_t length = next() % 400;
        // Up to 399 bytes of noise, each the top byte of the next generator value.
        for (std::size_t k = 0; k < length; ++k) file += static_cast<char>(next() >> 24);
        const PcxResult r = decode_pcx(file);
        // A picture that decodes must hold exactly width × height × 4 bytes.
        if (r.ok())
            EXPECT_EQ(r.image.rgba.size(),
                      static_cast<std::size_t>(r.image.width) * r.image.height * 4);
        else
            EXPECT_TRUE(r.image.rgba.empty());
    }
}

// The file is written as "Snap/Pic.PCX" and asked for in lower case. A missing name and a path
// naming a folder both give Unreadable.
TEST(PcxReader, ReadsAFileFoundIgnoringCase) {
    test::TempFolder t;
    t.write("Snap/Pic.PCX", header(8, 1, 2, 1, 2) + bytes({0x10, 0x20}));
    const PcxResult r = read_pcx_file(t.path() + "snap/pic.pcx");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.width, 2);
    EXPECT_EQ(read_pcx_file(t.path() + "snap/none.pcx").error, PcxError::Unreadable);
    EXPECT_EQ(read_pcx_file(t.path() + "Snap").error, PcxError::Unreadable);
}

}  // namespace
}  // namespace tav
