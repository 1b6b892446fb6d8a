// What the fuzz targets share: a scratch folder of this run's own, and the
// input written as a file for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tav::fuzz {

// <temporary folder>/tavrin-fuzz-<name>-<pid>, made on the first call; a
// second run at the same time gets a folder of its own.
inline std::filesystem::path scratch_folder(const std::string& name) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tavrin-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    return root;
}

// Replaces `file` with the input's bytes.
inline void write_input(const std::filesystem::path& file, const std::uint8_t* data,
                        std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace tav::fuzz
