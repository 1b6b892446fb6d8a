// Feeds arbitrary bytes to the MAME options file reader. It must never
// crash, and once a set has been written and read back, writing and reading
// it again must change nothing (reals are rounded on the first write only).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/mame_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tav::ooptionsrec first;
    if (!tav::read_mame_options_text(input, first)) {
        if (!(first == tav::ooptionsrec{})) std::abort();  // a refused file changes nothing
        return 0;
    }
    tav::ooptionsrec second;
    if (!tav::read_mame_options_text(tav::mame_options_text(first), second)) std::abort();
    const std::string text = tav::mame_options_text(second);
    tav::ooptionsrec third;
    if (!tav::read_mame_options_text(text, third)) std::abort();
    if (!(third == second) || tav::mame_options_text(third) != text) std::abort();
    return 0;
}
