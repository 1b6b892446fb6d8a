// The emulator scan over a synthetic tree of 200,000 files in 20,000 folders
// holding 50 known executables, each at the top of a set of 100 folders (a
// quarter of the tree lies below a program): the drive walk alone, and the whole scan with
// each found emulator's folders and the registry. Baseline, measured in the
// same run: `find DIR -xdev -type f | wc -l` over the same tree. Goal: the
// drive walk no slower than find, the whole scan close to it.
//
// The tree takes minutes to make on a slow disk, so it is kept between runs
// in a fixed folder (TAVRIN_BENCH_TREE, else the temporary folder), finished
// by a marker file; delete the folder to make it again.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/registry.h"
#include "core/context.h"
#include "core/host.h"
#include "discovery/emulator_scan.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kTopFolders = 200;
constexpr int kSubFolders = 99;  // per top folder: 200 + 200 * 99 = 20,000 folders
constexpr int kFilesPerFolder = 10;
constexpr int kExecutables = 50;
// Bumped whenever the tree's shape changes, so that an old tree is not reused.
constexpr const char* kTreeName = "tavrin-bench-emuscan-v2";
constexpr const char* kMarker = ".tree-complete";

void touch(const std::string& path, bool executable = false) {
    std::ofstream(path, std::ios::binary).put('x');
    if (executable) ::chmod(path.c_str(), 0755);
}

std::string tree_parent() {
    if (const char* dir = std::getenv("TAVRIN_BENCH_TREE"); dir && *dir) return dir;
    return fs::temp_directory_path().string();
}

// The tree, made once and kept; a run that died half-way is made again.
struct Tree {
    std::string root;
    Tree() {
        root = (fs::path(tree_parent()) / kTreeName).string() + "/";
        if (fs::exists(root + kMarker)) return;
        std::error_code ec;
        fs::remove_all(root, ec);
        static const char* const kPrograms[] = {"mame", "x64",  "zinc", "stella", "MAME.EXE",
                                                "fceu", "dgen", "gens", "epsxe",  "WINUAE.EXE"};
        static const char* const kExtensions[] = {".zip", ".png", ".txt", ".dat", ".bin"};
        int programs = 0;
        auto fill = [&](const std::string& folder, bool program) {
            fs::create_directories(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                // A program in place of one of the files.
                if (f == 0 && program && programs < kExecutables) {
                    touch(folder + kPrograms[programs % std::size(kPrograms)], true);
                    ++programs;
                    continue;
                }
                touch(folder + "file" + std::to_string(f) +
                      kExtensions[f % std::size(kExtensions)]);
            }
        };
        for (int t = 0; t < kTopFolders; ++t) {
            const std::string top = root + "set" + std::to_string(t) + "/";
            fill(top, t % (kTopFolders / kExecutables) == 0);
            for (int s = 0; s < kSubFolders; ++s)
                fill(top + "games" + std::to_string(s) + "/", false);
        }
        touch(root + kMarker);
    }
};

const Tree& tree() {
    static const Tree t;
    return t;
}

// A program folder of its own for the scan's registry and log, outside the tree.
struct ProgramFolder {
    std::string folder;
    ProgramFolder() {
        std::string tmpl = (fs::temp_directory_path() / "tavrin-bench-prog-XXXXXX").string();
        folder = std::string(::mkdtemp(tmpl.data())) + "/";
    }
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// TAVRIN_BENCH_WALK_ROOT times find and the drive walk over a real tree
// instead ("/" for the whole drive); the whole scan, which writes into the
// emulators' folders, then runs on the made tree only.
std::string walk_root() {
    if (const char* dir = std::getenv("TAVRIN_BENCH_WALK_ROOT"); dir && *dir) {
        std::string root = dir;
        if (root.back() != '/') root += '/';
        return root;
    }
    return tree().root;
}

// Over a real tree nothing is left out, as with find.
ScanOptions walk_options(const std::string& root) {
    ScanOptions options;
    options.initialFolder = root;
    options.excludeNonGameFolders = root == tree().root;
    options.excludedFolders = default_excluded_folders();
    options.saveScanLog = false;
    return options;
}

void BM_FindBaseline(benchmark::State& state) {
    const std::string command = "find '" + walk_root() + "' -xdev -type f | wc -l";
    long files = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%ld", &files) != 1) state.SkipWithError("find failed");
        if (pipe) ::pclose(pipe);
    }
    state.counters["files"] = static_cast<double>(files);
}

void BM_DriveWalk(benchmark::State& state) {
    NullDialogs dialogs;
    NullProgress progress;
    ProgramFolder program;
    Context ctx(program.folder, dialogs, progress);
    const ScanOptions options = walk_options(walk_root());
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        found = find_known_executables(ctx, options, progress, {}, lines).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

// What a user's Start Scan does: the drive walk, every found emulator's
// folders, the registry saved and read again.
void BM_WholeScan(benchmark::State& state) {
    NullDialogs dialogs;
    NullProgress progress;
    ProgramFolder program;
    Context ctx(program.folder, dialogs, progress);
    const ScanOptions options = walk_options(tree().root);
    std::size_t found = 0;
    int registered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ctx.registry = EmulatorRegistry{};
        state.ResumeTiming();
        const ScanResult result = run_emulator_scan(ctx, options, progress, {}, true);
        found = result.found.size();
        registered = result.currentRecord;
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["records"] = registered;
}

}  // namespace

BENCHMARK(BM_FindBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriveWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeScan)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tree();  // made (or found) before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
