/*
 * Keeps parsed indexes per file path in two bounded maps, four history slots and 32 gameinfo
 * slots. A lookup reuses a slot whose stamp equals the located file's stamp. Otherwise it rebuilds
 * from disk and, when a new path would exceed the bound, evicts the least recently used slot,
 * judged by a counter advanced on every call.
 */
#include "info/info_file_cache.h"

#include <fstream>

#include "info/history_xml.h"

namespace tav {

namespace {
// One history.dat and one mameinfo.dat per MAME installation; one gameinfo.dat
// per emulator the user browses.
constexpr std::size_t kHistorySlots = 4;
constexpr std::size_t kGameinfoSlots = 32;
}  // namespace

template <class Index>
std::shared_ptr<const Index> InfoFileCache::get(std::map<std::string, Slot<Index>>& slots,
                                                std::size_t capacity, const LocatedFile& file,
                                                Index (*build)(std::istream&)) {
    // clock_ advances on every lookup, hits included, so lastUse orders the slots by recency.
    ++clock_;
    auto it = slots.find(file.path);
    if (it != slots.end() && it->second.stamp == file.stamp) {
        it->second.lastUse = clock_;
        return it->second.index;
    }
    std::ifstream in(file.path, std::ios::binary);
    if (!in) return nullptr;
    auto index = std::make_shared<const Index>(build(in));
    // A read error during the build discards the partial index and leaves any earlier slot for
    // this path untouched.
    if (in.bad()) return nullptr;
    ++builds_;
    // Only a new path evicts; a stale slot for the same path is overwritten in place.
    if (it == slots.end() && slots.size() >= capacity) {
        auto oldest = slots.begin();
        for (auto s = slots.begin(); s != slots.end(); ++s)
            if (s->second.lastUse < oldest->second.lastUse) oldest = s;
        slots.erase(oldest);
    }
    // The stamp taken before reading: a change during the read shows next time.
    slots[file.path] = Slot<Index>{file.stamp, index, clock_};
    return index;
}

std::shared_ptr<const HistoryDatIndex> InfoFileCache::history(const LocatedFile& file) {
    // A path ending in ".xml", in any case, is parsed as history.xml, and any other name as the
    // "$info=" format.
    return get(history_, kHistorySlots, file,
               is_history_xml(file.path) ? &HistoryDatIndex::build_xml : &HistoryDatIndex::build);
}

std::shared_ptr<const GameinfoDatIndex> InfoFileCache::gameinfo(const LocatedFile& file) {
    return get(gameinfo_, kGameinfoSlots, file, &GameinfoDatIndex::build);
}

void InfoFileCache::clear() {
    history_.clear();
    gameinfo_.clear();
}

}  // namespace tav
