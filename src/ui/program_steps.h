// The start-up and shutdown steps that the rule libraries already provide.
// The windows derive from this and add their own steps.
#pragma once

#include <memory>

#include "catalogue/game_table.h"
#include "core/context.h"
#include "core/startup.h"
#include "discovery/game_scan.h"

namespace tav::ui {

class ProgramSteps : public StartupSteps {
public:
    explicit ProgramSteps(Context& ctx);
    ~ProgramSteps() override;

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
    void clear_loaded_game_options() override;
    void set_factory_default_game_values() override;
    void load_mame_game_settings(const std::string& gameName) override;
    void catalogue_refresh(bool allowSavedLists) override;
    void scan_for_games() override;
    std::optional<std::string> current_romname() override;
    void save_catalogue() override;
    void close_game_table() override;

    // The count label ("<n> Games") and the big-menu caption of the last refresh.
    const std::string& game_count_label() const { return countLabel_; }
    const std::string& big_menu_caption() const { return bigMenuCaption_; }

protected:
    // The windows' share of the catalogue refresh and the game scan. The
    // default forwards to these steps (controls, MAME options) and to
    // show_game_count(); the find box and the selection timer come with
    // the main window.
    virtual GameScanWindow& scan_window();

    // Where the catalogue load shows its progress: the splash while starting.
    virtual Progress& load_progress() { return ctx_.progress; }
    // The count of games changed.
    virtual void show_game_count() {}

    Context& ctx_;
    std::unique_ptr<GameTable> table_;

private:
    class StepsScanWindow;
    std::unique_ptr<StepsScanWindow> scanWindow_;
    std::string countLabel_ = tav::game_count_label(0);
    std::string bigMenuCaption_ = tav::big_menu_caption(countLabel_);
};

}  // namespace tav::ui
