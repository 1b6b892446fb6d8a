// Placeholder: empty until the generated archives land.
#include "data/builtin_archives.h"

namespace tav::data {
std::span<const unsigned char> additional_nonmame_info_zip() { return {}; }
std::span<const unsigned char> wizsort_zip() { return {}; }
}  // namespace tav::data
