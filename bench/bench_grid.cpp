// The game grid with 100,000 games: the first sort by description with the
// column read from the table (goal: under 200 ms), a re-sort, a sort by
// size, one search keystroke (goal: under 20 ms), one filter keystroke (the
// first one included: at most 10 ms) and grouping by manufacturer; a find box
// keystroke (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeView>
#include <chrono>
#include <memory>
#include <thread>

#include "bench_support.h"
#include "catalogue/game_table.h"
#include "frontend/main_form_rules.h"
#include "ui/game_grid.h"
#include "ui/game_grid_model.h"
#include "ui/game_grid_proxy.h"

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

// Whole-column reads from the table, the first step of a first sort.
void BM_ReadDescriptionTexts(benchmark::State& state) {
    const GameTable& table = *fixture().table;
    for (auto _ : state) benchmark::DoNotOptimize(table.column_texts(GameField::romdesc));
}
BENCHMARK(BM_ReadDescriptionTexts)->Unit(benchmark::kMillisecond);

void BM_ReadSizeNumbers(benchmark::State& state) {
    const GameTable& table = *fixture().table;
    for (auto _ : state) benchmark::DoNotOptimize(table.column_numbers(GameField::thefilesize));
}
BENCHMARK(BM_ReadSizeNumbers)->Unit(benchmark::kMillisecond);

// `cold`: a fresh proxy, so the column's values are read from the table
// first, as on the first click on a header; otherwise a re-sort of the
// column (the other order), as on the next clicks.
void sort_by(benchmark::State& state, GridColumn column, bool cold) {
    Fixture& f = fixture();
    GameGridModel model(f.table.get());
    auto proxy = std::make_unique<GameGridProxy>();
    proxy->set_source(&model);
    bool descending = false;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            proxy = std::make_unique<GameGridProxy>();
            proxy->set_source(&model);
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

// A grid as the main window has it, sorted by description.
struct ShownGrid {
    GameGrid grid;
    explicit ShownGrid(GameTable* table) {
        grid.resize(800, 600);
        grid.set_table(table);
        grid.sort_by(GridColumn::romdesc);
        grid.show();
        QApplication::processEvents();
    }
};

// A re-sort of the shown grid, as a click on the header gives it: the
// model's new order and the view's new layout, the current row kept.
void BM_ResortShownGrid(benchmark::State& state) {
    ShownGrid shown(fixture().table.get());
    shown.grid.set_current_table_position(kGames / 2);
    bool descending = true;
    for (auto _ : state) {
        shown.grid.sort_by(GridColumn::romdesc,
                           descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        QApplication::processEvents();
    }
    if (shown.grid.current_table_position() != kGames / 2) state.SkipWithError("row lost");
}
BENCHMARK(BM_ResortShownGrid)->Unit(benchmark::kMillisecond);

void type_key(QWidget* target, char c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(target, &press);
}

// One key typed into the grid after a pause: a search from the start,
// moving the current row (and the table's) to the hit and scrolling to it.
// "moved" tells the share of keys that found a row.
void search_keystroke(benchmark::State& state, bool grouped) {
    ShownGrid shown(fixture().table.get());
    if (grouped) shown.grid.group_by(GridColumn::emuname);
    QWidget* view = shown.grid.view();
    QApplication::setKeyboardInputInterval(1);
    const char keys[] = "pqrstuvw";
    std::size_t i = 0;
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const int before = shown.grid.current_table_position();
        state.ResumeTiming();
        type_key(view, keys[i++ % (sizeof keys - 1)]);
        state.PauseTiming();
        if (shown.grid.current_table_position() != before) ++moved;
        state.ResumeTiming();
    }
    state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(i);
}

void BM_SearchKeystroke(benchmark::State& state) {
    search_keystroke(state, false);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// Grouped by another column: the search walks the rows in view order.
void BM_SearchKeystrokeGrouped(benchmark::State& state) {
    search_keystroke(state, true);
}
BENCHMARK(BM_SearchKeystrokeGrouped)->Unit(benchmark::kMillisecond);

// One keystroke in the filter box over the sorted grid, with the view's
// new layout.
void BM_FilterKeystroke(benchmark::State& state) {
    ShownGrid shown(fixture().table.get());
    bool longer = false;
    for (auto _ : state) {
        shown.grid.set_filter_text(longer ? "ab" : "a");
        longer = !longer;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke in the filter box after the rows changed, on a grid
// not sorted by description (as at start without a saved sort): the
// descriptions are read from the table then (goal: at most 10 ms, as every
// later keystroke; BM_FilterKeystroke is the later one).
void BM_FirstFilterKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<GameGrid>();
        grid->resize(800, 600);
        grid->set_table(fixture().table.get());
        grid->show();
        QApplication::processEvents();
        state.ResumeTiming();
        grid->set_filter_text("a");
        QApplication::processEvents();
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFilterKeystroke)->Unit(benchmark::kMillisecond);

// Grouping the sorted grid by a column: `cold` on a fresh grid, as the
// first "Group by this column" (the column read from the table first);
// otherwise again after ungrouping.
void group_by(benchmark::State& state, GridColumn column, bool cold) {
    auto shown = std::make_unique<ShownGrid>(fixture().table.get());
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            shown = std::make_unique<ShownGrid>(fixture().table.get());
        else
            shown->grid.ungroup();
        QApplication::processEvents();
        state.ResumeTiming();
        shown->grid.group_by(column);
        QApplication::processEvents();
    }
    state.counters["groups"] = shown->grid.proxy()->group_count();
}

// About as many manufacturers as games in this made-up catalogue.
void BM_GroupByManufacturer(benchmark::State& state) {
    group_by(state, GridColumn::manufacturer, true);
}
BENCHMARK(BM_GroupByManufacturer)->Unit(benchmark::kMillisecond);

void BM_RegroupByManufacturer(benchmark::State& state) {
    group_by(state, GridColumn::manufacturer, false);
}
BENCHMARK(BM_RegroupByManufacturer)->Unit(benchmark::kMillisecond);

// Ten emulators: ten large groups.
void BM_GroupByEmulator(benchmark::State& state) {
    group_by(state, GridColumn::emuname, true);
}
BENCHMARK(BM_GroupByEmulator)->Unit(benchmark::kMillisecond);

// One keystroke in the find box: the typed text is looked up as a whole
// description (while typing it matches nothing; the last keystroke finds a
// game). The index of descriptions is built on the first keystroke after
// the rows change: BM_FindBoxFirstKeystroke.
void BM_FindBoxKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string wanted(f.ctx->games[kGames - 1].romdesc.view());
    DescriptionIndex index;
    find_box_target(*f.ctx->table, wanted, index);  // built once per change of the rows
    bool hit = false;
    for (auto _ : state) {
        const std::string typed = hit ? wanted : wanted.substr(0, wanted.size() - 1);
        benchmark::DoNotOptimize(find_box_target(*f.ctx->table, typed, index));
        hit = !hit;
    }
    if (!find_box_target(*f.ctx->table, wanted, index))
        state.SkipWithError("the game was not found");
}
BENCHMARK(BM_FindBoxKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke after the rows change, as in the window: its grid
// read the description column for the filter once the program was idle
// (`BM_FirstFilterKeystroke`), and hands it to the find box.
void BM_FindBoxFirstKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string wanted(f.ctx->games[kGames - 1].romdesc.view());
    const auto held = std::make_shared<const ColumnValues>(
        read_column_values(*f.ctx->table, GameField::romdesc, false));
    for (auto _ : state) {
        DescriptionIndex index;
        benchmark::DoNotOptimize(find_box_target(*f.ctx->table, wanted, index, held));
    }
}
BENCHMARK(BM_FindBoxFirstKeystroke)->Unit(benchmark::kMillisecond);

// The same without a column held (tavrin-cli, or another filter column): the
// keystroke reads the column itself.
void BM_FindBoxFirstKeystrokeReadingTheColumn(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string wanted(f.ctx->games[kGames - 1].romdesc.view());
    for (auto _ : state) {
        DescriptionIndex index;
        benchmark::DoNotOptimize(find_box_target(*f.ctx->table, wanted, index));
    }
}
BENCHMARK(BM_FindBoxFirstKeystrokeReadingTheColumn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
