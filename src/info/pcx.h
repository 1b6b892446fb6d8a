// A reader for ZSoft PCX pictures: 1-bit mono, 2- and 4-bit packed, 1-bit
// planar EGA (up to 16 colours), 8-bit with the 256-colour palette at the end
// of the file, and 24-bit (3 planes) or 32-bit (4 planes) true colour. It
// decodes into a plain RGBA buffer; the window side makes a QImage of it.
// Hostile or truncated files are refused, never read past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Pixels row by row from the top, four bytes each: red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

enum class PcxError {
    None,
    NotPcx,       // no PCX header, or impossible dimensions
    Unsupported,  // a bit depth and plane count this reader does not know
    TooLarge,     // more than kMaxPcxPixels pixels
    Truncated,    // the pixel data ends before the picture does
    Unreadable    // the file is missing or cannot be read
};

struct PcxResult {
    PcxError error = PcxError::None;
    RgbaImage image;  // empty unless error is None
    bool ok() const { return error == PcxError::None; }
};

// Larger pictures are refused rather than allocated (a 16-bit header field
// allows 65536 x 65536).
inline constexpr std::uint64_t kMaxPcxPixels = 32ull * 1024 * 1024;
// Files past this size are not read at all.
inline constexpr std::uint64_t kMaxPcxFileBytes = 256ull * 1024 * 1024;

// Decodes a whole PCX file held in memory.
PcxResult decode_pcx(std::string_view bytes);
// Reads and decodes the file at `path` (found ignoring letter case).
PcxResult read_pcx_file(const std::string& path);

}  // namespace tav
