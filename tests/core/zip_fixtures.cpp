/*
 * Builds real zip archives on disk with libzip for the tests, and damages them afterwards by
 * editing the written bytes. make_zip writes the archive; corrupt_stored_entry and
 * cut_stored_entry read it back with file_bytes, locate an entry's data by searching for its exact
 * content, which only finds entries stored uncompressed, and save the edited bytes with
 * write_bytes.
 */
#include "zip_fixtures.h"

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tav::test {

// Items are added in vector order; any libzip failure throws runtime_error.
std::string make_zip(const std::string& path, const std::vector<ZipItem>& items) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const ZipItem& item : items) {
        if (item.kind == ZipItem::Folder) {
            if (zip_dir_add(z, item.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                throw std::runtime_error("zip_dir_add failed");
            continue;
        }
        // libzip copies nothing until zip_close, so the buffer must outlive it:
        // let libzip own a copy.
        void* data = std::malloc(item.content.size() + 1);
        // One extra byte is allocated so malloc never gets a zero size for empty content; the
        // final 1 passed to zip_source_buffer makes libzip free the buffer.
        std::memcpy(data, item.content.data(), item.content.size());
        zip_source_t* src = zip_source_buffer(z, data, item.content.size(), 1);
        // ZIP_FL_OVERWRITE lets a later item replace an earlier entry of the same name.
        const zip_int64_t index =
            zip_file_add(z, item.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        if (item.stored)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // The upper 16 bits of the external attributes hold the Unix mode, here marking a symbolic
        // link, so the item's content acts as the link target.
        if (item.kind == ZipItem::Symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             0120777u << 16);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    return path;
}

namespace {

std::size_t find_content(const std::string& bytes, const std::string& content) {
    const auto at = bytes.find(content);
    // Empty content would match at offset 0 of any file, so it is refused like content that is
    // absent.
    if (content.empty() || at == std::string::npos)
        throw std::runtime_error("stored entry not found");
    return at;
}

std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Bytes are assembled little-endian, as zip fields are stored.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void write_u32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

void corrupt_stored_entry(const std::string& path, const std::string& content) {
    std::string bytes = file_bytes(path);
    // The middle byte of the data is XORed with 0x55, which always changes it; for 20000 bytes
    // that is offset at + 10000.
    const auto at = find_content(bytes, content) + content.size() / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    write_bytes(path, bytes);
}

void cut_stored_entry(const std::string& path, const std::string& content, std::size_t keep) {
    std::string bytes = file_bytes(path);
    const auto at = find_content(bytes, content);
    // Keeping 1000 of 20000 bytes removes the 19000 after them.
    const std::size_t cut = content.size() - keep;
    bytes.erase(at + keep, cut);
    // The end record (the last 22 bytes, no comment) keeps the directory's
    // offset at byte 16: the directory moved back by what was cut.
    const std::size_t end = bytes.size() - 22;
    // The end record's signature is checked first, so an archive with a comment or a different
    // layout throws instead of being patched at the wrong place.
    if (read_u32(bytes, end) != 0x06054b50u) throw std::runtime_error("no end record");
    write_u32(bytes, end + 16, read_u32(bytes, end + 16) - static_cast<std::uint32_t>(cut));
    write_bytes(path, bytes);
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace tav::test
