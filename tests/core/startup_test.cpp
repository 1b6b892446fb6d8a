/*
 * Drives the front end's start-up and shutdown sequences through RecordingSteps. RecordingSteps
 * implements every StartupSteps hook by appending the hook's name, with its arguments, to calls.
 * Each test then compares the exact hook order against an expected list. StartupTest builds on
 * test::ProgramTest, whose ctx, folder and dialogs give each test a program folder on disk and a
 * record of the messages shown. The sequences write real files under TAVCFG there, and the tests
 * inspect those files afterwards. Branches are chosen through flags in ctx and fields of
 * RecordingSteps: first run, reshow, cancelled load, refused password, read-only mode and
 * resizeable mode.
 */
#include "frontend/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "config/settings.h"
#include "data/builtin_archives.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace tav {
namespace {

using Calls = std::vector<std::string>;

// Records every step by name; a step can be given an action or made to throw.
class RecordingSteps : public StartupSteps {
public:
    // Keeps the context by reference, so the context must outlive these steps. The settings and
    // sound hooks write through it.
    explicit RecordingSteps(Context& ctx) : ctx_(ctx) {}

    // Each hook call, in order, with its arguments baked into the text, such as
    // "load_settings(true)". Tests match these whole strings.
    Calls calls;
    // Keyed by the recorded name. The action runs after recording and before any throw, which lets
    // a test change ctx partway through a sequence.
    std::map<std::string, std::function<void()>> actions;
    // Matched against the full recorded name, arguments included.
    std::vector<std::string> throwIn;  // "*" throws in every step
    // Copied into ctx.flags.soundsavailable by start_sounds. This is how the ready-sound branch
    // learns whether sound works.
    bool soundWorks = false;
    // Returned by ask_startup_password. False makes the start-up terminate the application right
    // after asking.
    bool passwordAccepted = true;
    // Returned by leave_resizeable_mode during shutdown. True leads to the RECMODE.TXT flag file
    // being written, unless read-only mode is on.
    bool resizeable = false;
    bool muted = false;
    // Returned by current_romname. When it is empty, no game's settings are loaded and the find
    // entry is not applied.
    std::optional<std::string> romname;
    // While false, the settings hooks only record, so the defaults the sequence sets stay as they
    // are.
    bool realSettings = false;  // load_settings and save_settings do the real work

    void stop_skin_effect_timer() override { rec("stop_skin_effect_timer"); }
    void reset_display_mode_animations() override { rec("reset_display_mode_animations"); }
    void switch_to_correct_form() override { rec("switch_to_correct_form"); }
    void clear_screenshot_folders() override { rec("clear_screenshot_folders"); }
    void set_default_folder_settings() override { rec("set_default_folder_settings"); }
    void clear_loaded_game_options() override { rec("clear_loaded_game_options"); }
    void reset_main_form_state() override { rec("reset_main_form_state"); }
    void disable_form_controls() override { rec("disable_form_controls"); }
    void load_settings(bool refresh) override {
        rec(std::string("load_settings(") + (refresh ? "true" : "false") + ")");
        if (realSettings) tav::load_settings(ctx_, refresh);
    }
    void start_sounds() override {
        rec("start_sounds");
        ctx_.flags.soundsavailable = soundWorks;
    }
    bool ask_startup_password() override {
        rec("ask_startup_password");
        return passwordAccepted;
    }
    void setup_startup_sound_check_box() override { rec("setup_startup_sound_check_box"); }
    void show_splash() override { rec("show_splash"); }
    void stop_sound_timer() override { rec("stop_sound_timer"); }
    void emulator_scan_dialog_automatic() override { rec("emulator_scan_dialog_automatic"); }
    void scan_for_games() override { rec("scan_for_games"); }
    void keep_background_picture() override { rec("keep_background_picture"); }
    void empty_game_list() override { rec("empty_game_list"); }
    void remember_picture_box_geometry() override { rec("remember_picture_box_geometry"); }
    void load_other_emu_settings() override { rec("load_other_emu_settings"); }
    void show_current_emulator_in_options() override { rec("show_current_emulator_in_options"); }
    void remove_readonly_attributes_from_system_files() override {
        rec("remove_readonly_attributes_from_system_files");
    }
    void set_factory_default_game_values() override { rec("set_factory_default_game_values"); }
    void load_mame_game_settings(const std::string& name) override {
        rec("load_mame_game_settings(" + name + ")");
    }
    void catalogue_refresh(bool allow) override {
        rec(std::string("catalogue_refresh(") + (allow ? "true" : "false") + ")");
    }
    void restore_grid_layout(const std::string& file, const std::string& name) override {
        // Records the file in absolute form, so tests can build the same name from tavcfg()
        // whatever form the sequence passes.
        rec("restore_grid_layout(" + platform::absolute_path(file) + "," + name + ")");
    }
    void init_big_menu() override { rec("init_big_menu"); }
    // Runs after init_big_menu. Its answer decides whether a second load_mame_game_settings call
    // follows.
    std::optional<std::string> current_romname() override {
        rec("current_romname");
        return romname;
    }
    void apply_current_find_entry() override { rec("apply_current_find_entry"); }
    void stop_sounds() override { rec("stop_sounds"); }
    void terminate_application() override { rec("terminate_application"); }
    void process_pending_messages() override { rec("process_pending_messages"); }
    void close_splash() override { rec("close_splash"); }
    void enable_form_controls() override { rec("enable_form_controls"); }
    void start_display_mode_timer() override { rec("start_display_mode_timer"); }
    bool sounds_muted() override {
        rec("sounds_muted");
        return muted;
    }
    void play_ready_sound() override { rec("play_ready_sound"); }

    void stop_picture_switch_timer() override { rec("stop_picture_switch_timer"); }
    bool leave_resizeable_mode() override {
        rec("leave_resizeable_mode");
        return resizeable;
    }
    void big_menu_close_down() override { rec("big_menu_close_down"); }
    void clear_big_menu_resizeable_mark() override { rec("clear_big_menu_resizeable_mark"); }
    void release_background_picture() override { rec("release_background_picture"); }
    void save_settings() override {
        rec("save_settings");
        if (realSettings) tav::save_settings(ctx_);
    }
    void save_catalogue() override { rec("save_catalogue"); }
    // Records the file exactly as passed, so the shutdown tests see the letter case the sequence
    // builds, "gridstatus1.TXT".
    void save_grid_layout(const std::string& file, const std::string& name) override {
        rec("save_grid_layout(" + file + "," + name + ")");
    }
    void kill_redundant_temp_files() override { rec("kill_redundant_temp_files"); }
    void close_game_table() override { rec("close_game_table"); }

    // Looks for an exact match, arguments included. Repeated calls count as one.
    bool called(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

private:
    // Records first, then runs any action, then throws if the name or "*" is listed. A failing
    // hook therefore still appears in calls, and its action still runs.
    void rec(const std::string& name) {
        calls.push_back(name);
        if (auto it = actions.find(name); it != actions.end()) it->second();
        if (std::find(throwIn.begin(), throwIn.end(), name) != throwIn.end() ||
            std::find(throwIn.begin(), throwIn.end(), "*") != throwIn.end())
            throw std::runtime_error("step failed: " + name);
    }

    Context& ctx_;
};

// Tests compare the texts of the shown dialogs against this text character for character.
const std::string kWelcome =
    "Welcome to Tavrin.exe - Emulator Front End.\n"
    "The program will now scan your drive for known emulators.\n"
    "Please click \"OK\" to continue.\n"
    "Note: You can repeat this process at any time by clicking the Refresh\n"
    "button.";

class StartupTest : public test::ProgramTest {
protected:
    // The ProgramTest base is built before this member, so *ctx is already valid here.
    StartupTest() : steps(*ctx) {}

    // A program folder that has been run before: not a first run.
    void make_known_install() { folder.write("TAVCFG/emus.txt", "\r\n"); }

    // Texts come out in the order the dialogs were shown.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : dialogs.shown) texts.push_back(m.text);
        return texts;
    }

    RecordingSteps steps;
};

// --- the order of the start-up ---

TEST_F(StartupTest, NormalStartRunsEveryStepInOrder) {
    make_known_install();
    steps.romname = "pacman";
    run_startup_sequence(*ctx, steps);

    // load_settings(true) runs twice: once before the password prompt and again under the splash.
    // With romname set, the default game settings are followed by "pacman" and then the find
    // entry. There is no play_ready_sound, because soundWorks is false. catalogue_refresh appears
    // because emus.txt exists.
    const Calls expected = {
        "stop_skin_effect_timer",
        "reset_display_mode_animations",
        "clear_screenshot_folders",
        "set_default_folder_settings",
        "clear_loaded_game_options",
        "reset_main_form_state",
        "disable_form_controls",
        "load_settings(true)",
        "start_sounds",
        "ask_startup_password",
        "setup_startup_sound_check_box",
        "show_splash",
        "keep_background_picture",
        "empty_game_list",
        "remember_picture_box_geometry",
        "load_settings(true)",
        "switch_to_correct_form",
        "load_other_emu_settings",
        "show_current_emulator_in_options",
        "remove_readonly_attributes_from_system_files",
        "set_factory_default_game_values",
        "load_mame_game_settings(default)",
        "catalogue_refresh(true)",
        "init_big_menu",
        "current_romname",
        "load_mame_game_settings(pacman)",
        "apply_current_find_entry",
        "close_splash",
        "enable_form_controls",
        "stop_sound_timer",
    };
    EXPECT_EQ(steps.calls, expected);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(ctx->flags.ready);
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_FALSE(ctx->flags.terminating);
    // Start-up also moves the process's current folder to the program folder.
    EXPECT_EQ(platform::current_folder(), ctx->programFolder);
}

TEST_F(StartupTest, FirstStartScansInsteadOfLoadingTheCatalogue) {
    run_startup_sequence(*ctx, steps);

    // Takes the calls strictly between show_splash and close_splash.
    const Calls underSplash(std::find(steps.calls.begin(), steps.calls.end(), "show_splash") + 1,
                            std::find(steps.calls.begin(), steps.calls.end(), "close_splash"));
    // With no emus.txt, three steps come right after the splash appears: stopping the sound timer,
    // the emulator scan and the game scan. empty_game_list and catalogue_refresh are then absent.
    // No romname is set, so only the default game settings load.
    const Calls expected = {
        "stop_sound_timer",
        "emulator_scan_dialog_automatic",
        "scan_for_games",
        "keep_background_picture",
        "remember_picture_box_geometry",
        "load_settings(true)",
        "switch_to_correct_form",
        "load_other_emu_settings",
        "show_current_emulator_in_options",
        "remove_readonly_attributes_from_system_files",
        "set_factory_default_game_values",
        "load_mame_game_settings(default)",
        "init_big_menu",
        "current_romname",
    };
    EXPECT_EQ(underSplash, expected);
    EXPECT_TRUE(ctx->flags.firstrun);
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
}

// TAVCFG is absent, so this run is a first run and the sequence creates the storage layout.
TEST_F(StartupTest, FirstStartCreatesTheStorageLayout) {
    ASSERT_FALSE(folder.exists("TAVCFG"));
    run_startup_sequence(*ctx, steps);

    EXPECT_TRUE(platform::folder_exists(tavcfg() + "Game_Copy_Folder"));
    EXPECT_TRUE(platform::folder_exists(tavcfg() + "Deleted_Games_Folder"));
    // Both defaults are absolute and end in a separator.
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
    folder.mkdir("tavcfg");
    run_startup_sequence(*ctx, steps);
    // A single entry in the program folder means no second TAVCFG was made beside "tavcfg".
    EXPECT_EQ(platform::list_folder(folder.path()).size(), 1u);
    EXPECT_TRUE(folder.exists("tavcfg/Game_Copy_Folder"));
    EXPECT_TRUE(folder.exists("tavcfg/Deleted_Games_Folder"));
    EXPECT_TRUE(folder.exists("tavcfg/wizsort.ini"));
    EXPECT_TRUE(folder.exists("tavcfg/Additional_NonMame_Info.dat"));
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
}

TEST_F(StartupTest, ExtractedFilesComeFromTheBuiltInArchives) {
    // Called directly, outside the sequence, to look at the extracted text alone.
    extract_builtin_data_files(*ctx);
    const std::string ini = folder.read("TAVCFG/wizsort.ini");
    const std::string dat = folder.read("TAVCFG/Additional_NonMame_Info.dat");
    // Both are the archives' text, not the archives themselves.
    EXPECT_NE(ini.substr(0, 2), "PK");
    EXPECT_NE(dat.substr(0, 2), "PK");
    // The extracted text is larger than its compressed archive.
    EXPECT_GT(ini.size(), data::wizsort_zip().size());
    EXPECT_GT(dat.size(), data::additional_nonmame_info_zip().size());
}

TEST_F(StartupTest, PresentDataFilesAreNotReplaced) {
    // Present in any letter case, even empty.
    struct Case {
        const char* present;
        const char* content;
    };
    // Empty content still counts as present, and so does "mine". Each file must survive byte for
    // byte.
    for (const Case& c : {Case{"Additional_NonMame_Info.dat", ""},
                          Case{"ADDITIONAL_NONMAME_INFO.DAT", "mine"}, Case{"WizSort.INI", ""}}) {
        SCOPED_TRACE(c.present);
        test::TempFolder program;
        program.write(std::string("TAVCFG/") + c.present, c.content);
        // A separate Context for this folder, sharing the fixture's dialogs and progress.
        Context other(program.path(), dialogs, progress);
        extract_builtin_data_files(other);

        EXPECT_EQ(program.read(std::string("TAVCFG/") + c.present), c.content);
        std::size_t entries = platform::list_folder(program.path() + "TAVCFG").size();
        // Exactly two entries: no second copy in another letter case and no leftover zip.
        EXPECT_EQ(entries, 2u);  // the present file and the other, extracted one
        EXPECT_FALSE(platform::file_exists(program.path() + "TAVCFG/Additional_NonMame_Info.zip"));
        EXPECT_FALSE(platform::file_exists(program.path() + "TAVCFG/wizsort.zip"));
    }
}

TEST_F(StartupTest, SettingsFileOverridesTheCopyAndDeleteDefaults) {
    make_known_install();
    // With realSettings, load_settings reads this file. The checks below tie key 22 to copytarget,
    // 24 to deletedgamesfolder and 26 with value Y to deletereadonly.
    folder.write("TAVCFG/settings.txt",
                 "TAVRIN.EXE SETTIMGS\r\n22,/games/copies/\r\n24,/games/bin/\r\n26,Y\r\n");
    steps.realSettings = true;
    run_startup_sequence(*ctx, steps);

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

TEST_F(StartupTest, ReshowOnlySwitchesTheForm) {
    // Reshow skips everything after the form switch, clears the flag and writes nothing to disk.
    ctx->flags.reshow = true;
    run_startup_sequence(*ctx, steps);
    EXPECT_EQ(steps.calls, (Calls{"stop_skin_effect_timer", "reset_display_mode_animations",
                                  "switch_to_correct_form"}));
    EXPECT_FALSE(ctx->flags.reshow);
    EXPECT_FALSE(folder.exists("TAVCFG"));
}

TEST_F(StartupTest, EmptyGameTableSkipsTheCurrentGame) {
    make_known_install();
    // No romname is set, so after current_romname the find entry is skipped and the game settings
    // load only once.
    run_startup_sequence(*ctx, steps);
    EXPECT_TRUE(steps.called("current_romname"));
    EXPECT_FALSE(steps.called("apply_current_find_entry"));
    EXPECT_EQ(
        std::count(steps.calls.begin(), steps.calls.end(), "load_mame_game_settings(default)"), 1);
}

TEST_F(StartupTest, GridLayoutIsRestoredWhenItsFileExists) {
    make_known_install();
    folder.write("TAVCFG/GRIDSTATUS1.txt", "layout");
    // This name matches the absolute path recorded by restore_grid_layout, so only the restore
    // throws.
    steps.throwIn = {"restore_grid_layout(" + tavcfg() + "GRIDSTATUS1.txt,squirrel)"};
    run_startup_sequence(*ctx, steps);
    // Its failure is ignored: the big menu still starts and loading ends normally.
    EXPECT_TRUE(steps.called("restore_grid_layout(" + tavcfg() + "GRIDSTATUS1.txt,squirrel)"));
    EXPECT_TRUE(steps.called("init_big_menu"));
    EXPECT_TRUE(steps.called("enable_form_controls"));
}

// --- sounds and the end of loading ---

TEST_F(StartupTest, ReadySoundPlaysOnlyWhenSoundsWorkAndAreNotMuted) {
    struct Case {
        bool works, muted, ready;
    };
    // Only working, unmuted sound plays the ready sound. This is checked with start_sounds setting
    // soundsavailable and sounds_muted returning muted.
    for (const Case& c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "works " << c.works << " muted " << c.muted);
        // A fresh recorder for each case, run against the same ctx.
        RecordingSteps s(*ctx);
        s.soundWorks = c.works;
        s.muted = c.muted;
        run_startup_sequence(*ctx, s);
        EXPECT_EQ(s.called("play_ready_sound"), c.ready);
    }
}

TEST_F(StartupTest, CancelledLoadEndsTheProgramWithoutTheReadySound) {
    make_known_install();
    steps.soundWorks = true;
    steps.romname = "pacman";
    // Marking the load as cancelled during the catalogue refresh takes the terminating branch once
    // init_big_menu is done.
    steps.actions["catalogue_refresh(true)"] = [&] { ctx->flags.loadcancelled = true; };
    run_startup_sequence(*ctx, steps);

    const Calls tail(std::find(steps.calls.begin(), steps.calls.end(), "init_big_menu"),
                     steps.calls.end());
    // After a cancel, current_romname is never asked, the splash is not closed and the controls
    // stay disabled. The sounds stop before the application is terminated and pending messages are
    // pumped.
    EXPECT_EQ(tail, (Calls{"init_big_menu", "stop_sound_timer", "stop_sounds",
                           "terminate_application", "process_pending_messages"}));
    EXPECT_TRUE(ctx->flags.terminating);
    EXPECT_TRUE(ctx->flags.loadcancelled);
}

TEST_F(StartupTest, RefusedPasswordEndsTheProgramBeforeAnythingIsLoaded) {
    steps.passwordAccepted = false;
    run_startup_sequence(*ctx, steps);
    const Calls tail(std::find(steps.calls.begin(), steps.calls.end(), "ask_startup_password"),
                     steps.calls.end());
    // Nothing runs after terminate_application, not even the splash or the first-run check.
    EXPECT_EQ(tail, (Calls{"ask_startup_password", "terminate_application"}));
    EXPECT_TRUE(ctx->flags.terminating);
    // No welcome scan for someone who does not know the password.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, FailingStepUnderTheSplashStillEndsTheLoading) {
    make_known_install();
    steps.throwIn = {"load_other_emu_settings"};
    run_startup_sequence(*ctx, steps);
    const Calls tail(std::find(steps.calls.begin(), steps.calls.end(), "load_other_emu_settings"),
                     steps.calls.end());
    // The remaining loading steps are skipped, but closing the splash, re-enabling the controls
    // and stopping the sound timer still run.
    EXPECT_EQ(tail, (Calls{"load_other_emu_settings", "close_splash", "enable_form_controls",
                           "stop_sound_timer"}));
}

TEST_F(StartupTest, FailingStepBeforeTheSplashIsSwallowed) {
    steps.throwIn = {"disable_form_controls"};
    // The failure is caught inside the sequence. It returns normally without showing the splash.
    EXPECT_NO_THROW(run_startup_sequence(*ctx, steps));
    EXPECT_FALSE(steps.called("show_splash"));
}

TEST_F(StartupTest, RecModeFlagFileIsDeletedAndStartsTheDisplayModeTimer) {
    make_known_install();
    // The flag file is written in lower case here, while shutdown writes RECMODE.TXT. Finding it
    // regardless of case is part of the check.
    folder.write("TAVCFG/recmode.txt", "x");
    run_startup_sequence(*ctx, steps);
    EXPECT_TRUE(steps.called("start_display_mode_timer"));
    EXPECT_FALSE(folder.exists("TAVCFG/recmode.txt"));
}

// --- first run ---

TEST_F(StartupTest, MissingRegistryDeletesTheOldGameListAndWelcomes) {
    folder.write("TAVCFG/gameslst.txt", "Tavrin.exe Games List - \r\n");
    // Runs the first-run check alone. Without emus.txt, the old game list is deleted, the welcome
    // is shown with an OK button and the scans follow.
    first_run_check(*ctx, steps);
    EXPECT_FALSE(folder.exists("TAVCFG/gameslst.txt"));
    EXPECT_EQ(messages(), std::vector<std::string>{kWelcome});
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(steps.calls,
              (Calls{"stop_sound_timer", "emulator_scan_dialog_automatic", "scan_for_games"}));
    EXPECT_TRUE(ctx->flags.firstrun);
}

TEST_F(StartupTest, RegistryPresentInAnyCaseIsNotAFirstRun) {
    // EMUS.TXT in upper case still counts, so nothing is called, shown or deleted.
    folder.write("TAVCFG/EMUS.TXT", "");
    folder.write("TAVCFG/gameslst.txt", "keep");
    first_run_check(*ctx, steps);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt"), "keep");
    EXPECT_FALSE(ctx->flags.firstrun);
}

TEST_F(StartupTest, UnwritableStorageSkipsTheFirstRun) {
    // A file where TAVCFG should be: nothing can be written there, even by root.
    folder.write("TAVCFG", "in the way");
    // The check gives up quietly: no dialog, no scan and no first-run flag, and the blocking file
    // is left untouched.
    first_run_check(*ctx, steps);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_EQ(folder.read("TAVCFG"), "in the way");
}

TEST_F(StartupTest, ReadOnlyModeWritesNothingAtStart) {
    ctx->flags.readonlymode = true;
    folder.write("TAVCFG/gameslst.txt", "keep");
    folder.write("TAVCFG/RECMODE.TXT", "x");
    // In read-only mode nothing is written or deleted and no first run happens. The flag file
    // still starts the display mode timer, but the file is kept.
    run_startup_sequence(*ctx, steps);
    EXPECT_EQ(folder.read("TAVCFG/gameslst.txt"), "keep");
    EXPECT_FALSE(platform::file_exists(tavcfg() + "emus.txt"));
    EXPECT_FALSE(platform::file_exists(tavcfg() + "wizsort.ini"));
    EXPECT_FALSE(platform::file_exists(tavcfg() + "Additional_NonMame_Info.dat"));
    EXPECT_FALSE(folder.exists("TAVCFG/Game_Copy_Folder"));
    EXPECT_FALSE(folder.exists("TAVCFG/Deleted_Games_Folder"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(ctx->flags.firstrun);
    EXPECT_TRUE(folder.exists("TAVCFG/RECMODE.TXT"));
    EXPECT_TRUE(steps.called("start_display_mode_timer"));
}

// --- the read-only marker ---

class ReadOnlyMarkerTest : public test::ProgramTest {
protected:
    // Saves the current XDG_DESKTOP_DIR and points it at a temporary folder, so the marker is
    // looked for there.
    ReadOnlyMarkerTest() : oldDesktop_(platform::get_env("XDG_DESKTOP_DIR")) {
        platform::set_env("XDG_DESKTOP_DIR", desktop.path());
    }
    ~ReadOnlyMarkerTest() override {
        // A variable that was unset before comes back as an empty string, not unset.
        platform::set_env("XDG_DESKTOP_DIR", oldDesktop_.value_or(""));
    }
    test::TempFolder desktop;

private:
    std::optional<std::string> oldDesktop_;
};

TEST_F(ReadOnlyMarkerTest, MarkerOnTheDesktopSwitchesOnReadOnlyMode) {
    desktop.write("tavrinisreadonly.txt", "");
    ctx->flags.readonlymode = false;
    // Finding the marker switches read-only mode on, stores the desktop folder in ctx and shows
    // one message.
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
    ctx->flags.readonlymode = true;
    // Without the marker, read-only mode is switched off even if it was on before.
    check_readonly_marker(*ctx);
    EXPECT_FALSE(ctx->flags.readonlymode);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, StartupErrorMessageNamesTheStorageFolder) {
    // The message names the program folder with "TAVCFG/" appended, so it follows whichever folder
    // the context was given.
    EXPECT_EQ(startup_error_message(*ctx, "disk full"),
              "Error: Tavrin.exe is unable to start up, the error is: -\ndisk full\n"
              "Check that you have full read/write access to folder " +
                  ctx->programFolder +
                  "TAVCFG/\n"
                  "also try deleting files \"GAMESTBL2.DAT\" and \"GAMESTBL2.IDX\".");
}

// --- shutdown ---

TEST_F(StartupTest, ShutdownRunsEveryStepInOrder) {
    run_shutdown_sequence(*ctx, steps);
    // With resizeable false, no clear_big_menu_resizeable_mark call and no flag file appear. The
    // layout file is passed in the exact case "gridstatus1.TXT".
    EXPECT_EQ(
        steps.calls,
        (Calls{"stop_picture_switch_timer", "leave_resizeable_mode", "big_menu_close_down",
               "release_background_picture", "save_settings", "save_catalogue",
               "save_grid_layout(" + tavcfg() + "gridstatus1.TXT,squirrel)", "empty_game_list",
               "kill_redundant_temp_files", "clear_screenshot_folders", "close_game_table"}));
    EXPECT_FALSE(folder.exists("TAVCFG/RECMODE.TXT"));
}

TEST_F(StartupTest, ShutdownReachesItsEndWhenEveryStepFails) {
    steps.throwIn = {"*"};
    // Each step's failure is caught on its own, so every later step still runs and nothing
    // escapes.
    EXPECT_NO_THROW(run_shutdown_sequence(*ctx, steps));
    EXPECT_EQ(
        steps.calls,
        (Calls{"stop_picture_switch_timer", "leave_resizeable_mode", "big_menu_close_down",
               "release_background_picture", "save_settings", "save_catalogue",
               "save_grid_layout(" + tavcfg() + "gridstatus1.TXT,squirrel)", "empty_game_list",
               "kill_redundant_temp_files", "clear_screenshot_folders", "close_game_table"}));
}

TEST_F(StartupTest, ShutdownKeepsTheResizeableModeWhenTheBigMenuFails) {
    folder.mkdir("TAVCFG");
    steps.resizeable = true;
    steps.throwIn = {"big_menu_close_down"};
    // The big menu failure does not stop the flag file from being written or the mark from being
    // cleared. Shutdown still ends with close_game_table.
    run_shutdown_sequence(*ctx, steps);
    EXPECT_TRUE(folder.exists("TAVCFG/RECMODE.TXT"));
    EXPECT_TRUE(steps.called("clear_big_menu_resizeable_mark"));
    EXPECT_EQ(steps.calls.back(), "close_game_table");
}

TEST_F(StartupTest, ShutdownInResizeableModeLeavesTheFlagFile) {
    folder.mkdir("TAVCFG");
    steps.resizeable = true;
    run_shutdown_sequence(*ctx, steps);
    // The flag file text ends in CRLF.
    EXPECT_EQ(folder.read("TAVCFG/RECMODE.TXT"),
              "Tavrin.exe form state flag file - this file can be safely deleted at any "
              "time.\r\n");
    // The mark is cleared right after the big menu closes, before anything is saved.
    const Calls head(steps.calls.begin(), steps.calls.begin() + 4);
    EXPECT_EQ(head, (Calls{"stop_picture_switch_timer", "leave_resizeable_mode",
                           "big_menu_close_down", "clear_big_menu_resizeable_mark"}));
}

TEST_F(StartupTest, ShutdownInReadOnlyModeSavesNoLayoutAndNoFlagFile) {
    folder.mkdir("TAVCFG");
    ctx->flags.readonlymode = true;
    steps.resizeable = true;
    run_shutdown_sequence(*ctx, steps);
    // Read-only mode skips both the grid layout save and the flag file, even when resizeable.
    // Settings are still saved and the table is closed.
    EXPECT_FALSE(folder.exists("TAVCFG/RECMODE.TXT"));
    EXPECT_TRUE(std::none_of(steps.calls.begin(), steps.calls.end(), [](const std::string& c) {
        return c.rfind("save_grid_layout", 0) == 0;
    }));
    EXPECT_TRUE(steps.called("save_settings"));
    EXPECT_TRUE(steps.called("close_game_table"));
}

}  // namespace
}  // namespace tav
