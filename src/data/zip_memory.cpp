/*
 * Opens an archive held in a caller's buffer through libzip's buffer source, read-only and with a
 * consistency check. It then either reads one named entry whole or lists every entry name. Each
 * call opens and discards its own archive object, so nothing is kept between calls and the buffer
 * need only last for the call.
 */
#include "data/zip_memory.h"

#include <zip.h>

#include <memory>

namespace tav::data {

namespace {

struct ZipCloser {
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Entries larger than this are taken as damage, not data.
constexpr zip_uint64_t kMaxEntrySize = 256u * 1024u * 1024u;

ZipPtr open_archive(std::span<const unsigned char> archive) {
    // An empty span is refused before libzip sees it.
    if (archive.empty()) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    // The buffer outlives the archive object and is never written (read-only open).
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!z) {
        // If the open fails, the source is still ours to free. Once the open succeeds, the archive
        // owns it.
        zip_source_free(src);
        return nullptr;
    }
    return ZipPtr(z);
}

}  // namespace

std::optional<std::string> read_zip_entry(std::span<const unsigned char> archive,
                                          std::string_view entryName) {
    ZipPtr z = open_archive(archive);
    if (!z) return std::nullopt;
    const std::string name(entryName);
    // With flags 0 the lookup matches the full stored name, letter case included.
    const zip_int64_t index = zip_name_locate(z.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known and no more than 256 MiB before that many bytes are allocated.
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntrySize)
        return std::nullopt;
    std::unique_ptr<zip_file_t, FileCloser> f(
        zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0));
    if (!f) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_uint64_t done = 0;
    while (done < st.size) {
        const zip_int64_t n = zip_fread(f.get(), bytes.data() + done, st.size - done);
        // A zero return also ends the loop, so a read that stalls cannot spin forever.
        if (n <= 0) return std::nullopt;  // short or failed read (the CRC is checked at the end)
        done += static_cast<zip_uint64_t>(n);
    }
    return bytes;
}

std::vector<std::string> zip_entry_names(std::span<const unsigned char> archive) {
    std::vector<std::string> names;
    ZipPtr z = open_archive(archive);
    if (!z) return names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* n = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        // A missing name is kept as an empty string, so positions in the list still match entry
        // indices.
        names.emplace_back(n ? n : "");
    }
    return names;
}

}  // namespace tav::data
