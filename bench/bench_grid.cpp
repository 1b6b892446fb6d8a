// The game grid with 100,000 games: sorting through the proxy by
// description (goal: under 200 ms) and by size, and one filter keystroke.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/host.h"
#include "bench_support.h"
#include "ui/game_grid_model.h"

using namespace tav;

namespace {

constexpr int kGames = 100000;

// A program folder whose on-disk table holds 100,000 games.
struct Fixture : bench::CatalogueFolder {
    Fixture() : CatalogueFolder(bench::make_games(kGames)) {}
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// `cold`: a fresh proxy, so the column's values are read from the table
// first, as on the first click on a header; otherwise a re-sort of the
// column (the other order), as on the next clicks.
void sort_by(benchmark::State& state, GridColumn column, bool cold) {
    Fixture& f = fixture();
    GameGridModel model(f.table.get());
    auto proxy = std::make_unique<GameGridProxy>();
    proxy->setSourceModel(&model);
    bool descending = false;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            proxy = std::make_unique<GameGridProxy>();
            proxy->setSourceModel(&model);
            state.ResumeTiming();
        }
        proxy->sort(static_cast<int>(column),
                    descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(proxy->index(0, 0));
    }
    if (proxy->rowCount() != kGames) state.SkipWithError("rows missing");
}

void BM_SortByDescription(benchmark::State& state) {
    sort_by(state, GridColumn::romdesc, true);
}
BENCHMARK(BM_SortByDescription)->Unit(benchmark::kMillisecond);

void BM_ResortByDescription(benchmark::State& state) {
    sort_by(state, GridColumn::romdesc, false);
}
BENCHMARK(BM_ResortByDescription)->Unit(benchmark::kMillisecond);

void BM_SortBySize(benchmark::State& state) {
    sort_by(state, GridColumn::thefilesize, true);
}
BENCHMARK(BM_SortBySize)->Unit(benchmark::kMillisecond);

// One keystroke in a filter over the sorted grid.
void BM_FilterKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    GameGridModel model(f.table.get());
    GameGridProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(static_cast<int>(GridColumn::romdesc));
    bool longer = false;
    for (auto _ : state) {
        proxy.set_filter_text(longer ? "ab" : "a");
        longer = !longer;
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
