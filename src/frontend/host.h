// What the front end's rules ask of the program's windows, in the program's
// own terms. The main window implements it with its controls; tavrin-cli
// and the tests implement it without any. No verb names a widget.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/sounds.h"
#include "info/game_properties.h"
#include "launch/launch_host.h"
#include "maintenance/game_delete.h"
#include "maintenance/game_edit.h"
#include "maintenance/grid_export.h"
#include "records/game_row.h"

namespace tav {

// The refresh dialog's answer.
enum class RefreshChoice {
    Cancelled = -1,
    EmulatorsAndGames = 0,  // "Scan for new Emulators and Games"
    GamesOnly = 1,          // "Scan for new Games only"
};

struct ColumnValues;

// The import dialog's answer: the file, and the emulator chosen for it
// ("" when the file's own directives choose).
struct ImportRequest {
    std::string file;
    std::string emulator;
};

// The export's save dialog's answer: the chosen path (the type's ending not
// yet appended) and the type.
struct ExportRequest {
    std::string file;
    ExportType type = ExportType::Text;
};

class FrontendHost : public LaunchHost {
public:
    // Long work runs: the commands that could start more work are off and
    // the cursor is busy; false brings them back.
    virtual void set_busy(bool /*busy*/) {}
    // The catalogue is about to be emptied and filled again: nothing may
    // read the table until catalogue_replaced.
    virtual void catalogue_detached() {}
    // The catalogue holds `count` games again (also when it did not change).
    virtual void catalogue_replaced(int /*count*/) {}
    // The find box's lists or their selected entry changed.
    virtual void find_list_changed() {}
    // The description column the window keeps for its grid's filter, when
    // it holds one; null otherwise (it is then read for the find box).
    virtual std::shared_ptr<const ColumnValues> held_descriptions() const { return nullptr; }
    // The game at this table position is the selection now, its picture
    // shown at once.
    void select_game(int position) override = 0;
    // The selected game's table position; -1 for none.
    virtual int selected_game() const = 0;
    // Every selected game's table position, in selection order.
    virtual std::vector<int> selected_games() const {
        const int position = selected_game();
        return position < 0 ? std::vector<int>{} : std::vector<int>{position};
    }

    // The splash window while the program starts: shown, and its progress.
    virtual void show_splash(bool /*shown*/) {}
    virtual Progress& splash() = 0;
    // The emulator scan dialog; true when a scan ran in it. `automatic`:
    // the first start's scan, which runs at once.
    virtual bool run_emulator_scan(bool /*automatic*/) { return false; }
    virtual RefreshChoice ask_refresh_choice() { return RefreshChoice::Cancelled; }
    // The import dialog; nullopt when it was cancelled.
    virtual std::optional<ImportRequest> ask_import_file() { return std::nullopt; }
    // The edit dialog on a game; its values when applied, nullopt when cancelled.
    virtual std::optional<GameEdit> ask_game_edit(const GameRow& /*game*/) { return std::nullopt; }
    // The export's save dialog, opened in `folder`; nullopt when cancelled.
    virtual std::optional<ExportRequest> ask_export_file(const std::string& /*folder*/) {
        return std::nullopt;
    }
    // What the grid shows now; nullopt without a grid (the saved layout then
    // stands in for it).
    virtual std::optional<ExportView> shown_grid_view() { return std::nullopt; }
    // The copy dialog opened on `folder`: the folder chosen when Start Copy
    // closed it (its check boxes are in the settings then), nullopt when
    // cancelled.
    virtual std::optional<std::string> ask_copy_folder(const std::string& /*folder*/) {
        return std::nullopt;
    }
    // The delete dialog with its question: true for Delete Games (its check
    // boxes and folder are in the settings then, whichever button closed it).
    virtual bool ask_delete_games(const DeleteDialogText& /*text*/) { return false; }
    // The properties window of a game, modal.
    virtual void show_game_properties(const GameProperties& /*properties*/) {}
    // The grid layout, kept in a file under a name.
    virtual void restore_grid_layout(const std::string& /*file*/, const std::string& /*name*/) {}
    virtual void save_grid_layout(const std::string& /*file*/, const std::string& /*name*/) {}
    // The selected game's picture folders are forgotten.
    virtual void forget_pictures() {}
    // The display mode of the settings applied to the main window.
    virtual void apply_display_mode() {}
    // The program was closed in the Re-sizeable display mode: the display
    // mode button runs once, shortly, to reopen it.
    virtual void resume_display_mode() {}
    // The Re-sizeable display mode is on (at close: the next start reopens it).
    virtual bool resizeable_mode() const { return false; }
    // Lets the windows handle what is pending (loops call it between items).
    virtual void process_events() {}
    // The sound engine; null when the program has none, and nothing plays.
    virtual SoundEffects* sound_effects() { return nullptr; }
    // The start-up heartbeat's timer: ticking every `intervalMs`, or stopped.
    // Its ticks call StartupSounds::beat.
    virtual void set_heartbeat(bool /*running*/, int /*intervalMs*/) {}
    // The splash's "play start-up sounds" box: shown with this state, or hidden.
    virtual void show_sound_check_box(bool /*shown*/, bool /*checked*/) {}
    // The program ends when the current event is handled.
    virtual void request_exit() {}
};

}  // namespace tav
