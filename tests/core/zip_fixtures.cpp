#include "zip_fixtures.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tav::test {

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
        std::memcpy(data, item.content.data(), item.content.size());
        zip_source_t* src = zip_source_buffer(z, data, item.content.size(), 1);
        const zip_int64_t index =
            zip_file_add(z, item.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        if (item.stored)
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (item.kind == ZipItem::Symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             0120777u << 16);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    return path;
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
