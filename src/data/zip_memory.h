// Reading entries of a zip archive held in memory (the archives compiled
// into the program).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::data {

// The bytes of the entry named `entryName` (exact name), or nullopt when the
// archive cannot be read, holds no such entry or the entry is damaged.
std::optional<std::string> read_zip_entry(std::span<const unsigned char> archive,
                                          std::string_view entryName);

// The names of the archive's entries in archive order; empty when unreadable.
std::vector<std::string> zip_entry_names(std::span<const unsigned char> archive);

}  // namespace tav::data
