// Start-up and shutdown: the fixed order in which the program brings up its
// state when the main window is first shown, and puts it away when the main
// window closes. The operations of the other subsystems are reached through
// StartupSteps, so that the order lives here and can be tested without
// windows; a subsystem not built yet is an empty step.
#pragma once

#include <optional>
#include <string>

#include "core/context.h"

namespace tav {

inline constexpr const char* kReadOnlyMarker = "tavrinisreadonly.txt";
inline constexpr const char* kAdditionalNonMameInfo = "Additional_NonMame_Info.dat";
inline constexpr const char* kWizsortIni = "wizsort.ini";
inline constexpr const char* kRecModeFile = "RECMODE.TXT";
inline constexpr const char* kGridLayoutFile = "gridstatus1.TXT";
// Name under which the grid layout is stored in its file.
inline constexpr const char* kGridLayoutName = "squirrel";
// Maximum of the splash's progress bar.
inline constexpr int kSplashProgressMax = 5544;

// The operations the sequences call, in the order they call them. Every one
// does nothing by default; the front end overrides those that exist.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // Every show of the main window.
    virtual void stop_skin_effect_timer() {}
    virtual void reset_display_mode_animations() {}
    virtual void switch_to_correct_form() {}

    // Start-up sequence.
    virtual void clear_screenshot_folders() {}  // the current game's picture folder list
    virtual void set_default_folder_settings() {}
    // Clears the name of the game whose MAME options are loaded.
    virtual void clear_loaded_game_options() {}
    // Main window state: drag state, both find lists emptied and unsorted,
    // sounds unmuted, the sound timer back to 500 ms.
    virtual void reset_main_form_state() {}
    virtual void disable_form_controls() {}
    virtual void load_settings(bool /*refreshFindLists*/) {}
    // Starts the sound engine; clears ctx.flags.soundsavailable when it cannot.
    virtual void start_sounds() {}
    // Asks the start-up password when one is required and not given yet;
    // false when it was refused.
    virtual bool ask_startup_password() { return true; }
    // Shows or hides the splash's sound check box and starts or stops the
    // sound timer, after ctx.flags.soundsavailable.
    virtual void setup_startup_sound_check_box() {}
    virtual void show_splash() {}
    virtual void stop_sound_timer() {}
    // Shows the emulator scan dialog modally in automatic mode.
    virtual void emulator_scan_dialog_automatic() {}
    virtual void scan_for_games() {}
    virtual void keep_background_picture() {}
    virtual void empty_game_list() {}
    virtual void remember_picture_box_geometry() {}
    virtual void load_other_emu_settings() {}
    virtual void show_current_emulator_in_options() {}
    virtual void remove_readonly_attributes_from_system_files() {}
    virtual void set_factory_default_game_values() {}
    virtual void load_mame_game_settings(const std::string& /*gameName*/) {}
    virtual void catalogue_refresh(bool /*allowSavedLists*/) {}
    virtual void restore_grid_layout(const std::string& /*file*/, const std::string& /*name*/) {}
    virtual void init_big_menu() {}
    // romname of the game table's current row; nullopt when the table is empty.
    virtual std::optional<std::string> current_romname() { return std::nullopt; }
    virtual void apply_current_find_entry() {}
    virtual void stop_sounds() {}
    // Ends the event loop; the sequences have already set ctx.flags.terminating.
    virtual void terminate_application() {}
    virtual void process_pending_messages() {}
    virtual void close_splash() {}
    virtual void enable_form_controls() {}
    virtual void start_display_mode_timer() {}
    virtual bool sounds_muted() { return false; }
    virtual void play_ready_sound() {}

    // Shutdown sequence.
    virtual void stop_picture_switch_timer() {}
    // Clears the Re-sizeable display mode mark; true when it was set.
    virtual bool leave_resizeable_mode() { return false; }
    virtual void big_menu_close_down() {}
    virtual void clear_big_menu_resizeable_mark() {}
    virtual void release_background_picture() {}
    virtual void save_settings() {}
    // Writes the list files when the game list changed (not in read-only mode).
    virtual void save_catalogue() {}
    virtual void save_grid_layout(const std::string& /*file*/, const std::string& /*name*/) {}
    virtual void kill_redundant_temp_files() {}
    virtual void close_game_table() {}
};

// Looks for the read-only marker on the desktop, sets ctx.desktopFolder and
// ctx.flags.readonlymode and tells the user. Runs before any window.
void check_readonly_marker(Context& ctx);

// The message shown when the program cannot set itself up in its folder
// (working folder, game table), before it ends.
std::string startup_error_message(const Context& ctx, const std::string& error);

// The main window's show handler: the whole start-up on the first show, only
// the display-mode switch when ctx.flags.reshow is set. Never throws.
void run_startup_sequence(Context& ctx, StartupSteps& steps);

// When TAVCFG has no emus.txt: the welcome message, the automatic emulator
// scan and the game scan; sets ctx.flags.firstrun.
void first_run_check(Context& ctx, StartupSteps& steps);

// Puts the shipped Additional_NonMame_Info.dat and wizsort.ini into TAVCFG
// from the built-in archives when they are missing.
void extract_builtin_data_files(Context& ctx);

// The main window's close handler. Every step runs even when one fails.
void run_shutdown_sequence(Context& ctx, StartupSteps& steps);

}  // namespace tav
