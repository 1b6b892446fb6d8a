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
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = tav::fuzz::scratch_folder("zip");
    static tav::NullDialogs dialogs;
    static tav::NullProgress progress;
    const fs::path program = root / "prog";
    const fs::path out = program / "out";
    std::error_code ec;
    fs::remove_all(program, ec);
    fs::create_directories(program, ec);
    const std::string archive = (root / "input.zip").string();
    tav::fuzz::write_input(archive, data, size);
    tav::Context ctx(program.string(), dialogs, progress);
    if (tav::is_zip(ctx, archive)) {
        tav::extract_archive(ctx, archive, out.string());
        // Whatever the archive held, nothing may appear beside the target folder.
        for (const auto& e : fs::directory_iterator(program, ec))
            if (e.path() != out) __builtin_trap();
        for (const auto& e : fs::directory_iterator(root, ec))
            if (e.path() != program && e.path().filename() != "input.zip") __builtin_trap();
    }
    return 0;
}
