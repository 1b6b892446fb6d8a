// The catalogue's list files and table with 100,000 games: the binary list
// load (goal: within twice the time of just reading its bytes), the text
// list load, the sorted fill into the on-disk table (goal: under 1 s) and
// the save of both list files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "bench_support.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/context.h"
#include "core/host.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kGames = 100000;

// A program folder with the saved lists and the table of 100,000 games;
// `games` keeps them in their unsorted order.
struct Fixture : bench::CatalogueFolder {
    std::vector<GameRow> games = bench::make_games(kGames);

    Fixture() : CatalogueFolder(bench::make_games(kGames)) {
        ctx->flags.gamelistchanged = true;
        save_game_lists(*ctx);
    }
    std::string tavcfg() const { return ctx->tavcfg(); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadBinaryListBytes(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.tavcfg() + kBinaryListFile;
    // A plain read into memory already at hand: neither the allocation nor
    // the zero-fill of 66 MB is part of reading the file.
    const std::size_t size = fs::file_size(path);
    std::vector<char> buffer(size + 1);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t got = 0;
        while (fd >= 0 && got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (fd >= 0) ::close(fd);
        if (got != size) state.SkipWithError("list file not read whole");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ReadBinaryListBytes)->Unit(benchmark::kMillisecond);

void BM_LoadBinaryList(benchmark::State& state) {
    Fixture& f = fixture();
    NullProgress splash;
    for (auto _ : state) {
        // Start from no list at all, as the program does, like the plain read.
        state.PauseTiming();
        std::vector<GameRow>().swap(f.ctx->games);
        state.ResumeTiming();
        if (!load_saved_list(*f.ctx, splash) || f.ctx->games.size() != kGames)
            state.SkipWithError("binary list not loaded");
        benchmark::DoNotOptimize(f.ctx->games.data());
    }
}
BENCHMARK(BM_LoadBinaryList)->Unit(benchmark::kMillisecond);

void BM_ParseTextList(benchmark::State& state) {
    Fixture& f = fixture();
    std::ifstream in(f.tavcfg() + kGamesListFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state) {
        std::vector<GameRow> games;
        games.reserve(kGames);
        parse_games_list(text, [&](const GameRow& g) { games.push_back(g); });
        benchmark::DoNotOptimize(games.data());
    }
}
BENCHMARK(BM_ParseTextList)->Unit(benchmark::kMillisecond);

// The whole fallback load: read gameslst.txt and insert every game into the
// on-disk table in file order.
void BM_LoadTextListIntoTable(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string binary = f.tavcfg() + kBinaryListFile;
    const std::string kept = binary + ".kept";
    fs::rename(binary, kept);
    NullProgress splash;
    for (auto _ : state) {
        if (!load_saved_list(*f.ctx, splash) || f.ctx->games.size() != kGames)
            state.SkipWithError("text list not loaded");
    }
    fs::rename(kept, binary);
}
BENCHMARK(BM_LoadTextListIntoTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortedFillOnDisk(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.ctx->games = f.games;  // unsorted
        f.table->empty_table();
        f.ctx->lastUniqueNumber = 0;
        state.ResumeTiming();
        fill_table_from_list(*f.ctx);
    }
    if (f.table->row_count() != kGames) state.SkipWithError("table not filled");
}
BENCHMARK(BM_SortedFillOnDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveBothLists(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.ctx->flags.gamelistchanged = true;
        save_game_lists(*f.ctx);
    }
}
BENCHMARK(BM_SaveBothLists)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
