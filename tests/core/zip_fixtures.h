// Real zip archives for the tests, written with libzip.
#pragma once

#include <cstddef>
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

// Damages an archive whose entry holding `content` was stored uncompressed
// (ZipItem::stored), leaving its directory readable:
// flips one byte of the entry's data, so that its CRC check fails;
void corrupt_stored_entry(const std::string& path, const std::string& content);
// drops the entry's data after its first `keep` bytes, so that reading it
// runs out of data. The entry must be the archive's last one.
void cut_stored_entry(const std::string& path, const std::string& content, std::size_t keep);

// The bytes of a file.
std::string file_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

}  // namespace tav::test
