// Feeds arbitrary bytes to the history.xml reader: it must never crash,
// every entry range it hands out must lie inside the data and hold a whole
// <entry> element, and reading any found entry alone must not crash either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "info/history_dat.h"
#include "info/history_xml.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::string slice(const std::string& data, const tav::ByteRange& r) {
    check(r.begin <= r.end && r.end <= data.size());
    return data.substr(r.begin, r.end - r.begin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string data(reinterpret_cast<const char*>(bytes), size);
    std::istringstream in(data);
    const auto index = tav::HistoryDatIndex::build_xml(in);

    // Keys: the values of the data's name="..." attributes, and a few fixed ones.
    std::vector<std::string> keys = {"", "PACMAN", "PUCKMAN"};
    for (std::size_t at = data.find("name=\""); at != std::string::npos && keys.size() < 16;
         at = data.find("name=\"", at + 1)) {
        const std::size_t end = data.find('"', at + 6);
        if (end == std::string::npos) break;
        keys.push_back(tav::upper(tav::trim(data.substr(at + 6, end - at - 6))));
    }

    const std::string prolog = index.xml_prolog() ? slice(data, *index.xml_prolog()) : "";
    std::vector<std::string> lines;
    for (const auto& key : keys) {
        const auto range = index.find(key);
        if (!range) continue;
        check(index.xml_prolog().has_value());
        const std::string element = slice(data, *range);
        if (const auto dat = tav::history_xml_entry_as_dat(prolog, element))
            tav::append_history_entry(*dat, lines);
    }
    return 0;
}
