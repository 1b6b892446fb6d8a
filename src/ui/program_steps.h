// The start-up and shutdown steps that the rule libraries already provide.
// The windows derive from this and add their own steps.
#pragma once

#include <memory>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/startup.h"

namespace tav::ui {

class ProgramSteps : public StartupSteps {
public:
    explicit ProgramSteps(Context& ctx) : ctx_(ctx) {}

    // Opens (or creates) the game table; on failure the user has been told
    // and ctx.flags.terminating is set.
    void open_game_table();

    void set_default_folder_settings() override;
    void load_settings(bool refreshFindLists) override;
    void empty_game_list() override;
    void load_other_emu_settings() override;
    void remove_readonly_attributes_from_system_files() override;
    void save_settings() override;
    void kill_redundant_temp_files() override;
    void catalogue_refresh(bool allowSavedLists) override;
    std::optional<std::string> current_romname() override;
    void save_catalogue() override;
    void close_game_table() override;

protected:
    // Where the catalogue load shows its progress: the splash while starting.
    virtual Progress& load_progress() { return ctx_.progress; }
    // The count of games changed.
    virtual void show_game_count() {}

    Context& ctx_;
    std::unique_ptr<GameTable> table_;
};

}  // namespace tav::ui
