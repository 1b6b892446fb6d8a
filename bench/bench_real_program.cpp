// The real programs on a real program folder: ten emulators whose game
// folders hold 100,000 game files on disk, scanned once by `tavrin-cli
// rebuild`, then
//  - BM_ReadListFile: a plain read of the saved game list the start-up loads
//    (lastgifo1.txt), the baseline of the two others;
//  - BM_CliList: `tavrin-cli list` into /dev/null; `x_read` is its time over
//    the read's (goal: at most 10), `read_ms` that read, `cpu_ms` the list's
//    own processor time (steadier than the time on a loaded machine);
//  - BM_StartToIdleWindow: the real `tavrin` from its start to its main
//    window mapped on the X display with the program gone idle (goal: at
//    most 250 ms and `ready_MB` 120 MB), with its processor time `cpu_ms`
//    and the read beside it. Needs a display: scripts/bench_real_program.sh
//    runs this program under Xvfb.
//
// The folder is kept in the temporary folder between runs (its name tells the
// game count); the programs are copied into it afresh on each run, as their
// program folder is the folder that holds them. TAVRIN_BENCH_BINARIES=<folder>
// times the tavrin and tavrin-cli of that folder instead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/list_files.h"
#include "config/registry.h"
#include "core/context.h"
#include "core/host.h"
#include "platform/platform.h"
#include "support/emulator_builder.h"

using namespace tav;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGames = 100000;
constexpr int kEmulators = 10;
constexpr const char* kTitle = "Tavrin.exe - Emulator Frontend";

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program folder, made once and kept: emulators emu0..emu9, each with
// its program and its share of the games in emuN/roms/, and the lists and
// the game table of a rebuild.
const std::string& program_folder() {
    static const std::string folder = [] {
        const std::string path =
            (fs::temp_directory_path() / ("tavrin-bench-program-" + std::to_string(kGames)))
                .string() +
            "/";
        const std::string done = path + "bench-folder-complete";
        fs::create_directories(path);
        // TAVRIN_BENCH_BINARIES names a folder of other builds' programs to
        // time instead (an older build, to compare).
        const char* other = std::getenv("TAVRIN_BENCH_BINARIES");
        const std::string from = other ? std::string(other) + "/" : std::string();
        fs::copy_file(other ? from + "tavrin-cli" : TAVRIN_CLI_BINARY, path + "tavrin-cli",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(other ? from + "tavrin" : TAVRIN_GUI_BINARY, path + "tavrin",
                      fs::copy_options::overwrite_existing);
        if (fs::exists(done)) return path;

        NullDialogs dialogs;
        NullProgress progress;
        Context ctx(path, dialogs, progress);
        for (int e = 0; e < kEmulators; ++e) {
            const std::string emu = "emu" + std::to_string(e) + "/";
            fs::create_directories(path + emu + "roms");
            fs::copy_file("/bin/true", path + emu + "emu", fs::copy_options::overwrite_existing);
            for (int g = e; g < kGames; g += kEmulators) {
                char name[32];
                std::snprintf(name, sizeof name, "game%06d.zip", g);
                std::ofstream(path + emu + "roms/" + name) << 'z';
            }
            ctx.registry.emurecarray.push_back(
                test::make_emulator("Emulator " + std::to_string(e), emu, "emu")
                    .games({emu + "roms/"}, "*.zip")
                    .parameters({"<gamedir><gamename>"}));
        }
        fs::create_directories(ctx.tavcfg());
        if (!save_other_emu_settings(ctx)) std::abort();
        const std::string rebuild = "cd '" + path + "' && ./tavrin-cli rebuild >/dev/null";
        if (std::system(rebuild.c_str()) != 0) std::abort();
        std::ofstream(done) << "ready\n";
        return path;
    }();
    return folder;
}

// A plain read of the whole saved list into memory; answers the seconds.
double read_list_file() {
    const auto begin = Clock::now();
    const std::string file = program_folder() + "TAVCFG/" + kBinaryListFile;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    ::lseek(fd, 0, SEEK_SET);
    std::unique_ptr<char[]> bytes(new char[size]);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.get() + done, size - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.get());
    return seconds_since(begin);
}

// The median of a few reads, the baseline printed beside the programs' times.
double read_baseline() {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) times.push_back(read_list_file());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_ReadListFile(benchmark::State& state) {
    program_folder();
    for (auto _ : state) read_list_file();
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

// Starts `program` in the program folder with its output thrown away.
pid_t start(const std::string& program, const char* argument) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(program_folder().c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string path = program_folder() + program;
        ::execl(path.c_str(), path.c_str(), argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Processor time of a child that has ended, in seconds.
double cpu_seconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// `x_read` is the time of the list over that of the read (goal: at most 10);
// `cpu_ms` the list's own processor time, which a loaded machine changes less.
void BM_CliList(benchmark::State& state) {
    program_folder();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const pid_t pid = start("tavrin-cli", "list");
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        wall += seconds_since(begin);
        cpu += cpu_seconds(usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tavrin-cli list failed");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double read = read_baseline();
    state.counters["read_ms"] = read * 1000;
    state.counters["cpu_ms"] = cpu / n * 1000;
    state.counters["x_read"] = wall / n / read;
}
BENCHMARK(BM_CliList)->Unit(benchmark::kMillisecond)->Iterations(5);

// What /proc tells of a process: its state letter (R running or waiting
// for a processor, S sleeping, D waiting for the disk) and the user and
// system time it has used, in clock ticks.
struct ProcessState {
    char state = '?';
    long ticks = -1;
};

ProcessState process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    ProcessState out;
    if (close == std::string::npos || close + 2 >= text.size()) return out;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Field 3 is the state; fields 4..13, then utime (14) and stime (15).
    rest >> out.state;
    for (int i = 4; i <= 13; ++i) rest >> field;
    rest >> utime >> stime;
    out.ticks = utime + stime;
    return out;
}

long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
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

// The ready time: the main window is mapped, the splash window ("Tavrin")
// is gone and the program has slept without using processor time for
// 100 ms (it waits for the user; a program kept off the processor by a
// loaded machine shows as running, not sleeping). The time counted is the
// last moment it was seen busy, or the window's mapping when later.
void BM_StartToIdleWindow(benchmark::State& state) {
    platform::DesktopWindows desktop;
    if (!desktop.list_top_windows()) {
        state.SkipWithError("no X display: run scripts/bench_real_program.sh");
        return;
    }
    program_folder();
    long readyKb = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const pid_t pid = start("tavrin", nullptr);
        double mapped = -1, lastBusy = 0;
        long ticks = -1;
        while (seconds_since(begin) < 60) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const ProcessState now = process_state(pid);
            bool shown = false, splash = false;
            if (const auto windows = desktop.list_top_windows())
                for (const auto& w : *windows) {
                    if (w.title == kTitle && w.visible && w.width > 200) shown = true;
                    if (w.title == "Tavrin" && w.visible) splash = true;
                }
            if (now.ticks != ticks || now.state != 'S' || !shown || splash) {
                ticks = now.ticks;
                lastBusy = seconds_since(begin);
            }
            if (shown && mapped < 0) mapped = seconds_since(begin);
            if (mapped >= 0 && seconds_since(begin) - lastBusy >= 0.1) break;
        }
        readyKb = resident_kb(pid);
        cpu += static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (mapped < 0) {
            state.SkipWithError("the main window never showed");
            return;
        }
        state.SetIterationTime(std::max(mapped, lastBusy));
        state.counters["mapped_ms"] = mapped * 1000;
    }
    state.counters["ready_MB"] = static_cast<double>(readyKb) / 1024.0;
    // Processor time until ready, in clock ticks (10 ms here).
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1000;
    state.counters["read_ms"] = read_baseline() * 1000;
}
BENCHMARK(BM_StartToIdleWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
