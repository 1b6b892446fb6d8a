// The main window's side of the options dialog: opening it, and what the
// dialog changes in the window around it.
#include <QPalette>
#include <QVariant>

#include "catalogue/game_table.h"
#include "tools/mame_tools.h"
#include "ui/form_style.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"
#include "ui/options_form.h"

namespace tav::ui {

// The dialog's verbs on this window and its front end.
class TmainForm::OptionsHost : public OptionsFormHost, public MameToolsHost {
public:
    explicit OptionsHost(TmainForm& window) : w_(window) {}

    std::vector<GridColumnRow> grid_columns() override {
        std::vector<GridColumnRow> rows;
        for (GridColumn column : w_.grid_->column_order())
            rows.push_back({grid_column_info(column).caption, w_.grid_->column_shown(column)});
        return rows;
    }
    void set_grid_columns(const std::vector<bool>& shown) override {
        const std::vector<GridColumn> order = w_.grid_->column_order();
        // Shown ones first: the grid refuses to hide its last shown column.
        for (std::size_t i = 0; i < order.size() && i < shown.size(); ++i)
            if (shown[i]) w_.grid_->set_column_shown(order[i], true);
        for (std::size_t i = 0; i < order.size() && i < shown.size(); ++i)
            if (!shown[i]) w_.grid_->set_column_shown(order[i], false);
    }
    void scan_for_games() override { w_.frontend_->scan_for_games(); }
    void show_form_look(bool transparent, int colour) override {
        w_.show_form_look(transparent, colour);
    }
    void make_gameinfo(const std::string& description) override {
        w_.frontend_->create_gameinfo_file(description);
    }
    void create_mame_game_list(int emulator) override {
        tav::create_mame_game_list(w_.ctx_, emulator);
    }
    void verify_mame_roms(int emulator) override {
        tav::verify_mame_roms(w_.ctx_, emulator, *this);
    }
    // The report runs with the grid let go of the catalogue.
    void release_catalogue() override { w_.catalogue_detached(); }
    void restore_catalogue() override { w_.catalogue_replaced(w_.frontend_->game_count()); }

private:
    TmainForm& w_;
};

void TmainForm::gridColumnsClick() {
    if (state_ != State::Ready) return;
    // As the game options command, with its lock, but for no game.
    frontend_->launcher().game_options(nullptr);
}

void TmainForm::open_options(const OptionsTarget& target) {
    if (state_ != State::Ready) return;
    OptionsHost host(*this);
    ToptionsForm form(ctx_, host, target, this);
    form.exec();
    grid_->setFocus();
}

void TmainForm::show_form_look(bool transparent, int backgroundColour) {
    set_transparent_forms(transparent);
    set_background_colour(colour_from_setting(backgroundColour));
}

void TmainForm::apply_form_settings() {
    show_form_look(ctx_.settings.transparentforms, ctx_.settings.backgroundcolour);
    apply_display_style(ctx_.settings.displaystyle);
}

}  // namespace tav::ui
