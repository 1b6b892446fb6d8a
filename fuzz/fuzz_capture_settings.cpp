// Feeds arbitrary bytes to the screenshot.txt reader as the file of a scratch
// program folder: it must never crash, and what it read, written out, must
// read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "frontend/capture_tool.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = [] {
        const fs::path folder = tav::fuzz::scratch_folder("screenshot");
        fs::create_directories(folder / "TAVCFG");
        return folder;
    }();
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    tav::Context ctx(root.string() + "/", dialogs, progress);
    tav::fuzz::write_input(root / "TAVCFG" / tav::kCaptureSettingsFile, data, size);
    tav::CaptureSettings settings;
    if (!tav::load_capture_settings(ctx, settings)) std::abort();  // the file is there
    const std::string written = tav::capture_settings_text(settings);
    tav::CaptureSettings again;
    tav::read_capture_settings(written, again);
    again.folder = settings.folder;
    if (tav::capture_settings_text(again) != written) std::abort();
    return 0;
}
