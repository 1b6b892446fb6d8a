// Feeds arbitrary bytes to the zip reader as an archive file and extracts it
// into a scratch folder: it must never crash, and never write outside that
// folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "core/zip.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path root;
    Scratch() {
        root = fs::temp_directory_path() / ("tavrin-fuzz-zip-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    static tav::NullDialogs dialogs;
    static tav::NullProgress progress;
    const fs::path program = scratch.root / "prog";
    const fs::path out = program / "out";
    std::error_code ec;
    fs::remove_all(program, ec);
    fs::create_directories(program, ec);
    const std::string archive = (scratch.root / "input.zip").string();
    {
        std::ofstream f(archive, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tav::Context ctx(program.string(), dialogs, progress);
    if (tav::is_zip(ctx, archive)) {
        tav::extract_archive(ctx, archive, out.string());
        // Whatever the archive held, nothing may appear beside the target folder.
        for (const auto& e : fs::directory_iterator(program, ec))
            if (e.path() != out) __builtin_trap();
        for (const auto& e : fs::directory_iterator(scratch.root, ec))
            if (e.path() != program && e.path().filename() != "input.zip") __builtin_trap();
    }
    return 0;
}
