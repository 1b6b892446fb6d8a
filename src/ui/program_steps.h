// The start-up and shutdown steps that the rule libraries already provide.
// The windows derive from this and add their own steps.
#pragma once

#include "core/context.h"
#include "core/startup.h"

namespace tav::ui {

class ProgramSteps : public StartupSteps {
public:
    explicit ProgramSteps(Context& ctx) : ctx_(ctx) {}

    void set_default_folder_settings() override;
    void load_settings(bool refreshFindLists) override;
    void empty_game_list() override;
    void load_other_emu_settings() override;
    void remove_readonly_attributes_from_system_files() override;
    void save_settings() override;
    void kill_redundant_temp_files() override;

protected:
    Context& ctx_;
};

}  // namespace tav::ui
