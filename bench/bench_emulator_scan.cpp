// The emulator scan's drive walk over a synthetic tree of 200,000 files in
// 20,000 folders holding 50 known executables. Goal: within 1.5 times a plain
// recursive listing of the same tree (both measured here).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void touch(const std::string& path, bool executable = false) {
    std::ofstream(path, std::ios::binary).put('x');
    if (executable) ::chmod(path.c_str(), 0755);
}

// The tree, made once per process and removed at exit.
struct Tree {
    std::string root;
    Tree() {
        root = (fs::temp_directory_path() / ("tavrin-bench-emuscan-" + std::to_string(::getpid())))
                   .string() +
               "/";
        static const char* const kPrograms[] = {"mame", "x64",  "zinc", "stella", "MAME.EXE",
                                                "fceu", "dgen", "gens", "epsxe",  "WINUAE.EXE"};
        static const char* const kExtensions[] = {".zip", ".png", ".txt", ".dat", ".bin"};
        int folders = 0;
        int programs = 0;
        auto fill = [&](const std::string& folder) {
            fs::create_directories(folder);
            ++folders;
            for (int f = 0; f < kFilesPerFolder; ++f) {
                // Every 400th folder holds a program in place of one of its files.
                if (f == 0 && folders % 400 == 0 && programs < kExecutables) {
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
            fill(top);
            for (int s = 0; s < kSubFolders; ++s) fill(top + "games" + std::to_string(s) + "/");
        }
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Tree& tree() {
    static const Tree t;
    return t;
}

std::size_t list_recursively(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& e : platform::list_folder(folder)) {
        ++n;
        if (e.isDir && !e.isLink) n += list_recursively(folder + e.name + '/');
    }
    return n;
}

void BM_PlainRecursiveListing(benchmark::State& state) {
    const std::string root = tree().root;
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = list_recursively(root);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_DriveWalk(benchmark::State& state) {
    NullDialogs dialogs;
    NullProgress progress;
    Context ctx(tree().root, dialogs, progress);
    ScanOptions options;
    options.initialFolder = tree().root;
    options.excludeNonGameFolders = true;
    options.excludedFolders = default_excluded_folders();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        found = find_known_executables(ctx, options, progress, {}, lines).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK(BM_PlainRecursiveListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriveWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tree();  // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
