// Feeds arbitrary bytes to the reader of the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs) that finds the desktop folder: it must
// never crash, and the folder it answers is an absolute path of one line
// ending in the separator.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The user-dirs file the reader finds, in a configuration folder of its own.
fs::path user_dirs_file() {
    const fs::path root = tav::fuzz::scratch_folder("userdirs");
    ::unsetenv("XDG_DESKTOP_DIR");
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    ::setenv("HOME", "/home/fuzz", 1);
    return root / "user-dirs.dirs";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = user_dirs_file();
    tav::fuzz::write_input(file, data, size);
    const std::string desktop = tav::platform::desktop_folder();
    if (desktop.empty() || desktop.front() != '/' || desktop.back() != '/') std::abort();
    if (desktop.find_first_of(std::string("\n\0", 2)) != std::string::npos) std::abort();
    return 0;
}
