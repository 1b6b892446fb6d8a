/*
 * Decodes a PCX picture held in memory into an RGBA buffer. decode_pcx checks the header, computes
 * the picture's size and refuses sizes past the limits before allocating anything. It then cuts
 * any trailing 256-colour palette off the pixel data and builds a palette. Next, it pulls one scan
 * line at a time from a PixelStream and converts each pixel to four bytes. read_pcx_file loads a
 * whole file from disk and hands its bytes to decode_pcx.
 */
#include "info/pcx.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "platform/platform.h"

namespace tav {

namespace {

// The fixed header; decode_pcx refuses anything shorter, so header reads at offsets up to 67 stay
// inside the bytes.
constexpr std::size_t kHeaderSize = 128;
// The 256-colour palette: a 0x0C marker and 768 bytes, last in the file.
constexpr std::size_t kPaletteBlockSize = 769;
// One RLE pair yields at most 63 bytes, so the data cannot expand further;
// checked before anything is allocated.
constexpr std::uint64_t kMaxExpansion = 32;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Pictures saved without a palette (version 3) use the standard EGA colours.
constexpr std::array<Rgb, 16> kEgaPalette = {{{0, 0, 0},
                                              {0, 0, 170},
                                              {0, 170, 0},
                                              {0, 170, 170},
                                              {170, 0, 0},
                                              {170, 0, 170},
                                              {170, 85, 0},
                                              {170, 170, 170},
                                              {85, 85, 85},
                                              {85, 85, 255},
                                              {85, 255, 85},
                                              {85, 255, 255},
                                              {255, 85, 85},
                                              {255, 85, 255},
                                              {255, 255, 85},
                                              {255, 255, 255}}};

// Casts to unsigned so bytes of 0x80 and above are not sign-extended where char is signed.
std::uint8_t byte_at(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

// Little-endian 16-bit field: bytes 0x7F, 0x02 give 0x027F = 639.
unsigned word_at(std::string_view b, std::size_t i) {
    return byte_at(b, i) | (static_cast<unsigned>(byte_at(b, i + 1)) << 8);
}

// Width and height are 64-bit so the size checks can multiply them with bits and line bytes
// without wrapping.
struct Header {
    unsigned version = 0;
    unsigned encoding = 0;
    unsigned bitsPerPixel = 0;
    unsigned planes = 0;
    unsigned bytesPerLine = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Reads the pixel stream, RLE or raw, as one run of bytes: some encoders let
// a run cross the end of a scan line, so lines are not decoded apart.
class PixelStream {
public:
    // Only a view is kept, so the bytes must outlive the stream; with rle false every byte is one
    // pixel byte.
    PixelStream(std::string_view data, bool rle) : data_(data), rle_(rle) {}

    // Fills `out` completely; false when the data ends first.
    bool read(std::uint8_t* out, std::size_t size) {
        std::size_t filled = 0;
        while (filled < size) {
            // A run left over from the previous call is used first, so a run that spans two scan
            // lines is split between them.
            if (runLeft_ == 0 && !next_run()) return false;
            const std::size_t n = std::min<std::size_t>(runLeft_, size - filled);
            std::fill_n(out + filled, n, runValue_);
            filled += n;
            runLeft_ -= n;
        }
        return true;
    }

private:
    // Loads the next run into runLeft_ and runValue_. Under RLE, a byte with both top bits set
    // holds a count in its low six bits, followed by the value: 0xC5, 0x20 gives five bytes of
    // 0x20. Any other byte is a run of one, as is every byte when raw. False when the data ends,
    // including after a count with no value byte.
    bool next_run() {
        // A run of zero bytes (0xC0) is legal and yields nothing.
        while (runLeft_ == 0) {
            if (pos_ >= data_.size()) return false;
            const std::uint8_t c = byte_at(data_, pos_++);
            if (rle_ && (c & 0xC0) == 0xC0) {
                if (pos_ >= data_.size()) return false;
                runLeft_ = c & 0x3F;
                runValue_ = byte_at(data_, pos_++);
            } else {
                runLeft_ = 1;
                runValue_ = c;
            }
        }
        return true;
    }

    std::string_view data_;
    bool rle_;
    std::size_t pos_ = 0;
    std::size_t runLeft_ = 0;
    std::uint8_t runValue_ = 0;
};

// The depth and plane pairs the pixel loop can convert; any other pair gives Unsupported.
bool known_layout(unsigned bits, unsigned planes) {
    if (bits == 1) return planes >= 1 && planes <= 4;
    if (bits == 2 || bits == 4) return planes == 1;
    if (bits == 8) return planes == 1 || planes == 3 || planes == 4;
    return false;
}

// The up to 16 colours of the header, for pictures of 1 to 4 bits.
std::array<Rgb, 16> header_palette(std::string_view bytes, const Header& h) {
    // Header palette triples start at offset 16, three bytes per colour; version 3 ignores them.
    std::array<Rgb, 16> pal{};
    if (h.version == 3) return kEgaPalette;
    for (std::size_t i = 0; i < 16; ++i)
        pal[i] = {byte_at(bytes, 16 + i * 3), byte_at(bytes, 17 + i * 3),
                  byte_at(bytes, 18 + i * 3)};
    // Monochrome files often leave the palette blank: black on white then.
    if (h.bitsPerPixel == 1 && h.planes == 1 && pal[0].r == pal[1].r && pal[0].g == pal[1].g &&
        pal[0].b == pal[1].b) {
        pal[0] = {0, 0, 0};
        pal[1] = {255, 255, 255};
    }
    return pal;
}

}  // namespace

PcxResult decode_pcx(std::string_view bytes) {
    PcxResult result;
    if (bytes.size() < kHeaderSize || byte_at(bytes, 0) != 0x0A) {
        result.error = PcxError::NotPcx;
        return result;
    }
    Header h;
    h.version = byte_at(bytes, 1);
    h.encoding = byte_at(bytes, 2);
    h.bitsPerPixel = byte_at(bytes, 3);
    const unsigned xmin = word_at(bytes, 4), ymin = word_at(bytes, 6);
    const unsigned xmax = word_at(bytes, 8), ymax = word_at(bytes, 10);
    h.planes = byte_at(bytes, 65);
    h.bytesPerLine = word_at(bytes, 66);
    // Version 1, versions above 5, encodings other than 0 (raw) and 1 (RLE), and reversed bounds
    // are all refused as not PCX.
    if (h.version > 5 || h.version == 1 || h.encoding > 1 || xmax < xmin || ymax < ymin) {
        result.error = PcxError::NotPcx;
        return result;
    }
    if (!known_layout(h.bitsPerPixel, h.planes)) {
        result.error = PcxError::Unsupported;
        return result;
    }
    // Bounds are inclusive: xmin 0 and xmax 639 give 640.
    h.width = std::uint64_t{xmax} - xmin + 1;
    h.height = std::uint64_t{ymax} - ymin + 1;
    // A line must hold the picture's width in every plane.
    const std::uint64_t neededPerLine = (h.width * h.bitsPerPixel + 7) / 8;
    // Example: a 4-bit picture of width 5 needs (20 + 7) / 8 = 3 bytes, so bytesPerLine 2 is
    // refused.
    if (h.bytesPerLine < neededPerLine) {
        result.error = PcxError::NotPcx;
        return result;
    }
    // Checked before any allocation; the image buffer takes width * height * 4 bytes.
    if (h.width * h.height > kMaxPcxPixels) {
        result.error = PcxError::TooLarge;
        return result;
    }

    // The 256-colour palette, when present, is not pixel data.
    std::string_view data = bytes.substr(kHeaderSize);
    bool hasPalette256 = false;
    // Only 8-bit single-plane pictures are checked for the trailing block, recognised by the 0x0C
    // marker 769 bytes from the end; it is then cut off so the stream never reads it as pixels.
    if (h.bitsPerPixel == 8 && h.planes == 1 && bytes.size() >= kHeaderSize + kPaletteBlockSize &&
        byte_at(bytes, bytes.size() - kPaletteBlockSize) == 0x0C) {
        hasPalette256 = true;
        data = data.substr(0, data.size() - kPaletteBlockSize);
    }

    // All planes of one scan line, stored one after another.
    const std::uint64_t lineBytes = std::uint64_t{h.bytesPerLine} * h.planes;
    // Raw data must hold every byte. RLE data of N bytes may claim at most 32 * N, so 1000 bytes
    // may give 32000 line bytes. This bounds the buffers and reads before decoding starts.
    const std::uint64_t limit = h.encoding == 1 ? data.size() * kMaxExpansion : data.size();
    if (lineBytes * h.height > limit) {
        result.error = PcxError::Truncated;
        return result;
    }

    std::array<Rgb, 256> palette{};
    // Up to 4 bits per pixel in total fill the first 16 entries; true colour (8 bits, 3 or 4
    // planes) never reads the palette.
    if (h.bitsPerPixel * h.planes <= 4) {
        const auto small = header_palette(bytes, h);
        std::copy(small.begin(), small.end(), palette.begin());
    } else if (hasPalette256) {
        // Skips the 0x0C marker.
        const std::size_t at = bytes.size() - kPaletteBlockSize + 1;
        for (std::size_t i = 0; i < 256; ++i)
            palette[i] = {byte_at(bytes, at + i * 3), byte_at(bytes, at + i * 3 + 1),
                          byte_at(bytes, at + i * 3 + 2)};
    } else {
        // 8-bit without a palette: a grey scale.
        for (std::size_t i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            palette[i] = {v, v, v};
        }
    }

    const std::size_t width = static_cast<std::size_t>(h.width);
    const std::size_t height = static_cast<std::size_t>(h.height);
    const std::size_t bpl = h.bytesPerLine;
    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(width * height * 4);
    // One scan line's bytes, reused for every row.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    PixelStream stream(data, h.encoding == 1);

    for (std::size_t y = 0; y < height; ++y) {
        // A row that cannot be filled ends the decode as Truncated, with the image left empty.
        if (!stream.read(line.data(), line.size())) {
            result.error = PcxError::Truncated;
            return result;
        }
        std::uint8_t* out = image.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            // True colour: each plane holds one channel for the whole line, so pixel x's channels
            // lie bpl bytes apart; a fourth plane gives alpha, otherwise the pixel is opaque.
            if (h.bitsPerPixel == 8 && h.planes >= 3) {
                out[0] = line[x];
                out[1] = line[bpl + x];
                out[2] = line[2 * bpl + x];
                out[3] = h.planes == 4 ? line[3 * bpl + x] : 255;
                continue;
            }
            // For 1-bit planar, x = 10 takes bit 5 of byte 1 in each plane, so four planes give
            // indices 0 to 15.
            unsigned index = 0;
            if (h.bitsPerPixel == 8) {
                index = line[x];
            } else if (h.bitsPerPixel == 1) {
                // One bit of the index per plane, plane 0 the lowest.
                for (unsigned p = 0; p < h.planes; ++p)
                    index |= ((line[p * bpl + x / 8] >> (7 - x % 8)) & 1u) << p;
            } else {
                // Packed 2- or 4-bit pixels, first pixel in the high bits: with 2 bits, x = 5 is
                // bit 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked to 0..3.
                const std::size_t bit = x * h.bitsPerPixel;
                const unsigned shift = 8 - h.bitsPerPixel - static_cast<unsigned>(bit % 8);
                index = (line[bit / 8] >> shift) & ((1u << h.bitsPerPixel) - 1);
            }
            const Rgb c = palette[index];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
        }
    }
    // The image is set only once every row has decoded.
    result.image = std::move(image);
    return result;
}

// Every failure before decoding reports Unreadable: no such file, no file status, a size over
// kMaxPcxFileBytes, a failed open or a read error.
PcxResult read_pcx_file(const std::string& path) {
    PcxResult result;
    result.error = PcxError::Unreadable;
    const auto real = platform::find_existing(path);
    if (!real) return result;
    // A folder of that name has no status as a file.
    const auto status = platform::file_status(*real);
    if (!status || status->size > kMaxPcxFileBytes) return result;
    std::ifstream in(*real, std::ios::binary);
    if (!in) return result;
    // The whole file is held at once, since the 256-colour palette is found from its end.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return result;
    return decode_pcx(bytes);
}

}  // namespace tav
