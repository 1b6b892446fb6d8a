#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace tav::platform {
namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool stat_path(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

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
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string trim_trailing_seps(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

template <typename FindIn>
std::optional<std::string> lookup(const std::string& path, FindIn findIn) {
    if (path.empty()) return std::nullopt;
    // Fast path: the exact name exists.
    struct stat st;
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
            auto found = findIn(real.empty() ? std::string("./") : real, part);
            if (!found) return std::nullopt;
            real += *found;
        }
        if (i + 1 < parts.size()) real += '/';
    }
    if (trailingSep && !real.empty() && real.back() != '/') real += '/';
    return real;
}

std::optional<std::string> scan_folder_for(const std::string& folder, const std::string& name) {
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

std::vector<DirEntry> list_folder(const std::string& folder) {
    std::vector<DirEntry> out;
    const std::string base = folder.empty() ? "./" : (folder.back() == '/' ? folder : folder + '/');
    DIR* d = ::opendir(base.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        DirEntry entry;
        entry.name = e->d_name;
        const unsigned char type = e->d_type;
        if (type == DT_DIR) {
            entry.isDir = true;
        } else if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st;
            const std::string full = base + entry.name;
            if (type == DT_LNK) entry.isLink = true;
            else if (::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) entry.isLink = true;
            // A vanished entry or a dangling link counts as a file.
            if (::stat(full.c_str(), &st) == 0) entry.isDir = S_ISDIR(st.st_mode);
        }
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

std::optional<std::string> find_existing(const std::string& path) {
    return lookup(path, scan_folder_for);
}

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

std::string absolute_path(const std::string& path) {
    if (path.empty()) return {};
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
    if (trailing && out.back() != '/') out += '/';
    return out;
}

std::string short_path(const std::string& path) {
    auto real = find_existing(path);
    if (!real) return {};
    return absolute_path(*real);
}

std::string current_folder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "/";
    buf.resize(std::strlen(buf.c_str()));
    if (buf.empty() || buf.back() != '/') buf += '/';
    return buf;
}

bool set_current_folder(const std::string& folder) {
    auto real = find_existing(folder);
    return real && ::chdir(real->c_str()) == 0;
}

bool is_read_only(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    return real && stat_path(*real, st) && (st.st_mode & S_IWUSR) == 0;
}

bool set_read_only(const std::string& path, bool readOnly) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st)) return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return ::chmod(real->c_str(), mode) == 0;
}

std::optional<std::uint64_t> file_size(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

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
    ds.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    ds.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return ds;
}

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
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        while (std::getline(in, line)) {
            const std::string key = "XDG_DESKTOP_DIR=";
            if (line.rfind(key, 0) != 0) continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
            if (!value.empty()) return withSep(value);
        }
    }
    if (home.empty()) return {};
    return withSep(home + "/Desktop");
}

std::optional<std::string> get_env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

bool set_env(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::string executable_folder() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return current_folder();
    buf.resize(static_cast<std::size_t>(n));
    const auto slash = buf.rfind('/');
    return slash == std::string::npos ? current_folder() : buf.substr(0, slash + 1);
}

bool create_folder(const std::string& path) {
    return ::mkdir(trim_trailing_seps(path).c_str(), 0777) == 0;
}

bool remove_file(const std::string& path) {
    auto real = find_existing(path);
    return real && ::unlink(real->c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
    auto real = find_existing(from);
    return real && ::rename(real->c_str(), to.c_str()) == 0;
}

bool replace_file_atomically(const std::string& path, const std::string& contents) {
    // Replace the file under the name it already has, whatever its case.
    std::string target = path;
    if (auto real = find_existing(path)) target = *real;
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = folder + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

InstanceGuard::~InstanceGuard() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceGuard::acquire(const std::string& path) {
    if (fd_ >= 0) return true;
    // Locking the path itself (a folder works too) needs no write access.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::open(const std::string& path) {
    discard();
    if (path.empty() || path.back() == '/') return false;
    // Replace an existing file under the name it has; otherwise create the
    // new name inside the existing folder of whatever case.
    target_ = path;
    if (auto real = find_existing(path)) {
        target_ = *real;
    } else {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            if (auto folder = find_existing(path.substr(0, slash + 1)))
                target_ = *folder + (folder->back() == '/' ? "" : "/") + path.substr(slash + 1);
        }
    }
    const auto slash = target_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    tmp_ = folder + "." + base + ".XXXXXX";
    fd_ = ::mkstemp(tmp_.data());
    if (fd_ < 0) {
        tmp_.clear();
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0) return false;
    bool ok = ::fsync(fd_) == 0;
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    if (ok && ::rename(tmp_.c_str(), target_.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp_.c_str());
    tmp_.clear();
    return ok;
}

void AtomicFileWriter::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(tmp_.c_str());
    fd_ = -1;
    tmp_.clear();
}

bool same_file(const std::string& a, const std::string& b) {
    auto ra = find_existing(a);
    auto rb = find_existing(b);
    struct stat sa, sb;
    return ra && rb && stat_path(*ra, sa) && stat_path(*rb, sb) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::optional<std::uint64_t> file_system_id(const std::string& path) {
    auto real = find_existing(path);
    struct stat st;
    if (!real || !stat_path(*real, st)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_dev);
}

bool is_executable_file(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::optional<FileStatus> file_status(const std::string& path) {
    struct stat st;
    if (path.empty() || !stat_path(path, st) || S_ISDIR(st.st_mode)) return std::nullopt;
    FileStatus fs;
    fs.size = static_cast<std::uint64_t>(st.st_size);
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &fs.modified)) return std::nullopt;
    return fs;
}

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

FolderFiles::FolderFiles(const std::string& folder) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderFiles::~FolderFiles() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<FileStatus> FolderFiles::status(const std::string& name) const {
    struct stat st;
    if (fd_ < 0 || name.empty() || name.find('/') != std::string::npos ||
        ::fstatat(fd_, name.c_str(), &st, 0) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    FileStatus fs;
    fs.size = static_cast<std::uint64_t>(st.st_size);
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &fs.modified)) return std::nullopt;
    return fs;
}

}  // namespace tav::platform
