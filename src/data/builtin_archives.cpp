#include "data/builtin_archives.h"

#include <cstddef>

// Byte arrays generated at build time from src/data/generated/ (embed_file.cmake).
namespace tav::data::embedded {
extern const unsigned char additional_nonmame_info_zip[];
extern const std::size_t additional_nonmame_info_zip_size;
extern const unsigned char wizsort_zip[];
extern const std::size_t wizsort_zip_size;
}  // namespace tav::data::embedded

namespace tav::data {

std::span<const unsigned char> additional_nonmame_info_zip() {
    return {embedded::additional_nonmame_info_zip, embedded::additional_nonmame_info_zip_size};
}

std::span<const unsigned char> wizsort_zip() {
    return {embedded::wizsort_zip, embedded::wizsort_zip_size};
}

}  // namespace tav::data
