// Feeds arbitrary bytes to the readers of the saved game lists and of
// gameinfo.txt: they must never crash, and every game they give back must
// keep its texts within their slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "catalogue/gameinfo_txt.h"
#include "catalogue/list_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<tav::GameRow> games;
    if (tav::decode_binary_list(bytes, games) && tav::binary_list_bytes(games) != bytes)
        std::abort();  // records read must be written back unchanged

    tav::parse_games_list(bytes, [](const tav::GameRow& g) {
        if (!g.valid()) std::abort();
    });

    bool headerOk = false;
    const auto entries = tav::parse_gameinfo_text(bytes, &headerOk);
    if (!headerOk && !entries.empty()) std::abort();
    return 0;
}
