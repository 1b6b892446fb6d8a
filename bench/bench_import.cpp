// The manual import of a field-format file against a 40,000-game catalogue:
// files of 4,000 to 40,000 value lines, each naming a game of the catalogue.
// The lookups go through an index built once per import, so the time per
// line must stay flat as the file grows (the counter "per_line"). The game
// table is left out (ctx.table is null): its refill is the table's own
// benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/context.h"
#include "core/host.h"
#include "maintenance/game_data_import.h"
#include "platform/platform.h"
#include "support/emulator_builder.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr int kGames = 40000;

std::string game_name(int i) {
    return "game" + std::to_string(i);
}

struct Fixture {
    std::string program = (fs::temp_directory_path() / "tavrin-bench-import").string() + "/";
    NullDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;

    Fixture() {
        fs::create_directories(program + "TAVCFG");
        fs::create_directories(program + "EMU");
        ctx = std::make_unique<Context>(program, dialogs, progress);
        platform::set_current_folder(program);
        ctx->registry.emurecarray = {
            test::make_emulator("Emulator", "EMU/", "emu.exe").games({"EMU/"}, "*.zip")};
        ctx->games.reserve(kGames);
        for (int i = 0; i < kGames; ++i) {
            GameRow& g = ctx->games.emplace_back();
            g.emurecno = 1;
            g.emuname = "Emulator";
            g.romname = game_name(i) + ".zip";
        }
    }
    // A file of `lines` value lines under [GENRE], made once per size.
    std::string file(int lines) const {
        const std::string path = program + "genres" + std::to_string(lines) + ".dat";
        if (fs::exists(path)) return path;
        std::ofstream out(path, std::ios::binary);
        out << "[emulator=emu.exe]\r\n[GENRE]\r\n";
        // Spread over the catalogue, so a short file does not hit only its first games.
        const int step = kGames / lines;
        for (int i = 0; i < lines; ++i)
            out << game_name((i * step + i / (kGames / step)) % kGames) << "=Genre " << i % 97
                << "\r\n";
        return path;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ImportFieldFormat(benchmark::State& state) {
    Fixture& f = fixture();
    const int lines = static_cast<int>(state.range(0));
    const std::string path = f.file(lines);
    for (auto _ : state) {
        const ImportOutcome outcome = import_additional_game_data(*f.ctx, false, path, "");
        if (outcome.matches != lines) state.SkipWithError("not every line matched a game");
    }
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportFieldFormat)
    ->Arg(4000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
