// Shared pieces of the benchmarks: a repeatable catalogue of made-up games in
// a temporary program folder (its host, core/host.h's NullDialogs and
// NullProgress, answers nothing).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/host.h"
#include "records/game_row.h"

namespace tav::bench {

inline std::string random_text(std::mt19937& rng, int minLen, int maxLen) {
    static const char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
    std::uniform_int_distribution<int> len(minLen, maxLen), pick(0, sizeof letters - 2);
    std::string s(len(rng), ' ');
    for (char& c : s) c = letters[pick(rng)];
    return s;
}

// `count` games of ten emulators, the same every run.
inline std::vector<GameRow> make_games(int count) {
    std::mt19937 rng(42);
    static const char* emus[] = {"MAME",    "Nes",   "NesterJ", "Snes9x", "Amiga",
                                 "Genesis", "ZSNES", "Kega",    "Stella", "Atari800"};
    std::vector<GameRow> games(count);
    for (GameRow& g : games) {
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

// A temporary program folder whose on-disk game table holds `games`
// (the context's list keeps them, in table order); removed at the end.
struct CatalogueFolder {
    std::string folder;
    NullDialogs dialogs;
    NullProgress progress;
    std::unique_ptr<Context> ctx;
    std::unique_ptr<GameTable> table;

    explicit CatalogueFolder(std::vector<GameRow> games) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        folder = std::string(::mkdtemp(tmpl.data())) + "/";
        ctx = std::make_unique<Context>(folder, dialogs, progress);
        table = open_game_table(*ctx);
        ctx->games = std::move(games);
        fill_table_from_list(*ctx);
    }
    ~CatalogueFolder() {
        close_game_table(*ctx, table);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;
};

}  // namespace tav::bench
