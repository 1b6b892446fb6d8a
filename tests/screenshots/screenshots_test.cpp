// Discovery of screenshot folders, the picture folder list of a game and the
// choice of the picture to show.
#include <gtest/gtest.h>

#include "config/registry.h"
#include "screenshot_fixture.h"

namespace tav {
namespace {

using Folders = std::vector<std::string>;

// Each test starts from the fixture's two emulators with no screenshot folders listed.
class ScreenshotDiscovery : public test::ScreenshotTest {};

// Only folders holding a file count. The order found is snap, Screen Shots, flyers, which is not
// alphabetical, so it follows the order in which discovery checks its candidate names.
TEST_F(ScreenshotDiscovery, FindsFoldersHoldingAFileInNameOrder) {
    picture("MAME/flyers/pacman.gif");
    picture("MAME/snap/pacman.png");
    picture("MAME/Screen Shots/galaga.bmp");
    // Only "dir.txt" and a subfolder: not a screenshot folder.
    folder.write("MAME/snaps/dir.txt", "");
    folder.mkdir("MAME/snaps/old");
    // A file named like a screenshot folder is no folder.
    folder.write("MAME/cabinets", "");
    platform::LookupCache cache;
    // A fresh LookupCache is used for each round, so nothing found earlier is reused. True means
    // the list changed, and the registry file then matches emus_file_text.
    EXPECT_TRUE(discover_screenshot_folders(*ctx, 1, cache));
    // The name on disk is kept, so the folder is found as written.
    EXPECT_EQ(mame().screenshotfolders,
              (Folders{"MAME/snap/", "MAME/Screen Shots/", "MAME/flyers/"}));
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), emus_file_text(*ctx));

    // Nothing new: the registry is not written again.
    platform::remove_file(path("TAVCFG/emus.txt"));
    platform::LookupCache second;
    EXPECT_FALSE(discover_screenshot_folders(*ctx, 1, second));
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));

    // One more file makes "snaps" a screenshot folder at the next change of game.
    folder.write("MAME/snaps/pacman.png", "");
    platform::LookupCache third;
    EXPECT_TRUE(discover_screenshot_folders(*ctx, 1, third));
    EXPECT_EQ(mame().screenshotfolders,
              (Folders{"MAME/snap/", "MAME/Screen Shots/", "MAME/flyers/", "MAME/snaps/"}));
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), emus_file_text(*ctx));
}

// An entry differing only in letter case counts as the same folder. It is kept as written, and
// nothing is written to disk.
TEST_F(ScreenshotDiscovery, FolderListedInOtherLetterCaseIsNotAddedAgain) {
    mame().screenshotfolders = {"mame/SNAP/"};
    picture("MAME/snap/pacman.png");
    platform::LookupCache cache;
    EXPECT_FALSE(discover_screenshot_folders(*ctx, 1, cache));
    EXPECT_EQ(mame().screenshotfolders, (Folders{"mame/SNAP/"}));
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

// Without the program file, discovery finds nothing.
TEST_F(ScreenshotDiscovery, NeedsTheEmulatorProgram) {
    platform::remove_file(path("MAME/mame"));
    picture("MAME/snap/pacman.png");
    platform::LookupCache cache;
    EXPECT_FALSE(discover_screenshot_folders(*ctx, 1, cache));
    EXPECT_TRUE(mame().screenshotfolders.empty());
}

// In read-only mode the list still changes in memory and the call returns true, but emus.txt is
// not written.
TEST_F(ScreenshotDiscovery, ReadOnlyModeFindsFoldersButWritesNothing) {
    ctx->flags.readonlymode = true;
    picture("MAME/snap/pacman.png");
    platform::LookupCache cache;
    EXPECT_TRUE(discover_screenshot_folders(*ctx, 1, cache));
    EXPECT_EQ(mame().screenshotfolders, (Folders{"MAME/snap/"}));
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

TEST_F(ScreenshotDiscovery, EntryLongerThanTheFieldIsNotAdded) {
    // A program folder of 238 characters: "snap/" (243) and "screenshots/"
    // (250) fit, "screen shots/" (251) would be cut to another folder.
    std::string programFolder = "E/";
    // Appends runs of up to 60 x's, each closed by '/', until 238 characters: "E/" grows to 63,
    // 124 and 185, then a 52-character part makes 238.
    while (programFolder.size() < 238) {
        const std::size_t part = std::min<std::size_t>(60, 238 - programFolder.size() - 1);
        programFolder += std::string(part, 'x') + "/";
    }
    ASSERT_EQ(programFolder.size(), 238u);
    folder.write(programFolder + "mame", "");
    mame().programfolder = programFolder;
    for (const char* name : {"snap", "screenshots", "screen shots"})
        picture(programFolder + name + "/pacman.png");

    // A second round shows that the over-long folder is still left out and the listed folders are
    // not added twice.
    for (int round = 0; round < 2; ++round) {
        platform::LookupCache cache;
        discover_screenshot_folders(*ctx, 1, cache);
        EXPECT_EQ(mame().screenshotfolders,
                  (Folders{programFolder + "snap/", programFolder + "screenshots/"}))
            << "round " << round;
    }
}

// snap/pacman/0000.png makes snap a screenshot folder. snaps holds only dir.txt, a 0001.png in one
// subfolder and an empty subfolder, so it is not one.
TEST_F(ScreenshotDiscovery, FolderOfTodaysMameSnapshotFoldersIsFound) {
    // Today's MAME keeps a folder per game in its snapshot folder, and
    // nothing else; a folder whose subfolders hold no "0000.png" is still no
    // screenshot folder.
    picture("MAME/snap/pacman/0000.png");
    folder.write("MAME/snaps/dir.txt", "");
    picture("MAME/snaps/pacman/0001.png");
    folder.mkdir("MAME/snaps/galaga");
    platform::LookupCache cache;
    EXPECT_TRUE(discover_screenshot_folders(*ctx, 1, cache));
    EXPECT_EQ(mame().screenshotfolders, (Folders{"MAME/snap/"}));
}

class PictureFolders : public test::ScreenshotTest {};

// A folder is listed when it holds a file named after the game, in any letter case, with one of
// the picture extensions. other/ holds another game's picture, jpeg/ a .jpg and marquees/ a
// folder, so none of them is listed. The order follows screenshotfolders. With restore the first
// folder is current, and more than one folder shows the buttons.
TEST_F(PictureFolders, ListsTheEmulatorFoldersHoldingAPictureOfTheGame) {
    mame().screenshotfolders = {"MAME/snap/",     "MAME/titles/", "MAME/flyers/",  "MAME/other/",
                                "MAME/cabinets/", "MAME/jpeg/",   "MAME/marquees/"};
    picture("MAME/snap/PACMAN.PNG");  // any letter case
    picture("MAME/titles/PacMan.pcx");
    picture("MAME/flyers/pacman.gif");
    picture("MAME/other/galaga.png");
    picture("MAME/cabinets/pacman.bmp");
    folder.write("MAME/jpeg/pacman.jpg", "");
    folder.mkdir("MAME/marquees/pacman.png");  // a folder, not a picture
    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "MAME", true);
    EXPECT_EQ(state.picturefolders,
              (Folders{"MAME/snap/", "MAME/titles/", "MAME/flyers/", "MAME/cabinets/"}));
    EXPECT_EQ(state.currentpicture, 1);
    EXPECT_TRUE(state.navigationVisible);
    EXPECT_EQ(current_picture_folder(state), "MAME/snap/");
}

// The remembered folder is chosen when it is in the new list; otherwise position 1 is used.
TEST_F(PictureFolders, RestoreOpensOnTheRememberedFolder) {
    mame().screenshotfolders = {"MAME/snap/", "MAME/flyers/"};
    picture("MAME/snap/pacman.png");
    picture("MAME/flyers/pacman.png");
    picture("MAME/snap/galaga.png");
    ctx->settings.lastscreenshotfolder = "MAME/flyers/";

    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "MAME", true);
    EXPECT_EQ(current_picture_folder(state), "MAME/flyers/");
    EXPECT_TRUE(state.navigationVisible);

    // A game without a flyer opens on its first folder; one folder hides the buttons.
    setup_dynamic_screenshot_folders_array(*ctx, state, "galaga.zip", "MAME", true);
    EXPECT_EQ(state.picturefolders, (Folders{"MAME/snap/"}));
    EXPECT_EQ(state.currentpicture, 1);
    EXPECT_FALSE(state.navigationVisible);

    // Without restore the position and buttons stay as they were.
    state.currentpicture = 5;
    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "MAME", false);
    EXPECT_EQ(state.currentpicture, 5);
    // Position 5 is outside pacman's two folders, so no current folder is named.
    EXPECT_EQ(current_picture_folder(state), "");
}

// Nothing is listed for an emulator name that is not in the registry.
TEST_F(PictureFolders, GameOfAnUnknownEmulatorHasNoFolders) {
    mame().screenshotfolders = {"MAME/snap/"};
    picture("MAME/snap/pacman.png");
    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "MAME", true);
    ASSERT_EQ(state.picturefolders.size(), 1u);
    // The previous game's folders are not kept for it.
    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "Gone", true);
    EXPECT_TRUE(state.picturefolders.empty());
    EXPECT_EQ(current_picture_folder(state), "");
}

// No folders are listed at first, so the folder found must come from discovery run inside the
// setup, which also stores it for the emulator.
TEST_F(PictureFolders, RunsDiscoveryFirst) {
    picture("MAME/snap/pacman.png");
    setup_dynamic_screenshot_folders_array(*ctx, state, "pacman.zip", "MAME", true);
    EXPECT_EQ(state.picturefolders, (Folders{"MAME/snap/"}));
    EXPECT_EQ(mame().screenshotfolders, (Folders{"MAME/snap/"}));
}

// A name without spaces is kept whole, whatever its length. A name with spaces loses them, is cut
// to six characters and gets "~1": "street fighter" becomes "streetfighter", then "street~1".
TEST(ShortPictureName, DropsSpacesAndShortens) {
    const std::pair<const char*, const char*> cases[] = {
        {"pacman", "pacman"}, {"sf 2", "sf2~1"}, {"street fighter", "street~1"},
        {" a", "a~1"},        {"", ""},          {"streetfighter", "streetfighter"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(short_picture_name(name), expected) << name;
}

// The type comes from the text after the last dot, in any letter case. A name without a dot, or
// with an extension such as jpg, has none.
TEST(PictureTypes, ByExtensionIgnoringCase) {
    EXPECT_EQ(picture_type("a/b.PNG"), PictureType::Png);
    EXPECT_EQ(picture_type("b.pcx"), PictureType::Pcx);
    EXPECT_EQ(picture_type("b.Gif"), PictureType::Gif);
    EXPECT_EQ(picture_type("b.bmp"), PictureType::Bmp);
    EXPECT_EQ(picture_type("b.jpg"), PictureType::None);
    EXPECT_EQ(picture_type("png"), PictureType::None);
}

class ChoosePicture : public test::ScreenshotTest {
protected:
    ScreenshotChoice select(const std::optional<ScreenshotGame>& r) {
        return refresh_screenshot_selection(*ctx, state, r);
    }
};

// Both an absent row and an empty game name show the scan hint.
TEST_F(ChoosePicture, NoGameShowsTheScanHint) {
    const MessageLabels hint{"No games/Roms found. Click the refresh button and",
                             "select \"Scan for new Emulators and Games\"."};
    for (const auto& r : {std::optional<ScreenshotGame>{}, row("", "MAME")}) {
        const auto choice = select(r);
        EXPECT_TRUE(choice.file.empty());
        EXPECT_EQ(choice.labels, hint);
    }
}

// Each case clears the folder and copies in only its extensions. The first present in the order
// PNG, PCX, GIF, BMP is chosen, and its name keeps its case on disk ("Zelda.PCX").
TEST_F(ChoosePicture, ProbesPngPcxGifBmpInThatOrder) {
    nes().screenshotfolders = {"NES/snaps/"};
    game_file("NES/roms/Zelda.nes");
    struct Case {
        std::vector<const char*> present;
        const char* chosen;
        PictureType type;
    };
    const Case cases[] = {
        {{"bmp", "gif", "pcx", "png"}, "Zelda.png", PictureType::Png},
        {{"bmp", "gif", "PCX"}, "Zelda.PCX", PictureType::Pcx},
        {{"bmp", "gif"}, "Zelda.gif", PictureType::Gif},
        {{"bmp"}, "Zelda.bmp", PictureType::Bmp},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(path("NES/snaps"));
        for (const char* ext : c.present) picture(std::string("NES/snaps/Zelda.") + ext);
        const auto choice = select(row("Zelda.nes", "NES"));
        EXPECT_EQ(choice.file, path(std::string("NES/snaps/") + c.chosen)) << c.chosen;
        EXPECT_EQ(choice.type, c.type) << c.chosen;
        EXPECT_FALSE(choice.labels.visible());
        EXPECT_EQ(picture_type(choice.file), c.type);
    }
}

// Without the game's own file no picture is chosen, even though one exists. The texts differ
// between MAME and other emulators, and mameGame records which kind of game it is.
TEST_F(ChoosePicture, MissingGameFileShowsTheNoScreenshotTexts) {
    mame().screenshotfolders = {"MAME/snap/"};
    nes().screenshotfolders = {"NES/snaps/"};
    picture("MAME/snap/pacman.png");
    picture("NES/snaps/zelda.png");
    auto choice = select(row("pacman.zip", "MAME"));
    EXPECT_TRUE(choice.file.empty());
    EXPECT_EQ(choice.labels, (MessageLabels{"No Screenshot available.",
                                            "Press F12 during a game to create one."}));
    EXPECT_TRUE(choice.mameGame);

    choice = select(row("zelda.nes", "NES"));
    EXPECT_TRUE(choice.file.empty());
    EXPECT_EQ(choice.labels, (MessageLabels{"No Screenshot available. Check the documentation for",
                                            "this Emulator to determine how to create one."}));
    EXPECT_FALSE(choice.mameGame);

    // With the game file present the picture shows.
    game_file("NES/roms/zelda.nes");
    choice = select(row("zelda.nes", "NES"));
    EXPECT_EQ(choice.file, path("NES/snaps/zelda.png"));
}

// A picture of another game does not count, and the folder list is emptied, which also hides the
// buttons.
TEST_F(ChoosePicture, GameWithoutPictureShowsTheNoScreenshotTexts) {
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/pacman.zip");
    picture("MAME/snap/galaga.png");
    const auto choice = select(row("pacman.zip", "MAME"));
    EXPECT_TRUE(choice.file.empty());
    EXPECT_EQ(choice.labels, no_screenshot_labels(true));
    EXPECT_TRUE(state.picturefolders.empty());
    EXPECT_FALSE(state.navigationVisible);
}

// list_game marks pacmanf as a clone of pacman. Having no picture of its own, the clone takes its
// parent's pictures and the parent's folders.
TEST_F(ChoosePicture, MameCloneBorrowsItsParentsPictures) {
    mame().screenshotfolders = {"MAME/snap/", "MAME/titles/", "MAME/flyers/"};
    game_file("MAME/roms/pacman.zip");
    game_file("MAME/roms/pacmanf.zip");
    picture("MAME/snap/pacman.png");
    picture("MAME/flyers/pacman.gif");
    list_game("MAME", "pacmanf.zip", "pacman.zip");

    const auto choice = select(row("pacmanf.zip", "MAME"));
    EXPECT_EQ(choice.file, path("MAME/snap/pacman.png"));
    // Next and previous now walk the parent's folders.
    EXPECT_EQ(state.picturefolders, (Folders{"MAME/snap/", "MAME/flyers/"}));
    EXPECT_TRUE(state.navigationVisible);
    ASSERT_TRUE(next_picture(*ctx, state));
    platform::LookupCache cache;
    // choose_current_screenshot reads the folder that next_picture moved to.
    const auto flyer = choose_current_screenshot(*ctx, state, row("pacmanf.zip", "MAME"), cache);
    EXPECT_EQ(flyer.file, path("MAME/flyers/pacman.gif"));
    EXPECT_EQ(flyer.type, PictureType::Gif);
}

// The clone's own file is missing, but its parent's file is enough to locate the game.
TEST_F(ChoosePicture, MameCloneWithOnlyItsParentsFileIsLocated) {
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/pacman.zip");
    picture("MAME/snap/pacman.png");
    list_game("MAME", "pacmanf.zip", "pacman.zip");
    EXPECT_EQ(select(row("pacmanf.zip", "MAME")).file, path("MAME/snap/pacman.png"));
}

// The clone's own BMP wins over the parent's PNG, even though PNG ranks before BMP among the
// picture types.
TEST_F(ChoosePicture, OwnPictureBeatsTheParents) {
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/pacmanf.zip");
    picture("MAME/snap/pacman.png");
    picture("MAME/snap/pacmanf.bmp");
    list_game("MAME", "pacmanf.zip", "pacman.zip");
    EXPECT_EQ(select(row("pacmanf.zip", "MAME")).file, path("MAME/snap/pacmanf.bmp"));
}

// Only MAME clones borrow: the NES game shows the no-screenshot texts for other emulators.
TEST_F(ChoosePicture, OtherEmulatorsDoNotBorrowFromAParent) {
    nes().screenshotfolders = {"NES/snaps/"};
    game_file("NES/roms/zelda2.nes");
    picture("NES/snaps/zelda.png");
    list_game("NES", "zelda2.nes", "zelda.nes");
    const auto choice = select(row("zelda2.nes", "NES"));
    EXPECT_TRUE(choice.file.empty());
    EXPECT_EQ(choice.labels, no_screenshot_labels(false));
}

// The snapshot is named after short_picture_name("sf 2"), "sf2~1", plus "_000". It is renamed to
// the game's name with ".png", and the old file is gone.
TEST_F(ChoosePicture, MameSnapshotIsGivenTheGamesName) {
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/sf 2.zip");
    picture("MAME/snap/sf2~1_000.png");

    auto choice = select(row("sf 2.zip", "MAME"));
    EXPECT_EQ(state.picturefolders, (Folders{"MAME/snap/"}));
    EXPECT_EQ(choice.file, path("MAME/snap/sf 2.png"));
    EXPECT_EQ(choice.type, PictureType::Png);
    EXPECT_TRUE(folder.exists("MAME/snap/sf 2.png"));
    EXPECT_FALSE(folder.exists("MAME/snap/sf2~1_000.png"));

    // The next lookup finds it directly.
    choice = select(row("sf 2.zip", "MAME"));
    EXPECT_EQ(choice.file, path("MAME/snap/sf 2.png"));
}

// Each case deletes its parent picture at the end, so the next case starts without it.
TEST_F(ChoosePicture, ParentsPictureComesBeforeACloneSnapshot) {
    // The parent's picture is looked for before the clone's own MAME
    // snapshot, in another folder or the same one; the snapshot stays as it is.
    struct Case {
        const char* parentPicture;
        Folders parentFolders;
    };
    const Case cases[] = {
        {"MAME/titles/sf2.png", {"MAME/titles/"}},
        {"MAME/snap/sf2.png", {"MAME/snap/"}},
    };
    mame().screenshotfolders = {"MAME/snap/", "MAME/titles/"};
    game_file("MAME/roms/sf2ce.zip");
    picture("MAME/snap/sf2ce_000.png");
    list_game("MAME", "sf2ce.zip", "sf2.zip");
    for (const Case& c : cases) {
        picture(c.parentPicture);
        EXPECT_EQ(select(row("sf2ce.zip", "MAME")).file, path(c.parentPicture));
        EXPECT_EQ(state.picturefolders, c.parentFolders);
        // The clone's own snapshot is neither renamed nor moved.
        EXPECT_TRUE(folder.exists("MAME/snap/sf2ce_000.png"));
        EXPECT_FALSE(folder.exists("MAME/snap/sf2ce.png"));
        platform::remove_file(path(c.parentPicture));
    }
}

// The clone's folders are now its own: only titles, where its snapshot was found and renamed.
TEST_F(ChoosePicture, CloneSnapshotIsUsedWhenTheParentHasNoPicture) {
    // With nothing to borrow the clone keeps its own folders, and its
    // snapshot is given its name as any game's is.
    mame().screenshotfolders = {"MAME/snap/", "MAME/titles/"};
    game_file("MAME/roms/sf2ce.zip");
    picture("MAME/titles/sf2ce_000.png");
    list_game("MAME", "sf2ce.zip", "sf2.zip");
    EXPECT_EQ(select(row("sf2ce.zip", "MAME")).file, path("MAME/titles/sf2ce.png"));
    EXPECT_EQ(state.picturefolders, (Folders{"MAME/titles/"}));
    EXPECT_FALSE(folder.exists("MAME/titles/sf2ce_000.png"));
}

TEST_F(ChoosePicture, TodaysMameSnapshotIsTheGamesPicture) {
    // Today's MAME saves the pictures of a game as <snapshot folder>/<game>/
    // 0000.png, 0001.png...: the first is the game's picture, found after
    // the game's own picture files and before its parent's, and left where
    // MAME keeps it.
    struct Case {
        const char* name;
        std::vector<const char*> pictures;
        const char* game;
        const char* chosen;  // "" for none
        Folders folders;
    };
    const Case cases[] = {
        {"snapshot only",
         {"MAME/snap/pacman/0000.png", "MAME/snap/pacman/0001.png"},
         "pacman.zip",
         "MAME/snap/pacman/0000.png",
         {"MAME/snap/"}},
        {"folder named in another letter case",
         {"MAME/snap/PacMan/0000.png"},
         "pacman.zip",
         "MAME/snap/PacMan/0000.png",
         {"MAME/snap/"}},
        {"old layout first",
         {"MAME/snap/pacman/0000.png", "MAME/snap/pacman.bmp"},
         "pacman.zip",
         "MAME/snap/pacman.bmp",
         {"MAME/snap/"}},
        {"with other folders",
         {"MAME/snap/pacman/0000.png", "MAME/flyers/pacman.gif"},
         "pacman.zip",
         "MAME/snap/pacman/0000.png",
         {"MAME/snap/", "MAME/flyers/"}},
        {"later numbers alone are no picture", {"MAME/snap/pacman/0001.png"}, "pacman.zip", "", {}},
        {"clone's own snapshot before its parent's picture",
         {"MAME/snap/pacmanf/0000.png", "MAME/snap/pacman.png"},
         "pacmanf.zip",
         "MAME/snap/pacmanf/0000.png",
         {"MAME/snap/"}},
        {"clone borrows its parent's snapshot",
         {"MAME/flyers/pacmanf_000.png", "MAME/snap/pacman/0000.png"},
         "pacmanf.zip",
         "MAME/snap/pacman/0000.png",
         {"MAME/snap/"}},
    };
    mame().screenshotfolders = {"MAME/snap/", "MAME/flyers/"};
    game_file("MAME/roms/pacman.zip");
    game_file("MAME/roms/pacmanf.zip");
    list_game("MAME", "pacmanf.zip", "pacman.zip");
    for (const Case& c : cases) {
        // Each case clears both folders so that only its own pictures are present.
        std::filesystem::remove_all(path("MAME/snap"));
        std::filesystem::remove_all(path("MAME/flyers"));
        for (const char* p : c.pictures) picture(p);
        const auto choice = select(row(c.game, "MAME"));
        // For "" the file must be empty, and picture_type("") gives no type.
        EXPECT_EQ(choice.file, *c.chosen ? path(c.chosen) : "") << c.name;
        EXPECT_EQ(choice.type, picture_type(c.chosen)) << c.name;
        EXPECT_EQ(state.picturefolders, c.folders) << c.name;
        // None of these pictures is renamed or moved.
        for (const char* p : c.pictures) EXPECT_TRUE(folder.exists(p)) << c.name << ": " << p;
    }
}

// In read-only mode the numbered snapshot is shown under its own name.
TEST_F(ChoosePicture, ReadOnlyModeShowsTheSnapshotWithoutRenaming) {
    ctx->flags.readonlymode = true;
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/sf 2.zip");
    picture("MAME/snap/sf2~1_000.png");
    const auto choice = select(row("sf 2.zip", "MAME"));
    EXPECT_EQ(choice.file, path("MAME/snap/sf2~1_000.png"));
    EXPECT_FALSE(folder.exists("MAME/snap/sf 2.png"));
}

// The lock holds only when lockadult is on, the password was not given and the password does not
// start with a space. Only an upper-case 'Y' then withholds the picture.
TEST_F(ChoosePicture, AdultGamesShowTheStockPictureOnlyWhileTheAdultGateHolds) {
    mame().screenshotfolders = {"MAME/snap/"};
    game_file("MAME/roms/pacman.zip");
    picture("MAME/snap/pacman.png");
    struct Case {
        const char* name;
        const char* password;
        bool lockadult;
        bool unlocked;
        char mature;
        bool withheld;
    };
    const Case cases[] = {
        {"gate holds", "Abc", true, false, 'Y', true},
        {"not marked adult", "Abc", true, false, 'N', false},
        {"marked in lower case", "Abc", true, false, 'y', false},
        {"password given", "Abc", true, true, 'Y', false},
        {"no password set", "  ", true, false, 'Y', false},
        {"lock off", "Abc", false, false, 'Y', false},
    };
    for (const auto& c : cases) {
        ctx->settings.password = c.password;
        ctx->settings.lockadult = c.lockadult;
        ctx->flags.unlocked = c.unlocked;
        EXPECT_EQ(adult_lock_in_force(*ctx), c.lockadult && !c.unlocked && c.password[0] != ' ')
            << c.name;
        const auto choice = select(row("pacman.zip", "MAME", c.mature));
        if (c.withheld) {
            EXPECT_TRUE(choice.file.empty()) << c.name;
            EXPECT_EQ(choice.labels, no_screenshot_labels(true)) << c.name;
        } else {
            EXPECT_EQ(choice.file, path("MAME/snap/pacman.png")) << c.name;
        }
    }
}

// next_picture remembers "flyers". galaga then opens on its flyer, and dkong, which has no flyer,
// opens on snap.
TEST_F(ChoosePicture, PictureInTheRememberedFolderIsShownFirst) {
    // Pictures in "snap" and "flyers": next shows the flyer and remembers it;
    // the next game opens on its flyer, one without a flyer on its first folder.
    mame().screenshotfolders = {"MAME/snap/", "MAME/flyers/"};
    for (const char* g : {"pacman", "galaga", "dkong"})
        game_file(std::string("MAME/roms/") + g + ".zip");
    picture("MAME/snap/pacman.png");
    picture("MAME/flyers/pacman.bmp");
    picture("MAME/snap/galaga.png");
    picture("MAME/flyers/galaga.gif");
    picture("MAME/snap/dkong.pcx");

    EXPECT_EQ(select(row("pacman.zip", "MAME")).file, path("MAME/snap/pacman.png"));
    ASSERT_TRUE(next_picture(*ctx, state));
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "MAME/flyers/");
    platform::LookupCache cache;
    EXPECT_EQ(choose_current_screenshot(*ctx, state, row("pacman.zip", "MAME"), cache).file,
              path("MAME/flyers/pacman.bmp"));
    EXPECT_EQ(select(row("galaga.zip", "MAME")).file, path("MAME/flyers/galaga.gif"));
    EXPECT_EQ(select(row("dkong.zip", "MAME")).file, path("MAME/snap/dkong.pcx"));
}

// A PCX failure shows a fixed text and ignores the message. Other types show "Failed to load" with
// the path and the message. The labels returned follow the choice's mameGame flag, its fourth
// field.
TEST_F(ChoosePicture, FailedLoadShowsTheMessageOfItsType) {
    ScreenshotChoice pcx{path("MAME/snap/a.pcx"), PictureType::Pcx, {}, true};
    EXPECT_EQ(report_picture_failure(*ctx, pcx, "ignored"), no_screenshot_labels(true));
    ScreenshotChoice png{path("NES/snaps/b.png"), PictureType::Png, {}, false};
    EXPECT_EQ(report_picture_failure(*ctx, png, "Unsupported image format"),
              no_screenshot_labels(false));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Invalid PCX file format.\nProbably 24 bit or higher image.");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(dialogs.shown[1].text, "Failed to load " + path("NES/snaps/b.png") +
                                         "\nError message is: -\nUnsupported image format");
}

}  // namespace
}  // namespace tav
