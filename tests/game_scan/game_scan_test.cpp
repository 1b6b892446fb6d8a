// scan_for_games: a forced rebuild, then back to the last game played, with
// the window's controls disabled throughout.
#include "catalogue/game_table.h"
#include "config/mame_options.h"
#include "frontend/frontend.h"
#include "game_scan_fixtures.h"

namespace tav {
namespace {

// A grid that can fail to take the selection.
class ScanHost : public test::RecordingHost {
public:
    // Throwing instead of selecting lets a test make a step after the rebuild fail. The base class
    // only moves the selection when failSelect is false.
    void select_game(int position) override {
        if (failSelect) throw std::runtime_error("no grid");
        RecordingHost::select_game(position);
    }
    bool failSelect = false;
};

class GameScan : public test::ProgramTest {
protected:
    // Two real zips in one MAME ROM folder give a catalogue of two games. The tests see galaga at
    // position 0 and puckman at 1.
    void SetUp() override {
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(frontend.open_game_table());
        test::write_rom_zip(folder, "MAME/ROMS/puckman.zip");
        test::write_rom_zip(folder, "MAME/ROMS/galaga.zip");
        ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
        // Each game's own MAME options, told apart by their frame skip.
        write_options("puckman", 3);
        write_options("galaga", 5);
        // Both games are in the find history, so the find box has entries
        // to select from.
        ctx->settings.findhistory = {kGalaga, kPuckman};
    }
    // The options loaded after a selection are told apart by loadedKey and frameskip, which shows
    // which game's file was read.
    void write_options(const std::string& game, int frameskip) {
        ooptionsrec options;
        options.frameskip = frameskip;
        folder.write("TAVCFG/" + game + ".txt", mame_options_text(options));
    }
    std::string selected_romname() const {
        const auto game = frontend.selected_game();
        return game ? game->romname.str() : "<none>";
    }

    static constexpr const char* kGalaga = "Galaga (Namco rev. B)";
    static constexpr const char* kPuckman = "Puck Man (Japan set 1)";
    // host and data are declared before frontend, so both exist when frontend is built with
    // references to them.
    ScanHost host;
    test::RecordingData data;
    Frontend frontend{*ctx, host, data};
};

// The saved list names one game, yet "replaced 2" shows a rebuild from the ROM folder. lastgame
// has spaces around it and still matches kPuckman, so the find list changes again and row 1 is
// selected with puckman's options (frameskip 3).
TEST_F(GameScan, RebuildsAndReturnsToTheLastGame) {
    // Saved lists are ignored: the scan always rebuilds.
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - 1 games known.\r\n1 ,Other\r\n");
    ctx->settings.lastgame = " Puck Man (Japan set 1) ";
    frontend.scan_for_games();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "detached", "find list", "replaced 2",
                                                    "find list", "select 1", "idle"}));
    EXPECT_EQ(selected_romname(), "puckman.zip");
    EXPECT_EQ(frontend.find_lists().selected_text(), kPuckman);
    EXPECT_EQ(ctx->mameOptions.loadedKey, "puckman");
    EXPECT_EQ(ctx->mameOptions.options.frameskip, 3);
}

// An unmatched name still causes the second find-list call but selects no entry (-1). The first
// row, galaga, keeps the selection and its options (frameskip 5).
TEST_F(GameScan, UnknownLastGameSelectsNoFindEntryAndKeepsTheFirstRow) {
    ctx->settings.lastgame = "Nothing Like It";
    frontend.scan_for_games();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "detached", "find list", "replaced 2",
                                                    "find list", "select 0", "idle"}));
    EXPECT_EQ(selected_romname(), "galaga.zip");
    EXPECT_EQ(frontend.find_lists().selected(), -1);
    EXPECT_EQ(ctx->mameOptions.loadedKey, "galaga");
    EXPECT_EQ(ctx->mameOptions.options.frameskip, 5);
}

// Without a last game there is one find-list call only, and row 0 is selected.
TEST_F(GameScan, NoLastGameLeavesTheFindBoxOnItsFirstEntry) {
    frontend.scan_for_games();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "detached", "find list", "replaced 2",
                                                    "select 0", "idle"}));
    EXPECT_EQ(frontend.find_lists().selected_text(), kGalaga);
    EXPECT_EQ(ctx->mameOptions.loadedKey, "galaga");
}

// An empty emulator record gives no games, so there is no select call and the options key falls
// back to kUnknownOptionsKey. "idle" still comes last.
TEST_F(GameScan, EmptyCatalogueStopsAfterTheRefreshButEnablesTheControls) {
    ctx->registry.emurecarray = {eemurec{}};
    ctx->settings.lastgame = "Galaga";
    frontend.scan_for_games();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"busy", "detached", "find list", "replaced 0", "idle"}));
    EXPECT_FALSE(frontend.selected_game());
    EXPECT_EQ(ctx->mameOptions.loadedKey, kUnknownOptionsKey);
}

// The test would fail if the exception left scan_for_games, so reaching these checks shows it is
// handled inside. The controls are still re-enabled.
TEST_F(GameScan, ControlsComeBackWhenAStepFails) {
    host.failSelect = true;
    frontend.scan_for_games();
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "idle");
}

}  // namespace
}  // namespace tav
