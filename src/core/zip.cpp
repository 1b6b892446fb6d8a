#include "core/zip.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include "core/file_routines.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr int kIsZipRetries = 30;
constexpr int kIsZipRetryMs = 500;
constexpr double kSystemReserveMb = 100;

// Unix file type bits as zip tools store them in the high half of the
// external attributes.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixSymlink = 0120000;

struct ZipArchive {
    zip_t* z = nullptr;
    ~ZipArchive() {
        if (z) zip_discard(z);
    }
};

struct ZipFile {
    zip_file_t* f = nullptr;
    ~ZipFile() {
        if (f) zip_fclose(f);
    }
};

struct Entry {
    zip_uint64_t index = 0;
    std::vector<std::string> parts;  // safe path components inside the folder
    bool isDir = false;
    zip_uint64_t size = 0;  // declared uncompressed size
};

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += platform::kSep;
        out += parts[i];
    }
    return out;
}

// Splits an entry name into components that stay inside the target folder;
// nullopt for a name that would leave it. Backslashes count as separators,
// as Windows tools write them.
std::optional<std::vector<std::string>> safe_parts(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty() || name.front() == '/') return std::nullopt;
    std::vector<std::string> parts;
    std::string cur;
    name += '/';
    for (char c : name) {
        if (c != '/') {
            cur += c;
            continue;
        }
        if (cur == "..") return std::nullopt;
        // A drive-letter start ("C:") is an absolute Windows name.
        if (parts.empty() && cur.size() == 2 && cur[1] == ':') return std::nullopt;
        if (!cur.empty() && cur != ".") parts.push_back(cur);
        cur.clear();
    }
    return parts;
}

bool is_symlink_entry(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & kUnixTypeMask) == kUnixSymlink;
}

// Reads the archive's directory; nullopt when it cannot be read or holds an
// entry that would land outside the target folder.
std::optional<std::vector<Entry>> read_entries(zip_t* z) {
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0) return std::nullopt;
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) return std::nullopt;
        if (!(st.valid & ZIP_STAT_NAME) || !st.name) return std::nullopt;
        if (is_symlink_entry(z, static_cast<zip_uint64_t>(i))) return std::nullopt;
        const std::string name = st.name;
        auto parts = safe_parts(name);
        if (!parts) return std::nullopt;
        Entry e;
        e.index = static_cast<zip_uint64_t>(i);
        e.isDir = name.back() == '/' || name.back() == '\\';
        if (parts->empty() && !e.isDir) return std::nullopt;
        e.parts = std::move(*parts);
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entries.push_back(std::move(e));
    }
    return entries;
}

// Where an entry lands: its folder as on disk (with a trailing separator)
// and the existing file of its name, found ignoring case, that it replaces.
struct Landing {
    std::string folder;
    std::optional<std::string> replaced;
};

// Follows the entry's folders down from `base`, each found ignoring case,
// without ever passing through a symbolic link: each step is looked at
// itself, never through a link. Missing folders are made when `make`, else
// only named. nullopt when a step is a link, a file or cannot be made, or
// when a folder holds the place of the entry's file. A link in place of the
// file is fine: the file replaces the link, never what it points to.
std::optional<Landing> find_landing(const std::string& base, const Entry& e, bool make) {
    const std::size_t folders = e.isDir ? e.parts.size() : e.parts.size() - 1;
    std::string cur = base;
    bool missing = false;
    for (std::size_t i = 0; i < folders; ++i) {
        const std::string next = cur + e.parts[i];
        const auto real = missing ? std::nullopt : platform::find_existing(next);
        if (real) {
            if (platform::path_kind(*real) != platform::PathKind::Folder) return std::nullopt;
            cur = with_separator(*real);
            continue;
        }
        if (make && !platform::create_folder(next)) return std::nullopt;
        missing = !make;
        cur = next + platform::kSep;
    }
    Landing landing{cur, std::nullopt};
    if (e.isDir || missing) return landing;
    if (auto real = platform::find_existing(cur + e.parts.back())) {
        if (platform::path_kind(*real) == platform::PathKind::Folder) return std::nullopt;
        landing.replaced = std::move(*real);
    }
    return landing;
}

// Writes one file entry to a temporary file beside its place and renames it
// into place only once it is complete and its CRC checked, so a failing
// entry leaves the file it would replace as it was. False on any read or
// write error, or when the entry holds more than it declared.
bool extract_entry(zip_t* z, const Entry& e, const Landing& landing) {
    ZipFile file;
    file.f = zip_fopen_index(z, e.index, 0);
    if (!file.f) return false;
    const std::string& name = e.parts.back();
    const std::string path = landing.folder + name;
    // The writer replaces the existing file under the name it has.
    platform::AtomicFileWriter out;
    if (!out.open(landing.replaced.value_or(path))) return false;
    std::array<char, 65536> buf;
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.f, buf.data(), buf.size());
        if (n < 0) return false;
        if (n == 0) break;
        written += static_cast<zip_uint64_t>(n);
        if (written > e.size) return false;
        if (!out.write(buf.data(), static_cast<std::size_t>(n))) return false;
    }
    // Closing checks the CRC of what was read.
    const int closed = zip_fclose(file.f);
    file.f = nullptr;
    if (closed != 0 || !out.commit()) return false;
    // The file takes the entry's letter case; the content is already safe.
    if (landing.replaced && file_part(*landing.replaced) != name)
        return platform::rename_file(*landing.replaced, path);
    return true;
}

// The extraction; `first` receives the first entry when there is one.
int extract_into(Context& ctx, const std::string& archive, const std::string& folderIn,
                 std::optional<Entry>* first) {
    const auto realArchive = platform::find_existing(archive);
    if (!realArchive || !platform::file_exists(*realArchive)) return -1;
    ZipArchive za;
    int error = 0;
    za.z = zip_open(realArchive->c_str(), ZIP_RDONLY, &error);
    if (!za.z) return -1;
    const auto entries = read_entries(za.z);
    if (!entries) return -1;
    if (first && !entries->empty()) *first = entries->front();

    std::string folder = with_separator(folderIn);
    if (folder.empty()) folder = platform::current_folder();
    if (auto real = platform::find_existing(folder); real && platform::folder_exists(*real))
        folder = with_separator(*real);

    // Every entry's place is checked before anything is touched, so that an
    // archive refused (a link or a file in the way) or given up for lack of
    // space loses no file. Files about to be replaced count as space to come.
    double neededBytes = 0;
    double replacedBytes = 0;
    for (const Entry& e : *entries) {
        const auto landing = find_landing(folder, e, false);
        if (!landing) return -1;
        if (e.isDir) continue;
        neededBytes += static_cast<double>(e.size);
        if (landing->replaced &&
            platform::path_kind(*landing->replaced) == platform::PathKind::File)
            replacedBytes += static_cast<double>(file_size_bytes(*landing->replaced));
    }
    const FreeSpaceProbe probe = [&](const std::string& f) {
        return disk_free(f, 1) + replacedBytes / 1048576.0;
    };
    if (!confirm_space_for_extraction(ctx, archive, folder, neededBytes / 1048576.0, probe))
        return -1;

    if (!make_folder(folder)) return -1;
    int extracted = 0;
    for (const Entry& e : *entries) {
        const auto landing = find_landing(folder, e, true);
        if (!landing) return -1;
        if (!e.isDir) {
            if (!extract_entry(za.z, e, *landing)) return -1;
            ++extracted;
        }
        ctx.progress.pump();
    }
    return extracted;
}

}  // namespace

bool is_zip(Context& ctx, const std::string& path) {
    for (int attempt = 0;; ++attempt) {
        const auto real = platform::find_existing(path);
        if (!real || platform::folder_exists(*real)) return false;
        std::ifstream in(*real, std::ios::binary);
        if (in) {
            char head[3] = {};
            in.read(head, sizeof head);
            if (!in.bad()) return in.gcount() > 2 && head[0] == 'P' && head[1] == 'K';
        }
        if (attempt >= kIsZipRetries || ctx.flags.terminating) return false;
        delay(ctx, kIsZipRetryMs);
    }
}

bool confirm_space_for_extraction(Context& ctx, const std::string& archive,
                                  const std::string& folder, double neededMb,
                                  const FreeSpaceProbe& freeMb) {
    auto measure = [&] { return freeMb ? freeMb(folder) : disk_free(folder, 1); };
    for (;;) {
        const double free = measure();
        if (neededMb > free) {
            const std::string text = "Insufficient disk space to uncompress file\n" +
                                     upper(archive) + " to " + upper(with_separator(folder)) +
                                     "\n\nPlease free up at least " + format_general(neededMb, 4) +
                                     "Mb before trying again.\n"
                                     "Press Retry to try again, or Cancel to stop.";
            if (ctx.dialogs.message(text, Icon::Error, Buttons::RetryCancel, Answer::Cancel) !=
                Answer::Retry)
                return false;
            continue;
        }
        // Little room left on the system's own disk is worth a warning.
        if (same_file_system(folder, ctx.programFolder) && free - neededMb < kSystemReserveMb) {
            const std::string text =
                "There is sufficient disk space to uncompress the file\n" + upper(archive) +
                " to " + upper(with_separator(folder)) +
                "\nbut you will have less than 100Mb on your drive for Windows to work with.\n\n"
                "It is therefore recommended that you either Cancel this operation or\n"
                "after the file is uncompressed please free up some disk space.";
            return ctx.dialogs.message(text, Icon::Warning, Buttons::OkCancel, Answer::Ok) !=
                   Answer::Cancel;
        }
        return true;
    }
}

int extract_archive(Context& ctx, const std::string& archive, const std::string& folder) {
    try {
        return extract_into(ctx, archive, folder, nullptr);
    } catch (...) {
        return -1;
    }
}

bool extract_single_file(Context& ctx, const std::string& archive, const std::string& targetFile,
                         bool copyWhenNotZip) {
    try {
        if (is_zip(ctx, archive)) {
            const std::string wanted = platform::absolute_path(targetFile);
            std::optional<Entry> first;
            if (extract_into(ctx, archive, folder_part(wanted), &first) < 1 || !first ||
                first->isDir)
                return false;
            // The folder exists now; use its name as it is on disk.
            const auto folder = platform::find_existing(folder_part(wanted));
            if (!folder) return false;
            const std::string target = with_separator(*folder) + file_part(wanted);
            const std::string extracted = with_separator(*folder) + join(first->parts);
            // Another file already under the target name (in another case)
            // makes way once the new one is in place, so that exactly one
            // file of that name remains and a failed rename loses neither.
            const auto existing = platform::find_existing(target);
            const bool other =
                existing && *existing != target && !platform::same_file(*existing, extracted);
            if (!platform::rename_file(extracted, target)) return false;
            if (other) {
                platform::set_read_only(*existing, false);
                platform::remove_file(*existing);
            }
            return true;
        }
        if (copyWhenNotZip) {
            int code = 0;
            return MyCopyFile(ctx, archive, targetFile, code);
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tav
