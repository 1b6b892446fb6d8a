// Feeds arbitrary bytes to the game grid's layout file reader
// (gridstatus1.TXT): it must never crash; a layout it accepts names every
// column once with a usable width, and survives being written back, beside
// another view, and read again unchanged.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/storage.h"
#include "frontend/grid_layout.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path file;
    Scratch() {
        const fs::path root =
            fs::temp_directory_path() / ("tavrin-fuzz-grid-" + std::to_string(::getpid()));
        fs::create_directories(root);
        file = root / tav::kGridLayoutFile;
    }
};

void check(const tav::GridLayout& layout) {
    if (layout.columns.size() != static_cast<std::size_t>(tav::kGridColumnCount)) std::abort();
    std::array<bool, tav::kGridColumnCount> seen{};
    bool anyShown = false;
    for (const auto& c : layout.columns) {
        const auto i = static_cast<std::size_t>(c.column);
        if (i >= seen.size() || seen[i]) std::abort();
        seen[i] = true;
        if (c.width < 0 || c.width > tav::kGridLayoutMaxWidth) std::abort();
        anyShown = anyShown || c.shown;
    }
    if (!anyShown) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(scratch.file, std::ios::binary | std::ios::trunc);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const auto layout = tav::load_grid_layout(scratch.file.string(), tav::kGridLayoutName);
    if (layout != tav::parse_grid_layout(text, tav::kGridLayoutName)) std::abort();
    if (!layout) return 0;
    check(*layout);
    // Written back under its own name, and beside a view of another name.
    const std::string own = tav::grid_layout_file_text(text, tav::kGridLayoutName, *layout);
    if (tav::parse_grid_layout(own, tav::kGridLayoutName) != layout) std::abort();
    const std::string other =
        tav::grid_layout_file_text(text, "other view", tav::design_grid_layout());
    if (tav::parse_grid_layout(other, tav::kGridLayoutName) != layout) std::abort();
    return 0;
}
