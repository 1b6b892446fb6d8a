// The whole catalogue rebuild from scratch, as a Refresh of a fresh start
// runs it: the game list emptied, the discovery, the automatic imports of
// the shipped data files and the sorted fill of the on-disk table. Nothing
// of the game list is kept between iterations but its room in memory, as
// a Refresh finds the list loaded at start or by the Refresh before. The
// window saves the two list files only when it closes; `tavrin-cli rescan`
// saves them at once: `list_save_ms` times that save apart.
//
// Each iteration also times a plain C `readdir` + `fstatat` of the same
// folders (the least any rebuild must do), so every row prints its own
// baseline: `listing_ms` is that walk, `x_listing` the rebuild's time
// divided by it (both medians of the iterations), `cpu_x_listing` the same
// ratio of processor times of all the process's threads (steadier on a busy machine), `us_per_game`
// the rebuild's time per game found.
//
// Cases: 30,000 MAME zips named like sets of the built-in list (their
// descriptions come from it); the same plus 20,000 files of another
// emulator; another emulator alone with 10,000 and 100,000 files. A Refresh
// that finds what the table holds leaves the table as it is; it compares
// with what the Refresh before left there, as a window's second Refresh
// does (the first iteration after the fill reads the rows back). With
// `changed` = 1 the last game's file changes size before each iteration:
// the table is compared to its end and that row written again. With
// `changed` = 2 a game comes or goes before each iteration, the most a
// Refresh does: the table is emptied and written again. With `window` = 1
// each iteration is a window's first Refresh after its start: the table is
// closed and opened again before it (not timed), so the Refresh has nothing
// to compare with but the rows it reads back, and the games of the start
// are in memory, so the shipped data files are not imported again.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "bench_files.h"
#include "catalogue/builtin_data.h"
#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/context.h"
#include "core/host.h"
#include "frontend/startup.h"
#include "maintenance/game_data_import.h"
#include "platform/platform.h"
#include "support/emulator_builder.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kRomFolders = 3;
constexpr int kZipsPerFolder = 10000;

using bench::make_files;
using bench::touch;

// The baseline: every entry of the folders read and stat'ed, as a C
// program would.
std::size_t readdir_fstatat(const std::vector<std::string>& folders) {
    std::size_t n = 0;
    for (const std::string& folder : folders) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        const int fd = ::dirfd(dir);
        struct stat st;
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.' &&
                (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
                continue;
            if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++n;
        }
        ::closedir(dir);
    }
    return n;
}

// A program folder under /tmp that stays between runs of the benchmark.
struct Fixture {
    std::string program = (fs::temp_directory_path() / "tavrin-bench-rebuild").string() + "/";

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
        for (int count : {10000, 20000, 100000}) {
            make_files(other_folder(count), count,
                       [](int i) { return "Game number " + std::to_string(i) + " (Europe).bin"; });
        }
    }
    std::string rom_folder(int f) const { return program + "ROMS" + std::to_string(f + 1) + "/"; }
    std::string other_folder(int count) const {
        return program + "GAMES" + std::to_string(count / 1000) + "K/";
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double process_cpu_seconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// range(0): MAME zips (0 or 30,000); range(1): files of the other emulator;
// range(2): 0 nothing changes between iterations, 1 a game's file, 2 the games;
// range(3): 1 a window's first Refresh after its start.
void BM_CatalogueRebuild(benchmark::State& state) {
    Fixture& f = fixture();
    const bool mame = state.range(0) > 0;
    const int others = static_cast<int>(state.range(1));
    const auto changed = state.range(2);
    const bool window = state.range(3) != 0;
    NullDialogs dialogs;
    NullProgress progress;
    Context ctx(f.program, dialogs, progress);
    std::vector<std::string> walked;
    ctx.registry.emurecarray.clear();
    if (mame) {
        ctx.registry.emurecarray.push_back(
            test::make_emulator("MAME", "MAME/", "mame").games({"ROMS1/", "ROMS2/", "ROMS3/"}));
        for (int i = 0; i < kRomFolders; ++i) walked.push_back(f.rom_folder(i));
    }
    if (others > 0) {
        const std::string folder = f.other_folder(others);
        ctx.registry.emurecarray.push_back(test::make_emulator("Emu", "EMU/", "emu")
                                               .games({folder.substr(f.program.size())}, "*.bin"));
        walked.push_back(folder);
    }
    platform::set_current_folder(f.program);
    // A fresh program folder's start: the shipped data files in TAVCFG.
    extract_builtin_data_files(ctx);
    AdditionalData& data = game_data_import();
    auto table = open_game_table(ctx);
    const auto rebuild = [&] {
        if (!window) reset_game_list(ctx.games);
        ctx.flags.gamelistchanged = false;
        catalogue_load(ctx, true, progress, data);
    };
    // The first rebuild writes the game names files later ones read.
    rebuild();
    save_game_lists(ctx);
    // The game the table holds last: a change there is found last.
    const GameRow& last = ctx.games.back();
    const std::string lastFile = f.program + last.therompath.str() + last.romname.str();
    // A game that comes and goes: a set of the built-in list no folder
    // holds, or one more file of the other emulator.
    const std::string comingFile =
        mame ? f.rom_folder(0) +
                   std::string(builtin_mame_games()[kRomFolders * kZipsPerFolder].setname) + ".zip"
             : f.other_folder(others) + "Game number added (Europe).bin";
    std::remove(comingFile.c_str());
    int iteration = 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> rebuilds, listings, rebuildsCpu, listingsCpu, saves;
    for (auto _ : state) {
        if (changed == 1) {
            // 0 or 2 KB: the size shown changes.
            std::FILE* file = std::fopen(lastFile.c_str(), "wb");
            if (file) {
                if (++iteration % 2) std::fwrite(std::string(2048, 'x').data(), 1, 2048, file);
                std::fclose(file);
            }
        } else if (changed == 2) {
            if (++iteration % 2)
                touch(comingFile);
            else
                std::remove(comingFile.c_str());
        }
        if (window) {
            close_game_table(ctx, table);
            table = open_game_table(ctx);
            // The window's grid shows the rows before any Refresh.
            benchmark::DoNotOptimize(table->row_count());
        }
        const double c0 = process_cpu_seconds();
        const auto t0 = Clock::now();
        rebuild();
        const auto t1 = Clock::now();
        const double c1 = process_cpu_seconds();
        benchmark::DoNotOptimize(readdir_fstatat(walked));
        const auto t2 = Clock::now();
        const double c2 = process_cpu_seconds();
        save_game_lists(ctx);
        saves.push_back(std::chrono::duration<double>(Clock::now() - t2).count());
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        rebuilds.push_back(seconds);
        listings.push_back(std::chrono::duration<double>(t2 - t1).count());
        rebuildsCpu.push_back(c1 - c0);
        listingsCpu.push_back(c2 - c1);
    }
    const double r = median(rebuilds), l = median(listings);
    const double rc = median(rebuildsCpu), lc = median(listingsCpu);
    const double games = static_cast<double>(ctx.games.size());
    state.counters["games"] = games;
    state.counters["rebuild_ms"] = r * 1e3;
    state.counters["listing_ms"] = l * 1e3;
    state.counters["x_listing"] = l > 0 ? r / l : 0;
    // The same in processor time: on a busy machine the wall clock also
    // counts the waits for a processor.
    state.counters["cpu_x_listing"] = lc > 0 ? rc / lc : 0;
    state.counters["us_per_game"] = games > 0 ? r * 1e6 / games : 0;
    state.counters["list_save_ms"] = median(saves) * 1e3;
    close_game_table(ctx, table);
    std::remove(comingFile.c_str());
}
BENCHMARK(BM_CatalogueRebuild)
    ->ArgNames({"mame", "others", "changed", "window"})
    ->Args({30000, 0, 0, 0})
    ->Args({30000, 0, 1, 0})
    ->Args({30000, 0, 0, 1})
    ->Args({30000, 0, 1, 1})
    ->Args({30000, 0, 2, 0})
    ->Args({30000, 0, 2, 1})
    ->Args({30000, 20000, 0, 0})
    ->Args({30000, 20000, 1, 0})
    ->Args({30000, 20000, 2, 0})
    ->Args({0, 10000, 0, 0})
    ->Args({0, 100000, 0, 0})
    ->Args({0, 100000, 1, 0})
    ->Args({0, 100000, 2, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
