// The start-up and shutdown order of the front end, over a real program
// folder and game table, with a host that records every verb.
#include "frontend/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "config/mame_options.h"
#include "config/settings.h"
#include "data/builtin_archives.h"
#include "frontend/display_modes.h"
#include "frontend/frontend.h"
#include "platform/fault_injection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Calls = std::vector<std::string>;

// Records every verb by name; a verb can be given an action or made to throw.
class RecordingHost : public FrontendHost {
public:
    // Each verb is recorded with its arguments, e.g. "select_game(1)", in call order; tests
    // compare the whole list or a slice of it taken with between().
    Calls calls;
    // An action runs after its verb is recorded and before any throw, so a test can change the
    // context at an exact point of the start-up, e.g. set loadcancelled inside catalogue_detached.
    std::map<std::string, std::function<void()>> actions;
    std::vector<std::string> throwIn;  // "*" throws in every verb
    // Answer to the start-up lock only; every other lock is granted without being recorded.
    bool passwordAccepted = true;
    RefreshChoice refreshChoice = RefreshChoice::GamesOnly;
    bool scanRuns = false;  // the emulator scan dialog ran a scan
    // -1 stands for no selection; catalogue_replaced and select_game keep it current for
    // selected_game().
    int selected = -1;

    // Locks other than Startup return true unrecorded, so expected call lists contain only the
    // start-up's password check.
    bool unlocked(Lock lock) override {
        if (lock != Lock::Startup) return true;
        rec("unlocked(Startup)");
        return passwordAccepted;
    }
    void set_busy(bool busy) override { rec(std::string("set_busy(") + flag(busy) + ")"); }
    void catalogue_detached() override { rec("catalogue_detached"); }
    // Mirrors a list that shows its first row after a reload: count 3 gives selection 0, count 0
    // gives -1.
    void catalogue_replaced(int count) override {
        rec("catalogue_replaced(" + std::to_string(count) + ")");
        selected = count > 0 ? 0 : -1;
    }
    void find_list_changed() override { rec("find_list_changed"); }
    void select_game(int position) override {
        rec("select_game(" + std::to_string(position) + ")");
        selected = position;
    }
    int selected_game() const override { return selected; }
    void show_splash(bool shown) override { rec(std::string("show_splash(") + flag(shown) + ")"); }
    // A NullProgress, so progress reported while the splash shows goes nowhere.
    Progress& splash() override { return splash_; }
    RefreshChoice ask_refresh_choice() override {
        rec("ask_refresh_choice");
        return refreshChoice;
    }
    bool run_emulator_scan(bool automatic) override {
        rec(std::string("run_emulator_scan(") + flag(automatic) + ")");
        return scanRuns;
    }
    // The restored file is recorded as an absolute path, so tests can build the expected verb from
    // tavcfg(); the saved file below is recorded exactly as passed.
    void restore_grid_layout(const std::string& file, const std::string& name) override {
        rec("restore_grid_layout(" + platform::absolute_path(file) + "," + name + ")");
    }
    void save_grid_layout(const std::string& file, const std::string& name) override {
        rec("save_grid_layout(" + file + "," + name + ")");
    }
    void forget_pictures() override { rec("forget_pictures"); }
    void process_events() override { rec("process_events"); }
    void request_exit() override { rec("request_exit"); }
    // Captures the display mode at the moment of the call, which proves the settings were read
    // before it; with "32,3" in the settings file appliedMode becomes 3.
    void apply_display_mode() override {
        rec("apply_display_mode");
        if (ctx) appliedMode = ctx->settings.displaymode;
    }
    void resume_display_mode() override { rec("resume_display_mode"); }
    // Read by shut_down to decide whether RECMODE.TXT is written.
    bool resizeable_mode() const override { return resizeable; }

    // Set by the fixture's constructor; null in any host built without it, which
    // apply_display_mode checks.
    const Context* ctx = nullptr;
    int appliedMode = -1;  // the display mode when it was applied
    bool resizeable = false;

    // Exact match, arguments included: called("select_game") is false even after select_game(0).
    bool called(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
    // The calls from `first` (included) to `last` (excluded, or the end).
    Calls between(const std::string& first, const std::string& last = {}) const {
        const auto from = std::find(calls.begin(), calls.end(), first);
        const auto to = last.empty() ? calls.end() : std::find(from, calls.end(), last);
        return Calls(from, to);
    }

private:
    static const char* flag(bool b) { return b ? "true" : "false"; }
    // Order matters: record, then run the action, then throw, so the action still takes effect
    // when its verb is made to fail, and the call list shows the failing verb as its last entry.
    void rec(const std::string& name) {
        calls.push_back(name);
        if (auto it = actions.find(name); it != actions.end()) it->second();
        if (std::find(throwIn.begin(), throwIn.end(), name) != throwIn.end() ||
            std::find(throwIn.begin(), throwIn.end(), "*") != throwIn.end())
            throw std::runtime_error("verb failed: " + name);
    }

    NullProgress splash_;
};

// The first-run message, compared word for word with the texts the dialogs were given.
const std::string kWelcome =
    "Welcome to Tavrin.exe - Emulator Front End.\n"
    "The program will now scan your drive for known emulators.\n"
    "Please click \"OK\" to continue.\n"
    "Note: You can repeat this process at any time by clicking the Refresh\n"
    "button.";

// Only the three names vary; the fixed date keeps every row otherwise the same.
GameRow game(const char* emuname, const char* romname, const char* romdesc) {
    GameRow g;
    g.emuname = emuname;
    g.romname = romname;
    g.romdesc = romdesc;
    g.date = "2001-02-03";
    return g;
}

class StartupTest : public test::ProgramTest {
protected:
    // host is declared before fe, so it is built first and outlives fe; ctx is wired here so
    // apply_display_mode can read the settings.
    StartupTest() : fe(*ctx, host) { host.ctx = ctx.get(); }

    // A program folder that has been run before: not a first run.
    void make_known_install() { folder.write("TAVCFG/emus.txt", "\r\n"); }

    // The list files a shutdown left, holding these games.
    void save_catalogue(const std::vector<GameRow>& games) {
        // The changed flag and unique number are set for save_game_lists, then the games are
        // cleared from memory, so a later start-up must read them back from the files.
        folder.mkdir("TAVCFG");
        ctx->games = games;
        ctx->lastUniqueNumber = static_cast<int>(games.size());
        ctx->flags.gamelistchanged = true;
        save_game_lists(*ctx);
        ctx->games.clear();
        ctx->lastUniqueNumber = 0;
        ctx->flags.gamelistchanged = false;
    }

    std::string tavcfg() const { return folder.path() + "TAVCFG/"; }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : dialogs.shown) texts.push_back(m.text);
        return texts;
    }

    // Opens the table as the main window does when it is created, then starts.
    void start(Frontend::Stage until = Frontend::Stage::All,
               Frontend::Welcome welcome = Frontend::Welcome::Yes) {
        // Opening the table happens before the call list is cleared, so recorded verbs cover
        // start_up alone; a failed ASSERT only leaves this helper.
        ASSERT_TRUE(fe.open_game_table());
        host.calls.clear();
        fe.start_up(until, welcome);
    }

    RecordingHost host;
    Frontend fe;
};

// --- the order of the start-up ---

TEST_F(StartupTest, NormalStartRunsInOrderAndSelectsTheLastGamePlayed) {
    // With emus.txt present this is not a first run, so no welcome scan runs.
    make_known_install();
    save_catalogue({game("NES", "zelda.nes", "Zelda"), game("NES", "mario.nes", "Mario"),
                    game("NES", "contra.nes", "Contra")});
    // Header line, then "key,value" lines with CRLF ends; keys 17 and 19 name the game last played
    // and the find box's entry.
    folder.write("TAVCFG/settings.txt", "TAVRIN.EXE SETTIMGS\r\n17,Mario\r\n19,Mario\r\n");
    start();

    // The saved games sort to contra, mario, zelda by emulator then file name, so Mario is
    // position 1.
    const Calls expected = {
        "forget_pictures",
        "find_list_changed",
        "set_busy(true)",
        "unlocked(Startup)",
        "show_splash(true)",
        // Once the settings are read.
        "apply_display_mode",
        "catalogue_detached",
        "find_list_changed",
        "catalogue_replaced(3)",
        // The find box's selected entry: the game last played (the table
        // is sorted by emulator and file name).
        "select_game(1)",
        "show_splash(false)",
        "set_busy(false)",
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(ctx->flags.ready);
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_FALSE(ctx->flags.terminating);
    EXPECT_FALSE(fe.starting());
    // The label is built from the count of loaded games.
    EXPECT_EQ(fe.game_count_label(), "3 Games");
    EXPECT_EQ(fe.find_lists().active(), std::vector<std::string>{"Mario"});
    ASSERT_TRUE(fe.selected_game());
    EXPECT_EQ(fe.selected_game()->romname.view(), "mario.nes");
    // The start-up leaves the process in the program folder.
    EXPECT_EQ(platform::current_folder(), ctx->programFolder);
}

TEST_F(StartupTest, FirstStartScansInsteadOfLoadingTheCatalogue) {
    // No emus.txt in the folder makes this a first run: the welcome is shown and the automatic
    // emulator scan runs.
    start();

    // scanRuns is false, yet the game scan still follows the emulator scan dialog.
    const Calls expected = {
        "run_emulator_scan(true)",
        // The game scan: controls off, the catalogue rebuilt, controls back.
        "set_busy(true)",
        "catalogue_detached",
        "find_list_changed",
        "catalogue_replaced(0)",
        "set_busy(false)",
        "apply_display_mode",
        // No second load of the catalogue.
        "show_splash(false)",
        "set_busy(false)",
    };
    // The slice starts at the scan, skipping the verbs before it.
    EXPECT_EQ(host.between("run_emulator_scan(true)"), expected);
    EXPECT_TRUE(ctx->flags.firstrun);
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
}

TEST_F(StartupTest, FirstStartCreatesTheStorageLayout) {
    ASSERT_FALSE(folder.exists("TAVCFG"));
    start();

    // Both folders are created and the settings point at them by default.
    EXPECT_TRUE(platform::folder_exists(tavcfg() + "Game_Copy_Folder"));
    EXPECT_TRUE(platform::folder_exists(tavcfg() + "Deleted_Games_Folder"));
    EXPECT_EQ(ctx->settings.copytarget, ctx->programFolder + "TAVCFG/Game_Copy_Folder/");
    EXPECT_EQ(ctx->settings.deletedgamesfolder,
              ctx->programFolder + "TAVCFG/Deleted_Games_Folder/");

    // The shipped files are in place and the transient archives are gone.
    EXPECT_GT(platform::file_size(tavcfg() + "Additional_NonMame_Info.dat").value_or(0), 0u);
    EXPECT_GT(platform::file_size(tavcfg() + "wizsort.ini").value_or(0), 0u);
    EXPECT_FALSE(platform::file_exists(tavcfg() + "Additional_NonMame_Info.zip"));
    EXPECT_FALSE(platform::file_exists(tavcfg() + "wizsort.zip"));
    // The write test leaves no emus.txt: the emulator scan writes the real one.
    EXPECT_FALSE(platform::file_exists(tavcfg() + "emus.txt"));
}

TEST_F(StartupTest, StorageFolderInAnotherLetterCaseIsUsedAsItIs) {
    // An existing folder in another letter case is reused: the program folder keeps a single entry
    // and the layout is built inside it.
    folder.mkdir("tavcfg");
    start();
    EXPECT_EQ(platform::list_folder(folder.path()).size(), 1u);
    EXPECT_TRUE(folder.exists("tavcfg/Game_Copy_Folder"));
    EXPECT_TRUE(folder.exists("tavcfg/Deleted_Games_Folder"));
    EXPECT_TRUE(folder.exists("tavcfg/wizsort.ini"));
    EXPECT_TRUE(folder.exists("tavcfg/Additional_NonMame_Info.dat"));
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
}

TEST_F(StartupTest, ExtractedFilesComeFromTheBuiltInArchives) {
    // Extraction alone, without a start-up.
    extract_builtin_data_files(*ctx);
    const std::string ini = folder.read("TAVCFG/wizsort.ini");
    const std::string dat = folder.read("TAVCFG/Additional_NonMame_Info.dat");
    // Both are the archives' text, not the archives themselves.
    EXPECT_NE(ini.substr(0, 2), "PK");
    EXPECT_NE(dat.substr(0, 2), "PK");
    EXPECT_GT(ini.size(), data::wizsort_zip().size());
    EXPECT_GT(dat.size(), data::additional_nonmame_info_zip().size());
}

TEST_F(StartupTest, PresentDataFilesAreNotReplaced) {
    // Present in any letter case, even empty.
    struct Case {
        const char* present;
        const char* content;
    };
    // An empty file counts as present and is left untouched, whatever the letter case of its name.
    for (const Case& c : {Case{"Additional_NonMame_Info.dat", ""},
                          Case{"ADDITIONAL_NONMAME_INFO.DAT", "mine"}, Case{"WizSort.INI", ""}}) {
        SCOPED_TRACE(c.present);
        test::TempFolder program;
        program.write(std::string("TAVCFG/") + c.present, c.content);
        // A separate context over a fresh folder, sharing the fixture's dialogs and progress.
        Context other(program.path(), dialogs, progress);
        extract_builtin_data_files(other);

        EXPECT_EQ(program.read(std::string("TAVCFG/") + c.present), c.content);
        std::size_t entries = platform::list_folder(program.path() + "TAVCFG").size();
        EXPECT_EQ(entries, 2u);  // the present file and the other, extracted one
        EXPECT_FALSE(platform::file_exists(program.path() + "TAVCFG/Additional_NonMame_Info.zip"));
        EXPECT_FALSE(platform::file_exists(program.path() + "TAVCFG/wizsort.zip"));
    }
}

// Keys 22 and 24 set the copy and deleted-games folders, 26 the read-only deletion flag.
TEST_F(StartupTest, SettingsFileOverridesTheCopyAndDeleteDefaults) {
    make_known_install();
    folder.write("TAVCFG/settings.txt",
                 "TAVRIN.EXE SETTIMGS\r\n22,/games/copies/\r\n24,/games/bin/\r\n26,Y\r\n");
    start();

    EXPECT_EQ(ctx->settings.copytarget, "/games/copies/");
    EXPECT_EQ(ctx->settings.deletedgamesfolder, "/games/bin/");
    EXPECT_TRUE(ctx->settings.deletereadonly);
    // Keys absent from the file keep the start-up defaults.
    EXPECT_TRUE(ctx->settings.deletecopyfirst);
    EXPECT_TRUE(ctx->settings.deleteconfirmation);
    EXPECT_TRUE(ctx->settings.deletescreenshots);
    EXPECT_TRUE(ctx->settings.copyconfirmation);
    EXPECT_TRUE(ctx->settings.copyscreenshots);
}

TEST_F(StartupTest, ReshowLoadsNothing) {
    // With reshow set, start_up runs without an opened table, records no verb, clears the flag and
    // creates no storage folder.
    ctx->flags.reshow = true;
    fe.start_up();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(ctx->flags.reshow);
    EXPECT_FALSE(folder.exists("TAVCFG"));
}

TEST_F(StartupTest, EmptyCatalogueSelectsNothing) {
    // No saved list files: the table loads empty.
    make_known_install();
    start();
    EXPECT_FALSE(std::any_of(host.calls.begin(), host.calls.end(),
                             [](const std::string& c) { return c.rfind("select_game", 0) == 0; }));
    // The default options key shows the options were loaded even with no games.
    EXPECT_EQ(ctx->mameOptions.loadedKey, kDefaultOptionsKey);
    EXPECT_EQ(fe.game_count_label(), "0 Games");
}

TEST_F(StartupTest, GridLayoutIsRestoredWhenItsFileExists) {
    make_known_install();
    folder.write("TAVCFG/GRIDSTATUS1.txt", "layout");
    // The restore uses the file name found on disk together with the name "squirrel".
    const std::string restore = "restore_grid_layout(" + tavcfg() + "GRIDSTATUS1.txt,squirrel)";
    // The restore throws; the start-up must still reach its final set_busy(false).
    host.throwIn = {restore};
    start();
    // Its failure is ignored: loading ends normally.
    EXPECT_TRUE(host.called(restore));
    EXPECT_EQ(host.calls.back(), "set_busy(false)");
}

TEST_F(StartupTest, CancelledLoadEndsTheProgram) {
    make_known_install();
    save_catalogue({game("NES", "zelda.nes", "Zelda")});
    // Cancelling while the catalogue loads lets the load finish, then asks the host to exit and
    // drains events.
    host.actions["catalogue_detached"] = [&] { ctx->flags.loadcancelled = true; };
    start();

    EXPECT_EQ(host.between("catalogue_replaced(1)"),
              (Calls{"catalogue_replaced(1)", "request_exit", "process_events"}));
    EXPECT_TRUE(ctx->flags.terminating);
    EXPECT_TRUE(ctx->flags.loadcancelled);
}

TEST_F(StartupTest, RefusedPasswordEndsTheProgramBeforeAnythingIsLoaded) {
    // The password is refused before the splash shows or the storage is checked.
    host.passwordAccepted = false;
    start();
    EXPECT_EQ(host.between("unlocked(Startup)"), (Calls{"unlocked(Startup)", "request_exit"}));
    EXPECT_TRUE(ctx->flags.terminating);
    // No welcome scan for someone who does not know the password.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, FailingStepUnderTheSplashStillEndsTheLoading) {
    make_known_install();
    // Throwing inside the splashed part still closes the splash and gives the controls back, in
    // that order.
    host.throwIn = {"catalogue_detached"};
    start();
    EXPECT_EQ(host.between("catalogue_detached"),
              (Calls{"catalogue_detached", "show_splash(false)", "set_busy(false)"}));
}

TEST_F(StartupTest, FailingStepBeforeTheSplashIsSwallowed) {
    // The first verb of the start-up throws; an exception escaping start would fail the test, so
    // passing shows it was caught, and the splash never shows.
    host.throwIn = {"set_busy(true)"};
    EXPECT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(host.called("show_splash(true)"));
}

TEST_F(StartupTest, RecModeFlagFileIsDeleted) {
    make_known_install();
    // The lower-case recmode.txt is removed by a normal start-up.
    folder.write("TAVCFG/recmode.txt", "x");
    start();
    EXPECT_FALSE(folder.exists("TAVCFG/recmode.txt"));
}

// The display mode is applied with the settings' value, and the Re-sizeable
// mode comes back after the splash closes when the flag file was there.
TEST_F(StartupTest, DisplayModeIsAppliedFromTheSettingsAndTheResizeableModeResumes) {
    struct Case {
        bool flagFile;
        bool resumed;
    };
    // Each pass shuts down at its end, so the next pass opens the table again from a closed state.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.flagFile);
        make_known_install();
        folder.write("TAVCFG/settings.txt", "TAVRIN.EXE SETTIMGS\r\n32,3\r\n");
        // The upper-case flag file holding kRecModeLine makes the Re-sizeable mode resume after
        // the splash closes.
        if (c.flagFile) folder.write("TAVCFG/RECMODE.TXT", std::string(kRecModeLine) + "\r\n");
        start();
        EXPECT_EQ(host.appliedMode, 3);
        EXPECT_EQ(host.called("resume_display_mode"), c.resumed);
        if (c.resumed) {
            EXPECT_EQ(host.between("show_splash(false)"),
                      (Calls{"show_splash(false)", "set_busy(false)", "resume_display_mode"}));
        }
        // The flag file is removed in both passes.
        EXPECT_FALSE(folder.exists("TAVCFG/RECMODE.TXT"));
        fe.shut_down();
    }
}

TEST_F(StartupTest, ClosingInTheResizeableModeLeavesTheFlagFile) {
    // The flag file is written by shut_down only when the host reports the Re-sizeable mode, with
    // the fixed line shown below.
    for (const bool resizeable : {false, true}) {
        SCOPED_TRACE(resizeable);
        make_known_install();
        start();
        // Set after the start-up, so only shut_down reads it.
        host.resizeable = resizeable;
        fe.shut_down();
        EXPECT_EQ(folder.exists("TAVCFG/RECMODE.TXT"), resizeable);
        if (resizeable) {
            EXPECT_EQ(folder.read("TAVCFG/RECMODE.TXT"),
                      "Tavrin.exe form state flag file - this file can be safely deleted at any "
                      "time.\r\n");
        }
    }
}

// --- after the start-up ---

TEST_F(StartupTest, AGameScanClosesTheProgressWindowItOpened) {
    make_known_install();
    start();
    // Both refresh choices end in a game scan, since scanRuns is true.
    for (const auto choice : {RefreshChoice::GamesOnly, RefreshChoice::EmulatorsAndGames}) {
        SCOPED_TRACE(static_cast<int>(choice));
        host.refreshChoice = choice;
        host.scanRuns = true;
        // Reset before each pass, so a maximum above 0 proves this scan used the window and closed
        // it.
        progress.open = false;
        progress.maximum = 0;
        fe.refresh_command();
        EXPECT_GT(progress.maximum, 0);
        EXPECT_FALSE(progress.open);
    }
}

// --- how far tavrin-cli goes ---

TEST_F(StartupTest, TheRegistryStageLoadsNoOptionsAndNoCatalogue) {
    // The Registry stage stops before the options and catalogue: no games, the options key still
    // unknown, and starting() false.
    make_known_install();
    save_catalogue({game("NES", "zelda.nes", "Zelda")});
    start(Frontend::Stage::Registry);
    EXPECT_FALSE(host.called("catalogue_detached"));
    EXPECT_FALSE(host.called("show_splash(false)"));
    EXPECT_TRUE(ctx->games.empty());
    EXPECT_EQ(ctx->mameOptions.loadedKey, kUnknownOptionsKey);
    EXPECT_FALSE(fe.starting());
}

TEST_F(StartupTest, TheCatalogueStageSelectsNoGame) {
    make_known_install();
    save_catalogue({game("NES", "zelda.nes", "Zelda")});
    folder.write("TAVCFG/settings.txt", "TAVRIN.EXE SETTIMGS\r\n17,Zelda\r\n19,Zelda\r\n");
    // The Catalogue stage loads the games and options but skips selecting the last game played.
    start(Frontend::Stage::Catalogue);
    EXPECT_TRUE(host.called("catalogue_replaced(1)"));
    EXPECT_FALSE(host.called("select_game(0)"));
    EXPECT_EQ(ctx->mameOptions.loadedKey, kDefaultOptionsKey);
}

TEST_F(StartupTest, WithoutTheWelcomeAFirstStartScansNothing) {
    // Welcome::No turns a first run into a plain start: no message, no scan, firstrun false.
    start(Frontend::Stage::All, Frontend::Welcome::No);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(host.called("run_emulator_scan(true)"));
    EXPECT_FALSE(ctx->flags.firstrun);
}

// --- first run ---

TEST_F(StartupTest, MissingRegistryDeletesTheOldGameListAndWelcomes) {
    // Without emus.txt the old game list is deleted before the welcome.
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - \r\n");
    start();
    EXPECT_FALSE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);
    EXPECT_TRUE(host.called("run_emulator_scan(true)"));
    EXPECT_TRUE(ctx->flags.firstrun);
}

TEST_F(StartupTest, RegistryPresentInAnyCaseIsNotAFirstRun) {
    // An empty EMUS.TXT in upper case is enough to count as a known install, and the saved list is
    // kept.
    folder.write("TAVCFG/EMUS.TXT", "");
    save_catalogue({game("NES", "zelda.nes", "Zelda")});
    start();
    EXPECT_FALSE(host.called("run_emulator_scan(true)"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_FALSE(ctx->flags.firstrun);
}

TEST_F(StartupTest, UnwritableStorageSkipsTheFirstRun) {
    // A file where TAVCFG should be: nothing can be written there, even by root.
    folder.write("TAVCFG", "in the way");
    start();
    EXPECT_FALSE(host.called("run_emulator_scan(true)"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_EQ(folder.read("TAVCFG"), "in the way");
}

TEST_F(StartupTest, ReadOnlyModeWritesNothingAtStart) {
    // Read-only mode skips every start-up write: no extraction, no folders, no welcome, and even
    // RECMODE.TXT stays.
    ctx->flags.readonlymode = true;
    folder.write("TAVCFG/gameslst.txt", "keep");
    folder.write("TAVCFG/RECMODE.TXT", "x");
    start();
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt"), "keep");
    EXPECT_FALSE(platform::file_exists(tavcfg() + "emus.txt"));
    EXPECT_FALSE(platform::file_exists(tavcfg() + "wizsort.ini"));
    EXPECT_FALSE(platform::file_exists(tavcfg() + "Additional_NonMame_Info.dat"));
    EXPECT_FALSE(folder.exists("TAVCFG/Game_Copy_Folder"));
    EXPECT_FALSE(folder.exists("TAVCFG/Deleted_Games_Folder"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_TRUE(folder.exists("TAVCFG/RECMODE.TXT"));
}

// Saves killed before their rename leave ".NAME.XXXXXX" files in TAVCFG.
TEST_F(StartupTest, LeftoversOfUnfinishedSavesAreRemovedUnlessReadOnly) {
    // Leftovers have a leading dot, a known list file name and a six-character suffix of letters
    // or digits; the kept names break one of these or are a folder.
    const std::vector<std::string> leftovers = {".gameslst.txt.a1B2c3", ".lastgifo1.txt.Zz9yX8",
                                                ".settings.txt.000000"};
    // Not ours: other names, and a folder of that shape.
    const std::vector<std::string> kept = {"gameslst.txt.a1B2c3", ".hidden", ".notes.txt.abc",
                                           ".x.txt.ab-def", "notes.txt"};
    // The read-only pass runs first, so the leftovers it keeps are written again and then removed
    // by the normal pass.
    for (const bool readonly : {true, false}) {
        SCOPED_TRACE(readonly ? "read-only" : "normal");
        make_known_install();
        for (const auto& name : leftovers) folder.write("TAVCFG/" + name, "part of a save");
        for (const auto& name : kept) folder.write("TAVCFG/" + name, "keep");
        folder.mkdir("TAVCFG/.folder.abcdef");
        ctx->flags.readonlymode = readonly;
        start();
        for (const auto& name : leftovers)
            EXPECT_EQ(folder.exists("TAVCFG/" + name), readonly) << name;
        for (const auto& name : kept) EXPECT_TRUE(folder.exists("TAVCFG/" + name)) << name;
        EXPECT_TRUE(folder.exists("TAVCFG/.folder.abcdef"));
        fe.shut_down();
    }
}

// --- the read-only marker ---

class ReadOnlyMarkerTest : public test::ProgramTest {
protected:
    // The desktop folder is taken from XDG_DESKTOP_DIR; the old value is restored in the
    // destructor.
    ReadOnlyMarkerTest() : oldDesktop_(platform::get_env("XDG_DESKTOP_DIR")) {
        platform::set_env("XDG_DESKTOP_DIR", desktop.path());
    }
    ~ReadOnlyMarkerTest() override {
        platform::set_env("XDG_DESKTOP_DIR", oldDesktop_.value_or(""));
    }
    test::TempFolder desktop;

private:
    std::optional<std::string> oldDesktop_;
};

TEST_F(ReadOnlyMarkerTest, MarkerOnTheDesktopSwitchesOnReadOnlyMode) {
    // An empty marker file is enough; the desktop folder found is stored in the context.
    desktop.write("tavrinisreadonly.txt", "");
    ctx->flags.readonlymode = false;
    check_readonly_marker(*ctx);
    EXPECT_TRUE(ctx->flags.readonlymode);
    EXPECT_EQ(ctx->desktopFolder, desktop.path());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "File \"tavrinisreadonly.txt\" exists on your desktop - Tavrin.exe will\n"
              "function in read only mode.\n"
              "You must also set the TAVCFG and MAME folders (and all sub folders and files)\n"
              "read only attributes in order for this to work.");
}

TEST_F(ReadOnlyMarkerTest, NoMarkerNoMessage) {
    desktop.write("other.txt", "");
    // The check sets the flag from the marker alone, so an earlier true is cleared.
    ctx->flags.readonlymode = true;
    check_readonly_marker(*ctx);
    EXPECT_FALSE(ctx->flags.readonlymode);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, StartupErrorMessageNamesTheStorageFolder) {
    // The message names the storage folder under the program folder and the two table files to
    // delete.
    EXPECT_EQ(startup_error_message(*ctx, "disk full"),
              "Error: Tavrin.exe is unable to start up, the error is: -\ndisk full\n"
              "Check that you have full read/write access to folder " +
                  ctx->programFolder +
                  "TAVCFG/\n"
                  "also try deleting files \"GAMESTBL2.DAT\" and \"GAMESTBL2.IDX\".");
}

// --- shutdown ---

TEST_F(StartupTest, ShutdownSavesEverythingAndClosesTheTable) {
    make_known_install();
    start();
    ctx->games = {game("NES", "zelda.nes", "Zelda")};
    ctx->lastUniqueNumber = 1;
    ctx->flags.gamelistchanged = true;
    host.calls.clear();
    fe.shut_down();

    // The grid layout is saved under the lower-case name with an upper-case extension, then
    // pictures are dropped and the catalogue detached.
    EXPECT_EQ(host.calls, (Calls{"save_grid_layout(" + tavcfg() + "gridstatus1.TXT,squirrel)",
                                 "forget_pictures", "catalogue_detached"}));
    EXPECT_TRUE(folder.exists("TAVCFG/settings.txt"));
    EXPECT_TRUE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_TRUE(ctx->games.empty());
    // Both the front end and the context lose the table.
    EXPECT_EQ(fe.table(), nullptr);
    EXPECT_EQ(ctx->table, nullptr);
}

TEST_F(StartupTest, ShutdownTellsTheUserWhenTheGameListCannotBeSaved) {
    make_known_install();
    save_catalogue({game("NES", "zelda.nes", "Zelda")});
    const std::string before = folder.read("TAVCFG/gameslst.txt");
    start();
    ctx->games = {game("NES", "mario.nes", "Mario"), game("NES", "contra.nes", "Contra")};
    ctx->flags.gamelistchanged = true;
    dialogs.shown.clear();
    {
        // Writes under TAVCFG fail only while `faults` is in scope, so the shutdown's save fails
        // and the old file survives.
        platform::testing::FaultInjection faults;
        faults.writing_fails(tavcfg());
        fe.shut_down();
    }
    ASSERT_EQ(messages(),
              std::vector<std::string>{
                  "The game list could not be saved:\nCannot create a file in \"" + tavcfg() +
                  "\".\nThe next start will show the games as they were last saved."});
    // The failure is reported with the error icon and the table is still closed.
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Error);
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt"), before);
    EXPECT_EQ(fe.table(), nullptr);
}

TEST_F(StartupTest, ShutdownReachesItsEndWhenEveryStepFails) {
    make_known_install();
    start();
    host.calls.clear();
    // Every verb throws, yet each shutdown step is still tried in order and no exception escapes.
    host.throwIn = {"*"};
    EXPECT_NO_THROW(fe.shut_down());
    EXPECT_EQ(host.calls, (Calls{"save_grid_layout(" + tavcfg() + "gridstatus1.TXT,squirrel)",
                                 "forget_pictures", "catalogue_detached"}));
}

TEST_F(StartupTest, ShutdownInReadOnlyModeWritesNothing) {
    make_known_install();
    ctx->flags.readonlymode = true;
    start();
    ctx->games = {game("NES", "zelda.nes", "Zelda")};
    ctx->flags.gamelistchanged = true;
    host.calls.clear();
    fe.shut_down();
    // Read-only mode skips the grid layout, settings and game list saves but still closes the
    // table.
    EXPECT_FALSE(host.called("save_grid_layout(" + tavcfg() + "gridstatus1.TXT,squirrel)"));
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));
    EXPECT_FALSE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_EQ(fe.table(), nullptr);
}

}  // namespace
}  // namespace tav
