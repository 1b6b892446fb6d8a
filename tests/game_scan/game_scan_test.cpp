// scan_for_games: a forced rebuild, then back to the last game played, with
// the window's controls disabled throughout.
#include "frontend/frontend.h"

#include "catalogue/game_table.h"
#include "game_scan_fixtures.h"

namespace tav {
namespace {

class GameScan : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        table = open_game_table(*ctx);
        ASSERT_NE(table, nullptr);
        test::write_rom_zip(folder, "MAME/ROMS/puckman.zip");
        test::write_rom_zip(folder, "MAME/ROMS/galaga.zip");
        ctx->registry.emurecarray = {test::mame_record({"MAME/ROMS/"})};
    }
    void TearDown() override { close_game_table(*ctx, table); }

    std::unique_ptr<GameTable> table;
    test::RecordingWindow window;
    test::RecordingData data;
};

TEST_F(GameScan, RebuildsAndReturnsToTheLastGame) {
    // Saved lists are ignored: the scan always rebuilds.
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - 1 games known.\r\n1 ,Other\r\n");
    ctx->settings.lastgame = " Puck Man (Japan set 1) ";
    scan_for_games(*ctx, progress, window, data);
    EXPECT_EQ(window.calls, (std::vector<std::string>{
                                "disable", "begin_refresh", "count 2 Games", "end_refresh", "busy",
                                "select Puck Man (Japan set 1)", "mame options puckman.zip",
                                "selection timer", "cursor", "enable"}));
    EXPECT_EQ(table->field_text("romname"), "puckman.zip");
}

TEST_F(GameScan, UnknownLastGameSelectsNoFindEntryAndKeepsTheFirstRow) {
    ctx->settings.lastgame = "Nothing Like It";
    scan_for_games(*ctx, progress, window, data);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"disable", "begin_refresh", "count 2 Games", "end_refresh",
                                        "busy", "select <none>", "mame options galaga.zip",
                                        "selection timer", "cursor", "enable"}));
}

TEST_F(GameScan, EmptyCatalogueStopsAfterTheRefreshButEnablesTheControls) {
    ctx->registry.emurecarray = {eemurec{}};
    ctx->settings.lastgame = "Galaga";
    scan_for_games(*ctx, progress, window, data);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"disable", "begin_refresh", "count 0 Games",
                                                      "empty_find_list", "end_refresh", "enable"}));
}

TEST_F(GameScan, ControlsComeBackWhenAStepFails) {
    class Throwing : public test::RecordingWindow {
    public:
        void show_busy_cursor() override { throw std::runtime_error("no cursor"); }
    } throwing;
    scan_for_games(*ctx, progress, throwing, data);
    ASSERT_FALSE(throwing.calls.empty());
    EXPECT_EQ(throwing.calls.back(), "enable");
}

}  // namespace
}  // namespace tav
