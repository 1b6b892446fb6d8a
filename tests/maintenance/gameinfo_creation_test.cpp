// "Create gameinfo.dat game info file for this emulator" over real emulator
// folders: a new file, the overwrite question, emulators without a built-in
// text, an emulator that is not registered, and a folder that cannot be written.
#include "maintenance/gameinfo_creation.h"

#include "catalogue/builtin_data.h"
#include "catalogue/game_table.h"
#include "frontend/frontend.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace tav {
namespace {

// The registry holds two emulators, Zinc as number 1 and Commodore 64 as number 2, each with its
// own folder. MAME is not registered.
class GameinfoCreationTest : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.mkdir("TAVCFG");
        folder.mkdir("ZINC");
        folder.mkdir("CCS64");
        ctx->registry.emurecarray = {
            test::make_emulator("Zinc", "ZINC/", "zinc.exe").games({"ZINC/ROMS/"}, "*.zip"),
            test::make_emulator("Commodore 64", "CCS64/", "ccs64.exe")
                .games({"CCS64/GAMES/"}, "*.d64")};
    }
    // The expected file is the built-in text for ZINC.EXE followed by one CR LF.
    std::string zinc_text() const { return *builtin_gameinfo_text("ZINC.EXE") + "\r\n"; }
};

// With no file present there is no question; exactly one information dialog reports the creation.
TEST_F(GameinfoCreationTest, ANewFileIsWrittenWithoutAsking) {
    EXPECT_EQ(create_gameinfo_file(*ctx, "Zinc"), GameinfoCreation::Created);
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), zinc_text());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "ZINC/gameinfo.dat file created successfully from internal game data list.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Information);
}

TEST_F(GameinfoCreationTest, AnExistingFileIsReplacedOnlyAfterOk) {
    folder.write("ZINC/gameinfo.dat", "mine\r\n");
    // The question's default answer, Cancel, leaves the old file.
    EXPECT_EQ(create_gameinfo_file(*ctx, "Zinc"), GameinfoCreation::Cancelled);
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), "mine\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "This emulator already has a gameinfo.dat file which will be overwritten.\n"
              "Are you sure that you want to continue?");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::OkCancel);

    // Queuing Ok makes the next question answered with Ok, so the file is replaced with the
    // built-in text.
    dialogs.answers = {Answer::Ok};
    EXPECT_EQ(create_gameinfo_file(*ctx, "Zinc"), GameinfoCreation::Created);
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), zinc_text());

    // Told to overwrite, nothing is asked.
    folder.write("ZINC/gameinfo.dat", "mine\r\n");
    dialogs.shown.clear();
    // GameinfoOverwrite::Yes skips the question, so the single dialog shown is the information
    // one.
    EXPECT_EQ(create_gameinfo_file(*ctx, "Zinc", GameinfoOverwrite::Yes),
              GameinfoCreation::Created);
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), zinc_text());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Information);
}

TEST_F(GameinfoCreationTest, NoBuiltinTextAndUnregisteredEmulatorsWriteNothing) {
    // A C64 emulator other than X64.EXE, and a description no record has
    // (emulator number 0): whose folder would be MAME's, outside the registry.
    folder.write("MAME/mame.exe", "x");
    // MAME's folder and program exist and are configured, yet MAME is not in the registry. The
    // test therefore shows that an unregistered description writes nothing even where a folder
    // could be found.
    ctx->settings.mamefolder = "MAME/";
    // Each description gets one dialog saying there is no built-in list, with the NoBuiltinText
    // result, whether the emulator is registered or not.
    for (const char* description : {"Commodore 64", "MAME", ""}) {
        SCOPED_TRACE(description);
        dialogs.shown.clear();
        EXPECT_EQ(create_gameinfo_file(*ctx, description), GameinfoCreation::NoBuiltinText);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text,
                  "Tavrin.exe does not have an internal game info list for this emulator, so "
                  "Tavrin.exe\ncan't create a gameinfo.dat file.");
    }
    // No gameinfo.dat appears in the C64 folder, the MAME folder or the root, the root being where
    // an empty folder path would point.
    EXPECT_FALSE(folder.exists("CCS64/gameinfo.dat"));
    EXPECT_FALSE(folder.exists("MAME/gameinfo.dat"));
    EXPECT_FALSE(folder.exists("gameinfo.dat"));
}

// Writing into ZINC fails, so the result is Failed with one error dialog, and no file is left
// behind.
TEST_F(GameinfoCreationTest, AFolderThatCannotBeWrittenIsReported) {
    platform::testing::FaultInjection faults;
    faults.writing_fails(folder.path() + "ZINC");
    EXPECT_EQ(create_gameinfo_file(*ctx, "Zinc"), GameinfoCreation::Failed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Unable to create ZINC/gameinfo.dat from internal game info list.\n"
              "Please check your file access permissions.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    EXPECT_FALSE(folder.exists("ZINC/gameinfo.dat"));
}

// With no games in the table, both frontend calls return nullopt without a dialog or a file.
TEST_F(GameinfoCreationTest, TheFrontendDoesNothingWithAnEmptyCatalogue) {
    HeadlessHost host;
    Frontend frontend(*ctx, host);
    ASSERT_TRUE(frontend.open_game_table());
    EXPECT_EQ(frontend.create_gameinfo_file("Zinc"), std::nullopt);
    EXPECT_EQ(frontend.create_selected_emulator_gameinfo_file(), std::nullopt);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(folder.exists("ZINC/gameinfo.dat"));

    // With a game of Zinc selected, its emulator's file is made.
    GameRow& game = ctx->games.emplace_back();
    // Emulator number 1 is Zinc in this fixture, so selecting this game makes Zinc's gameinfo.dat.
    game.emurecno = 1;
    game.emuname = "Zinc";
    game.romname = "sfex.zip";
    fill_table_from_list(*ctx);
    host.select_game(0);
    EXPECT_EQ(frontend.create_selected_emulator_gameinfo_file(), GameinfoCreation::Created);
    EXPECT_EQ(folder.read("ZINC/gameinfo.dat"), zinc_text());
}

}  // namespace
}  // namespace tav
