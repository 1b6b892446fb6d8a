// A program folder with a MAME build and a Genesis emulator, their games in
// the in-memory list and in a real game table, for the import and the edit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "records/game_row.h"
#include "support/test_support.h"

namespace tav::test {

class MaintenanceTest : public ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        folder.mkdir("MAME");
        folder.mkdir("GENS");
        ctx->registry.emurecarray = {
            make_emulator("MAME", "MAME/", "mame.exe").games({"MAME/ROMS/"}, "*.zip"),
            make_emulator("Gens", "GENS/", "gens.exe").games({"GENS/ROMS/"}, "*.bin"),
            make_emulator("Zinc", "ZINC/", "zinc.exe").games({"ZINC/ROMS/"}, "*.zip")};
        for (const char* name :
             {"005.zip", "1941.zip", "1941j.zip", "pacman.zip", "galaga.zip", "invaders.zip"})
            add_game(1, "MAME", name);
        add_game(2, "Gens", "Sonic.bin");
        table = open_game_table(*ctx);
        ASSERT_TRUE(table);
        fill_table_from_list(*ctx);
    }
    void TearDown() override { close_game_table(*ctx, table); }

    GameRow& add_game(int emulator, const char* emuname, const char* romname) {
        GameRow& g = ctx->games.emplace_back();
        g.emurecno = emulator;
        g.emuname = emuname;
        g.romname = romname;
        return g;
    }
    // The list entry of a game; fails the test when there is none.
    GameRow& game(const std::string& romname, int emulator = 1) {
        for (GameRow& g : ctx->games)
            if (g.romname.view() == romname && g.emurecno.get() == emulator) return g;
        ADD_FAILURE() << "no game " << romname;
        static GameRow none;
        return none;
    }
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : dialogs.shown) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<GameTable> table;
};

}  // namespace tav::test
