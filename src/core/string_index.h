// Positions of keys in a list the caller keeps, found by exact value. One
// flat table of (hash, position) slots: a lookup touches a slot and the key
// it points to, where a node-based map chases a separate node per probe and
// misses the cache on a list of 100,000 games.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/prefetch.h"

namespace tav {

class StringIndex {
public:
    StringIndex() = default;
    // Room for `count` keys without growing.
    explicit StringIndex(std::size_t count) { reserve(count); }

    void reserve(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        if (size <= slots_.size()) return;
        std::vector<Slot> old(size, Slot{0, -1});
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& s : old)
            if (s.position >= 0) slots_[free_slot(s.hash)] = s;
    }

    // Puts `position` under `key` unless the key is there already; answers
    // the position the key has now. `keyAt(p)` gives the key of position p.
    template <typename KeyAt>
    int insert(std::string_view key, int position, const KeyAt& keyAt) {
        if (2 * (count_ + 1) > slots_.size()) reserve(count_ + 1 > 8 ? 2 * count_ : 8);
        const std::uint32_t h = hash(key);
        std::size_t at = h & mask_;
        for (; slots_[at].position >= 0; at = (at + 1) & mask_)
            if (slots_[at].hash == h && keyAt(slots_[at].position) == key)
                return slots_[at].position;
        slots_[at] = Slot{h, position};
        ++count_;
        return position;
    }

    // The position of `key`, or -1.
    template <typename KeyAt>
    int find(std::string_view key, const KeyAt& keyAt) const {
        return find_hashed(key, hash(key), keyAt);
    }
    // The same for a key whose hash() is known.
    template <typename KeyAt>
    int find_hashed(std::string_view key, std::uint32_t h, const KeyAt& keyAt) const {
        if (slots_.empty()) return -1;
        for (std::size_t at = h & mask_; slots_[at].position >= 0; at = (at + 1) & mask_)
            if (slots_[at].hash == h && keyAt(slots_[at].position) == key)
                return slots_[at].position;
        return -1;
    }

    // For lookups of many keys in a large index, each of which misses the
    // cache twice (its slot, then the key it points to): the slot of a hash
    // is asked for ahead, and later the position it most likely holds.
    void prefetch_slot(std::uint32_t h) const {
        if (!slots_.empty()) tav::prefetch(&slots_[h & mask_]);
    }
    // The position in the first slot of the hash when that slot has the
    // hash (its key is not compared), or -1.
    int likely_position(std::uint32_t h) const {
        if (slots_.empty()) return -1;
        const Slot& s = slots_[h & mask_];
        return s.hash == h ? s.position : -1;
    }

    void clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

    // FNV-1a.
    static std::uint32_t hash(std::string_view s) {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
        return h;
    }

private:
    struct Slot {
        std::uint32_t hash;
        int position;  // -1: free
    };
    std::size_t free_slot(std::uint32_t h) const {
        std::size_t at = h & mask_;
        while (slots_[at].position >= 0) at = (at + 1) & mask_;
        return at;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace tav
