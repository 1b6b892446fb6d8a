// Game files whose names hold a line break: the list files could not give
// the name back, so the scan leaves them out and says so once.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue_rebuild.h"
#include "catalogue/list_files.h"
#include "frontend/frontend.h"
#include "game_scan_fixtures.h"

namespace tav {
namespace {

// Each test starts with TAVCFG present and the game table open.
class UnstorableGameNames : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(frontend.open_game_table());
    }

    test::RecordingHost host;
    test::RecordingData data;
    Frontend frontend{*ctx, host, data};
};

// The two bad names sit in different folders, one with a line feed and one with a carriage return.
// The message lists them in folder order with the break written as \n or \r. sonic.bin alone is
// catalogued, and a single Warning dialog names both.
TEST_F(UnstorableGameNames, AreLeftOutAndNamedInOneMessage) {
    folder.write("EMUS/GENS/gens.exe", "x");
    folder.write("GENS/ROMS/sonic.bin", "x");
    folder.write("GENS/ROMS/two\nlines.bin", "x");
    folder.write("MORE/ROMS/carriage\rreturn.bin", "x");
    ctx->registry.emurecarray = {test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE")
                                     .games({"GENS/ROMS/", "MORE/ROMS/"}, "*.bin")};

    frontend.catalogue_refresh(true);
    EXPECT_EQ(test::romnames(ctx->games), (std::vector<std::string>{"sonic.bin"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The following game files were left out because their names contain a line break,\n"
              "which Tavrin.exe cannot store in its game list: -\n"
              "\n"
              "* GENS/ROMS/two\\nlines.bin\n"
              "* MORE/ROMS/carriage\\rreturn.bin\n"
              "\n"
              "Rename these files and scan for games again to include them.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);

    // What was saved loads back as games whose files exist.
    save_game_lists(*ctx);
    // The flag is cleared after saving, so the load starts from a catalogue marked unchanged. Its
    // false result is what this test expects.
    ctx->flags.gamelistchanged = false;
    ASSERT_FALSE(catalogue_load(*ctx, false, progress, data));
    ASSERT_EQ(ctx->games.size(), 1u);
    // Each loaded row's folder joined to its name must point at a real file, so the saved paths
    // read back whole.
    for (const GameRow& g : ctx->games)
        EXPECT_TRUE(std::filesystem::exists(folder.path() + g.therompath.str() + g.romname.str()))
            << g.romname.str();
}

// A space is storable: both files are kept and no dialog is shown.
TEST_F(UnstorableGameNames, AStorableCatalogueShowsNoMessage) {
    folder.write("EMUS/GENS/gens.exe", "x");
    folder.write("GENS/ROMS/sonic.bin", "x");
    folder.write("GENS/ROMS/with space.bin", "x");
    ctx->registry.emurecarray = {
        test::make_emulator("Gens", "EMUS/GENS/", "GENS.EXE").games({"GENS/ROMS/"}, "*.bin")};
    frontend.catalogue_refresh(true);
    EXPECT_EQ(ctx->games.size(), 2u);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace tav
