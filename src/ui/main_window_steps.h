// The main window's share of the start-up and shutdown steps, of the
// catalogue refresh and of the launch: what the rule libraries ask of the
// windows, answered by the main window's controls.
#pragma once

#include <memory>
#include <string>

#include "ui/launch_qt.h"
#include "ui/program_steps.h"

namespace tav::ui {

class TmainForm;
class MainScanWindow;

// The launch as the main window has it: find box, grid focus, selection
// refresh and the picture folder.
class MainLaunchHost : public QtLaunchHost {
public:
    MainLaunchHost(Context& ctx, TmainForm& form);

    void add_to_active_find_list(const std::string& description) override;
    void focus_game_grid() override;
    void refresh_selection_now() override;
    void request_selection_refresh() override;
    std::string current_picture_folder() override;

private:
    TmainForm& form_;
};

// The steps that belong to the windows; the rest come from ProgramSteps.
class WindowSteps : public ProgramSteps {
public:
    WindowSteps(Context& ctx, TmainForm& form);
    ~WindowSteps() override;

    // Opens the game table and shows it in the grid.
    void open_game_table_for_grid();

    void clear_screenshot_folders() override;
    void reset_main_form_state() override;
    void disable_form_controls() override;
    void enable_form_controls() override;
    // There is no sound engine yet: the program starts silent.
    void start_sounds() override;
    void setup_startup_sound_check_box() override;
    void show_splash() override;
    void close_splash() override;
    bool sounds_muted() override;
    void terminate_application() override;
    void process_pending_messages() override;
    // The welcome scan of the first start.
    void emulator_scan_dialog_automatic() override;
    void restore_grid_layout(const std::string& file, const std::string& name) override;
    void save_grid_layout(const std::string& file, const std::string& name) override;
    void apply_current_find_entry() override;
    void stop_picture_switch_timer() override;
    void close_game_table() override;

protected:
    // The splash while starting; the progress window in a Refresh.
    Progress& load_progress() override;
    void show_game_count() override;
    GameScanWindow& scan_window() override;

private:
    TmainForm& form_;
    std::unique_ptr<MainScanWindow> scanWindow_;
};

}  // namespace tav::ui
