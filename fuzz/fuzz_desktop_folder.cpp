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

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path file;
    Scratch() {
        const fs::path root =
            fs::temp_directory_path() / ("tavrin-fuzz-userdirs-" + std::to_string(::getpid()));
        fs::create_directories(root);
        file = root / "user-dirs.dirs";
        ::unsetenv("XDG_DESKTOP_DIR");
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        ::setenv("HOME", "/home/fuzz", 1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    {
        std::ofstream f(scratch.file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string desktop = tav::platform::desktop_folder();
    if (desktop.empty() || desktop.front() != '/' || desktop.back() != '/') std::abort();
    if (desktop.find_first_of(std::string("\n\0", 2)) != std::string::npos) std::abort();
    return 0;
}
