// Empty game files made once for the benchmarks that walk real folders;
// later runs reuse them.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tav::bench {

inline void touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
}

// Fills `folder` with `count` empty files once; a marker beside it says so.
inline void make_files(const std::string& folder, int count,
                       const std::function<std::string(int)>& name) {
    const std::string made = folder.substr(0, folder.size() - 1) + ".made";
    if (std::filesystem::exists(made)) return;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) touch(folder + name(i));
    touch(made);
}

}  // namespace tav::bench
