// The game information text of a MAME game with a history.dat of 40 MB:
// the first selection reads and indexes the file; every later selection
// (goal: well under the 100 ms of the selection timer) costs a stat and the
// read of one entry.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "info/game_information.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kEntries = 30000;

std::string game(int i) {
    return "game" + std::to_string(i);
}

struct Fixture {
    // The folder is named by the process id, so runs at the same time never share one; the
    // destructor removes it.
    fs::path root = fs::temp_directory_path() / ("tavrin-bench-info-" + std::to_string(::getpid()));
    NullDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;

    Fixture() {
        fs::create_directories(root / "mame");
        std::ofstream out(root / "mame" / "history.dat", std::ios::binary);
        const std::string paragraph(1300, 'h');
        for (int i = 0; i < kEntries; ++i) {
            // Each entry lists three set names, game(i), game(i)a and game(i)b, all sharing one
            // text.
            out << "$info=" << game(i) << "," << game(i) << "a," << game(i) << "b,\r\n$bio\r\n"
                << paragraph << "\r\n\r\nTRIVIA:\r\nSome trivia.\r\n$end\r\n\r\n";
        }
        out.close();
        std::ofstream(root / "mame" / "mameinfo.dat", std::ios::binary)
            << "$info=" << game(7) << "\r\n$mame\r\nnotes\r\n$end\r\n";
        ctx = std::make_unique<Context>(root.string() + "/", dialogs, progress);
        ctx->settings.historyfile = "mame/history.dat";
        ctx->settings.mameinfofile = "mame/mameinfo.dat";
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_FirstSelectionIndexesHistoryDat(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh cache in every iteration, so each call reads and indexes the whole file again.
        InfoFileCache cache;
        benchmark::DoNotOptimize(
            show_game_information(*f.ctx, cache, {"MAME", game(kEntries / 2) + ".zip", "", false}));
    }
    state.counters["MB"] = double(fs::file_size(f.root / "mame" / "history.dat")) / 1e6;
}
BENCHMARK(BM_FirstSelectionIndexesHistoryDat)->Unit(benchmark::kMillisecond);

void BM_LaterSelection(benchmark::State& state) {
    Fixture& f = fixture();
    InfoFileCache cache;
    // One untimed call fills the cache first, so the loop measures only later selections.
    show_game_information(*f.ctx, cache, {"MAME", game(0) + ".zip", "", false});
    int i = 0;
    for (auto _ : state) {
        // 7919 and 30,000 share no factor, so the walk visits every entry before repeating, spread
        // over the file: 0, 7919, 15838, 23757, then 1676.
        i = (i + 7919) % kEntries;
        benchmark::DoNotOptimize(
            show_game_information(*f.ctx, cache, {"MAME", game(i) + "b.zip", "", false}));
    }
}
BENCHMARK(BM_LaterSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
