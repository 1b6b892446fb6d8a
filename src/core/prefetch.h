// Asking for memory ahead of its use, for loops whose next access is known
// early but would miss the cache.
#pragma once

#include <cstddef>

namespace tav {

// Asks for the cache line at `p`, where the compiler can; else does nothing.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Asks for every cache line of the `size` bytes at `p`.
inline void prefetch_bytes(const void* p, std::size_t size) {
    const auto* bytes = static_cast<const char*>(p);
    for (std::size_t b = 0; b < size; b += 64) prefetch(bytes + b);
}

}  // namespace tav
