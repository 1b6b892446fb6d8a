// The main window: the game grid, the current game's picture, the
// "Game Selector" find box of recently played games, the command buttons and
// the game context menu. Showing it the first time runs the start-up
// sequence under the splash; closing it runs the shutdown sequence.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "core/context.h"
#include "frontend/display_modes.h"
#include "frontend/frontend.h"
#include "frontend/window_geometry.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace tav {
class GameGrid;
}

namespace tav::ui {

class ImageButton;
class SwitchImageButton;
class TBigMenuForm;
class LaunchTimers;
class MagnifierLens;
class PictureBox;
class ScreenshotPanel;
class TScreenshotForm;
class TstartupForm;
class Ttavinfoform;

// The window is the front end's host: the rules reach the controls through
// the host's verbs.
class TmainForm : public QMainWindow, public FrontendHost {
    Q_OBJECT
    // The big-menu window borrows the grid, the picture and the find box.
    friend class TBigMenuForm;

public:
    enum class State { Created, Loading, Ready, Terminated, Closed };

    // `ctx` is the program's state over its program folder; the window keeps
    // a reference for its whole life.
    explicit TmainForm(Context& ctx, QWidget* parent = nullptr);
    ~TmainForm() override;

    State state() const { return state_; }
    // Runs the shutdown sequence once, when the start-up has completed.
    void shut_down();

    TstartupForm* splash_window() const { return splash_; }
    Frontend& frontend() { return *frontend_; }
    QString gameCountText() const;

    // The Refresh command: the refresh dialog, the emulator scan when asked
    // for, then the game scan.
    void refreshClick();
    // The context menu's "Import Additional Game Data", "Edit Game Details"
    // and "Game Properties".
    void importClick();
    void editClick();
    // The context menu's export entries: the grid's export and "Create
    // gameinfo.dat game info file for this emulator".
    void exportClick();
    void makeGameinfoClick();
    void copyClick();
    void deleteClick();
    void propertiesClick();
    // Shows the emulator scan dialog modally; true when a scan was started.
    bool show_emulator_scan_dialog(bool automatic);

    // Plays the selected game (double click, Enter, picture click, "Play").
    void play_current_game();
    // The game options button: the options dialog on the current game.
    void gameOptionsClick();
    // "Edit Game Display Grid Columns": the options dialog without a game.
    void gridColumnsClick();
    // The help button: the info screen.
    void helpClick();
    // "Take Screenshot": the capture tool, behind the screenshot lock.
    void takeScreenshotClick();
    // The sound engine the start-up and the password window play through;
    // none (silence) until it is set.
    void set_sound_effects(SoundEffects* sounds) { sounds_ = sounds; }
    // The display mode button: the next display mode.
    void switchClick();
    // The display mode menu's commands: `mode` 0 to 3 applies that skin and
    // saves the settings; 4 is the Re-sizeable mode.
    void set_display_mode(int mode);
    // Applies `displaymode` to the window: its skin (unless the Re-sizeable
    // mode is coming back at start-up), the outline, the background colour.
    void switch_to_correct_form();
    // Cuts the window's outline to the skin picture's opaque parts, or
    // gives it back its full rectangle; stored in the settings, applied at once.
    void set_transparent_forms(bool on);
    // The colour painted behind the skin picture; stored in the settings,
    // applied at once.
    void set_background_colour(const QColor& colour);
    // The developer's layout dump into TAVCFG (no visible button).
    void dump_layout();

    void disable_form_controls();
    void enable_form_controls();
    // Starts the 100 ms selection timer unless it is already running.
    void request_selection_refresh();
    // The selection timer's work: the selected game's picture.
    void refresh_selection_now();
    // The find box's text changed (typed or chosen): jump to that game.
    void findBoxChange(const QString& text);

    // --- FrontendHost ---
    bool unlocked(Lock lock) override;
    void set_busy(bool busy) override;
    void catalogue_detached() override;
    void catalogue_replaced(int count) override;
    void find_list_changed() override;
    std::shared_ptr<const ColumnValues> held_descriptions() const override;
    void select_game(int position) override;
    int selected_game() const override;
    std::vector<int> selected_games() const override;
    void show_splash(bool shown) override;
    Progress& splash() override;
    bool run_emulator_scan(bool automatic) override;
    RefreshChoice ask_refresh_choice() override;
    std::optional<ImportRequest> ask_import_file() override;
    std::optional<GameEdit> ask_game_edit(const GameRow& game) override;
    std::optional<ExportRequest> ask_export_file(const std::string& folder) override;
    std::optional<ExportView> shown_grid_view() override;
    std::optional<std::string> ask_copy_folder(const std::string& folder) override;
    bool ask_delete_games(const DeleteDialogText& text) override;
    void show_game_properties(const GameProperties& properties) override;
    void restore_grid_layout(const std::string& file, const std::string& name) override;
    void save_grid_layout(const std::string& file, const std::string& name) override;
    void forget_pictures() override;
    void process_events() override;
    void request_exit() override;
    std::string current_picture_folder() override;
    void game_starting(const std::string& captureFolder, const std::string& captureName) override;
    void game_started(const std::string& description) override;
    SoundEffects* sound_effects() override;
    void set_heartbeat(bool running, int intervalMs) override;
    void show_sound_check_box(bool shown, bool checked) override;
    void step_aside(bool aside) override;
    void set_timer(LaunchTimer timer, bool running) override;
    // The options dialog, modal, on the game `target` names.
    void open_options(const OptionsTarget& target) override;

    // The forms' shaping and the background colour (Settings
    // `transparentforms`, `backgroundcolour`), and the dialogs' display style.
    void show_form_look(bool transparent, int backgroundColour);
    void apply_form_settings();
    void apply_display_mode() override;
    void resume_display_mode() override;
    bool resizeable_mode() const override;

    // The game context menu, built afresh for each showing.
    std::unique_ptr<QMenu> make_game_context_menu();

    // For tests and the desktop harness.
    GameGrid* grid() const { return grid_; }
    PictureBox* picture() const { return picture_; }
    ScreenshotPanel* screenshots() const { return panel_; }
    QComboBox* findBox() const { return findBox_; }
    ImageButton* refreshButton() const { return refresh_; }
    ImageButton* optionsButton() const { return options_; }
    ImageButton* closeButton() const { return close_; }
    ImageButton* minimiseButton() const { return minimise_; }
    ImageButton* switchButton() const { return switch_; }
    ImageButton* fontButton() const { return font_; }
    QList<QWidget*> randomPlayButtons() const;
    // The display mode menu, built afresh for each showing.
    std::unique_ptr<QMenu> make_display_mode_menu();
    // The skin in force (nullptr before one was applied) and the window's
    // outline: the full rectangle when it is not cut.
    const SkinLayout* skin() const { return skin_; }
    QRegion window_shape() const;
    QColor background_colour() const;
    // The Donkey Kong skin's animation and its pictures.
    const DonkeyKongAnimation& kongAnimation() const { return kong_; }
    const QTimer& kongTimer() const { return kongTimer_; }
    QLabel* kongLift() const { return lift_; }
    std::array<QLabel*, 2> kongEyes() const { return {leftEye_, rightEye_}; }
    std::array<QLabel*, 3> kongSnores() const { return snores_; }
    void kong_tick();
    // Labels of the window, for their colours.
    QLabel* gameCountLabel() const { return games_; }
    QLabel* selectorLabel() const { return selectorLabel_; }
    MagnifierLens* magnifier() const { return magnifier_; }
    TBigMenuForm* bigMenu() const { return bigMenu_.get(); }
    const QTimer& selectionTimer() const { return selectionTimer_; }
    const QTimer& heartbeatTimer() const { return heartbeat_; }
    Ttavinfoform* infoScreen() const { return info_; }
    TScreenshotForm* captureTool() const { return capture_; }
    const FindLists& findLists() { return frontend_->find_lists(); }
    LaunchTimers& launchTimers() { return *launchTimers_; }
    // Every control that disabling a long operation turns off.
    QList<QWidget*> lockable_controls() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OptionsHost;
    void build_controls();
    void rebuild_find_box_items();
    void run_startup();
    void place_magnifier();
    void terminate();
    void update_game_count();
    void show_game_context_menu(const QPoint& globalPos);
    void update_navigation_buttons(bool visible);
    void update_autoswitch_button(bool on);
    static constexpr QSize kRandomButtonSize{22, 18};
    void apply_skin(const SkinLayout& skin);
    void place_elements(const SkinLayout& skin);
    void apply_window_shape();
    void show_kong_state();
    void hide_kong_decorations();
    void enter_resizeable_mode();

    Context& ctx_;
    State state_ = State::Created;
    TstartupForm* splash_;
    std::unique_ptr<Frontend> frontend_;
    LaunchTimers* launchTimers_ = nullptr;

    QWidget* background_ = nullptr;
    QLabel* games_ = nullptr;
    QLabel* selectorLabel_ = nullptr;
    QComboBox* findBox_ = nullptr;
    GameGrid* grid_ = nullptr;
    PictureBox* picture_ = nullptr;
    ScreenshotPanel* panel_ = nullptr;
    MagnifierLens* magnifier_ = nullptr;
    ImageButton* options_ = nullptr;
    ImageButton* refresh_ = nullptr;
    ImageButton* help_ = nullptr;
    ImageButton* switch_ = nullptr;
    ImageButton* next_ = nullptr;
    ImageButton* previous_ = nullptr;
    SwitchImageButton* auto_ = nullptr;
    QLabel* delay_ = nullptr;
    ImageButton* minimise_ = nullptr;
    ImageButton* close_ = nullptr;
    ImageButton* font_ = nullptr;
    QLabel* optionsCaption_ = nullptr;
    QLabel* refreshCaption_ = nullptr;
    QLabel* helpCaption_ = nullptr;
    QLabel* switchCaption_ = nullptr;
    QPushButton* randomAll_ = nullptr;
    QPushButton* randomEmulator_ = nullptr;
    QPushButton* randomStop_ = nullptr;
    QLabel* preparing_ = nullptr;
    QPushButton* dumpButton_ = nullptr;
    QLabel* lift_ = nullptr;
    QLabel* leftEye_ = nullptr;
    QLabel* rightEye_ = nullptr;
    std::array<QLabel*, 3> snores_{};
    std::unique_ptr<TBigMenuForm> bigMenu_;

    const SkinLayout* skin_ = nullptr;
    DonkeyKongAnimation kong_;
    QTimer kongTimer_;
    QTimer recmodeTimer_;

    Ttavinfoform* info_ = nullptr;
    TScreenshotForm* capture_ = nullptr;
    SoundEffects* sounds_ = nullptr;

    QTimer selectionTimer_;
    QTimer heartbeat_;  // the start-up heartbeat
    WindowDrag drag_;
    bool selectionBusy_ = false;  // a selection refresh is running
    bool findBusy_ = false;       // a find box change is being handled or the list rewritten
    bool refreshing_ = false;     // a Refresh command is running
    bool waitCursor_ = false;     // the hourglass of a catalogue refresh is up
};

}  // namespace tav::ui
