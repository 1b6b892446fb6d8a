// The new game list from today's MAME: the -listxml parse of a generated
// list of 53 MB (14,000 machines shaped like MAME 0.251's, devices and BIOS
// sets among them), its time and peak memory (goal: well under the time MAME
// itself takes to print its list, and under 100 MB); and, where Debian's
// MAME is installed, the time of `mame -listxml` and the parse of its real
// list (about 270 MB) beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tools/listxml_parser.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kMachines = 14000;
// Without a program at this path the two MAME benchmarks skip.
const char* const kMame = "/usr/games/mame";

// Peak resident memory of this process in kilobytes (VmHWM).
long peak_kb() {
    // On a system without /proc/self/status the loop finds nothing and 0 comes back; rfind(..., 0)
    // == 0 tests for the prefix, and stol skips the spaces and stops before " kB".
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Starts the peak over from the memory in use now.
void reset_peak() {
    // Writing 5 to clear_refs resets the process's VmHWM to its present resident size, so the next
    // peak_kb reads only what comes after.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One machine as MAME prints it, about 5 KB.
void write_machine(std::ofstream& out, int i) {
    const std::string n = std::to_string(i);
    // Kinds repeat by residue: i = 10 is a device (10 % 7 == 3) and a clone of set9 (10 % 3 == 1);
    // i = 5 is a BIOS set. Devices get no driver element.
    const bool device = i % 7 == 3, bios = i % 97 == 5, clone = i % 3 == 1;
    out << "\t<machine name=\"set" << n << "\" sourcefile=\"misc/driver" << i % 500 << ".cpp\""
        << (device ? " isdevice=\"yes\" runnable=\"no\"" : "") << (bios ? " isbios=\"yes\"" : "")
        << (clone ? " cloneof=\"set" + std::to_string(i - 1) + "\" romof=\"set" +
                        std::to_string(i - 1) + "\""
                  : "")
        << ">\n\t\t<description>Game &amp; Watch " << n << " (Rev &quot;A&quot;, caf\xC3\xA9)"
        << "</description>\n\t\t<year>19" << 70 + i % 30 << "</year>\n"
        << "\t\t<manufacturer>Maker " << i % 300 << "</manufacturer>\n";
    // Twelve roms at offsets 0, 4096, ... 45,056 per machine, then six device_refs drawn from 900
    // names.
    for (int r = 0; r < 12; ++r)
        out << "\t\t<rom name=\"set" << n << "." << r << "\" size=\"4096\" crc=\"c1e6ab10\" "
            << "sha1=\"e87e059c5be45753f7e9f33dff851f16d6751181\" region=\"maincpu\" offset=\""
            << r * 4096 << "\"/>\n";
    for (int d = 0; d < 6; ++d) out << "\t\t<device_ref name=\"device" << (i + d) % 900 << "\"/>\n";
    out << "\t\t<chip type=\"cpu\" tag=\"maincpu\" name=\"Zilog Z80\" clock=\"3072000\"/>\n"
        << "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"90\" width=\"288\" "
           "height=\"224\" refresh=\"60.606061\" pixclock=\"6144000\" htotal=\"384\" hbend=\"0\" "
           "hbstart=\"288\" vtotal=\"264\" vbend=\"0\" vbstart=\"224\"/>\n"
        << "\t\t<sound channels=\"1\"/>\n\t\t<input players=\"2\" coins=\"2\">\n"
        << "\t\t\t<control type=\"joy\" player=\"1\" buttons=\"0\" ways=\"4\"/>\n"
        << "\t\t</input>\n";
    // Six dipswitches of four values each, only the first value marked default.
    for (int s = 0; s < 6; ++s) {
        out << "\t\t<dipswitch name=\"Switch " << s << "\" tag=\"DSW1\" mask=\"3\">\n";
        for (int v = 0; v < 4; ++v)
            out << "\t\t\t<dipvalue name=\"Setting " << v << "\" value=\"" << v << "\""
                << (v == 0 ? " default=\"yes\"" : "") << "/>\n";
        out << "\t\t</dipswitch>\n";
    }
    if (!device)
        out << "\t\t<driver status=\"" << (i % 4 == 0 ? "good" : "preliminary")
            << "\" emulation=\"good\" savestate=\"supported\"/>\n";
    out << "\t</machine>\n";
}

struct Lists {
    fs::path root =
        fs::temp_directory_path() / ("tavrin-bench-tools-" + std::to_string(::getpid()));
    // generated is written once, at the first call of lists(); mames is only a path, handed to the
    // MAME child and read by BM_ParseMamesOwnListXml.
    fs::path generated = root / "generated.xml";
    fs::path mames = root / "mame.xml";

    Lists() {
        fs::create_directories(root / "home");
        std::ofstream out(generated, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<mame build=\"0.251 (unknown)\" debug=\"no\" "
               "mameconfig=\"10\">\n";
        for (int i = 0; i < kMachines; ++i) write_machine(out, i);
        out << "</mame>\n";
    }
    // Removal at exit takes the MAME list with it, so BM_ParseMamesOwnListXml finds one only after
    // BM_MameListXml ran earlier in the same process, as the order of registration has it.
    ~Lists() { fs::remove_all(root); }
};

Lists& lists() {
    static Lists l;
    return l;
}

void parse(benchmark::State& state, const fs::path& file) {
    std::size_t games = 0;
    long peak = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the games counter tells one parse's count, not the sum.
        games = 0;
        // The peak is restarted before each parse and the largest over the iterations kept, so
        // peak_MB is the parse's high-water mark on top of the memory already held.
        reset_peak();
        const ListXmlStatus status = parse_listxml_file(file.string(), [&](const MameListEntry& g) {
            // Keeps each entry's name from being dropped as unused.
            benchmark::DoNotOptimize(g.name.data());
            ++games;
            return true;
        });
        peak = std::max(peak, peak_kb());
        if (status != ListXmlStatus::Complete) state.SkipWithError("the list did not parse");
    }
    // Throughput counts the whole file once per iteration: three parses of 53 MB report 159 MB
    // processed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
    state.counters["games"] = static_cast<double>(games);
    // Both sizes are in units of 1,048,576 bytes.
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1048576.0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_ParseGeneratedListXml(benchmark::State& state) {
    parse(state, lists().generated);
}
BENCHMARK(BM_ParseGeneratedListXml)->Unit(benchmark::kMillisecond)->Iterations(3);

// MAME 0.251 prints its list in about 6 to 20 s; run once.
void BM_MameListXml(benchmark::State& state) {
    if (!platform::file_exists(kMame)) {
        state.SkipWithError("no /usr/games/mame");
        return;
    }
    Lists& l = lists();
    // MAME runs with HOME at the fixture's empty home folder, set for the whole process.
    platform::set_env("HOME", (l.root / "home").string());
    for (auto _ : state) {
        // With UseManualTime the iteration's time is this wall clock, from the child's start to
        // the end of its wait of up to five minutes.
        const auto began = std::chrono::steady_clock::now();
        auto mame = platform::ChildProcess::start(kMame, {"-listxml"},
                                                  {l.root.string(), l.mames.string(), ""});
        const auto status = mame.wait_for(std::chrono::minutes(5));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        // An empty status or a non-zero exit code skips the run with an error.
        if (!status || *status != 0) state.SkipWithError("mame -listxml failed");
    }
}
BENCHMARK(BM_MameListXml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseMamesOwnListXml(benchmark::State& state) {
    if (!fs::exists(lists().mames)) {
        state.SkipWithError("no list from /usr/games/mame");
        return;
    }
    parse(state, lists().mames);
}
BENCHMARK(BM_ParseMamesOwnListXml)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
