// Delete Selected Games against real folders: every side file of both roads,
// the catalogue after a delete, copy-first, the deleted-games folder rule,
// read-only files, the messages, and the files a delete must never take.
#include "catalogue/list_files.h"
#include "copy_delete_fixtures.h"
#include "maintenance/game_delete.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace tav {
namespace {

using Outcome = Frontend::ToolOutcome;

// Four games: galaga, pacman and pengo in MAME/ROMS, with pengo's genre, category and mature flag
// set, and Sonic under Gens.
class Delete : public test::CopyDeleteTest {
protected:
    void SetUp() override {
        CopyDeleteTest::SetUp();
        add(1, "galaga.zip", "MAME/ROMS/", "Galaga");
        add(1, "pacman.zip", "MAME/ROMS/", "Pac-Man");
        GameRow& next = add(1, "pengo.zip", "MAME/ROMS/", "Pengo");
        next.Genre = "Maze";
        next.Category = "Arcade";
        next.Mature = 'Y';
        add(2, "Sonic.bin", "GENS/ROMS/", "Sonic");
        open();
    }
    // The saved text list, as the next start reads it.
    std::vector<std::string> saved_romnames() const {
        std::vector<std::string> out;
        // Reads TAVCFG/gameslst.txt back through the list parser, one name per row in file order.
        parse_games_list(folder.read("TAVCFG/gameslst.txt"),
                         [&](const GameRow& g) { out.push_back(g.romname.str()); });
        return out;
    }
    // The side files of a MAME game, with its pictures first.
    std::vector<std::string> mame_side_files(const std::string& base) {
        // Order matters: the first four entries are the pictures, and the side-file test tells
        // them apart by index.
        return {"MAME/SNAP/" + base + ".png",   "MAME/SNAP/" + base + ".pcx",
                "MAME/TITLES/" + base + ".gif", "MAME/TITLES/" + base + ".bmp",
                "TAVCFG/" + base + ".txt",      "MAME/HI/" + base + ".hi",
                "MAME/CFG/" + base + ".cfg",    "MAME/NVRAM/" + base + ".nv",
                "MAME/INP/" + base + ".inp"};
    }
    void write_mame_side_files(const std::string& base) {
        for (const std::string& f : mame_side_files(base)) {
            // The TAVCFG entry is written as a real option set through write_options, and the rest
            // as plain text.
            if (f.rfind("TAVCFG/", 0) == 0)
                write_options(base);
            else
                folder.write(f, "side");
        }
    }
};

// Runs the side-file test with deletescreenshots both off and on.
class DeleteSideFiles : public Delete, public ::testing::WithParamInterface<bool> {};

TEST_P(DeleteSideFiles, EverySideFileOfAMameGameGoesThePicturesByTheOption) {
    const bool pictures = GetParam();
    ctx->settings.deletescreenshots = pictures;
    write_mame_side_files("pacman");
    write_mame_side_files("galaga");
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
    const auto files = mame_side_files("pacman");
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(folder.exists(files[i]), i < 4 && !pictures) << files[i];
    // galaga shares every folder with pacman, and all of its files are left.
    for (const std::string& f : mame_side_files("galaga")) EXPECT_TRUE(folder.exists(f)) << f;
    EXPECT_TRUE(folder.exists("MAME/ROMS/galaga.zip"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, DeleteSideFiles, ::testing::Bool());

TEST_F(Delete, AnotherEmulatorsGameTakesItsPicturesAndBatchFiles) {
    // Sonic's pictures of either extension go, as do its batch files in both the batch folder and
    // the emulator folder. A picture with another name and the emulator's program stay.
    for (const char* f : {"GENS/SNAP/Sonic.png", "GENS/SNAP/Sonic.bmp", "GENS/BATCH/Sonic.bat",
                          "GENS/Sonic.bat", "GENS/SNAP/Other.png"})
        folder.write(f, "x");
    select({"Sonic.bin"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    for (const char* f : {"GENS/ROMS/Sonic.bin", "GENS/SNAP/Sonic.png", "GENS/SNAP/Sonic.bmp",
                          "GENS/BATCH/Sonic.bat", "GENS/Sonic.bat"})
        EXPECT_FALSE(folder.exists(f)) << f;
    EXPECT_TRUE(folder.exists("GENS/SNAP/Other.png"));
    EXPECT_TRUE(folder.exists("GENS/gens.exe"));
}

TEST_F(Delete, TheNextGameKeepsItsOwnValues) {
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    // After the delete, ctx->games follows the table's order with Sonic first. pengo's genre,
    // category and mature flag survive in both the list and the table row.
    EXPECT_FALSE(listed("pacman.zip"));
    // The list is in the table's order: Gens before MAME.
    ASSERT_EQ(ctx->games.size(), 3u);
    const GameRow& next = ctx->games[2];
    EXPECT_EQ(ctx->games[1].romname.str(), "galaga.zip");
    EXPECT_EQ(next.romname.str(), "pengo.zip");
    EXPECT_EQ(next.Genre.str(), "Maze");
    EXPECT_EQ(next.Category.str(), "Arcade");
    EXPECT_EQ(next.Mature, 'Y');
    const GameRow& row = frontend->table()->row_at(position("pengo.zip")).game;
    EXPECT_EQ(row.Genre.str(), "Maze");
    EXPECT_EQ(row.Category.str(), "Arcade");
    EXPECT_EQ(row.Mature, 'Y');
    EXPECT_EQ(frontend->table()->row_count(), 3);
    EXPECT_TRUE(ctx->flags.gamelistchanged);
}

TEST_F(Delete, TheDialogAsksInOneOrTheOtherWording) {
    // Refusing the dialog gives Cancelled. Both calls are refused, so only their wording is
    // checked: singular first, then plural with the count.
    host->deleteAnswer = false;
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Cancelled);
    select({"pacman.zip", "galaga.zip"});
    frontend->delete_selected_games();
    ASSERT_EQ(host->deleteAsked.size(), 2u);
    EXPECT_EQ(host->deleteAsked[0].firstLine,
              "Delete ROM/Game file \"pacman.zip\" and it's associated screenshot and");
    EXPECT_EQ(host->deleteAsked[0].secondLine, "configuration files (if they exist)?");
    EXPECT_EQ(host->deleteAsked[0].button, "&Delete Game");
    EXPECT_EQ(host->deleteAsked[1].firstLine,
              "Delete the 2 selected ROM/Game files and their associated screenshot and");
    EXPECT_EQ(host->deleteAsked[1].button, "&Delete Games");
    // Cancel deletes nothing but saves the settings.
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_TRUE(folder.exists("TAVCFG/settings.txt"));
}

TEST_F(Delete, ConfirmationCounterAndLabel) {
    // Checks the plural confirmation, the count label, a single host notice with the new count,
    // and a progress bar sized to the selection.
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "The 2 selected ROM/Game files have been deleted successfully."});
    EXPECT_EQ(frontend->game_count_label(), "2 Games");
    EXPECT_EQ(host->replaced, std::vector<int>{2});
    EXPECT_EQ(progress.messages.back(), "Deleting selected games, please wait.");
    EXPECT_EQ(progress.maximum, 2);
    dialogs.shown.clear();
    // A single game gets the singular message, which names it.
    select({"pengo.zip"});
    frontend->delete_selected_games();
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "ROM/Game file \"pengo.zip\" has been successfully deleted."});
    // With confirmation off, no dialog appears at all.
    ctx->settings.deleteconfirmation = false;
    dialogs.shown.clear();
    select({"Sonic.bin"});
    frontend->delete_selected_games();
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Delete, TheOnlyGameLeavesZeroGames) {
    // Deleting every game, three and then the last, leaves the counter, label, caption and table
    // at zero and tells the host 0.
    select({"pacman.zip", "galaga.zip", "pengo.zip"});
    frontend->delete_selected_games(true);
    select({"Sonic.bin"});
    EXPECT_EQ(frontend->delete_selected_games(true), Outcome::Done);
    EXPECT_EQ(ctx->lastUniqueNumber, 0);
    EXPECT_EQ(frontend->game_count_label(), "0 Games");
    EXPECT_EQ(frontend->big_menu_caption(), "Tavrin.exe: Emulator Frontend  (0 Games)");
    EXPECT_TRUE(frontend->table()->is_empty());
    EXPECT_EQ(host->replaced.back(), 0);
}

TEST_F(Delete, TheFindBoxForgetsTheDeletedGames) {
    // The find history loses the descriptions of deleted games. lastgame survives the first
    // delete; after the second, which empties the history, it is empty too.
    ctx->settings.findhistory = {"Pac-Man", "Galaga"};
    ctx->settings.lastgame = "Pac-Man";
    frontend->find_lists().rebuild(ctx->games);
    select({"pacman.zip"});
    frontend->delete_selected_games(true);
    EXPECT_EQ(frontend->find_lists().active(), std::vector<std::string>{"Galaga"});
    EXPECT_EQ(ctx->settings.findhistory, std::vector<std::string>{"Galaga"});
    EXPECT_EQ(ctx->settings.lastgame, "Pac-Man");
    select({"galaga.zip"});
    frontend->delete_selected_games(true);
    EXPECT_TRUE(ctx->settings.findhistory.empty());
    EXPECT_EQ(ctx->settings.lastgame, "");
}

TEST_F(Delete, CopyFirstKeepsTheFileInTheDeletedGamesFolder) {
    // With copy-first on, the deleted-games folder, absent until now, is made and holds the file,
    // while the ROM folder loses it.
    ctx->settings.deletecopyfirst = true;
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_EQ(folder.read("TAVCFG/Deleted_Games_Folder/pacman.zip"), "pacman.zip");
}

TEST_F(Delete, ADeletedGamesFolderThatCannotBeWrittenDeletesNothing) {
    // Writes under the deleted-games folder fail, so the delete is Cancelled with the inaccessible
    // message before any game is touched.
    ctx->settings.deletecopyfirst = true;
    const std::string deleted = folder.mkdir("TAVCFG/Deleted_Games_Folder");
    platform::testing::FaultInjection faults;
    faults.writing_fails(deleted);
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Cancelled);
    EXPECT_EQ(texts(), std::vector<std::string>{deleted_games_folder_inaccessible_message(
                           "TAVCFG/Deleted_Games_Folder/")});
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(listed("pacman.zip"));
}

TEST_F(Delete, AFailedCopyFirstDeletesNothing) {
    ctx->settings.deletecopyfirst = true;
    // The folder can be written; a folder in the way of this one copy cannot be replaced.
    folder.mkdir("TAVCFG/Deleted_Games_Folder/pacman.zip");
    // galaga comes before the blocked copy and is already deleted; pacman and pengo after it are
    // kept, so the run stops at the first failure.
    select({"galaga.zip", "pacman.zip", "pengo.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Failed);
    EXPECT_EQ(texts(), std::vector<std::string>{delete_copy_failed_message(
                           "pacman.zip", "TAVCFG/Deleted_Games_Folder/")});
    EXPECT_FALSE(folder.exists("MAME/ROMS/galaga.zip"));
    EXPECT_FALSE(listed("galaga.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS/pengo.zip"));
}

TEST_F(Delete, ADeletedGamesFolderHoldingTheGameItselfKeepsIt) {
    // The deleted-games folder is the game's own folder, so the copy onto itself is refused and
    // both the file and the row stay.
    ctx->settings.deletecopyfirst = true;
    ctx->settings.deletedgamesfolder = "MAME/ROMS/";
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Failed);
    EXPECT_EQ(folder.read("MAME/ROMS/pacman.zip"), "pacman.zip");
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_EQ(texts(),
              std::vector<std::string>{delete_copy_failed_message("pacman.zip", "MAME/ROMS/")});
}

TEST_F(Delete, AReadOnlyGameFileStaysUnlessForced) {
    // A read-only file stops the run: pacman fails with the message and pengo, after it, is not
    // deleted. With deletereadonly on, the same file goes.
    ASSERT_TRUE(platform::set_read_only(folder.path() + "MAME/ROMS/pacman.zip", true));
    select({"pacman.zip", "pengo.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Failed);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "ROM/Game file \"pacman.zip\" could not be deleted.\nThe file may be on "
                           "a read only drive, has it's \"read only\" file attribute set\nor is in "
                           "use by another program."});
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS/pengo.zip"));

    ctx->settings.deletereadonly = true;
    dialogs.shown.clear();
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
}

TEST_F(Delete, AGameWithoutItsFileOnlyLeavesTheCatalogue) {
    // With no file present only the row goes; the side files are kept, and with confirmation off
    // nothing is shown.
    platform::remove_file(folder.path() + "MAME/ROMS/pacman.zip");
    write_mame_side_files("pacman");
    ctx->settings.deleteconfirmation = false;
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_FALSE(listed("pacman.zip"));
    for (const std::string& f : mame_side_files("pacman")) EXPECT_TRUE(folder.exists(f)) << f;
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Delete, StopKeepsTheRestAndShowsNoConfirmation) {
    // With stopAfter at 2, pacman goes, galaga keeps its file and row, and no confirmation
    // follows.
    progress.stopAfter = 2;
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Stopped);
    EXPECT_FALSE(folder.exists("MAME/ROMS/pacman.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS/galaga.zip"));
    EXPECT_TRUE(listed("galaga.zip"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Delete, ARefusedPasswordDeletesNothing) {
    // A refused password ends the delete before the dialog.
    ctx->settings.password = "secret";
    ctx->settings.lockdelete = true;
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Cancelled);
    EXPECT_TRUE(host->deleteAsked.empty());
    EXPECT_TRUE(folder.exists("MAME/ROMS/pacman.zip"));
}

// --- the deleted-games folder chosen in the dialog ---

TEST_F(Delete, ABackupFolderGetsItsDeletedGamesSubFolder) {
    // The chosen folder gets a Deleted_Games_Folder sub-folder, made at once. A choice that
    // already ends in that name, in any case, is kept with a slash added, so
    // backup/deleted_games_folder becomes backup/deleted_games_folder/.
    const std::string backup = folder.mkdir("Backup") + "/";
    EXPECT_EQ(choose_deleted_games_folder(*ctx, backup), backup + "Deleted_Games_Folder/");
    EXPECT_TRUE(platform::folder_exists(backup + "Deleted_Games_Folder"));
    EXPECT_EQ(choose_deleted_games_folder(*ctx, backup + "Deleted_Games_Folder/"),
              backup + "Deleted_Games_Folder/");
    EXPECT_EQ(choose_deleted_games_folder(*ctx, backup + "deleted_games_folder"),
              backup + "deleted_games_folder/");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Delete, AnUnusableChoiceIsRefusedWithTheNote) {
    // Writes under the choice fail, so nothing is returned and one message names the appended
    // path, with the note saying it was appended.
    const std::string backup = folder.mkdir("Backup") + "/";
    platform::testing::FaultInjection faults;
    faults.writing_fails(backup);
    EXPECT_EQ(choose_deleted_games_folder(*ctx, backup), std::nullopt);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string& text = dialogs.shown[0].text;
    EXPECT_EQ(text.rfind("Unable to use folder: -\n" + backup + "Deleted_Games_Folder/\n", 0), 0u);
    EXPECT_NE(text.find("Note: \"Deleted_Games_Folder\" was appended"), std::string::npos);
    // With false as the second argument, the message has no note.
    EXPECT_EQ(unusable_deleted_games_folder_message("X/", false),
              "Unable to use folder: -\nX/\nThis folder may be on a read-only drive or folder, or "
              "you may not\nhave full file access rights to it.\n\nPlease check your settings and "
              "try again.");
}

// --- files a delete must never take ---

TEST_F(Delete, OnlyTheRowsOwnFileGoesNotTheFirstOfThatName) {
    // The same file name in both ROM folders, one row each.
    add(1, "pacman.zip", "MAME/ROMS2/", "Pac-Man (second folder)");
    folder.write("MAME/ROMS2/pacman.zip", "second copy");
    open();
    // The row is selected by folder: only the ROMS2 row and its file go, while the ROMS row with
    // the same name and its file stay.
    host->selection = {position("pacman.zip", "MAME/ROMS2/")};
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("MAME/ROMS/pacman.zip"), "pacman.zip");
    EXPECT_FALSE(folder.exists("MAME/ROMS2/pacman.zip"));
    // The row of the first folder stays, in the table and the list.
    EXPECT_EQ(frontend->table()->row_at(position("pacman.zip")).game.therompath.str(),
              "MAME/ROMS/");
    ASSERT_TRUE(listed("pacman.zip"));
    for (const GameRow& g : ctx->games)
        if (g.romname.view() == "pacman.zip") EXPECT_EQ(g.therompath.str(), "MAME/ROMS/");
}

TEST_F(Delete, AGameNamedDefaultLeavesTheDefaultOptionSet) {
    // The zip of a game named default is deleted, but TAVCFG/default.txt stays.
    add(1, "default.zip", "MAME/ROMS/", "Default");
    write_options("default");
    open();
    select({"default.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_FALSE(folder.exists("MAME/ROMS/default.zip"));
    EXPECT_TRUE(folder.exists("TAVCFG/default.txt"));
}

TEST_F(Delete, AGameNamedAfterAProgramFileOfTavcfgLeavesIt) {
    // Not an option set: the game's name only happens to match.
    add(1, "emus.zip", "MAME/ROMS/", "Emus");
    // This file holds text that is not an option set, and deleting emus.zip leaves it as it was.
    folder.write("TAVCFG/emus.txt", "the registry");
    open();
    select({"emus.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Done);
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), "the registry");
}

TEST_F(Delete, TheEmulatorsProgramIsNeverAGameFile) {
    // An emulator whose game folder is its own program folder.
    ctx->registry.emurecarray[1].gamefolders = {"GENS/"};
    // withFile is false because gens.exe is the emulator's program from SetUp; deleting the row
    // keeps the program.
    add(2, "gens.exe", "GENS/", "Gens itself", false);
    open();
    select({"gens.exe"});
    EXPECT_EQ(frontend->delete_selected_games(true), Outcome::Done);
    EXPECT_EQ(folder.read("GENS/gens.exe"), "gens");
    EXPECT_FALSE(listed("gens.exe"));
}

TEST_F(Delete, ARowOutsideItsEmulatorsFoldersTouchesNothing) {
    // This MAME row sits in a folder that is neither ROM folder: the row leaves the list, but its
    // file stays.
    add(1, "keep.zip", "ELSEWHERE/", "Elsewhere");
    open();
    select({"keep.zip"});
    EXPECT_EQ(frontend->delete_selected_games(true), Outcome::Done);
    EXPECT_TRUE(folder.exists("ELSEWHERE/keep.zip"));
    EXPECT_FALSE(listed("keep.zip"));
}

TEST_F(Delete, TheSavedListsNoLongerNameTheGame) {
    // Saved at once, not only at shutdown: the next start cannot bring the row back.
    select({"pacman.zip"});
    EXPECT_EQ(frontend->delete_selected_games(true), Outcome::Done);
    const auto saved = saved_romnames();
    // Right after the delete, the saved list holds the three remaining games in table order.
    EXPECT_EQ(saved, (std::vector<std::string>{"Sonic.bin", "galaga.zip", "pengo.zip"}));
}

TEST_F(Delete, AFileThatCannotBeDeletedKeepsItsRowAndTheRest) {
    // bosco.zip sits in ROMS2, where writes are made to fail.
    add(1, "bosco.zip", "MAME/ROMS2/", "Bosco");
    open();
    platform::testing::FaultInjection faults;
    faults.writing_fails(folder.path() + "MAME/ROMS2/");
    select({"galaga.zip", "bosco.zip", "pengo.zip"});
    // galaga, before bosco, is deleted; bosco keeps its file and row and stops the run, so pengo
    // stays too. The saved list, the in-memory list, the table's 4 rows and the counter of 4 all
    // agree.
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Failed);
    EXPECT_EQ(texts(), std::vector<std::string>{delete_failed_message("bosco.zip")});
    EXPECT_FALSE(folder.exists("MAME/ROMS/galaga.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS2/bosco.zip"));
    EXPECT_TRUE(folder.exists("MAME/ROMS/pengo.zip"));
    const std::vector<std::string> left = {"Sonic.bin", "bosco.zip", "pacman.zip", "pengo.zip"};
    EXPECT_EQ(saved_romnames(), left);
    std::vector<std::string> listedNow;
    for (const GameRow& g : ctx->games) listedNow.push_back(g.romname.str());
    EXPECT_EQ(listedNow, left);
    EXPECT_EQ(frontend->table()->row_count(), 4);
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
}

TEST_F(Delete, ACatalogueThatCannotBeSavedKeepsTheFileAndTheRow) {
    // TAVCFG cannot be written, so the catalogue cannot be saved. The delete ends Failed with one
    // error dialog, and neither game's file nor row is removed.
    platform::testing::FaultInjection faults;
    faults.writing_fails(tavcfg());
    select({"pacman.zip", "galaga.zip"});
    EXPECT_EQ(frontend->delete_selected_games(), Outcome::Failed);
    EXPECT_EQ(folder.read("MAME/ROMS/pacman.zip"), "pacman.zip");
    EXPECT_TRUE(listed("pacman.zip"));
    EXPECT_TRUE(frontend->table()->position_of(GameField::romname, "pacman.zip"));
    EXPECT_EQ(ctx->lastUniqueNumber, 4);
    EXPECT_TRUE(folder.exists("MAME/ROMS/galaga.zip"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
}

}  // namespace
}  // namespace tav
