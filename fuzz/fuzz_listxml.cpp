// Feeds arbitrary bytes to the -listxml parser, whole and cut in two at a
// point the input chooses: it must never crash, both must give the same
// games and the same ending, and every game must make one gameinfo.txt line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/listxml_parser.h"

namespace {

std::vector<std::string> parse(const char* data, std::size_t size, std::size_t cut,
                               tav::ListXmlStatus& status) {
    std::vector<std::string> lines;
    tav::ListXmlParser parser([&](const tav::MameListEntry& game) {
        if (game.year.empty() || game.year.size() >= 12) std::abort();
        lines.push_back(tav::format_gameinfo_line(game));
        if (lines.back().find_first_of("\r\n") != std::string::npos) std::abort();
        return true;
    });
    if (parser.feed(data, cut, false)) parser.feed(data + cut, size - cut, true);
    status = parser.status();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    tav::ListXmlStatus whole{}, split{};
    const auto a = parse(text, size, 0, whole);
    const auto b = parse(text, size, size == 0 ? 0 : data[0] % (size + 1), split);
    if (a != b || whole != split) std::abort();
    return 0;
}
