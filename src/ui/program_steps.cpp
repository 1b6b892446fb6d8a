#include "ui/program_steps.h"

#include "catalogue/list_files.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/file_routines.h"

namespace tav::ui {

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
    tav::load_other_emu_settings(ctx_);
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
    if (ctx_.flags.terminating) return;
    // Until the game scan exists the catalogue comes from the saved lists only.
    if (allowSavedLists) load_saved_list(ctx_, load_progress());
    show_game_count();
}

std::optional<std::string> ProgramSteps::current_romname() {
    if (!table_ || table_->is_empty()) return std::nullopt;
    return table_->field_text("romname");
}

void ProgramSteps::save_catalogue() {
    save_game_lists(ctx_);
}

void ProgramSteps::close_game_table() {
    tav::close_game_table(ctx_, table_);
}

}  // namespace tav::ui
