// Feeds arbitrary bytes to the Logiqx datafile reader, whole and cut in two
// at a point the input chooses: it must never crash, both must give the
// same games and the same ending, and no text of a game may hold a line
// break (it would split a line of the converted file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "maintenance/logiqx_reader.h"

namespace {

bool one_line(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

std::vector<std::string> read(const char* data, std::size_t size, std::size_t cut,
                              tav::LogiqxStatus& status) {
    std::vector<std::string> games;
    tav::LogiqxReader reader([&](const tav::LogiqxGame& g) {
        for (const std::string* s :
             {&g.name, &g.description, &g.year, &g.manufacturer, &g.cloneof, &g.romof})
            if (!one_line(*s)) std::abort();
        games.push_back(g.name + '\x01' + g.description + '\x01' + g.year + '\x01' +
                        g.manufacturer + '\x01' + g.cloneof + '\x01' + g.romof);
        return true;
    });
    if (reader.feed(data, cut, false)) reader.feed(data + cut, size - cut, true);
    status = reader.status();
    return games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    tav::LogiqxStatus whole{}, split{};
    const auto a = read(text, size, size, whole);
    const auto b = read(text, size, size == 0 ? 0 : data[0] % (size + 1), split);
    if (a != b || whole != split) std::abort();
    return 0;
}
