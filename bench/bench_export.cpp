// The grid's export of 100,000 games in each of its five types, with the
// design layout's five columns sorted by file name (the view built once),
// and the view itself built from the layout (the sort column read from the
// table). The `MB_per_s` counter is the file written per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "frontend/grid_export_view.h"
#include "maintenance/grid_export.h"

using namespace tav;

namespace {

constexpr int kGames = 100000;

struct Fixture : bench::CatalogueFolder {
    Fixture() : CatalogueFolder(bench::make_games(kGames)) {
        view = grid_export_view(*table, design_grid_layout());
    }
    ExportView view;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ExportView(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(grid_export_view(*f.table, design_grid_layout()));
}
BENCHMARK(BM_ExportView)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state, ExportType type) {
    Fixture& f = fixture();
    const std::string path = f.folder + "Games_List" + export_type_info(type).ending;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const ExportResult result = export_grid(*f.table, f.view, type, path);
        if (!result.ok) state.SkipWithError(result.error.c_str());
        bytes = std::filesystem::file_size(path);
    }
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(BM_Export, txt, ExportType::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, csv, ExportType::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, htm, ExportType::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, xml, ExportType::Xml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, xls, ExportType::Excel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
