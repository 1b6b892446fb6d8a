/*
 * Tests the options dialog's logic without widgets: which page opens for a given game, the
 * question and caption texts, loading a game's options tab, and applying the pages back to files.
 * The fixture first saves a registry of three inactive emulators and the user's settings into
 * TAVCFG, so every test opens and applies against stored files. Applying takes an OptionsApply
 * built from the stored settings, which a test then edits. It reports whether the game list needs
 * a rescan, and the tests read the TAVCFG files it writes to see what was stored.
 */
#include "frontend/options_dialog.h"

#include <gtest/gtest.h>

#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::crlf;
using test::make_emulator;

// A program folder with MAME (record 1) and two other emulators, all
// inactive so that loading them asks nothing, and a user's settings.
class OptionsDialogTest : public test::ProgramTest {
protected:
    OptionsDialogTest() {
        folder.mkdir("TAVCFG");
        ctx->registry.emurecarray = {
            make_emulator("Arcade", "mame/", "mame.exe").games({"mame/roms/"}).inactive(),
            make_emulator("Gens", "gens/", "gens").games({"gens/roms/"}, "*.zip").inactive(),
            make_emulator("Nestopia", "nes/", "nes").games({"nes/roms/"}, "*.nes").inactive()};
        // open_options_dialog and cancel_options later read these stored files back, so unsaved
        // edits in ctx can be told apart from stored ones.
        EXPECT_TRUE(save_other_emu_settings(*ctx));
        EXPECT_TRUE(save_settings(*ctx));
    }

    // Apply as the dialog does, from the page values of the stored settings.
    OptionsApply unchanged_pages() {
        OptionsApply apply;
        apply.folders = folder_page_from_settings(ctx->settings);
        apply.program = program_page_from_settings(ctx->settings);
        // Counts the calls instead of copying anything, so tests can check how often apply_options
        // reaches the emulator page.
        apply.copyEmulatorPage = [this] { ++pageCopies; };
        return apply;
    }

    std::string options_file(const std::string& name) { return "TAVCFG/" + name + ".txt"; }
    // Matches a whole line: the CRLF on both sides stops 12,Y from matching inside a longer line.
    // As a result, a match on the file's very first line is not found.
    bool has_line(const std::string& rel, const std::string& line) {
        return folder.read(rel).find("\r\n" + line + "\r\n") != std::string::npos;
    }

    int pageCopies = 0;
};

// The target holds an emulator description, a ROM name and a record number. The game tab opens
// only for the dialog's own description with a real game name. An empty name, a name of default in
// any letter case, or no game at all opens the Program page instead. Another registered
// description opens its Emulator page, matched after trimming and folding case; Nestopia gives
// record 2, its index in emurecarray. An unregistered description falls back to Program.
TEST_F(OptionsDialogTest, OpensOnThePageThatFitsTheGame) {
    struct Case {
        const char* name;
        OptionsTarget target;
        OptionsPage page;
        bool gameTab;
        std::string romName;
        int record;
    };
    const std::vector<Case> cases = {
        {"no game (empty table)", {}, OptionsPage::Program, false, "default", 0},
        {"game of no registered emulator",
         {"MAME", "pacman.zip", 0},
         OptionsPage::Mame,
         true,
         "pacman.zip",
         0},
        {"game of a MAME record",
         {"MAME", "galaga.zip", 1},
         OptionsPage::Mame,
         true,
         "galaga.zip",
         0},
        {"MAME without a game", {"MAME", "", 0}, OptionsPage::Program, false, "default", 0},
        {"a MAME game named default",
         {"MAME", "DEFAULT", 0},
         OptionsPage::Program,
         false,
         "default",
         0},
        {"game of another emulator",
         {"Nestopia", "smb.nes", 3},
         OptionsPage::Emulator,
         false,
         "default",
         2},
        {"its description in other letter case",
         {" nestopia ", "smb.nes", 3},
         OptionsPage::Emulator,
         false,
         "default",
         2},
        {"an emulator no longer registered",
         {"Stella", "pong.a26", 7},
         OptionsPage::Program,
         false,
         "default",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OptionsOpening opening = open_options_dialog(*ctx, c.target);
        EXPECT_EQ(opening.page, c.page);
        EXPECT_EQ(opening.gameTab, c.gameTab);
        EXPECT_EQ(opening.romName, c.romName);
        EXPECT_EQ(opening.emulatorRecord, c.record);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// Opening reloads the settings and the registry from their files, dropping the in-memory edits
// made just before.
TEST_F(OptionsDialogTest, OpeningStartsFromTheStoredFiles) {
    ctx->settings.hideclones = true;  // unsaved
    ctx->registry.emurecarray[1].description = "Edited";
    open_options_dialog(*ctx, {});
    EXPECT_FALSE(ctx->settings.hideclones);
    EXPECT_EQ(ctx->registry.emurecarray[1].description, "Gens");
}

TEST_F(OptionsDialogTest, QuestionAndCaptionTexts) {
    EXPECT_EQ(abandon_question(OptionsEdited::DefaultOptions, "default"),
              "Is it OK to abandon the changes that you have just made to the Default M.A.M.E "
              "settings?");
    EXPECT_EQ(abandon_question(OptionsEdited::GameOptions, "pacman.zip"),
              "Is it OK to abandon the changes that you have just made to the M.A.M.E Settings "
              "for pacman.zip?");
    EXPECT_EQ(options_caption(OptionsPage::Program, false, "x"), "Tavrin.exe: Program Settings");
    EXPECT_EQ(options_caption(OptionsPage::Mame, false, "x"),
              "Tavrin.exe: Default M.A.M.E Settings");
    EXPECT_EQ(options_caption(OptionsPage::Mame, true, "pacman.zip"),
              "Tavrin.exe: M.A.M.E Settings For pacman.zip");
    EXPECT_EQ(options_caption(OptionsPage::Emulator, false, "x"), "Tavrin.exe: Emulator Settings");
    EXPECT_EQ(use_default_caption("pacman.zip"), "Use default settings for pacman.zip");
    EXPECT_EQ(game_tab_caption("pacman.zip"), "M.A.M.E Options For pacman.zip");
}

// pacman.zip reads TAVCFG/pacman.txt (volume -20) and returns false. galaga.zip has no file of its
// own, so it gets the default set (-4) and returns true. Passing false for the third argument
// shows the default set even for pacman.zip.
TEST_F(OptionsDialogTest, GameTabShowsTheGamesSetOrTheDefaultSet) {
    ooptionsrec defaults;
    defaults.volume = -4;
    ctx->mameOptions.options = defaults;
    ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
    ooptionsrec own;
    own.usedefault = false;
    own.volume = -20;
    ctx->mameOptions.options = own;
    ASSERT_TRUE(save_mame_game_settings(*ctx, "pacman"));
    ctx->mameOptions.loadedKey = "?";

    EXPECT_FALSE(load_options_tab(*ctx, "pacman.zip", true));
    EXPECT_EQ(ctx->mameOptions.options.volume, -20);
    EXPECT_TRUE(load_options_tab(*ctx, "galaga.zip", true));  // no file of its own
    EXPECT_EQ(ctx->mameOptions.options.volume, -4);
    load_options_tab(*ctx, "pacman.zip", false);
    EXPECT_EQ(ctx->mameOptions.options.volume, -4);

    // Ticking the box shows the default set but leaves the game's file.
    load_options_tab(*ctx, "pacman.zip", true);
    use_default_options(*ctx);
    EXPECT_EQ(ctx->mameOptions.options.volume, -4);
    EXPECT_TRUE(folder.exists(options_file("pacman")));
}

// Only an emulator change or a change to a clone filter asks for a rescan; other program or MAME
// page changes are stored without one. Each case reloads the stored settings first, so one case's
// apply does not carry into the next.
TEST_F(OptionsDialogTest, RescanOnlyForAnEmulatorChangeOrACloneFilter) {
    struct Case {
        const char* name;
        std::function<void(OptionsApply&)> change;
        bool emulatorChanged;
        bool rescan;
    };
    const std::vector<Case> cases = {
        {"nothing", [](OptionsApply&) {}, false, false},
        {"show clones", [](OptionsApply& a) { a.program.showClones = false; }, false, true},
        {"show merged clones", [](OptionsApply& a) { a.program.showMergedClones = true; }, false,
         true},
        {"start-up sounds", [](OptionsApply& a) { a.program.startupSounds = false; }, false, false},
        {"the volume",
         [](OptionsApply& a) {
             a.mame.open = true;
             a.mame.options.volume = -12;
         },
         false, false},
        {"an emulator", [](OptionsApply&) {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_settings(*ctx, false);
        pageCopies = 0;
        OptionsApply apply = unchanged_pages();
        c.change(apply);
        std::string rom = "default";
        bool emulatorChanged = c.emulatorChanged;
        EXPECT_EQ(apply_options(*ctx, apply, rom, emulatorChanged), c.rescan);
        // apply_options clears the caller's emulatorChanged flag once it has acted on it.
        EXPECT_FALSE(emulatorChanged);
        // The emulator page reaches its record before emus.txt is written,
        // and once more first when it changed.
        EXPECT_EQ(pageCopies, c.emulatorChanged ? 2 : 1);
    }
    // The volume case opened the MAME page with rom left at default, so its -12 went into
    // default.txt as option 44.
    EXPECT_TRUE(has_line("TAVCFG/default.txt", "44,-12"));
}

TEST_F(OptionsDialogTest, ApplyOnTheGameTab) {
    ooptionsrec own;
    own.usedefault = false;
    ctx->mameOptions.options = own;
    ASSERT_TRUE(save_mame_game_settings(*ctx, "pacman"));

    // The box unticked: the controls become the game's own set.
    OptionsApply apply = unchanged_pages();
    apply.emuNumber = 0;
    apply.mame = {true, true, false, {}};
    apply.mame.options.scanlines = true;
    std::string rom = "pacman.zip";
    bool changed = false;
    apply_options(*ctx, apply, rom, changed);
    EXPECT_EQ(rom, "pacman.zip");
    EXPECT_TRUE(has_line(options_file("pacman"), "12,Y"));
    EXPECT_TRUE(has_line(options_file("pacman"), "51,N"));
    EXPECT_EQ(ctx->mameOptions.loadedKey, "pacman.zip");
    EXPECT_FALSE(folder.exists("TAVCFG/default.txt"));

    // The box ticked: the game's file goes and the default set is written.
    apply.mame.useDefault = true;
    apply.mame.options = {};
    apply_options(*ctx, apply, rom, changed);
    // rom is passed by reference and switches to default, so later applies on this tab act on the
    // default set.
    EXPECT_EQ(rom, "default");
    EXPECT_FALSE(folder.exists(options_file("pacman")));
    EXPECT_TRUE(has_line("TAVCFG/default.txt", "51,Y"));
    EXPECT_EQ(ctx->mameOptions.loadedKey, "default");
}

// Text fields are trimmed, and the extra parameters become one 53 line for each non-blank line.
// Folder fields under the program folder are stored relative to it, with a trailing separator.
TEST_F(OptionsDialogTest, ApplyStoresTrimmedTexts) {
    OptionsApply apply = unchanged_pages();
    apply.mame.open = true;
    apply.mame.options.effect = "  scan75 ";
    apply.mame.options.ctrlr = " hotrod  ";
    apply.mame.options.additionalparameters = {"  -nosound \r\n\r\n  \n-skip_gameinfo  \n  "};
    apply.folders.hiscorefolder = "  HISCORES ";
    apply.folders.samplesfolder = folder.path() + "mame/samples";
    apply.folders.mamefolder = folder.path() + "mame/";
    apply.folders.historyfile = "  " + folder.path() + "dats/history.dat ";
    apply.folders.romfolders = {"  ", " ROMS/ ", folder.path() + "more/roms/"};
    apply.folders.rompathcommand = " -rp ";
    std::string rom = "default";
    bool changed = false;
    apply_options(*ctx, apply, rom, changed);

    const std::string options = folder.read("TAVCFG/default.txt");
    EXPECT_NE(options.find("\r\n22,scan75\r\n"), std::string::npos);
    EXPECT_NE(options.find("\r\n58,hotrod\r\n"), std::string::npos);
    // The two parameter lines come out in order and option 54 follows them directly, so no blank
    // parameter line was kept.
    EXPECT_NE(options.find("\r\n53,-nosound\r\n53,-skip_gameinfo\r\n54,"), std::string::npos);

    // What the settings file keeps reads back as it was applied: a folder
    // typed without its separator keeps its last name.
    load_settings(*ctx, false);
    EXPECT_EQ(ctx->settings.hiscorefolder, "HISCORES/");
    EXPECT_EQ(ctx->settings.samplesfolder, "mame/samples/");
    EXPECT_EQ(ctx->settings.mamefolder, "mame/");
    EXPECT_EQ(ctx->settings.historyfile, "dats/history.dat");
    EXPECT_EQ(folder_page_from_settings(ctx->settings).romfolders,
              (std::vector<std::string>{"ROMS/", "more/roms/"}));
    EXPECT_EQ(ctx->settings.rompathcommand, "-rp");
}

// Empty slots of romfolders are skipped. " ROMS/" is dropped as a repeat of roms/, so repeats are
// found after trimming and folding case.
TEST_F(OptionsDialogTest, FolderPageListsEachFolderOnce) {
    ctx->settings.romfolders = {};
    ctx->settings.romfolders[1] = "roms/";
    ctx->settings.romfolders[4] = " ROMS/";
    ctx->settings.romfolders[7] = "more/";
    EXPECT_EQ(folder_page_from_settings(ctx->settings).romfolders,
              (std::vector<std::string>{"roms/", "more/"}));
}

// Cancel reloads the registry, losing the unsaved description. For both values tried, it returns
// the flag passed in, and neither call writes default.txt.
TEST_F(OptionsDialogTest, CancelReadsTheRegistryAgain) {
    ctx->registry.emurecarray[2].description = "Unsaved";
    EXPECT_FALSE(cancel_options(*ctx, false));
    EXPECT_EQ(ctx->registry.emurecarray[2].description, "Nestopia");
    EXPECT_TRUE(cancel_options(*ctx, true));
    EXPECT_FALSE(folder.exists("TAVCFG/default.txt"));
}

// Lines end at CRLF, a lone CR or a lone LF. Each line is trimmed and empty ones are dropped, so
// an empty text gives no lines.
TEST(ParameterLinesTest, KeepsTheTrimmedNonEmptyLines) {
    EXPECT_EQ(parameter_lines(""), std::vector<std::string>{});
    EXPECT_EQ(parameter_lines(" -a \r\n\r\n-b\r-c\n  \n"),
              (std::vector<std::string>{"-a", "-b", "-c"}));
}

}  // namespace
}  // namespace tav
