// Feeds arbitrary bytes to the scandata.txt reader as the file of a scratch
// program folder: it must never crash, and what it read must survive being
// written out and read back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "discovery/scan_data.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// The program folder, with its TAVCFG and folders for the file's entries
// to name, relative and absolute.
fs::path program_folder() {
    const fs::path root = tav::fuzz::scratch_folder("scandata");
    fs::create_directories(root / "TAVCFG");
    fs::create_directories(root / "roms" / "nes");
    return root;
}

bool same(const tav::ScanOptions& a, const tav::ScanOptions& b) {
    return a.initialFolder == b.initialFolder &&
           a.excludeNonGameFolders == b.excludeNonGameFolders && a.saveScanLog == b.saveScanLog &&
           a.excludedFolders == b.excludedFolders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = program_folder();
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    tav::Context ctx(root.string() + "/", dialogs, progress);
    tav::fuzz::write_input(root / "TAVCFG" / tav::kScanDataFileName, data, size);
    tav::ScanOptions options;
    if (!tav::load_scan_data(ctx, options)) std::abort();  // the file is there
    tav::ScanOptions again = options;
    tav::apply_scan_data_text(tav::scan_data_text(options), again);
    if (!same(options, again)) std::abort();
    return 0;
}
