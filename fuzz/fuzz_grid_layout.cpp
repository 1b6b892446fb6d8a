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
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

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
    static const fs::path file = tav::fuzz::scratch_folder("grid") / tav::kGridLayoutFile;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tav::fuzz::write_input(file, data, size);
    const auto layout = tav::load_grid_layout(file.string(), tav::kGridLayoutName);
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
