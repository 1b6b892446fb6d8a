// Feeds arbitrary bytes to the -listinfo parser as MAME's output: it must
// never crash, and every game it gives must make one gameinfo.txt line with
// a year of 1 to 11 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text.h"
#include "tools/listinfo_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tav::LineReader reader(bytes);
    tav::parse_listinfo([&](std::string& line) { return reader.next(line); },
                        [](const tav::MameListEntry& game) {
                            if (game.year.empty() || game.year.size() >= 12) std::abort();
                            const std::string line = tav::format_gameinfo_line(game);
                            if (line.find_first_of("\r\n") != std::string::npos) std::abort();
                            return true;
                        });
    return 0;
}
