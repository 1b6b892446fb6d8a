// Feeds arbitrary bytes to the settings.txt and emus.txt readers, to the
// password unscrambler and to the keyed line reader they share: they must
// never crash, what they read must be written back without growing past the
// registry's limit, and a key and value read from a line must come back
// unchanged once written and read again. The settings loader moves the
// working folder to the program folder, so give the corpus folder as an
// absolute path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "config/registry.h"
#include "config/settings.h"
#include "core/context.h"
#include "core/host.h"
#include "core/keyed_text.h"
#include "core/text.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// The program folder, with its TAVCFG.
fs::path program_folder() {
    const fs::path root = tav::fuzz::scratch_folder("config");
    fs::create_directories(root / "TAVCFG");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = program_folder();
    tav::NullDialogs dialogs;
    tav::NullProgress progress;
    tav::Context ctx(root.string(), dialogs, progress);

    (void)tav::unscramble_password(std::string(reinterpret_cast<const char*>(data), size));

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tav::keyed::LineShape shapes[] = {
        tav::keyed::LineShape::comma(), tav::keyed::LineShape::comma(2),
        tav::keyed::LineShape::columns(3), tav::keyed::LineShape::columns(3, ",")};
    tav::LineReader lines(bytes);
    std::string line;
    while (lines.next(line)) {
        for (const auto& shape : shapes) {
            const auto first = tav::keyed::parse_line(shape, line);
            if (!first) continue;
            std::string written;
            tav::keyed::append_line(written, shape, first->key, first->value);
            written.resize(written.size() - 2);  // the CR LF
            const auto again = tav::keyed::parse_line(shape, written);
            if (!again || again->key != first->key || again->value != first->value) std::abort();
        }
    }

    tav::fuzz::write_input(root / "TAVCFG" / "settings.txt", data, size);
    tav::load_settings(ctx, true);
    (void)tav::settings_file_text(ctx);

    tav::fuzz::write_input(root / "TAVCFG" / "emus.txt", data, size);
    tav::load_other_emu_settings(ctx);
    if (ctx.registry.emurecarray.size() > tav::kMaxEmulators) std::abort();
    (void)tav::emus_file_text(ctx);
    return 0;
}
