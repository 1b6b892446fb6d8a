#include "frontend/frontend.h"

#include "catalogue/builtin_data.h"
#include "catalogue/catalogue_rebuild.h"
#include "catalogue/game_table.h"
#include "catalogue/list_files.h"
#include "config/config_files.h"
#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/file_routines.h"
#include "core/paths.h"
#include "core/storage.h"
#include "core/text.h"
#include "frontend/display_modes.h"
#include "frontend/grid_export_view.h"
#include "frontend/grid_layout.h"
#include "frontend/startup.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr const char* kWelcomeMessage =
    "Welcome to Tavrin.exe - Emulator Front End.\n"
    "The program will now scan your drive for known emulators.\n"
    "Please click \"OK\" to continue.\n"
    "Note: You can repeat this process at any time by clicking the Refresh\n"
    "button.";

// Runs one step and swallows whatever it throws: a failing step is skipped
// and the sequence goes on with the next.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// Creates TAVCFG/<name>/ (TAVCFG too, on a first start).
void make_tavcfg_subfolder(Context& ctx, const char* name) {
    make_folder(ctx.tavcfg());
    make_folder(storage_folder(ctx) + name);
}

// emus.txt, and the built-in gameinfo.dat files when loading rewrote it.
void load_registry(Context& ctx) {
    if (load_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
}

}  // namespace

// The launch's calls, answered by the front end's own lists or passed on.
class Frontend::LaunchAdapter : public LaunchHost {
public:
    explicit LaunchAdapter(Frontend& fe) : fe_(fe) {}
    bool unlocked(Lock lock) override { return fe_.host_.unlocked(lock); }
    void open_options(const OptionsTarget& target) override { fe_.host_.open_options(target); }
    std::string current_picture_folder() override { return fe_.host_.current_picture_folder(); }
    void game_starting(const std::string& folder, const std::string& name) override {
        fe_.sounds_.game_starting();
        fe_.host_.game_starting(folder, name);
    }
    void game_started(const std::string& description) override {
        // The launch has put it first in the find history already.
        fe_.findLists_.add_to_active(description);
        fe_.host_.find_list_changed();
        fe_.host_.game_started(description);
    }
    void select_game(int position) override { fe_.host_.select_game(position); }
    void step_aside(bool aside) override { fe_.host_.step_aside(aside); }
    void set_timer(LaunchTimer timer, bool running) override {
        fe_.host_.set_timer(timer, running);
    }

private:
    Frontend& fe_;
};

Frontend::Frontend(Context& ctx, FrontendHost& host, AdditionalData& data)
    : ctx_(ctx),
      host_(host),
      data_(data),
      launchHost_(std::make_unique<LaunchAdapter>(*this)),
      launcher_(ctx, *launchHost_),
      random_(ctx, *launchHost_, launcher_),
      findLists_(ctx.settings.findhistory),
      sounds_(ctx, host) {}

Frontend::~Frontend() {
    if (table_) tav::close_game_table(ctx_, table_);
}

bool Frontend::open_game_table() {
    table_ = tav::open_game_table(ctx_);
    return table_ != nullptr;
}

void Frontend::close_game_table() {
    // Nothing may read the table once it is closed; it closes even when the
    // views fail to let go.
    guarded([&] { host_.catalogue_detached(); });
    tav::close_game_table(ctx_, table_);
}

// --- start-up and shutdown ---

void Frontend::start_up(Stage until, Welcome welcome) {
    if (ctx_.flags.reshow) {
        // A display mode switch shows the window again; nothing is loaded.
        ctx_.flags.reshow = false;
        return;
    }
    guarded([&] { run_start_up(until, welcome); });
    starting_ = false;
}

void Frontend::run_start_up(Stage until, Welcome welcome) {
    ctx_.flags.firstrun = false;
    ctx_.lastUniqueNumber = 0;
    host_.forget_pictures();
    set_default_folder_settings(ctx_);

    // The copy and delete folders are set before settings.txt is read, so
    // the file's values override them.
    platform::set_current_folder(ctx_.programFolder);
    if (!ctx_.flags.readonlymode) {
        make_tavcfg_subfolder(ctx_, kGameCopyFolder);
        make_tavcfg_subfolder(ctx_, kDeletedGamesFolder);
        // The table's lock keeps any other copy of the program out of TAVCFG.
        if (table_ && !table_->in_memory()) remove_unfinished_saves(ctx_);
    }
    platform::set_current_folder(ctx_.programFolder);
    set_copy_delete_defaults(ctx_);

    extract_builtin_data_files(ctx_);

    ctx_.flags.ready = true;
    // "?" rather than empty: an empty key would make the next load of the
    // default set skip reading default.txt.
    ctx_.mameOptions.loadedKey = kUnknownOptionsKey;
    findLists_.rebuild({});
    host_.find_list_changed();
    sounds_.reset();
    host_.set_busy(true);
    load_settings(ctx_, true);
    sounds_.start_engine();
    if (!host_.unlocked(Lock::Startup)) {
        // A refused password ends the program: nothing more is loaded or
        // scanned, only the closing step runs.
        ctx_.flags.terminating = true;
        host_.request_exit();
        finish_start_up();
        return;
    }
    starting_ = true;
    sounds_.splash_shown();
    host_.show_splash(true);

    bool whole = false;
    try {
        whole = load_under_splash(until, welcome);
    } catch (...) {
        finish_start_up();
        throw;
    }
    if (whole || ctx_.flags.loadcancelled || ctx_.flags.terminating) finish_start_up();
}

// Answers whether it went the whole way (`until` is All).
bool Frontend::load_under_splash(Stage until, Welcome welcome) {
    if (!ctx_.flags.readonlymode) make_folder(ctx_.tavcfg());
    if (welcome == Welcome::Yes) first_run_check();

    if (!ctx_.flags.firstrun) ctx_.games.clear();
    load_settings(ctx_, true);
    guarded([&] { host_.apply_display_mode(); });
    load_registry(ctx_);
    if (until == Stage::Registry) return false;
    remove_readonly_attributes_from_system_files(ctx_);
    set_factory_default_game_values(ctx_);
    ctx_.mameOptions.loadedKey = kUnknownOptionsKey;
    load_mame_game_settings(ctx_, kDefaultOptionsKey);
    if (until == Stage::MameOptions) return false;

    // After a first run the welcome scan has already rebuilt the catalogue.
    if (!ctx_.flags.firstrun) catalogue_refresh(false);
    if (until == Stage::Catalogue) return false;

    if (auto grid = platform::find_existing(storage_folder(ctx_) + kGridLayoutFile))
        guarded([&] { host_.restore_grid_layout(*grid, kGridLayoutName); });

    if (!ctx_.flags.terminating && !ctx_.flags.loadcancelled) {
        if (const auto game = selected_game()) {
            load_mame_game_settings(ctx_, game->romname.str());
            find_box_change(findLists_.selected_text());
        }
    }
    return true;
}

// End the program after a cancelled load, or close the splash and hand the
// window to the user.
void Frontend::finish_start_up() {
    starting_ = false;
    if (ctx_.flags.loadcancelled || ctx_.flags.terminating) sounds_.finish(true);
    if (ctx_.flags.loadcancelled) {
        ctx_.flags.terminating = true;
        host_.request_exit();
        host_.process_events();
    }
    if (ctx_.flags.terminating) return;
    host_.show_splash(false);
    host_.set_busy(false);
    ctx_.flags.loadcancelled = false;
    if (auto recmode = platform::find_existing(storage_folder(ctx_) + kRecModeFile)) {
        // The flag file stays in read-only mode.
        if (!ctx_.flags.readonlymode) platform::remove_file(*recmode);
        guarded([&] { host_.resume_display_mode(); });
    }
    sounds_.finish(false);
}

// When TAVCFG has no emus.txt: the welcome message, the automatic emulator
// scan and the game scan.
void Frontend::first_run_check() {
    const std::string emus = storage_folder(ctx_) + "emus.txt";
    if (platform::file_exists(emus)) return;
    // Nothing in TAVCFG is written in read-only mode, so there is no welcome
    // scan either: the program starts with an empty emulator registry.
    if (ctx_.flags.readonlymode) return;

    platform::remove_file(storage_folder(ctx_) + "gameslst.txt");
    // A write test: when TAVCFG cannot be written the first-run actions are skipped.
    platform::replace_file_atomically(emus, "\r\n");
    if (!platform::file_exists(emus)) return;
    platform::remove_file(emus);
    // No heartbeat under the welcome message.
    host_.set_heartbeat(false, sounds_.interval());
    ctx_.dialogs.message(kWelcomeMessage);
    host_.run_emulator_scan(true);
    scan_for_games();
    ctx_.flags.firstrun = true;
}

void Frontend::shut_down() {
    // Closed in the Re-sizeable display mode: the next start reopens it.
    guarded([&] {
        if (host_.resizeable_mode()) write_recmode_file(ctx_);
    });
    guarded([&] { save_settings(ctx_); });
    // The list files only when the list changed (and never in read-only mode).
    guarded([&] {
        if (const ListSave saved = save_game_lists(ctx_); !saved.ok)
            ctx_.dialogs.message(list_save_failed_message(saved.reason), Icon::Error);
    });
    if (!ctx_.flags.readonlymode)
        guarded([&] {
            host_.save_grid_layout(storage_folder(ctx_) + kGridLayoutFile, kGridLayoutName);
        });
    guarded([&] { ctx_.games.clear(); });
    guarded([&] { kill_redundant_temp_files(ctx_); });
    guarded([&] { host_.forget_pictures(); });
    guarded([&] { close_game_table(); });
}

// --- the catalogue ---

void Frontend::catalogue_refresh(bool force) {
    if (ctx_.flags.terminating) return;
    host_.catalogue_detached();
    // While starting the splash shows the load; later the progress window,
    // which is closed again when the load is done.
    Progress& progress = starting_ ? host_.splash() : ctx_.progress;
    try {
        catalogue_load(ctx_, force, progress, data_);
    } catch (...) {
    }
    if (!starting_) guarded([&] { progress.close(); });
    try {
        if (ctx_.games.empty()) {
            findLists_.rebuild({});
            host_.find_list_changed();
        } else if (!ctx_.settings.findhistory.empty() && !ctx_.flags.loadcancelled) {
            findLists_.rebuild(ctx_.games);
            host_.find_list_changed();
        }
    } catch (...) {
    }
    host_.catalogue_replaced(game_count());
}

int Frontend::game_count() const {
    return ctx_.games.empty() ? 0 : ctx_.lastUniqueNumber;
}

std::string Frontend::game_count_label() const {
    return tav::game_count_label(game_count());
}

std::string Frontend::big_menu_caption() const {
    return tav::big_menu_caption(game_count_label());
}

void Frontend::scan_for_games() {
    host_.set_busy(true);
    guarded([&] {
        catalogue_refresh(true);
        select_last_game();
    });
    host_.set_busy(false);
}

// Back to the game of the last launch (Settings `lastgame`, matched against
// `romdesc`), with its MAME options loaded.
void Frontend::select_last_game() {
    if (!table_ || table_->is_empty() || ctx_.flags.terminating) return;
    guarded([&] {
        int position = std::max(0, host_.selected_game());
        const std::string lastgame = trim(ctx_.settings.lastgame);
        if (!lastgame.empty()) {
            if (const auto found = table_->position_of(GameField::romdesc, lastgame)) {
                position = *found;
                findLists_.select(lastgame);
            } else {
                findLists_.select(std::nullopt);
            }
            host_.find_list_changed();
        }
        if (!ctx_.flags.terminating) {
            load_mame_game_settings(ctx_, table_->row_at(position).game.romname.str());
            host_.select_game(position);
        }
    });
}

void Frontend::refresh_command() {
    if (ctx_.flags.ready) {
        if (!host_.unlocked(Lock::Refresh)) return;
        switch (host_.ask_refresh_choice()) {
            case RefreshChoice::Cancelled:
                return;
            case RefreshChoice::EmulatorsAndGames:
                // Closing the scan dialog without a scan cancels the refresh.
                if (!host_.run_emulator_scan(false)) return;
                break;
            case RefreshChoice::GamesOnly:
                break;
        }
    }
    scan_for_games();
}

// --- the selected game ---

std::optional<GameRow> Frontend::selected_game() const {
    if (!table_ || table_->is_empty()) return std::nullopt;
    const int position = host_.selected_game();
    if (position < 0 || position >= table_->row_count()) return std::nullopt;
    return table_->row_at(position).game;
}

void Frontend::find_box_change(const std::string& text) {
    if (!table_ || table_->is_empty()) return;
    if (const auto position =
            find_box_target(*table_, text, descriptions_, host_.held_descriptions()))
        host_.select_game(*position);
}

LaunchOutcome Frontend::play_selected_game() {
    const auto game = selected_game();
    if (!game) return LaunchOutcome::Ignored;
    return launcher_.launch(*game);
}

std::optional<std::string> Frontend::selected_game_run_parameters() {
    const auto game = selected_game();
    if (!game) return std::nullopt;
    return launcher_.game_run_parameters_text(*game);
}

void Frontend::selected_game_options() {
    const auto game = selected_game();
    launcher_.game_options(game ? &*game : nullptr);
}

// --- data maintenance ---

ImportOutcome Frontend::import_game_data(const std::optional<ImportRequest>& given) {
    ImportOutcome outcome;
    outcome.kind = ImportOutcome::Kind::Refused;
    if (ctx_.flags.readonlymode || !table_ || table_->is_empty()) return outcome;
    if (!host_.unlocked(Lock::Import)) return outcome;
    host_.set_busy(true);
    host_.catalogue_detached();
    guarded([&] {
        const auto request = given ? given : host_.ask_import_file();
        outcome.kind = ImportOutcome::Kind::NotRead;
        if (request)
            outcome = import_additional_game_data(ctx_, false, request->file, request->emulator);
    });
    guarded([&] { ctx_.progress.close(); });
    host_.catalogue_replaced(game_count());
    host_.set_busy(false);
    platform::set_current_folder(ctx_.programFolder);
    return outcome;
}

Frontend::ExportOutcome Frontend::export_grid(const std::optional<ExportRequest>& given) {
    if (!table_) return ExportOutcome::Cancelled;
    ExportOutcome outcome = ExportOutcome::Cancelled;
    const auto request = given ? given : host_.ask_export_file(platform::desktop_folder());
    if (request) {
        const std::string target = export_target(request->file, request->type);
        host_.set_busy(true);
        ExportResult result;
        try {
            auto view = host_.shown_grid_view();
            if (!view) {
                std::optional<GridLayout> layout;
                if (auto file = platform::find_existing(storage_folder(ctx_) + kGridLayoutFile))
                    layout = load_grid_layout(*file, kGridLayoutName);
                view = grid_export_view(*table_, layout.value_or(design_grid_layout()));
            }
            result = tav::export_grid(*table_, *view, request->type, target);
        } catch (const std::exception& e) {
            result = {false, e.what()};
        }
        host_.set_busy(false);
        if (result.ok) {
            ctx_.dialogs.message(export_success_message(target), Icon::Information);
            outcome = ExportOutcome::Written;
        } else {
            ctx_.dialogs.message(export_failure_message(result.error), Icon::Error);
            outcome = ExportOutcome::Failed;
        }
    }
    platform::set_current_folder(ctx_.programFolder);
    return outcome;
}

std::optional<GameinfoCreation> Frontend::create_gameinfo_file(const std::string& description,
                                                               GameinfoOverwrite overwrite) {
    if (!table_ || table_->is_empty()) return std::nullopt;
    return tav::create_gameinfo_file(ctx_, description, overwrite);
}

std::optional<GameinfoCreation> Frontend::create_selected_emulator_gameinfo_file() {
    const auto game = selected_game();
    if (!game) return std::nullopt;
    return create_gameinfo_file(game->emuname.str());
}

EditOutcome Frontend::edit_selected_game(const std::optional<GameEdit>& given) {
    if (ctx_.flags.readonlymode || !table_ || table_->is_empty()) return EditOutcome::Ignored;
    if (!host_.unlocked(Lock::Edit)) return EditOutcome::Ignored;
    const auto game = selected_game();
    if (!game) return EditOutcome::Ignored;
    const int position = host_.selected_game();
    const auto edit = given ? given : host_.ask_game_edit(*game);
    if (!edit) return EditOutcome::Cancelled;
    const EditOutcome outcome = apply_game_edit(ctx_, position, *game, *edit);
    // The picture and the adult gate follow the new values at once.
    if (outcome == EditOutcome::Applied) guarded([&] { host_.select_game(position); });
    return outcome;
}

Frontend::ToolOutcome Frontend::copy_selected_games(const std::optional<std::string>& target) {
    if (!table_ || table_->is_empty()) return ToolOutcome::Ignored;
    const std::vector<int> positions = host_.selected_games();
    if (positions.empty()) return ToolOutcome::Ignored;
    ToolOutcome outcome = ToolOutcome::Cancelled;
    host_.set_busy(true);
    guarded([&] {
        if (!host_.unlocked(Lock::Copy)) return;
        const auto answer = target ? target : host_.ask_copy_folder(copy_dialog_folder(ctx_));
        if (!answer) return;
        const std::string folder = with_separator(trim(*answer));
        if (folder.empty() || !platform::folder_exists(resolve_path(ctx_, folder))) return;
        ctx_.settings.copytarget = folder;
        const Settings chosen = ctx_.settings;
        const CopyRun run = copy_games(ctx_, positions, folder);
        // A MAME game of the settings' MAME reads settings.txt again on its
        // way: what the dialog chose stays.
        ctx_.settings.copytarget = chosen.copytarget;
        ctx_.settings.copyconfirmation = chosen.copyconfirmation;
        ctx_.settings.copyscreenshots = chosen.copyscreenshots;
        ctx_.settings.copyalwaysask = chosen.copyalwaysask;
        outcome = run.failed    ? ToolOutcome::Failed
                  : run.stopped ? ToolOutcome::Stopped
                                : ToolOutcome::Done;
        if (outcome != ToolOutcome::Done || !ctx_.settings.copyconfirmation) return;
        const std::string romname = trim(table_->row_at(positions.front()).game.romname.view());
        ctx_.dialogs.message(
            copy_confirmation(static_cast<int>(positions.size()), romname, folder));
        save_settings(ctx_);
    });
    guarded([&] { ctx_.progress.close(); });
    host_.set_busy(false);
    platform::set_current_folder(ctx_.programFolder);
    return outcome;
}

Frontend::ToolOutcome Frontend::delete_selected_games(bool confirmed) {
    if (ctx_.flags.readonlymode || !table_ || table_->is_empty()) return ToolOutcome::Ignored;
    const std::vector<int> positions = host_.selected_games();
    if (positions.empty()) return ToolOutcome::Ignored;
    ToolOutcome outcome = ToolOutcome::Cancelled;
    host_.set_busy(true);
    guarded([&] {
        if (!host_.unlocked(Lock::Delete)) return;
        const int count = static_cast<int>(positions.size());
        const std::string romname = trim(table_->row_at(positions.front()).game.romname.view());
        const bool go = confirmed || host_.ask_delete_games(delete_dialog_text(count, romname));
        // Whichever button closed the dialog.
        save_settings(ctx_);
        if (!go) return;
        const DeleteRun run = delete_games(ctx_, positions);
        if (run.refused) return;
        outcome = run.failed    ? ToolOutcome::Failed
                  : run.stopped ? ToolOutcome::Stopped
                                : ToolOutcome::Done;
        forget_descriptions(run.descriptions);
        host_.catalogue_replaced(game_count());
        if (outcome == ToolOutcome::Done && ctx_.settings.deleteconfirmation)
            ctx_.dialogs.message(delete_confirmation(count, romname));
    });
    guarded([&] { ctx_.progress.close(); });
    host_.set_busy(false);
    platform::set_current_folder(ctx_.programFolder);
    return outcome;
}

// The deleted games' descriptions leave the find box; an empty box forgets
// the last game too. The history becomes what the box shows.
void Frontend::forget_descriptions(const std::vector<std::string>& descriptions) {
    for (const std::string& d : descriptions) findLists_.remove(d);
    if (findLists_.active().empty()) ctx_.settings.lastgame.clear();
    findLists_.adopt_active();
    host_.find_list_changed();
    save_settings(ctx_);
}

std::optional<GameProperties> Frontend::show_selected_game_properties(
    const std::optional<std::string>& screenshotFolder) {
    if (!table_ || table_->is_empty()) return std::nullopt;
    // Any failure but the file's ends the command without a window.
    try {
        const auto game = selected_game();
        if (!game) return std::nullopt;
        const std::string folder =
            screenshotFolder ? *screenshotFolder : host_.current_picture_folder();
        auto properties = game_properties(ctx_, *game, folder);
        if (properties) host_.show_game_properties(*properties);
        return properties;
    } catch (...) {
        return std::nullopt;
    }
}

void Frontend::play_random_game_of_selected_emulator() {
    if (const auto game = selected_game()) random_.play_random_game_of_emulator(*game);
}

}  // namespace tav
