// The front end with 100,000 games and its saved lists: from process start
// to the ready, enabled main window (goal: under 1.5 s), and the memory of
// the running front end (goal: under 300 MB), after the grid is sorted by
// description once.
//
// Each iteration starts this program again as a child that brings up the
// main window exactly as tavrin does (offscreen), writes one line when the
// window is ready and ends; the parent times it from the start of the child.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "catalogue/builtin_data.h"
#include "catalogue/list_files.h"
#include "config/registry.h"
#include "config/settings.h"
#include "frontend/startup.h"
#include "platform/platform.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"

using namespace tav;

namespace {

constexpr int kGames = 100000;
constexpr const char* kChildFlag = "--startup-child";

// Resident memory of this process in kilobytes.
long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The child: the front end over `folder`, as tavrin's main does.
int run_child(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    NullDialogs dialogs;
    NullProgress progress;
    Context ctx(folder, dialogs, progress);
    platform::set_current_folder(ctx.programFolder);
    check_readonly_marker(ctx);
    ui::TmainForm form(ctx);
    form.show();
    while (form.state() == ui::TmainForm::State::Loading ||
           form.state() == ui::TmainForm::State::Created || !form.grid()->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The window has painted its first rows before it counts as ready.
    QCoreApplication::processEvents();
    const long readyKb = resident_kb();
    form.grid()->sort_by(GridColumn::romdesc, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    std::printf("ready %ld %ld %d\n", readyKb, resident_kb(),
                form.grid()->view()->model()->rowCount());
    std::fflush(stdout);
    // No shutdown: the lists are unchanged and the next child starts afresh.
    std::_Exit(0);
}

// A program folder with an emulator registry (no first-run scan), the saved
// lists of 100,000 games and the game table they came from.
struct StartupFolder : bench::CatalogueFolder {
    StartupFolder() : CatalogueFolder(bench::make_games(kGames)) {
        platform::set_current_folder(folder);
        std::filesystem::create_directories(ctx->tavcfg());
        save_other_emu_settings(*ctx);
        ctx->settings.findhistory = {std::string(ctx->games[kGames / 2].romdesc.view())};
        save_settings(*ctx);
        ctx->flags.gamelistchanged = true;
        save_game_lists(*ctx);
        close_game_table(*ctx, table);
    }
};

void BM_StartToReadyWindow(benchmark::State& state) {
    static StartupFolder f;
    long readyKb = 0, sortedKb = 0;
    int rows = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(QString::fromLocal8Bit(std::filesystem::read_symlink("/proc/self/exe").c_str()),
                    {kChildFlag, QString::fromLocal8Bit(f.folder.c_str())});
        if (!child.waitForReadyRead(60000)) {
            state.SkipWithError("the child never became ready");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        const QByteArray line = child.readLine();
        std::sscanf(line.constData(), "ready %ld %ld %d", &readyKb, &sortedKb, &rows);
        child.waitForFinished(10000);
    }
    if (rows != kGames) state.SkipWithError("the grid does not show every game");
    state.counters["ready_MB"] = static_cast<double>(readyKb) / 1024.0;
    state.counters["sorted_MB"] = static_cast<double>(sortedKb) / 1024.0;
}
BENCHMARK(BM_StartToReadyWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kChildFlag) == 0) return run_child(argc, argv, argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
