// Real zip archives for the tests, written with libzip.
#pragma once

#include <string>
#include <vector>

namespace tav::test {

struct ZipItem {
    std::string name;
    std::string content;
    enum Kind { File, Folder, Symlink } kind = File;
    bool stored = false;  // kept uncompressed
};

// Writes a zip archive holding `items` in order (compressed); answers its path.
std::string make_zip(const std::string& path, const std::vector<ZipItem>& items);

// The bytes of a file.
std::string file_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

}  // namespace tav::test
