// Feeds arbitrary bytes to the verification report as MAME's -verifyroms
// output for one game folder: it must never crash, and the report must hold
// its four totals and end with "End of Report".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "tools/verify_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<tav::GameRow> games(2);
    games[0].emuname = "MAME";
    games[0].romname = "puckman.zip";
    games[0].romdesc = "Puck Man";
    games[1].emuname = "MAME";
    games[1].romname = "pacman.zip";
    games[1].parentrom = "puckman.zip";
    tav::VerificationReport report(games, "MAME");
    // Every other set's zip is in the folder.
    const auto zipExists = [](const std::string& path) {
        return std::hash<std::string>{}(path) % 2 == 0;
    };
    tav::LineReader reader(bytes);
    std::string line;
    while (reader.next(line)) report.add_line(line, "/roms/", zipExists);
    const std::string text = report.text({"2026-01-01 00:00:00", "MAME", "MAME/"});
    if (text.size() < 15 || text.compare(text.size() - 15, 15, "End of Report\r\n") != 0)
        std::abort();
    std::size_t totals = 0;
    for (auto at = text.find("Total number of games"); at != std::string::npos;
         at = text.find("Total number of games", at + 1))
        ++totals;
    if (totals < 4) std::abort();
    return 0;
}
