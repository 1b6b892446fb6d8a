// Copy Selected Games To Another Folder against real folders: the target
// layout with and without pictures, a clone's parent, the confirmation, the
// desktop fallback, a read-only target, failures and Stop.
#include "config/settings.h"
#include "copy_delete_fixtures.h"
#include "core/paths.h"
#include "maintenance/game_copy.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace tav {
namespace {

using Outcome = Frontend::ToolOutcome;

// Three MAME games, with pacmanf.zip in the second ROM folder as a clone of pacman.zip, plus one
// Gens game; OUT is the copy target.
class Copy : public test::CopyDeleteTest {
protected:
    void SetUp() override {
        CopyDeleteTest::SetUp();
        add(1, "pacman.zip", "MAME/ROMS/", "Pac-Man");
        add(1, "galaga.zip", "MAME/ROMS/", "Galaga");
        add(1, "pacmanf.zip", "MAME/ROMS2/", "Pac-Man (speedup)").parentrom = "pacman.zip";
        add(2, "Sonic.bin", "GENS/ROMS/", "Sonic");
        target = folder.mkdir("OUT") + "/";
        open();
        // The answer is set after open(), which makes a new host and so drops any earlier answer.
        host->copyAnswer = target;
    }
    std::string target;
};

TEST_F(Copy, PacmanWithItsPictureKeepsTheFolderNames) {
    // With pictures on, each file lands in a sub-folder named after the last part of its source
    // folder (ROMS, SNAP, TITLES). Only pictures named after the game are copied.
    ctx->settings.copyscreenshots = true;
    folder.write("MAME/SNAP/pacman.png", "snap");
    folder.write("MAME/TITLES/pacman.bmp", "title");
    folder.write("MAME/SNAP/galaga.png", "other game");
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("OUT/ROMS/pacman.zip"), "pacman.zip");
    EXPECT_EQ(folder.read("OUT/SNAP/pacman.png"), "snap");
    EXPECT_EQ(folder.read("OUT/TITLES/pacman.bmp"), "title");
    EXPECT_FALSE(folder.exists("OUT/SNAP/galaga.png"));
    EXPECT_FALSE(folder.exists("OUT/pacman.zip"));
    EXPECT_EQ(texts(), std::vector<std::string>{copy_confirmation(1, "pacman.zip", target)});
    EXPECT_EQ(texts().front(), "File pacman.zip has been successfully copied to\n" + target);
    EXPECT_EQ(progress.messages.back(), "Copying selected files to " + target);
    EXPECT_FALSE(progress.open);
    // The target is remembered and saved.
    EXPECT_EQ(ctx->settings.copytarget, target);
    // The settings file stores the target relative to the program folder.
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find(program_relative_path(target, folder.path())),
              std::string::npos);
}

TEST_F(Copy, WithoutPicturesTheFileGoesStraightIntoTheTarget) {
    // With pictures off no sub-folders are made, even though a picture exists.
    folder.write("MAME/SNAP/pacman.png", "snap");
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("OUT/pacman.zip"), "pacman.zip");
    EXPECT_FALSE(folder.exists("OUT/ROMS"));
    EXPECT_FALSE(folder.exists("OUT/SNAP"));
}

TEST_F(Copy, AClonesParentComesAlongForOneStep) {
    // Selecting the clone also copies its parent from the other ROM folder, yet the progress bar
    // counts a single step.
    ctx->settings.copyscreenshots = true;
    select({"pacmanf.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("OUT/ROMS2/pacmanf.zip"), "pacmanf.zip");
    EXPECT_EQ(folder.read("OUT/ROMS/pacman.zip"), "pacman.zip");
    EXPECT_EQ(progress.maximum, 1);
    EXPECT_EQ(progress.position, 1);
}

TEST_F(Copy, WithoutConfirmationNothingIsShownAndTheSettingsAreNotSaved) {
    // With confirmation off no dialog appears and settings.txt is never written, so the target is
    // not saved.
    ctx->settings.copyconfirmation = false;
    select({"pacman.zip", "Sonic.bin"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_TRUE(folder.exists("OUT/pacman.zip"));
    EXPECT_TRUE(folder.exists("OUT/Sonic.bin"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));
}

TEST_F(Copy, SeveralGamesGetTheSecondConfirmation) {
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "The selected files have been successfully copied to\n" + target});
}

TEST_F(Copy, ARememberedTargetThatIsGoneOffersTheDesktop) {
    // A remembered target that no longer exists makes the dialog start at the desktop, and with no
    // answer the copy is Cancelled. Once the remembered target exists, it is offered as it is.
    ctx->settings.copytarget = folder.path() + "GONE/";
    host->copyAnswer.reset();
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Cancelled);
    EXPECT_EQ(host->copyOffered, std::vector<std::string>{ctx->desktopFolder});
    ctx->settings.copytarget = target;
    frontend->copy_selected_games();
    EXPECT_EQ(host->copyOffered.back(), target);
}

TEST_F(Copy, AMissingTargetCopiesNothingAndSaysNothing) {
    // A chosen folder that does not exist is not created, and the copy ends Cancelled without a
    // message.
    host->copyAnswer = folder.path() + "NOWHERE/";
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Cancelled);
    EXPECT_FALSE(folder.exists("NOWHERE"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Copy, AReadOnlyFileInTheTargetIsOverwritten) {
    // The old copy is read-only; the copy clears the flag and overwrites the file.
    const std::string old = folder.write("OUT/pacman.zip", "old copy");
    ASSERT_TRUE(platform::set_read_only(old, true));
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("OUT/pacman.zip"), "pacman.zip");
    EXPECT_FALSE(platform::is_read_only(old));
}

TEST_F(Copy, AFailureIsShownAndEndsTheCopy) {
    // Writes under the target are made to fail, so the first game's error is shown once and the
    // second game is never tried.
    platform::testing::FaultInjection faults;
    faults.writing_fails(target);
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Failed);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Error: Unable to copy pacman.zip to folder: -\n" + target +
                           "\nPlease check your file access permissions and try again."});
    EXPECT_FALSE(folder.exists("OUT/galaga.zip"));
}

TEST_F(Copy, AFolderThatCannotBeMadeIsAFailure) {
    // With pictures on, the sub-folder cannot be made, and this gives the same copy error.
    ctx->settings.copyscreenshots = true;
    platform::testing::FaultInjection faults;
    faults.writing_fails(target);
    select({"pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Failed);
    EXPECT_EQ(texts(), std::vector<std::string>{copy_error_message("pacman.zip", target)});
}

TEST_F(Copy, AGameWhoseFileIsGoneIsSkippedSilently) {
    // galaga's file is gone, so it is skipped and pacman is copied. The confirmation still counts
    // both selected games and names the first.
    platform::remove_file(folder.path() + "MAME/ROMS/galaga.zip");
    select({"galaga.zip", "pacman.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_TRUE(folder.exists("OUT/pacman.zip"));
    EXPECT_EQ(texts(), std::vector<std::string>{copy_confirmation(2, "galaga.zip", target)});
}

TEST_F(Copy, StopEndsBeforeTheNextGameWithoutConfirmation) {
    // With stopAfter at 2, pacman is copied and galaga is not; a Stopped copy shows no
    // confirmation.
    progress.stopAfter = 2;
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Stopped);
    EXPECT_TRUE(folder.exists("OUT/pacman.zip"));
    EXPECT_FALSE(folder.exists("OUT/galaga.zip"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Copy, AGameOfTheSettingsMameKeepsWhatTheDialogChose) {
    // Looking such a game up reads settings.txt again, which still holds
    // the choices from before the dialog.
    ctx->settings.romfolders[0] = "MAME/ROMS/";
    ctx->settings.copyscreenshots = true;
    ASSERT_TRUE(save_settings(*ctx));
    // emurecno 0 marks a game of the settings' MAME. The settings.txt saved above still has
    // pictures on, but the copy below goes straight into OUT, so the in-memory choice wins and is
    // kept afterwards.
    add(1, "digdug.zip", "MAME/ROMS/", "Dig Dug").emurecno = 0;
    open();
    // open() made a new host, so its answer is set again.
    host->copyAnswer = target;
    ctx->settings.copyscreenshots = false;
    select({"digdug.zip"});
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("OUT/digdug.zip"), "digdug.zip");
    EXPECT_FALSE(ctx->settings.copyscreenshots);
    EXPECT_EQ(ctx->settings.copytarget, target);
}

TEST_F(Copy, NothingWithoutASelectionOrWithARefusedPassword) {
    // With no selection the copy is Ignored; a locked copy whose password is refused is Cancelled
    // before the folder dialog.
    host->selection.clear();
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Ignored);
    select({"pacman.zip"});
    ctx->settings.password = "secret";
    ctx->settings.lockcopy = true;
    EXPECT_EQ(frontend->copy_selected_games(), Outcome::Cancelled);
    EXPECT_TRUE(host->copyOffered.empty());
    EXPECT_FALSE(folder.exists("OUT/pacman.zip"));
}

}  // namespace
}  // namespace tav
