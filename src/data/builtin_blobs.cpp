/*
 * Exposes the two arrays linked into the embedded namespace as read-only spans, each paired with
 * its separately declared size. A caller reads exactly the embedded bytes, and no copy is made.
 */
#include "data/builtin_blobs.h"

#include <cstddef>

// Byte arrays generated at build time from src/data/generated/ (embed_file.cmake).
namespace tav::data::embedded {
extern const unsigned char builtin_mame_list_zip[];
extern const std::size_t builtin_mame_list_zip_size;
extern const unsigned char builtin_gameinfo_zip[];
extern const std::size_t builtin_gameinfo_zip_size;
}  // namespace tav::data::embedded

namespace tav::data {

std::span<const unsigned char> builtin_mame_list_zip() {
    return {embedded::builtin_mame_list_zip, embedded::builtin_mame_list_zip_size};
}

std::span<const unsigned char> builtin_gameinfo_zip() {
    return {embedded::builtin_gameinfo_zip, embedded::builtin_gameinfo_zip_size};
}

}  // namespace tav::data
