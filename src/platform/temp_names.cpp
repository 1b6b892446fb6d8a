// The names of the temporary files of the atomic writes, the same on every
// system: "." + the file name + "." + six letters or digits.
#include <algorithm>
#include <cctype>

#include "platform/platform.h"

namespace tav::platform {

bool is_unfinished_save_name(std::string_view name) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    if (name.size() < 2 + kSuffix || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffix);
    return suffix.front() == '.' && std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace tav::platform
