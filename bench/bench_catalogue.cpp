// The catalogue's list files and table with 100,000 games: the binary list
// load (goal: within twice the time of just reading its bytes), the text
// list load, the sorted fill into the on-disk table (goal: under 1 s) and
// the save of both list files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "core/context.h"
#include "core/host.h"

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

std::vector<GameRow> make_games() {
    std::mt19937 rng(42);
    static const char* emus[] = {"MAME",    "Nes",   "NesterJ", "Snes9x", "Amiga",
                                 "Genesis", "ZSNES", "Kega",    "Stella", "Atari800"};
    std::vector<GameRow> games(kGames);
    for (int i = 0; i < kGames; ++i) {
        GameRow& g = games[i];
        g.emuname = emus[rng() % std::size(emus)];
        g.emurecno = static_cast<int>(rng() % 20);
        g.romname = random_text(rng, 4, 30) + ".zip";
        g.romdesc = random_text(rng, 8, 60);
        g.year = std::to_string(1975 + rng() % 30);
        g.manufacturer = random_text(rng, 4, 25);
        g.date = "2003-01-05";
        g.clone = rng() % 2 ? 'Y' : 'N';
        g.working = 'Y';
        g.parentrom = random_text(rng, 0, 12);
        g.therompath = "ROMS/" + random_text(rng, 0, 20) + "/";
        g.thefilesize = static_cast<int>(rng() % 100000);
        g.Genre = random_text(rng, 0, 15);
        g.Category = random_text(rng, 0, 30);
        g.Driver = random_text(rng, 0, 10);
        g.Mature = 'N';
    }
    return games;
}

// A program folder with the saved lists and the table of 100,000 games.
struct Fixture {
    std::string folder;
    QuietDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;
    std::unique_ptr<GameTable> table;
    std::vector<GameRow> games = make_games();

    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        folder = std::string(::mkdtemp(tmpl.data())) + "/";
        ctx = std::make_unique<Context>(folder, dialogs, progress);
        table = open_game_table(*ctx);
        ctx->games = games;
        fill_table_from_list(*ctx);
        ctx->flags.gamelistchanged = true;
        save_game_lists(*ctx);
    }
    ~Fixture() {
        close_game_table(*ctx, table);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string tavcfg() const { return ctx->tavcfg(); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReadBinaryListBytes(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.tavcfg() + kBinaryListFile;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(fs::file_size(path), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadBinaryListBytes)->Unit(benchmark::kMillisecond);

void BM_LoadBinaryList(benchmark::State& state) {
    Fixture& f = fixture();
    NullProgress splash;
    for (auto _ : state) {
        // Start from no list at all, as the program does, like the plain read.
        state.PauseTiming();
        std::vector<GameRow>().swap(f.ctx->games);
        state.ResumeTiming();
        if (!load_saved_list(*f.ctx, splash) || f.ctx->games.size() != kGames)
            state.SkipWithError("binary list not loaded");
        benchmark::DoNotOptimize(f.ctx->games.data());
    }
}
BENCHMARK(BM_LoadBinaryList)->Unit(benchmark::kMillisecond);

void BM_ParseTextList(benchmark::State& state) {
    Fixture& f = fixture();
    std::ifstream in(f.tavcfg() + kGamesListFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state) {
        std::vector<GameRow> games;
        games.reserve(kGames);
        parse_games_list(text, [&](const GameRow& g) { games.push_back(g); });
        benchmark::DoNotOptimize(games.data());
    }
}
BENCHMARK(BM_ParseTextList)->Unit(benchmark::kMillisecond);

// The whole fallback load: read gameslst.txt and insert every game into the
// on-disk table in file order.
void BM_LoadTextListIntoTable(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string binary = f.tavcfg() + kBinaryListFile;
    const std::string kept = binary + ".kept";
    fs::rename(binary, kept);
    NullProgress splash;
    for (auto _ : state) {
        if (!load_saved_list(*f.ctx, splash) || f.ctx->games.size() != kGames)
            state.SkipWithError("text list not loaded");
    }
    fs::rename(kept, binary);
}
BENCHMARK(BM_LoadTextListIntoTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortedFillOnDisk(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.ctx->games = f.games;  // unsorted
        f.table->empty_table();
        f.ctx->lastUniqueNumber = 0;
        state.ResumeTiming();
        fill_table_from_list(*f.ctx);
    }
    if (f.table->row_count() != kGames) state.SkipWithError("table not filled");
}
BENCHMARK(BM_SortedFillOnDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveBothLists(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.ctx->flags.gamelistchanged = true;
        save_game_lists(*f.ctx);
    }
}
BENCHMARK(BM_SaveBothLists)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
