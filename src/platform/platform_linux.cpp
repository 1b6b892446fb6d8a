/*
 * Implements the Linux platform layer with POSIX calls: case-insensitive path lookup, folder
 * listing and walking, file status queries, atomic file writes, a single-instance lock, the drive
 * roots and folders to skip, and a flag set by termination signals. Most path-taking functions
 * first pass the path through find_existing. It keeps each component that exists as written and
 * otherwise uses the entry of its folder whose upper-cased name matches, so callers may give names
 * in any case. LookupCache does the same but keeps an upper-cased index of each folder it lists.
 * Writes go to a hidden temporary beside the target, which is flushed, renamed over the target,
 * and then the folder itself is flushed. Calls to faults:: can make listing, opening, writing or
 * syncing fail for given paths before any system call is made.
 */
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <malloc.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace tav::platform {
namespace {

// Upper-cases byte by byte in the current C locale; the cast to unsigned char keeps bytes above
// 127 from reaching toupper as negative values. Used as the key for case-insensitive name
// matching.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Follows links, unlike the lstat calls in lookup; answers false on any failure, and st is then
// not to be read.
bool stat_path(const std::string& p, struct stat& st) {
    return ::stat(p.c_str(), &st) == 0;
}

// Splits "a/b/c" into components, dropping empty ones.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last component has no separator after it, so it is pushed here: "a//b/" gives {"a","b"}.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Keeps a lone root intact: "/a//" becomes "/a", while "/" stays "/".
std::string trim_trailing_seps(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Resolves path one component at a time, keeping each component that lstat finds under the path
// built so far and otherwise asking findIn(folder, part) for its spelling on disk. If findIn
// answers nullopt, the whole lookup answers nullopt. "." and ".." are kept as written without a
// check. Example: with only "/home/me/X" on disk, "/HOME/me/x" gives "home" from findIn, "me" by
// lstat and "X" from findIn, so the result is "/home/me/X".
template <typename FindIn>
std::optional<std::string> lookup(const std::string& path, FindIn findIn) {
    if (path.empty()) return std::nullopt;
    // Fast path: the exact name exists.
    struct stat st;
    // lstat does not follow a final link, so a dangling link still counts as existing.
    if (::lstat(path.c_str(), &st) == 0) return path;
    const bool absolute = path.front() == '/';
    const bool trailingSep = path.back() == '/';
    std::string real = absolute ? "/" : "";
    const auto parts = components(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = real + part;
        if (part == "." || part == ".." || ::lstat(candidate.c_str(), &st) == 0) {
            real = candidate;
        } else {
            // An empty real means the first component of a relative path, searched in "./"; the
            // answer is appended without that prefix, so the result stays relative.
            auto found = findIn(real.empty() ? std::string("./") : real, part);
            if (!found) return std::nullopt;
            real += *found;
        }
        // Separators go only between components; a trailing one is restored below from the input.
        if (i + 1 < parts.size()) real += '/';
    }
    if (trailingSep && !real.empty() && real.back() != '/') real += '/';
    return real;
}

// Scans the folder linearly for the first entry whose upper-cased name equals the upper-cased
// name; readdir order decides which one wins when several differ only in case. The folder is
// reread on every call, unlike in LookupCache.
std::optional<std::string> scan_folder_for(const std::string& folder, const std::string& name) {
    if (faults::listing_fails(folder)) return std::nullopt;
    const std::string want = upper(name);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> result;
    while (dirent* e = ::readdir(d)) {
        if (upper(e->d_name) == want) {
            result = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return result;
}

}  // namespace

namespace {

// Fills name and flags from the dirent and calls fstatat relative to the open folder only when
// d_type is a link or unknown. isDir reports what a link points at, so a link to a folder has both
// flags set. Regular files and other known types get both flags false with no system call.
void fill_entry(int dirFd, const dirent* e, DirEntry& entry) {
    entry.name.assign(e->d_name);
    entry.isDir = false;
    entry.isLink = false;
    const unsigned char type = e->d_type;
    if (type == DT_DIR) {
        entry.isDir = true;
    } else if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat st;
        if (type == DT_LNK)
            entry.isLink = true;
        else if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            entry.isLink = true;
        // A vanished entry or a dangling link counts as a file.
        if (::fstatat(dirFd, e->d_name, &st, 0) == 0) entry.isDir = S_ISDIR(st.st_mode);
    }
}

// True only for exactly "." and ".."; names like ".x" or "..a" are real entries. name[2] is read
// only after name[1] was '.', so the read stays within the NUL-terminated string.
bool is_dot_entry(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Takes the open folder `fd` as a listing and its device; closes it and
// answers false when it cannot be listed.
bool adopt_listing(int fd, void*& dir, std::uint64_t& device) {
    // A failed open arrives as a negative fd, so callers can pass ::open's result directly.
    if (fd < 0) return false;
    struct stat st;
    // On success fdopendir takes over fd, and the later closedir closes it; on failure fd is still
    // owned here and closed below.
    DIR* d = ::fstat(fd, &st) == 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        ::close(fd);
        return false;
    }
    dir = d;
    // The device number lets same_file_system compare walked folders without another stat.
    device = static_cast<std::uint64_t>(st.st_dev);
    return true;
}

// Hands each entry of the folder (without "." and "..") to `each` until it
// answers true; answers whether one did.
template <typename Each>
bool each_folder_entry(const std::string& folder, Each&& each) {
    // An empty folder means the current one; a trailing separator is added so the faults check and
    // opendir always see the same spelling.
    const std::string base = folder.empty() ? "./" : (folder.back() == '/' ? folder : folder + '/');
    if (faults::listing_fails(base)) return false;
    DIR* d = ::opendir(base.c_str());
    if (!d) return false;
    bool stopped = false;
    while (dirent* e = ::readdir(d)) {
        if (is_dot_entry(e->d_name)) continue;
        DirEntry entry;
        // dirfd gives fill_entry a base for fstatat, so entries are checked relative to this open
        // folder, not by a rebuilt path.
        fill_entry(::dirfd(d), e, entry);
        if (each(std::move(entry))) {
            stopped = true;
            break;
        }
    }
    ::closedir(d);
    return stopped;
}

}  // namespace

// The callback never asks to stop, so every entry is kept; an unlistable folder gives an empty
// vector, just like an empty one.
std::vector<DirEntry> list_folder(const std::string& folder) {
    std::vector<DirEntry> out;
    each_folder_entry(folder, [&](DirEntry&& entry) {
        out.push_back(std::move(entry));
        return false;
    });
    return out;
}

// If the folder cannot be opened, adopt_listing leaves dir_ and device_ untouched, and next
// answers false at once.
WalkFolder::WalkFolder(const std::string& path) {
    if (faults::listing_fails(path)) return;
    adopt_listing(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), dir_, device_);
}

// Opens the child by name relative to the parent's open descriptor with O_NOFOLLOW, so a link
// standing in for name is not entered.
WalkFolder::WalkFolder(const WalkFolder& parent, const std::string& name, const std::string& path) {
    if (!parent.dir_ || faults::listing_fails(path)) return;
    const int fd = ::openat(::dirfd(static_cast<DIR*>(parent.dir_)), name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (!adopt_listing(fd, dir_, device_)) return;
    // The complement of the parent's device is always different from it, so same_file_system
    // answers false for this pair whenever faults reports the path as mounted elsewhere.
    if (faults::mounted_elsewhere(path)) device_ = ~parent.device_;
}

// closedir also closes the descriptor that fdopendir took over.
WalkFolder::~WalkFolder() {
    if (dir_) ::closedir(static_cast<DIR*>(dir_));
}

// Skips "." and ".."; answers false at the end of the listing or when no folder is open, and entry
// is then left as it was.
bool WalkFolder::next(DirEntry& entry) {
    if (!dir_) return false;
    DIR* d = static_cast<DIR*>(dir_);
    while (const dirent* e = ::readdir(d)) {
        if (is_dot_entry(e->d_name)) continue;
        fill_entry(::dirfd(d), e, entry);
        return true;
    }
    return false;
}

bool WalkFolder::same_file_system(const WalkFolder& other) const {
    return device_ == other.device_;
}

// Stops listing at the first entry that wanted accepts; an unlistable folder answers false.
bool folder_has_entry(const std::string& folder,
                      const std::function<bool(const DirEntry&)>& wanted) {
    return each_folder_entry(folder, [&](DirEntry&& entry) { return wanted(entry); });
}

// Each call rereads every folder where a component needs its case resolved;
// LookupCache::find_existing is the caching variant.
std::optional<std::string> find_existing(const std::string& path) {
    return lookup(path, scan_folder_for);
}

// Lists a folder once and maps each upper-cased name to its real name; emplace keeps the first in
// listing order when names differ only in case. Keys are the folder strings built by lookup, which
// end in a separator or are "./". Nothing here refreshes a cached folder, and a folder that could
// not be listed is cached as empty.
std::optional<std::string> LookupCache::find_in_folder(const std::string& folder,
                                                       const std::string& name) {
    auto it = listings_.find(folder);
    if (it == listings_.end()) {
        std::map<std::string, std::string> index;
        for (const auto& e : list_folder(folder)) index.emplace(upper(e.name), e.name);
        it = listings_.emplace(folder, std::move(index)).first;
    }
    auto hit = it->second.find(upper(name));
    if (hit == it->second.end()) return std::nullopt;
    return hit->second;
}

std::optional<std::string> LookupCache::find_existing(const std::string& path) {
    return lookup(path, [this](const std::string& folder, const std::string& name) {
        return find_in_folder(folder, name);
    });
}

// Trailing separators are dropped so "x/" can resolve; the final stat follows links, so a link to
// a file counts as a file, and a dangling link counts as neither a file nor a folder.
bool file_exists(const std::string& path) {
    auto real = find_existing(trim_trailing_seps(path));
    struct stat st;
    return real && stat_path(*real, st) && !S_ISDIR(st.st_mode);
}

bool folder_exists(const std::string& path) {
    auto real = find_existing(trim_trailing_seps(path));
    struct stat st;
    return real && stat_path(*real, st) && S_ISDIR(st.st_mode);
}

// Uses the path as written, with no case lookup, and lstat, so a link is reported as Link even
// when it points at a folder. An empty path or one that lstat cannot read is Missing.
PathKind path_kind(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(trim_trailing_seps(path).c_str(), &st) != 0)
        return PathKind::Missing;
    if (S_ISLNK(st.st_mode)) return PathKind::Link;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    return PathKind::Other;
}

// Works on the text only: joins a relative path to the current folder, drops "." and lets ".."
// remove the previous component, without touching the file system or resolving links. ".." at the
// root stays at the root, so "/a/../../b" gives "/b"; a trailing separator on the input is kept.
std::string absolute_path(const std::string& path) {
    if (path.empty()) return {};
    // current_folder always ends in a separator, so plain concatenation is enough.
    std::string full = path.front() == '/' ? path : current_folder() + path;
    const bool trailing = full.back() == '/';
    std::vector<std::string> stack;
    for (const auto& part : components(full)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        stack.push_back(part);
    }
    std::string out = "/";
    for (std::size_t i = 0; i < stack.size(); ++i) {
        out += stack[i];
        if (i + 1 < stack.size()) out += '/';
    }
    // The root alone already ends in "/", so no second separator is added.
    if (trailing && out.back() != '/') out += '/';
    return out;
}

// Resolves case first, so the answer names an existing path as spelled on disk; it is empty when
// nothing matches.
std::string short_path(const std::string& path) {
    auto real = find_existing(path);
    if (!real) return {};
    return absolute_path(*real);
}

// Answers "/" when getcwd fails, for example when the path does not fit the 4096-byte buffer;
// every answer ends with a separator.
std::string current_folder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "/";
    // getcwd writes a NUL-terminated string into the larger buffer, and the size is cut back to
    // that string.
    buf.resize(std::strlen(buf.c_str()));
    if (buf.empty() || buf.back() != '/') buf += '/';
    return buf;
}

bool set_current_folder(const std::string& folder) {
    auto real = find_existing(folder);
    return real && ::chdir(real->c_str()) == 0;
}

// Looks only at the owner's write bit, not at who the caller is; a path that cannot be resolved is
// reported as not read-only.
bool is_read_only(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    return real && stat_path(*real, st) && (st.st_mode & S_IWUSR) == 0;
}

bool set_read_only(const std::string& path, bool readOnly) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st)) return false;
    // Keeps the permission, setuid, setgid and sticky bits, drops the file type bits, and changes
    // only the owner's write bit.
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return ::chmod(real->c_str(), mode) == 0;
}

// Follows links; folders and unresolved paths have no size.
std::optional<std::uint64_t> file_size(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// localtime_r writes into a caller-owned tm instead of shared static storage.
std::optional<std::tm> last_write_time(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st)) return std::nullopt;
    std::tm tm{};
    time_t t = st.st_mtime;
    if (!::localtime_r(&t, &tm)) return std::nullopt;
    return tm;
}

std::optional<DiskSpace> disk_space(const std::string& path) {
    auto real = find_existing(path);
    struct statvfs vfs;
    if (!real || ::statvfs(real->c_str(), &vfs) != 0) return std::nullopt;
    DiskSpace ds;
    // f_bavail counts only blocks available to unprivileged users, so blocks reserved for root are
    // not counted as free; both counts are in f_frsize units.
    ds.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    ds.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return ds;
}

namespace {

// The desktop folder a user-dirs.dirs file names, read as xdg-user-dirs reads
// it: a line XDG_DESKTOP_DIR="$HOME/<path>" or XDG_DESKTOP_DIR="/<path>",
// backslash escaping the next character; other values are not supported and
// are skipped. The last such line counts. Empty when there is none.
std::string user_dirs_desktop(std::istream& in, const std::string& home) {
    const std::string key = "XDG_DESKTOP_DIR";
    std::string found;
    std::string line;
    while (std::getline(in, line)) {
        // A NUL ends the line, as for any reader of C strings.
        line.resize(std::strlen(line.c_str()));
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
        i = line.find_first_not_of(" \t", i + key.size());
        if (i == std::string::npos || line[i] != '=') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line[i] != '"') continue;
        ++i;
        std::string value;
        // With HOME empty, the $HOME form cannot be expanded and the line is skipped, so an
        // earlier value stays in force.
        if (line.compare(i, 6, "$HOME/") == 0) {
            if (home.empty()) continue;
            value = home + '/';
            i += 6;
        } else if (i >= line.size() || line[i] != '/') {
            continue;
        }
        bool closed = false;
        for (; i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            // A backslash as the last character has nothing to escape and is kept as itself.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        if (closed) found = std::move(value);
    }
    return found;
}

}  // namespace

// The folder is not checked for existence. Every non-empty answer ends with a separator. The
// answer is empty only when no variable or file names a folder and HOME is unset or empty.
std::string desktop_folder() {
    // XDG: $XDG_DESKTOP_DIR, then user-dirs.dirs, then ~/Desktop.
    auto home = get_env("HOME").value_or("");
    auto withSep = [](std::string p) {
        if (!p.empty() && p.back() != '/') p += '/';
        return p;
    };
    if (auto env = get_env("XDG_DESKTOP_DIR"); env && !env->empty()) return withSep(*env);
    std::string config = get_env("XDG_CONFIG_HOME").value_or(home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        // A missing file leaves the stream failed, so user_dirs_desktop reads nothing and returns
        // empty.
        std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
        if (const std::string folder = user_dirs_desktop(in, home); !folder.empty())
            return withSep(folder);
    }
    if (home.empty()) return {};
    return withSep(home + "/Desktop");
}

// Copies the value at once, because a later setenv may invalidate the pointer getenv returned.
std::optional<std::string> get_env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

bool set_env(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

// Reads the running executable's path from /proc/self/exe and keeps it up to and including the
// last separator; falls back to the current folder when the link cannot be read.
std::string executable_folder() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return current_folder();
    buf.resize(static_cast<std::size_t>(n));
    const auto slash = buf.rfind('/');
    return slash == std::string::npos ? current_folder() : buf.substr(0, slash + 1);
}

// Sets glibc's mmap threshold to 128 KiB, so allocations at or above it get their own mapping,
// which is returned to the system on free. Setting it also stops glibc from adjusting the
// threshold by itself.
void give_back_large_blocks() {
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

// Creates only the last component, with 0777 less the umask; there is no case lookup, so the
// parent must be spelled as on disk.
bool create_folder(const std::string& path) {
    if (faults::writing_fails_for(path)) return false;
    return ::mkdir(trim_trailing_seps(path).c_str(), 0777) == 0;
}

bool remove_file(const std::string& path) {
    auto real = find_existing(path);
    return real && !faults::writing_fails_for(*real) && ::unlink(real->c_str()) == 0;
}

// Only the source is resolved by case; the destination is used as written and, as with rename,
// replaced if it exists.
bool rename_file(const std::string& from, const std::string& to) {
    auto real = find_existing(from);
    return real && !faults::writing_fails_for(*real) && !faults::writing_fails_for(to) &&
           ::rename(real->c_str(), to.c_str()) == 0;
}

namespace {

// A rename is recorded in its folder, which is flushed on its own: without
// this a power loss may bring the old file back, or lose a new one. A file
// system that cannot flush a folder (EINVAL) has nothing more to offer.
bool sync_folder(const std::string& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    if (faults::syncing_fails(path)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened counts as a failed sync.
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// The folder part of a path, with its trailing separator; empty for a bare name.
std::string folder_part(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Writes contents to a hidden ".<base>.XXXXXX" file beside the target, flushes it, gives it the
// target's permissions, renames it over the target and then flushes the folder. Example:
// "/d/Save.txt" uses "/d/.Save.txt.XXXXXX". If anything fails before the rename, the temporary is
// removed and the target is left untouched.
bool replace_file_atomically(const std::string& path, const std::string& contents) {
    // Replace the file under the name it already has, whatever its case.
    std::string target = path;
    if (auto real = find_existing(path)) target = *real;
    if (faults::writing_fails_for(target)) return false;
    const auto slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = folder + "." + base + ".XXXXXX";
    // mkstemp replaces the X's in place and creates the file with mode 0600, hence the fchmod
    // below.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A write interrupted before any byte is retried; a short write moves ahead and loops, and
        // a zero-byte write is treated as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        // The umask can only be read by setting it, so it is set to 0 and restored right away.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    // close can report write errors that were deferred, so its result counts.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new file is already in place here, but a failed folder flush still makes the answer
    // false.
    return sync_folder(folder);
}

// Opens path as written, with no case lookup. out is cleared first, so it is empty on CannotOpen
// and holds the bytes read before the error on Partial.
ReadResult read_file(const std::string& path, std::string& out) {
    out.clear();
    if (path.empty() || faults::opening_fails(path)) return ReadResult::CannotOpen;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadResult::CannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    // Only a regular file's size is used as a reservation hint; other kinds are read without one.
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    ReadResult result = ReadResult::Complete;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            result = ReadResult::Partial;
            break;
        }
    }
    ::close(fd);
    return result;
}

// Owns the locked descriptor; closing it releases the flock.
struct InstanceGuard::Lock {
    int fd = -1;
    ~Lock() {
        if (fd >= 0) ::close(fd);
    }
};

InstanceGuard::InstanceGuard() : lock_(std::make_unique<Lock>()) {}
InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::held() const {
    return lock_->fd >= 0;
}

// Takes an exclusive flock without waiting; answers false when another open file description holds
// the lock, even one in this same process. Once the lock is held, later calls answer true without
// looking at path.
bool InstanceGuard::acquire(const std::string& path) {
    if (lock_->fd >= 0) return true;
    // Locking the path itself (a folder works too) needs no write access.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lock_->fd = fd;
    return true;
}

// open sets fd and tmp together, and commit or discard clear them together; target keeps the final
// name.
struct AtomicFileWriter::File {
    int fd = -1;
    std::string tmp;
    std::string target;
};

AtomicFileWriter::AtomicFileWriter() : file_(std::make_unique<File>()) {}
// A writer that was opened but not committed has its temporary removed here.
AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::is_open() const {
    return file_->fd >= 0;
}

// Discards any file already open. An existing file keeps its spelling on disk; for a new file only
// the folder part is resolved by case, and the name is appended as given. A path ending in a
// separator names no file and fails.
bool AtomicFileWriter::open(const std::string& path) {
    discard();
    File& f = *file_;
    if (path.empty() || path.back() == '/') return false;
    // Replace an existing file under the name it has; otherwise create the
    // new name inside the existing folder of whatever case.
    f.target = path;
    if (auto real = find_existing(path)) {
        f.target = *real;
    } else {
        const auto slash = path.rfind('/');
        // slash > 0 leaves a file directly under the root, such as "/x", as written.
        if (slash != std::string::npos && slash > 0) {
            if (auto folder = find_existing(path.substr(0, slash + 1)))
                f.target = *folder + (folder->back() == '/' ? "" : "/") + path.substr(slash + 1);
        }
    }
    if (faults::writing_fails_for(f.target)) return false;
    const auto slash = f.target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : f.target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? f.target : f.target.substr(slash + 1);
    f.tmp = folder + "." + base + ".XXXXXX";
    // Unlike replace_file_atomically, the file always gets 0666 less the umask, even when it
    // replaces an existing target.
    f.fd = ::mkstemp(f.tmp.data());
    if (f.fd < 0) {
        f.tmp.clear();
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(f.fd, 0666 & ~mask);
    return true;
}

// Retries after EINTR and continues after short writes; on an error or a zero-byte write it
// answers false but leaves the writer open, so discard can still remove the temporary.
bool AtomicFileWriter::write(const void* data, std::size_t size) {
    const int fd = file_->fd;
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes and closes the temporary, renames it over the target and flushes the folder; the writer
// is closed afterwards whatever the outcome. A failure before the rename removes the temporary and
// leaves the target untouched.
bool AtomicFileWriter::commit() {
    File& f = *file_;
    if (f.fd < 0) return false;
    bool ok = ::fsync(f.fd) == 0;
    // close runs even after a failed fsync, so the descriptor is released either way.
    if (::close(f.fd) != 0) ok = false;
    f.fd = -1;
    if (ok && ::rename(f.tmp.c_str(), f.target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(f.tmp.c_str());
    f.tmp.clear();
    return ok && sync_folder(folder_part(f.target));
}

// Closes and removes an uncommitted temporary; with nothing open it does nothing, so it can be
// called any number of times.
void AtomicFileWriter::discard() {
    File& f = *file_;
    if (f.fd < 0) return;
    ::close(f.fd);
    ::unlink(f.tmp.c_str());
    f.fd = -1;
    f.tmp.clear();
}

// Compares device and inode after following links, so two names for one file match, whether
// through a hard link, a symbolic link or a different case; a missing path never matches.
bool same_file(const std::string& a, const std::string& b) {
    auto ra = find_existing(a);
    auto rb = find_existing(b);
    struct stat sa, sb;
    return ra && rb && stat_path(*ra, sa) && stat_path(*rb, sb) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The device number identifies the mounted file system that holds the path; add_mounts compares
// these to find mount points.
std::optional<std::uint64_t> file_system_id(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_dev);
}

// Follows links and looks for any execute bit, not whether this process may run the file; there is
// no case lookup.
bool is_executable_file(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// One stat on the path as written, with no case lookup and following links; folders give nullopt.
std::optional<FileStatus> file_status(const std::string& path) {
    struct stat st;
    if (path.empty() || !stat_path(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    FileStatus fs;
    fs.size = static_cast<std::uint64_t>(st.st_size);
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &fs.modified)) return std::nullopt;
    return fs;
}

// Opens the file to learn why it cannot be read and maps errno to fixed codes: ENOENT to 2,
// ENOTDIR to 3, permission errors and folders to 5, busy files to 32, and anything else to the raw
// errno. An empty path gives 2 and a fault-injected failure gives 5. On success error is not set,
// and a time that cannot be converted becomes a zeroed tm.
OpenedFileStatus open_file_status(const std::string& path) {
    OpenedFileStatus out;
    if (path.empty()) {
        out.error = 2;
        return out;
    }
    if (faults::opening_fails(path)) {
        out.error = 5;
        return out;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
            case ENOENT:
                out.error = 2;
                break;
            case ENOTDIR:
                out.error = 3;
                break;
            case EACCES:
            case EPERM:
            case EISDIR:
                out.error = 5;
                break;
            case ETXTBSY:
            case EBUSY:
                out.error = 32;
                break;
            default:
                out.error = errno;
                break;
        }
        return out;
    }
    struct stat st;
    // errno is read before close can change it, and a zero errno still yields a non-zero code.
    const int statError = ::fstat(fd, &st) == 0 ? 0 : (errno != 0 ? errno : 5);
    ::close(fd);
    if (statError != 0) {
        out.error = statError;
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.error = 5;
        return out;
    }
    out.status.size = static_cast<std::uint64_t>(st.st_size);
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &out.status.modified)) out.status.modified = std::tm{};
    return out;
}

// Each time becomes nanoseconds since the epoch: 5 s and 250 ns give 5000000250. The change time
// moves with any content or metadata change, even one that sets the modification time back.
std::optional<FileStamp> file_stamp(const std::string& path) {
    struct stat st;
    if (path.empty() || !stat_path(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    FileStamp fs;
    fs.device = static_cast<std::uint64_t>(st.st_dev);
    fs.inode = static_cast<std::uint64_t>(st.st_ino);
    fs.size = static_cast<std::uint64_t>(st.st_size);
    fs.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    fs.changedNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return fs;
}

struct FolderFiles::Folder {
    int fd = -1;
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
};

// An empty folder means the current one; if the open fails, fd stays -1 and every status call
// answers nullopt.
FolderFiles::FolderFiles(const std::string& folder) : folder_(std::make_unique<Folder>()) {
    folder_->fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderFiles::~FolderFiles() = default;

// Accepts only plain names inside the folder, and any separator gives nullopt. fstatat resolves
// the name against the open descriptor and follows links.
std::optional<FileStatus> FolderFiles::status(const std::string& name) const {
    struct stat st;
    const int fd = folder_->fd;
    if (fd < 0 || name.empty() || name.find('/') != std::string::npos ||
        ::fstatat(fd, name.c_str(), &st, 0) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    FileStatus fs;
    fs.size = static_cast<std::uint64_t>(st.st_size);
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &fs.modified)) return std::nullopt;
    return fs;
}

// Fills one result per index. From 2048 names up, the work is split into at most four contiguous
// parts, one per thread, with part 0 on the calling thread. Example: count 5000 with four hardware
// threads gives chunk 1250 and parts starting at 0, 1250, 2500 and 3750. hardware_concurrency may
// report 0, which the clamp raises to 1. nameAt may be called from several threads at once, but
// each slot of out is written by one thread only.
std::vector<std::optional<FileStatus>> FolderFiles::statuses(
    std::size_t count, const std::function<const std::string&(std::size_t)>& nameAt) const {
    std::vector<std::optional<FileStatus>> out(count);
    const auto run = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) out[i] = status(nameAt(i));
    };
    // Below this a thread costs more than it saves.
    constexpr std::size_t kShareFrom = 2048;
    const std::size_t parts =
        count < kShareFrom ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    const std::size_t chunk = (count + parts - 1) / parts;
    std::vector<std::thread> helpers;
    std::size_t started = 1;  // parts handed out; part 0 is this thread's
    try {
        // If a thread cannot start, the loop stops with started at that part, and every part from
        // there on runs on this thread below.
        for (; started < parts; ++started)
            helpers.emplace_back(run, started * chunk, std::min(count, (started + 1) * chunk));
    } catch (...) {
        // No thread to be had: the parts left are done here.
    }
    run(0, std::min(count, chunk));
    for (std::size_t p = started; p < parts; ++p) run(p * chunk, std::min(count, (p + 1) * chunk));
    // The joins must come before returning, because out and run live in this stack frame.
    for (std::thread& t : helpers) t.join();
    return out;
}

// --- The drive walk ---

namespace {

// Keeps first-seen order and skips a folder already listed.
void add_unique(std::vector<std::string>& out, const std::string& folder) {
    if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
}

// Sub-folders of `parent` that are mount points, and for those that are not,
// their own sub-folders that are (the per-user folder of /media).
void add_mounts(std::vector<std::string>& out, const std::string& parent, int depth) {
    const auto parentId = file_system_id(parent);
    if (!parentId) return;
    for (const auto& entry : list_folder(parent)) {
        // A link is not a file system of its own, and may lead anywhere.
        if (!entry.isDir || entry.isLink) continue;
        // Every caller passes a parent ending in a separator, so this always forms "parent/name/".
        const std::string folder = parent + entry.name + "/";
        const auto id = file_system_id(folder);
        if (!id) continue;
        // A folder on a different device than its parent is a mount point; otherwise depth allows
        // one more level, so with depth 1 a disk mounted at /media/<user>/<disk>/ is found.
        if (*id != *parentId)
            add_unique(out, folder);
        else if (depth > 0)
            add_mounts(out, folder, depth - 1);
    }
}

// Matches whole components: "/sys" covers "/sys" and "/sys/x" but not "/system".
bool has_prefix_folder(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The kernel's own file systems: process and device state, control files.
bool is_kernel_file_system_type(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case PSTOREFS_MAGIC:
        case EFIVARFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// statfs follows the path; if the call fails the answer is false, so a folder that cannot be
// queried is not treated as a kernel view.
bool is_kernel_file_system(const std::string& folder) {
    struct statfs fs;
    return ::statfs(folder.c_str(), &fs) == 0 && is_kernel_file_system_type(fs);
}

}  // namespace

// Queries the open folder itself, so the answer is about where the walk actually is; false when no
// folder is open.
bool WalkFolder::is_kernel_view() const {
    struct statfs fs;
    return dir_ && ::fstatfs(::dirfd(static_cast<DIR*>(dir_)), &fs) == 0 &&
           is_kernel_file_system_type(fs);
}

// Every path on this platform lies under the single root.
std::string drive_root(const std::string&) {
    return "/";
}

// Lists "/" first, then mount points found under /media and /mnt, then HOME if it is an absolute,
// existing folder. All entries end in a separator, so add_unique also drops HOME when it was
// already listed as a mount.
std::vector<std::string> drive_roots() {
    std::vector<std::string> out{"/"};
    add_mounts(out, "/media/", 1);
    add_mounts(out, "/mnt/", 1);
    std::string home = get_env("HOME").value_or("");
    if (!home.empty() && home.front() == '/' && folder_exists(home)) {
        if (home.back() != '/') home += '/';
        add_unique(out, home);
    }
    return out;
}

// /proc, /sys and their subfolders are recognised by path. Any other path is judged by its file
// system type, which also catches kernel file systems mounted elsewhere. A path that statfs cannot
// query is not skipped.
bool is_never_scanned_folder(const std::string& folder) {
    const std::string path = trim_trailing_seps(folder);
    for (const char* kernel : {"/proc", "/sys"})
        if (has_prefix_folder(path, kernel)) return true;
    return is_kernel_file_system(path);
}

const std::vector<std::string>& non_game_folders() {
    // Kernel and runtime views (endless or huge), package state and caches,
    // documentation, headers and the compilers' own libraries: none hold games.
    static const std::vector<std::string> folders = {
        "/proc/",          "/sys/",           "/dev/",
        "/run/",           "/snap/",          "/boot/",
        "/lost+found/",    "/var/lib/",       "/var/cache/",
        "/var/log/",       "/usr/include/",   "/usr/src/",
        "/usr/share/doc/", "/usr/share/man/", "/usr/share/locale/",
        "/usr/lib/debug/", "/usr/lib/gcc/",   "/usr/lib/jvm/",
    };
    // Built once, on the first call, with thread-safe initialisation; every entry ends in a
    // separator.
    return folders;
}

// --- Requests to end ---

namespace {

// The signals that request an end: a termination request, an interrupt from the terminal, and the
// terminal going away.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set from the signal handler, so nothing but a flag.
volatile sig_atomic_t terminationRequested = 0;

void note_termination(int) {
    terminationRequested = 1;
}

}  // namespace

// Holds the handler in force before the constructor ran, one per signal in kTerminationSignals
// order, so the destructor can restore it.
struct TerminationRequest::Handlers {
    struct sigaction previous[std::size(kTerminationSignals)];
};

// Clears the flag, then installs note_termination for each signal. SA_RESTART lets interrupted
// system calls resume instead of failing with EINTR. Two live objects share one flag, and each
// destructor restores whatever was installed before its own constructor ran.
TerminationRequest::TerminationRequest() : handlers_(std::make_unique<Handlers>()) {
    terminationRequested = 0;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = note_termination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
        ::sigaction(kTerminationSignals[i], &action, &handlers_->previous[i]);
}

TerminationRequest::~TerminationRequest() {
    for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
        ::sigaction(kTerminationSignals[i], &handlers_->previous[i], nullptr);
}

// Once set by any of the signals, the flag stays set; only constructing another TerminationRequest
// clears it.
bool TerminationRequest::requested() const {
    return terminationRequested != 0;
}

}  // namespace tav::platform
