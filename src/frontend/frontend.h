// The front end without its windows: the start-up and shutdown order, the
// catalogue refresh and the game scan, the Refresh command, the find box's
// lists and the commands on the selected game. tavrin drives it from its
// main window, tavrin-cli from a headless host; both start the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/additional_data.h"
#include "core/context.h"
#include "frontend/find_lists.h"
#include "frontend/host.h"
#include "frontend/main_form_rules.h"
#include "frontend/startup_sounds.h"
#include "launch/game_launch.h"
#include "launch/random_play.h"
#include "maintenance/game_copy.h"
#include "maintenance/game_data_import.h"
#include "maintenance/game_delete.h"
#include "maintenance/game_edit.h"
#include "maintenance/gameinfo_creation.h"

namespace tav {

class GameTable;

class Frontend {
public:
    Frontend(Context& ctx, FrontendHost& host, AdditionalData& data = game_data_import());
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Opens (or creates) the game table. False when it cannot be opened:
    // the user has been told and ctx.flags.terminating is set.
    bool open_game_table();
    GameTable* table() const { return table_.get(); }

    // How far the start-up goes, in its order. The front end runs it
    // whole; tavrin-cli stops where its command needs no more.
    enum class Stage {
        Registry,     // settings.txt and emus.txt
        MameOptions,  // the default MAME option set
        Catalogue,    // the catalogue loaded or rebuilt
        All           // the grid layout and the last game selected
    };
    // Whether a first start (no emus.txt) greets the user and scans the
    // drive for emulators. tavrin-cli scans only when told to.
    enum class Welcome { Yes, No };
    // The start-up when the main window is first shown (only the display
    // mode switch when ctx.flags.reshow is set). Never throws.
    void start_up(Stage until = Stage::All, Welcome welcome = Welcome::Yes);
    // When the main window closes. Every step runs even when one fails.
    void shut_down();
    // True while the start-up runs: long work shows on the splash.
    bool starting() const { return starting_; }

    // Fills the list and the table from the saved lists or, when `force`
    // or they are unusable, by a rebuild; then the count and the find box.
    void catalogue_refresh(bool force);
    // The catalogue rebuilt, then back to the game last played.
    void scan_for_games();
    // The Refresh command: its dialog, the emulator scan when asked for,
    // then the game scan. Before the program is ready, the game scan alone.
    void refresh_command();

    // The selected game, read from the table; nullopt when there is none.
    std::optional<GameRow> selected_game() const;

    // The heartbeat, the ready clip and the splash's sound box.
    StartupSounds& startup_sounds() { return sounds_; }

    FindLists& find_lists() { return findLists_; }
    // The find box's text changed: its game becomes the selection.
    void find_box_change(const std::string& text);

    GameLauncher& launcher() { return launcher_; }
    RandomPlay& random_play() { return random_; }
    LaunchOutcome play_selected_game();
    std::optional<std::string> selected_game_run_parameters();
    void selected_game_options();
    void play_random_game_of_selected_emulator();

    // Import Additional Game Data: the dialog's file (or `given`, without a
    // dialog) imported manually while the grid lets go of the table.
    // Nothing in read-only mode, with an empty table or a refused password.
    ImportOutcome import_game_data(const std::optional<ImportRequest>& given = std::nullopt);
    // Edit Game Details on the selected game: the dialog's values (or
    // `given`, without a dialog).
    EditOutcome edit_selected_game(const std::optional<GameEdit>& given = std::nullopt);

    // Export Game Display Grid data: what the grid shows (or, without a grid,
    // what the saved layout shows) written into the save dialog's file (or
    // `given`, without a dialog) with its type's ending; then the message.
    enum class ExportOutcome { Cancelled, Written, Failed };
    ExportOutcome export_grid(const std::optional<ExportRequest>& given = std::nullopt);
    // Create gameinfo.dat for the emulator `description`, or for the selected
    // game's emulator; nullopt (nothing done) while the table is empty.
    std::optional<GameinfoCreation> create_gameinfo_file(
        const std::string& description, GameinfoOverwrite overwrite = GameinfoOverwrite::Ask);
    std::optional<GameinfoCreation> create_selected_emulator_gameinfo_file();
    // Copy Selected Games To Another Folder: the dialog's folder (or
    // `target`, without a dialog) receives the selected games' files.
    enum class ToolOutcome { Ignored, Cancelled, Done, Failed, Stopped };
    ToolOutcome copy_selected_games(const std::optional<std::string>& target = std::nullopt);
    // Delete Selected Games: after the dialog (or at once with `confirmed`)
    // the selected games leave the disk and the catalogue.
    ToolOutcome delete_selected_games(bool confirmed = false);
    // Game Properties on the selected game: the window's contents, shown
    // through the host; nullopt when nothing was shown. Nothing with an
    // empty table; `screenshotFolder` stands in for the host's display.
    std::optional<GameProperties> show_selected_game_properties(
        const std::optional<std::string>& screenshotFolder = std::nullopt);

    // The games of the catalogue: as many as unique numbers were given out,
    // none while the list is empty.
    int game_count() const;
    // "<n> Games" and the big-menu window's caption for it.
    std::string game_count_label() const;
    std::string big_menu_caption() const;

private:
    class LaunchAdapter;
    void run_start_up(Stage until, Welcome welcome);
    bool load_under_splash(Stage until, Welcome welcome);
    void finish_start_up();
    void first_run_check();
    void select_last_game();
    void close_game_table();
    void forget_descriptions(const std::vector<std::string>& descriptions);

    Context& ctx_;
    FrontendHost& host_;
    AdditionalData& data_;
    std::unique_ptr<GameTable> table_;
    std::unique_ptr<LaunchAdapter> launchHost_;
    GameLauncher launcher_;
    RandomPlay random_;
    FindLists findLists_;
    StartupSounds sounds_;
    DescriptionIndex descriptions_;  // the find box's lookup
    bool starting_ = false;
};

// A host without windows, for tavrin-cli and the tests: messages and
// progress go where the context sends them, the selection is a position.
// Given a context it applies the locks (the password is asked through the
// context's dialogs); without one every feature is allowed.
class HeadlessHost : public FrontendHost {
public:
    explicit HeadlessHost(Context* ctx = nullptr) : ctx_(ctx) {}
    bool unlocked(Lock lock) override { return !ctx_ || ask_unlock(*ctx_, lock); }
    void select_game(int position) override {
        selected_ = position;
        selection_.clear();
    }
    int selected_game() const override { return selected_; }
    // Several games selected, the first of them current.
    void select_games(std::vector<int> positions) {
        selected_ = positions.empty() ? -1 : positions.front();
        selection_ = std::move(positions);
    }
    std::vector<int> selected_games() const override {
        return selection_.empty() ? FrontendHost::selected_games() : selection_;
    }
    // As the grid does: after a refresh the first game is the selection.
    void catalogue_replaced(int count) override {
        selected_ = count > 0 ? 0 : -1;
        selection_.clear();
    }
    Progress& splash() override { return splash_; }

private:
    Context* ctx_;
    int selected_ = -1;
    std::vector<int> selection_;
    NullProgress splash_;
};

}  // namespace tav
