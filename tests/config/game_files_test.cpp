/*
 * Tests remove_readonly_attributes_from_game, which clears the read-only mark on the side files
 * that belong to one game and leaves other files alone. The GameFiles fixture creates each file in
 * the test program folder, marks it read-only, then checks the mark on disk after the call.
 * Emulator number 0 finds MAME folders through settings.txt keys. A positive number uses that
 * registry record's program folder, picture folders and batch folder. In read-only mode the call
 * changes nothing.
 */
#include "config/game_files.h"

#include <gtest/gtest.h>

#include "config/registry.h"
#include "config/settings.h"
#include "config_test_helpers.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

class GameFiles : public test::ProgramTest {
protected:
    // Writes a read-only file and answers its path relative to the program folder.
    std::string read_only(const std::string& rel) {
        // The content does not matter; the file only has to exist so its attribute can be set.
        folder.write(rel, "x");
        platform::set_read_only(folder.path() + rel, true);
        return rel;
    }
    // Asks the file system directly, so each assertion sees exactly what the call under test left
    // on disk.
    bool is_read_only(const std::string& rel) {
        return platform::is_read_only(folder.path() + rel);
    }
};

TEST_F(GameFiles, MameGameSideFilesAreMadeWritable) {
    // Folder keys as settings.txt stores them: 4 for screenshot folders (two here), 5 hiscores, 7
    // cfg, 8 nvram and 10 input recordings; the call with number 0 below finds pacman's side files
    // through these.
    folder.write("TAVCFG/settings.txt", test::crlf({"TAVRIN.EXE SETTIMGS", "4,SNAP/", "4,TITLES/",
                                                    "5,HI/", "7,CFG/", "8,NVRAM/", "10,INP/"}));
    // Side files named after the game: the png, gif, pcx and bmp pictures in each screenshot
    // folder, one file in each record folder, and the per-game options file in TAVCFG.
    const std::vector<std::string> cleared = {
        read_only("SNAP/pacman.png"),   read_only("SNAP/pacman.gif"),
        read_only("SNAP/pacman.pcx"),   read_only("SNAP/pacman.bmp"),
        read_only("titles/PACMAN.PNG"),  // any letter case
        read_only("HI/pacman.hi"),      read_only("CFG/pacman.cfg"),
        read_only("NVRAM/pacman.nv"),   read_only("INP/pacman.inp"),
        read_only("TAVCFG/pacman.txt"),
    };
    // These must keep their mark: another game's picture, a jpg (not one of the picture extensions
    // cleared), the game archive itself and an unrelated TAVCFG file.
    const std::vector<std::string> kept = {
        read_only("SNAP/galaga.png"),
        read_only("SNAP/pacman.jpg"),
        read_only("pacman.zip"),
        read_only("TAVCFG/emus.txt"),
    };

    ctx->flags.readonlymode = true;
    remove_readonly_attributes_from_game(*ctx, "pacman.zip", 0);
    for (const auto& f : cleared) EXPECT_TRUE(is_read_only(f)) << "read-only mode: " << f;

    ctx->flags.readonlymode = false;
    remove_readonly_attributes_from_game(*ctx, "pacman.zip", 0);
    for (const auto& f : cleared) EXPECT_FALSE(is_read_only(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(is_read_only(f)) << f;
}

TEST_F(GameFiles, MameRecordFoldersAreUsed) {
    // Number 1 below names this record; its program name mame makes it a MAME record, so the HI,
    // CFG, NVRAM and INP folders are looked for under its program folder M/.
    ctx->registry.emurecarray = {test::make_emulator("MAME", "M/", "mame").pictures({"M/SNAP/"})};
    const std::vector<std::string> cleared = {
        read_only("M/SNAP/dkong.png"),
        read_only("M/HI/dkong.hi"),
        read_only("M/CFG/dkong.cfg"),
        read_only("M/NVRAM/dkong.nv"),
        read_only("M/INP/dkong.inp"),
        // The options file is in the program's TAVCFG, not beside MAME.
        read_only("TAVCFG/dkong.txt"),
    };
    remove_readonly_attributes_from_game(*ctx, "dkong.zip", 1);
    for (const auto& f : cleared) EXPECT_FALSE(is_read_only(f)) << f;
}

TEST_F(GameFiles, OtherEmulatorPicturesAndBatchFiles) {
    // The blank first picture entry has to be skipped rather than treated as the program folder.
    ctx->registry.emurecarray = {test::make_emulator("NES", "NES/", "fceu")
                                     .pictures({" ", "NES/SNAPS/"})
                                     .batch_folder("BAT/")};
    // Batch files are cleared both in the batch folder and beside the emulator in its program
    // folder.
    const std::vector<std::string> cleared = {
        read_only("NES/SNAPS/mario.png"),
        read_only("NES/SNAPS/mario.bmp"),
        read_only("BAT/mario.bat"),
        read_only("NES/mario.bat"),
    };
    // A non-MAME record gets no hiscore or options file cleared, and the game file itself keeps
    // its mark.
    const std::vector<std::string> kept = {read_only("NES/mario.nes"), read_only("HI/mario.hi"),
                                           read_only("TAVCFG/mario.txt")};
    remove_readonly_attributes_from_game(*ctx, "mario.nes", 1);
    for (const auto& f : cleared) EXPECT_FALSE(is_read_only(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(is_read_only(f)) << f;

    // Without a batch folder nothing in the program folder is touched.
    ctx->registry.emurecarray[0].batchfolder = "";
    // zelda.bat sits in the program folder root, which an empty batch folder would resolve to if
    // it were not skipped.
    const std::string stray = read_only("zelda.bat");
    remove_readonly_attributes_from_game(*ctx, "zelda.nes", 1);
    EXPECT_TRUE(is_read_only(stray));
    // Numbers outside the registry do nothing.
    remove_readonly_attributes_from_game(*ctx, "zelda.nes", 5);
    remove_readonly_attributes_from_game(*ctx, "zelda.nes", -1);
    EXPECT_TRUE(is_read_only(stray));
}

}  // namespace
}  // namespace tav
