// Feeds arbitrary bytes to the gameinfo.dat, history.dat and mameinfo.dat
// readers: they must never crash, the line scanner must cut lines exactly as
// LineReader does, every range an index hands out must lie inside the data,
// and the display rules must accept whatever those ranges hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "info/gameinfo_dat.h"
#include "info/history_dat.h"
#include "info/info_text_file.h"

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

    {
        std::istringstream in(data);
        tav::LineScanner scanner(in);
        tav::LineReader reader(data);
        std::string a, b;
        std::uint64_t offset = 0;
        while (scanner.next(a, offset)) {
            check(reader.next(b) && a == b);
            check(offset + a.size() <= data.size() && data.compare(offset, a.size(), a) == 0);
        }
        check(!reader.next(b) && scanner.position() == data.size());
    }

    // Keys: the upper-cased words of the data's first line.
    std::vector<std::string> keys = {"", "GLOBAL"};
    {
        tav::LineReader reader(data);
        std::string first;
        reader.next(first);
        std::istringstream words(tav::upper(first));
        for (std::string w; words >> w && keys.size() < 8;) keys.push_back(w);
    }

    std::vector<std::string> lines;
    {
        std::istringstream in(data);
        const auto index = tav::GameinfoDatIndex::build(in);
        for (const auto& s : index.sections())
            tav::append_gameinfo_text(slice(data, s.text), lines);
        for (const auto& key : keys) {
            if (auto i = index.find_exact(key)) check(*i < index.sections().size());
            if (auto i = index.find_wildcard(key)) check(*i < index.sections().size());
        }
    }
    {
        std::istringstream in(data);
        const auto index = tav::HistoryDatIndex::build(in);
        for (const auto& key : keys)
            if (auto r = index.find(key)) tav::append_history_entry(slice(data, *r), lines);
    }
    return 0;
}
