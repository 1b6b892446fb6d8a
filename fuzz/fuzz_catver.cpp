// Feeds arbitrary bytes to the catver.ini reader and its conversion: it
// must never crash, every entry must have a set and a one-line value (an
// empty one only for a category that was all mature mark), and the
// converted file must hold only lines the import can read. The conversion
// moves the working folder to the program folder, so give the corpus
// folder as an absolute path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "maintenance/catver_reader.h"
#include "maintenance/import_formats.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path program_folder() {
    const fs::path root = tav::fuzz::scratch_folder("catver");
    fs::create_directories(root / "TAVCFG");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = program_folder();
    static const std::string input = (root / "catver.ini").string();

    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tav::CatVerReader reader;
    tav::CatVerEntry entry;
    tav::LineReader lines(bytes);
    std::string line;
    while (lines.next(line)) {
        if (!reader.line(line, entry)) continue;
        if (entry.set.empty() || entry.set.find('=') != std::string::npos) std::abort();
        if (entry.set.find_first_of("\r\n") != std::string::npos ||
            entry.value.find_first_of("\r\n") != std::string::npos)
            std::abort();
        if (entry.value.empty() && !entry.mature) std::abort();
    }

    tav::fuzz::write_input(input, data, size);
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    tav::Context ctx(root.string() + "/", dialogs, progress);
    (void)tav::detect_import_format(input);
    const std::string converted = tav::field_format_file(ctx, input, tav::ImportFormat::CatVer, "");
    if (converted.empty()) std::abort();
    std::string written;
    if (tav::platform::read_file(converted, written) != tav::platform::ReadResult::Complete)
        std::abort();
    // Every line of the converted file is a comment, a header, a directive,
    // empty, or set=value.
    tav::LineReader out(written);
    while (out.next(line)) {
        if (line.empty() || line[0] == ';' || line[0] == '[') continue;
        if (line.find('=') == std::string::npos || line.front() == '=') std::abort();
    }
    tav::remove_converted_import(ctx, converted);
    return 0;
}
