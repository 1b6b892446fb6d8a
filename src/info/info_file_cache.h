// Parsed indexes of the information files, kept between selections. A big
// history.dat is read once; afterwards a selection costs one stat of the
// file and the read of the one entry it shows. An index is built again
// whenever the file's size, date or identity changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "info/gameinfo_dat.h"
#include "info/history_dat.h"
#include "info/info_text_file.h"

namespace tav {

class InfoFileCache {
public:
    // The index of a located history.dat or mameinfo.dat (or history.xml,
    // by its name); nullptr when it cannot be read.
    std::shared_ptr<const HistoryDatIndex> history(const LocatedFile& file);
    // The index of a located gameinfo.dat; nullptr when it cannot be read.
    std::shared_ptr<const GameinfoDatIndex> gameinfo(const LocatedFile& file);

    void clear();
    // How many indexes were built from disk so far.
    int builds() const { return builds_; }

private:
    template <class Index>
    struct Slot {
        platform::FileStamp stamp;
        std::shared_ptr<const Index> index;
        std::uint64_t lastUse = 0;
    };
    template <class Index>
    std::shared_ptr<const Index> get(std::map<std::string, Slot<Index>>& slots,
                                     std::size_t capacity, const LocatedFile& file,
                                     Index (*build)(std::istream&));

    std::map<std::string, Slot<HistoryDatIndex>> history_;
    std::map<std::string, Slot<GameinfoDatIndex>> gameinfo_;
    std::uint64_t clock_ = 0;
    int builds_ = 0;
};

}  // namespace tav
