#include "core/startup.h"

#include <span>

#include "core/paths.h"
#include "core/storage.h"
#include "core/zip.h"
#include "data/builtin_archives.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kReadOnlyMessage =
    "File \"tavrinisreadonly.txt\" exists on your desktop - Tavrin.exe will\n"
    "function in read only mode.\n"
    "You must also set the TAVCFG and MAME folders (and all sub folders and files)\n"
    "read only attributes in order for this to work.";

constexpr const char* kWelcomeMessage =
    "Welcome to Tavrin.exe - Emulator Front End.\n"
    "The program will now scan your drive for known emulators.\n"
    "Please click \"OK\" to continue.\n"
    "Note: You can repeat this process at any time by clicking the Refresh\n"
    "button.";

constexpr const char* kRecModeLine =
    "Tavrin.exe form state flag file - this file can be safely deleted at any time.\r\n";

// Runs one step and swallows whatever it throws: a failing step is skipped
// and the sequence goes on with the next.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// TAVCFG as it is on disk, in whatever letter case, else as the program names it.
std::string storage_folder(const Context& ctx) {
    if (auto real = platform::find_existing(ctx.tavcfg()); real && platform::folder_exists(*real))
        return with_separator(*real);
    return ctx.tavcfg();
}

// Creates TAVCFG/<name>/ (TAVCFG too, on a first start) and answers its path.
std::string make_tavcfg_subfolder(Context& ctx, const char* name) {
    make_folder(ctx.tavcfg());
    const std::string folder = storage_folder(ctx) + name;
    make_folder(folder);
    return folder;
}

void extract_one(Context& ctx, const std::string& fileName, const std::string& zipName,
                 std::span<const unsigned char> archive) {
    const std::string target = storage_folder(ctx) + fileName;
    if (platform::file_exists(target)) return;
    const std::string zipPath = storage_folder(ctx) + zipName;
    const std::string bytes(reinterpret_cast<const char*>(archive.data()), archive.size());
    if (platform::replace_file_atomically(zipPath, bytes))
        extract_single_file(ctx, zipPath, target, false);
    platform::remove_file(zipPath);
}

// Steps 14 to 25: the part of the start-up that runs under the splash.
void load_under_splash(Context& ctx, StartupSteps& steps) {
    if (!ctx.flags.readonlymode) make_folder(ctx.tavcfg());
    first_run_check(ctx, steps);

    steps.keep_background_picture();
    if (!ctx.flags.firstrun) steps.empty_game_list();
    steps.remember_picture_box_geometry();
    steps.load_settings(true);
    steps.switch_to_correct_form();
    steps.load_other_emu_settings();
    steps.show_current_emulator_in_options();
    steps.remove_readonly_attributes_from_system_files();
    steps.set_factory_default_game_values();
    steps.load_mame_game_settings("default");

    // After a first run the welcome scan has already rebuilt the catalogue.
    if (!ctx.flags.firstrun) steps.catalogue_refresh(true);

    if (auto grid = platform::find_existing(storage_folder(ctx) + kGridLayoutFile))
        guarded([&] { steps.restore_grid_layout(*grid, kGridLayoutName); });
    guarded([&] { steps.init_big_menu(); });

    if (!ctx.flags.terminating && !ctx.flags.loadcancelled) {
        if (auto romname = steps.current_romname()) {
            steps.load_mame_game_settings(*romname);
            steps.apply_current_find_entry();
        }
    }
}

// Step 26: end the program after a cancelled load, or close the splash and
// hand the window to the user.
void finish_startup(Context& ctx, StartupSteps& steps) {
    if (ctx.flags.loadcancelled) {
        steps.stop_sound_timer();
        if (ctx.flags.soundsavailable) steps.stop_sounds();
        ctx.flags.terminating = true;
        steps.terminate_application();
        steps.process_pending_messages();
    }
    if (ctx.flags.terminating) return;
    steps.close_splash();
    steps.enable_form_controls();
    steps.stop_sound_timer();
    ctx.flags.loadcancelled = false;
    if (auto recmode = platform::find_existing(storage_folder(ctx) + kRecModeFile)) {
        // The flag file stays in read-only mode; the mode it asks for still applies.
        if (!ctx.flags.readonlymode) platform::remove_file(*recmode);
        steps.start_display_mode_timer();
    }
    if (ctx.flags.soundsavailable && !steps.sounds_muted()) steps.play_ready_sound();
}

void run_startup_steps(Context& ctx, StartupSteps& steps) {
    ctx.flags.firstrun = false;
    ctx.lastUniqueNumber = 0;
    steps.clear_screenshot_folders();
    steps.set_default_folder_settings();

    // The copy and delete folders are set before settings.txt is read, so
    // the file's values override them.
    platform::set_current_folder(ctx.programFolder);
    if (!ctx.flags.readonlymode) {
        make_tavcfg_subfolder(ctx, kGameCopyFolder);
        make_tavcfg_subfolder(ctx, kDeletedGamesFolder);
    }
    platform::set_current_folder(ctx.programFolder);
    set_copy_delete_defaults(ctx);

    extract_builtin_data_files(ctx);

    ctx.flags.ready = true;
    steps.clear_loaded_game_options();
    steps.reset_main_form_state();
    steps.disable_form_controls();
    steps.load_settings(true);
    steps.start_sounds();
    if (!steps.ask_startup_password()) {
        // A refused password ends the program: nothing more is loaded or
        // scanned, only the closing step runs.
        ctx.flags.terminating = true;
        steps.terminate_application();
        finish_startup(ctx, steps);
        return;
    }
    steps.setup_startup_sound_check_box();
    steps.show_splash();

    try {
        load_under_splash(ctx, steps);
    } catch (...) {
        finish_startup(ctx, steps);
        throw;
    }
    finish_startup(ctx, steps);
}

}  // namespace

void check_readonly_marker(Context& ctx) {
    ctx.flags.readonlymode = false;
    ctx.desktopFolder = with_separator(platform::desktop_folder());
    if (ctx.desktopFolder.empty()) {
        ctx.dialogs.message("Unable to find desktop folder", Icon::Error);
        return;
    }
    if (!platform::file_exists(ctx.desktopFolder + kReadOnlyMarker)) return;
    ctx.flags.readonlymode = true;
    ctx.dialogs.message(kReadOnlyMessage);
}

std::string startup_error_message(const Context& ctx, const std::string& error) {
    return "Error: Tavrin.exe is unable to start up, the error is: -\n" + error + "\n" +
           "Check that you have full read/write access to folder " + ctx.tavcfg() + "\n" +
           "also try deleting files \"GAMESTBL2.DAT\" and \"GAMESTBL2.IDX\".";
}

void run_startup_sequence(Context& ctx, StartupSteps& steps) {
    guarded([&] {
        steps.stop_skin_effect_timer();
        steps.reset_display_mode_animations();
    });
    if (ctx.flags.reshow) {
        ctx.flags.reshow = false;
        guarded([&] { steps.switch_to_correct_form(); });
        return;
    }
    guarded([&] { run_startup_steps(ctx, steps); });
}

void first_run_check(Context& ctx, StartupSteps& steps) {
    const std::string emus = storage_folder(ctx) + "emus.txt";
    if (platform::file_exists(emus)) return;
    // Nothing in TAVCFG is written in read-only mode, so there is no welcome
    // scan either: the program starts with an empty emulator registry.
    if (ctx.flags.readonlymode) return;

    platform::remove_file(storage_folder(ctx) + "gameslst.txt");
    // A write test: when TAVCFG cannot be written the first-run actions are skipped.
    platform::replace_file_atomically(emus, "\r\n");
    if (!platform::file_exists(emus)) return;
    platform::remove_file(emus);
    steps.stop_sound_timer();
    ctx.dialogs.message(kWelcomeMessage);
    steps.emulator_scan_dialog_automatic();
    steps.scan_for_games();
    ctx.flags.firstrun = true;
}

void extract_builtin_data_files(Context& ctx) {
    if (ctx.flags.readonlymode) return;
    make_folder(ctx.tavcfg());
    extract_one(ctx, kAdditionalNonMameInfo, "Additional_NonMame_Info.zip",
                data::additional_nonmame_info_zip());
    extract_one(ctx, kWizsortIni, "wizsort.zip", data::wizsort_zip());
}

void run_shutdown_sequence(Context& ctx, StartupSteps& steps) {
    guarded([&] { steps.stop_picture_switch_timer(); });
    bool resizeable = false;
    guarded([&] { resizeable = steps.leave_resizeable_mode(); });
    // Tells the next start to come back in the Re-sizeable mode.
    if (resizeable && !ctx.flags.readonlymode)
        guarded([&] {
            platform::replace_file_atomically(storage_folder(ctx) + kRecModeFile, kRecModeLine);
        });
    guarded([&] { steps.big_menu_close_down(); });
    if (resizeable) guarded([&] { steps.clear_big_menu_resizeable_mark(); });
    guarded([&] { steps.release_background_picture(); });
    guarded([&] { steps.save_settings(); });
    guarded([&] { steps.save_catalogue(); });
    if (!ctx.flags.readonlymode)
        guarded([&] {
            steps.save_grid_layout(storage_folder(ctx) + kGridLayoutFile, kGridLayoutName);
        });
    guarded([&] { steps.empty_game_list(); });
    guarded([&] { steps.kill_redundant_temp_files(); });
    guarded([&] { steps.clear_screenshot_folders(); });
    guarded([&] { steps.close_game_table(); });
}

}  // namespace tav
