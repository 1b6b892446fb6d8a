#include "ui/program_steps.h"

#include "config/registry.h"
#include "config/settings.h"
#include "core/file_routines.h"

namespace tav::ui {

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

}  // namespace tav::ui
