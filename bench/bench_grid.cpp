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
#include "ui/game_grid_model.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kGames = 100000;

class QuietDialogs : public Dialogs {
public:
    Answer message(const std::string&, Icon, Buttons, Answer d) override { return d; }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

std::string random_text(std::mt19937& rng, int minLen, int maxLen) {
    static const char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
    std::uniform_int_distribution<int> len(minLen, maxLen), pick(0, sizeof letters - 2);
    std::string s(len(rng), ' ');
    for (char& c : s) c = letters[pick(rng)];
    return s;
}

// A program folder whose on-disk table holds 100,000 games.
struct Fixture {
    std::string folder;
    QuietDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;
    std::unique_ptr<GameTable> table;

    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        folder = std::string(::mkdtemp(tmpl.data())) + "/";
        ctx = std::make_unique<Context>(folder, dialogs, progress);
        table = open_game_table(*ctx);
        std::mt19937 rng(42);
        ctx->games.resize(kGames);
        for (GameRow& g : ctx->games) {
            g.emuname = "MAME";
            g.romname = random_text(rng, 4, 30) + ".zip";
            g.romdesc = random_text(rng, 8, 60);
            g.year = std::to_string(1975 + rng() % 30);
            g.manufacturer = random_text(rng, 4, 25);
            g.date = "2003-01-05";
            g.thefilesize = static_cast<int>(rng() % 100000);
        }
        fill_table_from_list(*ctx);
    }
    ~Fixture() {
        close_game_table(*ctx, table);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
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
