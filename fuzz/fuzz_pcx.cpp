// Feeds arbitrary bytes to the PCX reader: it must never crash, and a picture
// it accepts must hold exactly width x height pixels within the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "info/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tav::PcxResult r = tav::decode_pcx(bytes);
    if (r.ok()) {
        const auto& img = r.image;
        if (img.width <= 0 || img.height <= 0) std::abort();
        const auto pixels = static_cast<std::uint64_t>(img.width) * img.height;
        if (pixels > tav::kMaxPcxPixels || img.rgba.size() != pixels * 4) std::abort();
    } else if (!r.image.rgba.empty()) {
        std::abort();
    }
    return 0;
}
