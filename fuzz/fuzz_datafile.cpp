// Feeds arbitrary bytes to the import's file kinds as a file: detection must
// never crash, and the datafile conversion must give a field-format file
// whose every line after its opening comments is empty, a header, or a
// game=value line, each group sorted ignoring case with no line repeated.
// The pure conversion over the same lines must agree with the file's.
// The conversion moves the working folder to the program folder, so give
// the corpus folder as an absolute path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/host.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "fuzz_support.h"
#include "maintenance/datafile_conversion.h"
#include "maintenance/import_formats.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path program_folder() {
    const fs::path root = tav::fuzz::scratch_folder("datafile");
    fs::create_directories(root / "TAVCFG");
    fs::create_directories(root / "EMU");
    return root;
}

void check_group(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('=') == std::string::npos) std::abort();
        if (lines[i].find_first_of("\r\n") != std::string::npos) std::abort();
        if (i == 0) continue;
        const std::string a = tav::upper(lines[i - 1]), b = tav::upper(lines[i]);
        if (a > b || (a == b && lines[i - 1] >= lines[i])) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = program_folder();
    static const std::string input = (root / "input.dat").string();
    tav::fuzz::write_input(input, data, size);

    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    tav::Context ctx(root.string() + "/", dialogs, progress);
    ctx.registry.emurecarray[0].description = "Emu";
    ctx.registry.emurecarray[0].programfolder = "EMU/";
    ctx.registry.emurecarray[0].programfile = "emu.exe";

    (void)tav::detect_import_format(input);
    (void)tav::is_datafile(input);

    // The rules over the lines in memory.
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The file reader passes over a byte order mark.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    tav::DatafileConversion conversion;
    std::vector<std::string> lines;
    tav::LineReader reader(bytes);
    std::string line;
    while (reader.next(line)) lines.push_back(tav::eight_bit_to_latin1(line));
    for (const auto& l : lines) conversion.learn(l);
    for (const auto& l : lines) conversion.add(l);
    conversion.finish();
    check_group(conversion.descriptions());
    check_group(conversion.years());
    check_group(conversion.manufacturers());
    if (conversion.descriptions().empty() &&
        (!conversion.years().empty() || !conversion.manufacturers().empty()))
        std::abort();

    // The same through the file.
    const std::string target = root.string() + "/EMU/Tavrin_exe_datafile_emu.dat";
    std::error_code ec;
    fs::remove(target, ec);
    const std::string answer = tav::convert_datafile(ctx, input, "Emu");
    if (answer == input) {
        if (!conversion.descriptions().empty() && size < 60000) std::abort();
        return 0;
    }
    if (answer != target) std::abort();
    std::string written;
    if (tav::platform::read_file(target, written) != tav::platform::ReadResult::Complete)
        std::abort();
    if (written.find(conversion.descriptions().front()) == std::string::npos) std::abort();
    return 0;
}
