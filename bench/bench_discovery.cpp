// Game discovery and the catalogue rebuild on big collections.
//
// MAME: three ROM folders of 10,000 zip files each, named like sets of the
// built-in list, against the built-in list (goal: the whole discovery
// within twice the time of listing the three folders). Listing is measured
// twice: names only (what a Linux folder read gives) and names with sizes
// and dates (what the discovery must know of every game it finds).
//
// The whole rebuild, from scratch and against a C listing of the same
// folders, is bench_rebuild's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "bench_files.h"
#include "catalogue/builtin_data.h"
#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_discovery.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/context.h"
#include "core/host.h"
#include "platform/platform.h"
#include "support/emulator_builder.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kRomFolders = 3;
constexpr int kZipsPerFolder = 10000;
constexpr int kOtherGames = 100000;

using bench::make_files;
using bench::touch;

// A program folder under /tmp that stays between runs of the benchmark.
struct Fixture {
    std::string program = (fs::temp_directory_path() / "tavrin-bench-discovery").string() + "/";
    NullDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;

    Fixture() {
        fs::create_directories(program + "TAVCFG");
        fs::create_directories(program + "MAME");
        touch(program + "MAME/mame");
        fs::create_directories(program + "EMU");
        touch(program + "EMU/emu");
        // Folder f holds the sets f, f+3, f+6, ... of the built-in list.
        const auto& games = builtin_mame_games();
        for (int f = 0; f < kRomFolders; ++f) {
            make_files(rom_folder(f), kZipsPerFolder, [&games, f](int i) {
                return std::string(games[static_cast<std::size_t>(i * kRomFolders + f)].setname) +
                       ".zip";
            });
        }
        make_files(program + "GAMES/", kOtherGames,
                   [](int i) { return "Game number " + std::to_string(i) + " (Europe).bin"; });
        ctx = std::make_unique<Context>(program, dialogs, progress);
        platform::set_current_folder(program);
    }
    std::string rom_folder(int f) const { return program + "ROMS" + std::to_string(f + 1) + "/"; }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ListRomFolders(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::size_t n = 0;
        for (int i = 0; i < kRomFolders; ++i) n += platform::list_folder(f.rom_folder(i)).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ListRomFolders)->Unit(benchmark::kMillisecond);

void BM_ListRomFoldersWithSizesAndDates(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::size_t n = 0;
        for (int i = 0; i < kRomFolders; ++i) {
            const std::string folder = f.rom_folder(i);
            const platform::FolderFiles files(folder);
            for (const auto& e : platform::list_folder(folder))
                if (files.status(e.name)) ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ListRomFoldersWithSizesAndDates)->Unit(benchmark::kMillisecond);

void BM_MameDiscovery(benchmark::State& state) {
    Fixture& f = fixture();
    Context& ctx = *f.ctx;
    ctx.registry.emurecarray = {
        test::make_emulator("MAME", "MAME/", "mame").games({"ROMS1/", "ROMS2/", "ROMS3/"})};
    ctx.settings.hidemergedclones = state.range(0) == 0;
    builtin_mame_games();  // unpacked once for the run, not per scan
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        discover_mame_games(ctx, 1, f.progress, [&](const MameGameFound&) { ++found; });
    }
    state.counters["games"] = static_cast<double>(found);
}
BENCHMARK(BM_MameDiscovery)->Arg(0)->ArgName("mergedclones")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MameDiscovery)->Arg(1)->ArgName("mergedclones")->Unit(benchmark::kMillisecond);

eemurec other_emulator() {
    return test::make_emulator("Emu", "EMU/", "emu").games({"GAMES/"}, "*.bin");
}

// The rows of 100,000 files alone, without the table and the list files.
void BM_OtherGames100k(benchmark::State& state) {
    Fixture& f = fixture();
    Context& ctx = *f.ctx;
    ctx.registry.emurecarray = {other_emulator()};
    for (auto _ : state) {
        reset_game_list(ctx.games);
        add_other_games(ctx, 1, f.progress, default_additional_data());
    }
    state.counters["games"] = static_cast<double>(ctx.games.size());
}
BENCHMARK(BM_OtherGames100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
