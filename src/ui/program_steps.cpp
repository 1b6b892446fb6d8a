/*
 * Implements StartupSteps by passing each step to the tav:: function of the same name with the
 * shared Context. It holds the open game table, plus a StepsScanWindow that routes scan callbacks
 * back into these steps. The catalogue refresh and the game scan get load_progress() and
 * scan_window(); both are virtual, so a derived window can supply its own progress display and
 * scan window. A count label and big-menu caption reported during a scan are stored before
 * show_game_count() is called.
 */
#include "ui/program_steps.h"

#include "catalogue/builtin_data.h"
#include "catalogue/list_files.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/file_routines.h"

namespace tav::ui {

// The default windows' share: the steps' own operations.
class ProgramSteps::StepsScanWindow : public GameScanWindow {
public:
    // Keeps a reference; ProgramSteps owns this object through scanWindow_, so it never outlives
    // its steps.
    explicit StepsScanWindow(ProgramSteps& steps) : steps_(steps) {}
    void disable_form_controls() override { steps_.disable_form_controls(); }
    void enable_form_controls() override { steps_.enable_form_controls(); }
    void load_mame_game_settings(const std::string& romname) override {
        steps_.load_mame_game_settings(romname);
    }
    void show_game_count(const std::string& label, const std::string& bigMenuCaption) override {
        // Stored before show_game_count(), so an override that reads game_count_label() sees the
        // new text.
        steps_.countLabel_ = label;
        steps_.bigMenuCaption_ = bigMenuCaption;
        steps_.show_game_count();
    }

private:
    ProgramSteps& steps_;
};

ProgramSteps::ProgramSteps(Context& ctx)
    : ctx_(ctx), scanWindow_(std::make_unique<StepsScanWindow>(*this)) {}

ProgramSteps::~ProgramSteps() = default;

GameScanWindow& ProgramSteps::scan_window() {
    return *scanWindow_;
}

void ProgramSteps::open_game_table() {
    table_ = tav::open_game_table(ctx_);
}

void ProgramSteps::set_default_folder_settings() {
    tav::set_default_folder_settings(ctx_);
}

void ProgramSteps::load_settings(bool refreshFindLists) {
    tav::load_settings(ctx_, refreshFindLists);
}

void ProgramSteps::empty_game_list() {
    ctx_.games.clear();
}

void ProgramSteps::load_other_emu_settings() {
    // The gameinfo files are written only when loading the other emulators' settings returns true.
    if (tav::load_other_emu_settings(ctx_)) write_registry_gameinfo_files(ctx_);
}

void ProgramSteps::remove_readonly_attributes_from_system_files() {
    tav::remove_readonly_attributes_from_system_files(ctx_);
}

void ProgramSteps::save_settings() {
    tav::save_settings(ctx_);
}

void ProgramSteps::kill_redundant_temp_files() {
    tav::kill_redundant_temp_files(ctx_);
}

void ProgramSteps::catalogue_refresh(bool allowSavedLists) {
    // Passes the negation of allowSavedLists, and a fixed true, to the library call.
    tav::catalogue_refresh(ctx_, !allowSavedLists, true, load_progress(), scan_window());
}

void ProgramSteps::scan_for_games() {
    tav::scan_for_games(ctx_, load_progress(), scan_window());
}

std::optional<std::string> ProgramSteps::current_romname() {
    // nullopt when no table was opened, the open failed and left table_ null, or the table is
    // empty.
    if (!table_ || table_->is_empty()) return std::nullopt;
    return table_->field_text("romname");
}

// "?" rather than empty: an empty key would make the next load of the
// default set skip reading default.txt.
void ProgramSteps::clear_loaded_game_options() {
    ctx_.mameOptions.loadedKey = kUnknownOptionsKey;
}

void ProgramSteps::set_factory_default_game_values() {
    tav::set_factory_default_game_values(ctx_);
    // Leaves the options keyed as not loaded after the factory values replace them, as
    // clear_loaded_game_options does.
    ctx_.mameOptions.loadedKey = kUnknownOptionsKey;
}

void ProgramSteps::load_mame_game_settings(const std::string& gameName) {
    tav::load_mame_game_settings(ctx_, gameName);
}

void ProgramSteps::save_catalogue() {
    save_game_lists(ctx_);
}

void ProgramSteps::close_game_table() {
    tav::close_game_table(ctx_, table_);
}

}  // namespace tav::ui
