// The import's conversions of outside files into the field format, for
// 4,000 to 40,000 lines or games: a catver.ini, a Logiqx XML datafile and a
// RomCenter-style datafile, each converted for a chosen emulator. Goal: the
// time per line (the per_line counter) stays flat from 4,000 to 40,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/context.h"
#include "core/host.h"
#include "maintenance/import_formats.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

// A program folder of its own for each process (the pid is in its name), shared by all four
// benchmarks through folder() and removed with everything in it when the static is destroyed at
// exit; the error_code keeps a failed removal from throwing.
struct Folder {
    fs::path root =
        fs::temp_directory_path() / ("tavrin-bench-formats-" + std::to_string(::getpid()));
    NullDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;

    Folder() {
        fs::create_directories(root / "TAVCFG");
        fs::create_directories(root / "MAME");
        ctx = std::make_unique<Context>(root.string() + "/", dialogs, progress);
        // The first emulator record gets the description MAME, the name every conversion below is
        // asked for, with its program at MAME/mame.exe under the folder.
        ctx->registry.emurecarray[0].description = "MAME";
        ctx->registry.emurecarray[0].programfolder = "MAME/";
        ctx->registry.emurecarray[0].programfile = "mame.exe";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

// Turns an index into a set name by i * 7919 mod 1000003, so the names are not in the order of i:
// i = 200 gives 1,583,800 mod 1,000,003 = 583,797, "set583797". For i below 40,000 the product
// stays under 317 million, inside int.
std::string set_name(int i) {
    return "set" + std::to_string(i * 7919 % 1000003);
}

// Half the lines under [Category], half under [VerAdded], as catver.ini has them.
std::string write_catver(int lines) {
    // The file is rewritten on each call, outside the timed loop; an odd count loses one line,
    // since each section gets lines / 2 (4,001 gives 2,000 + 2,000).
    const fs::path path = folder().root / ("catver" + std::to_string(lines) + ".ini");
    std::ofstream out(path, std::ios::binary);
    out << ";; CatVer 0.250 ;;\r\n\r\n[FOLDER_SETTINGS]\r\nRootFolderIcon "
           "mame\r\n\r\n[Category]\r\n";
    // Every 50th category (i = 0, 50, 100, ...) carries the extra " * Mature *" tag.
    for (int i = 0; i < lines / 2; ++i)
        out << set_name(i) << "=Shooter / Flying Vertical" << (i % 50 == 0 ? " * Mature *" : "")
            << "\r\n";
    out << "\r\n[VerAdded]\r\n";
    // Versions run from 0.30 to 0.249, as 30 + i % 220 spans 30..249.
    for (int i = 0; i < lines / 2; ++i) out << set_name(i) << "=0." << 30 + i % 220 << "\r\n";
    return path.string();
}

std::string write_logiqx(int games) {
    const fs::path path = folder().root / ("logiqx" + std::to_string(games) + ".xml");
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
           "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n"
           "\t<header><name>MAME</name><version>0.250</version></header>\n";
    // Every third machine (i % 3 == 1) is a clone of the machine before it, so i = 1 names
    // set_name(0) in both cloneof and romof; each machine has four rom entries and an escaped
    // ampersand in its description.
    for (int i = 0; i < games; ++i) {
        out << "\t<machine name=\"" << set_name(i) << "\""
            << (i % 3 == 1
                    ? " cloneof=\"" + set_name(i - 1) + "\" romof=\"" + set_name(i - 1) + "\""
                    : "")
            << ">\n\t\t<description>Game &amp; Watch " << i << " (caf\xC3\xA9)</description>\n"
            << "\t\t<year>19" << 70 + i % 30 << "</year>\n\t\t<manufacturer>Maker " << i % 300
            << "</manufacturer>\n";
        for (int r = 0; r < 4; ++r)
            out << "\t\t<rom name=\"" << set_name(i) << "." << r
                << "\" size=\"4096\" crc=\"c1e6ab10\" "
                   "sha1=\"e87e059c5be45753f7e9f33dff851f16d6751181\"/>\n";
        out << "\t</machine>\n";
    }
    out << "</datafile>\n";
    return path.string();
}

std::string write_datafile(int lines) {
    const fs::path path = folder().root / ("romcenter" + std::to_string(lines) + ".dat");
    std::ofstream out(path, std::ios::binary);
    out << "[CREDITS]\r\nauthor=bench\r\n[DAT]\r\nversion=2.50\r\n[EMULATOR]\r\nrefname=x\r\n["
           "GAMES]\r\n";
    // One line per game, every fifth (i % 5 == 0) with " (PAL)" in its title, years 1970 to 1999
    // and 300 makers in turn.
    for (int i = 0; i < lines; ++i) {
        const std::string n = set_name(i);
        out << "\xAC" << n << "\xAC"
            << "Game " << n << (i % 5 == 0 ? " (PAL)" : "") << " (19" << 70 + i % 30 << ")(Maker "
            << i % 300 << ")\xAC" << n << "\xAC" << n << ".zip\xAC"
            << "c1e6ab10\xAC"
            << "4096\xAC\xAC\xAC\r\n";
    }
    return path.string();
}

// The invariant rate gives lines times iterations over the time, and kInvert turns it into seconds
// per line: 40,000 lines converted in 80 ms give 2 µs.
void per_line(benchmark::State& state, int lines) {
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ConvertCatver(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    // The file is written before the loop, so only the conversion is timed; DoNotOptimize keeps
    // its result from being dropped.
    const std::string file = write_catver(lines);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            field_format_file(*folder().ctx, file, ImportFormat::CatVer, "MAME"));
    per_line(state, lines);
}
BENCHMARK(BM_ConvertCatver)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ConvertLogiqx(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const std::string file = write_logiqx(games);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            field_format_file(*folder().ctx, file, ImportFormat::Logiqx, "MAME"));
    per_line(state, games);
}
BENCHMARK(BM_ConvertLogiqx)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ConvertDatafile(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string file = write_datafile(lines);
    // The RomCenter-style file goes through convert_datafile, not through field_format_file with
    // an ImportFormat.
    for (auto _ : state) benchmark::DoNotOptimize(convert_datafile(*folder().ctx, file, "MAME"));
    per_line(state, lines);
}
BENCHMARK(BM_ConvertDatafile)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Telling the kind of a file reads catver.ini through to its end.
void BM_DetectCatver(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    // Writes the same catver path as BM_ConvertCatver, so the file of each size is made anew here.
    const std::string file = write_catver(lines);
    for (auto _ : state) benchmark::DoNotOptimize(detect_import_format(file));
    per_line(state, lines);
}
BENCHMARK(BM_DetectCatver)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
