/*
 * Links the main window to the program's steps. MainLaunchHost serves the launcher, MainScanWindow
 * serves the catalogue refresh and game scan, and WindowSteps serves start-up and shutdown, each
 * passing its calls straight to the window's members. WindowSteps creates the one MainScanWindow
 * and returns it from scan_window(). load_progress sends progress to the splash until the window
 * reaches Ready, and to ctx_.progress after that.
 */
#include "ui/main_window_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include "catalogue/game_table.h"
#include "discovery/game_scan.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/screenshot_panel.h"
#include "ui/startup_form.h"

namespace tav::ui {

MainLaunchHost::MainLaunchHost(Context& ctx, TmainForm& form)
    : QtLaunchHost(ctx, &form, &form), form_(form) {}

// The find box is rebuilt after the list changes, so the new description shows up in the box at
// once.
void MainLaunchHost::add_to_active_find_list(const std::string& description) {
    form_.findLists_.add_to_active(description);
    form_.rebuild_find_box_items();
}

void MainLaunchHost::focus_game_grid() {
    // grid_ stays null until the controls are built, so calls made earlier do nothing.
    if (form_.grid_) form_.grid_->setFocus();
}

void MainLaunchHost::refresh_selection_now() {
    form_.refresh_selection_now();
}

void MainLaunchHost::request_selection_refresh() {
    form_.request_selection_refresh();
}

std::string MainLaunchHost::current_picture_folder() {
    // With no screenshot panel the folder is an empty string.
    return form_.panel_ ? form_.panel_->current_folder() : std::string();
}

// The window's share of the catalogue refresh and the game scan.
class MainScanWindow : public GameScanWindow {
public:
    MainScanWindow(TmainForm& form, ProgramSteps& steps) : form_(form), steps_(steps) {}

    // The override cursor stacks, so each begin must be matched by one end_catalogue_refresh. The
    // random play buttons stay hidden while the table is rebuilt.
    void begin_catalogue_refresh() override {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The grid lets go of the table while it is emptied and filled.
        form_.grid_->set_table(nullptr);
        form_.randomAll_->hide();
        form_.randomEmulator_->hide();
        form_.randomStop_->hide();
    }
    void end_catalogue_refresh() override {
        QApplication::restoreOverrideCursor();
        // The grid is reattached to whatever ctx_.table holds now, which may be a table the
        // refresh replaced.
        form_.grid_->set_table(form_.ctx_.table);
        form_.randomAll_->show();
        form_.randomEmulator_->show();
        form_.randomStop_->show();
    }
    // Both strings are ignored; update_game_count builds the label's text itself.
    void show_game_count(const std::string&, const std::string&) override {
        form_.update_game_count();
    }
    void rebuild_active_find_list() override { form_.rebuild_active_find_list(); }
    void empty_active_find_list() override {
        form_.findLists_.rebuild({});
        form_.rebuild_find_box_items();
    }
    void disable_form_controls() override { form_.disable_form_controls(); }
    void enable_form_controls() override { form_.enable_form_controls(); }
    void show_busy_cursor() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void restore_cursor() override { QApplication::restoreOverrideCursor(); }
    // findBusy_ is raised around setCurrentIndex so the change this causes is not handled as a
    // user jump. Passing no text, or text not in the box, gives index -1, which clears the
    // selection.
    void select_find_entry(const std::optional<std::string>& text) override {
        form_.findBusy_ = true;
        const int index = text ? form_.findBox_->findText(game_text(*text), Qt::MatchExactly) : -1;
        form_.findBox_->setCurrentIndex(index);
        form_.findBusy_ = false;
    }
    void load_mame_game_settings(const std::string& romname) override {
        steps_.load_mame_game_settings(romname);
    }
    // With no table open only the picture refresh is requested, and the grid position is left
    // alone.
    void start_selection_timer() override {
        // The table moved to the last game played; the grid follows it.
        if (form_.ctx_.table) form_.grid_->set_current_table_position(form_.ctx_.table->current_position());
        form_.request_selection_refresh();
    }

private:
    TmainForm& form_;
    ProgramSteps& steps_;
};

WindowSteps::WindowSteps(Context& ctx, TmainForm& form)
    : ProgramSteps(ctx), form_(form), scanWindow_(std::make_unique<MainScanWindow>(form, *this)) {}

WindowSteps::~WindowSteps() = default;

void WindowSteps::open_game_table_for_grid() {
    open_game_table();
    form_.grid_->set_table(ctx_.table);
}

void WindowSteps::clear_screenshot_folders() {
    if (form_.panel_) form_.panel_->clear_folders();
}

// Clears the mute flag, any window drag that is under way and the find lists, then empties the
// find box to match.
void WindowSteps::reset_main_form_state() {
    form_.muted_ = false;
    form_.drag_.reset();
    form_.findLists_.rebuild({});
    form_.rebuild_find_box_items();
}

void WindowSteps::disable_form_controls() {
    form_.disable_form_controls();
}

void WindowSteps::enable_form_controls() {
    form_.enable_form_controls();
}

// With soundsavailable false, setup_startup_sound_check_box hides the splash's sound check box.
void WindowSteps::start_sounds() {
    ctx_.flags.soundsavailable = false;
}

void WindowSteps::setup_startup_sound_check_box() {
    if (ctx_.flags.soundsavailable)
        form_.splash_->show_sound_check_box(!ctx_.settings.nostartupsounds);
    else
        form_.splash_->hide_sound_check_box();
}

void WindowSteps::show_splash() {
    form_.splash_->begin();
}

void WindowSteps::close_splash() {
    form_.splash_->finish();
}

bool WindowSteps::sounds_muted() {
    return form_.muted_;
}

void WindowSteps::terminate_application() {
    form_.terminate();
}

void WindowSteps::process_pending_messages() {
    QCoreApplication::processEvents();
}

void WindowSteps::emulator_scan_dialog_automatic() {
    form_.show_emulator_scan_dialog(true);
}

void WindowSteps::restore_grid_layout(const std::string& file, const std::string& name) {
    form_.grid_->restore_layout(file, name);
}

void WindowSteps::save_grid_layout(const std::string& file, const std::string& name) {
    form_.grid_->save_layout(file, name);
}

void WindowSteps::apply_current_find_entry() {
    form_.findBoxChange(form_.findBox_->currentText());
}

void WindowSteps::stop_picture_switch_timer() {
    if (form_.panel_) form_.panel_->stop_autoswitch();
}

// The grid lets go of the table before the base class closes it, so the grid never holds a closed
// table.
void WindowSteps::close_game_table() {
    form_.grid_->set_table(nullptr);
    ProgramSteps::close_game_table();
}

// The static_cast requires the splash window to be a Progress. Before Ready, load messages go to
// the splash.
Progress& WindowSteps::load_progress() {
    return form_.state_ == TmainForm::State::Ready ? ctx_.progress
                                                   : static_cast<Progress&>(*form_.splash_);
}

void WindowSteps::show_game_count() {
    form_.update_game_count();
}

GameScanWindow& WindowSteps::scan_window() {
    return *scanWindow_;
}

}  // namespace tav::ui
