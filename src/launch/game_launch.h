// Starting the selected game: finding its file, choosing how the emulator
// starts (MAME with its option set, a registry emulator from its template, a
// ready-made batch file or the desktop's open action), starting it without
// waiting, remembering the game, and watching a windowed MAME game's window.
// Also the operations that reuse the same lookup: the run parameters text
// and the entry into the game's options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/registry.h"
#include "core/context.h"
#include "launch/launch_host.h"
#include "launch/launch_watch.h"
#include "launch/window_supervision.h"
#include "records/game_row.h"

namespace tav {

// "Can't locate the file ..." for a game file found in no folder.
std::string cant_locate_message(std::string_view gameFile);
// "Can't run <mameprogram> ..." with the launcher's error text.
std::string cant_run_mame_message(std::string_view mameProgram, std::string_view errorText);
// "Can't run \"<folder><program>\" - can't run the game." ...
std::string cant_run_emulator_message(std::string_view programPath);
inline constexpr const char* kNoAssociationMessage =
    "This emulator needs to run games via Windows file associations, but this file type\n"
    "Has no program assiociated with it - unable to run.";
inline constexpr const char* kShellFailedMessage =
    "Windows failed to run the game - check your file associations.";

// Adds a started game's description to a find list: first, followed by the
// other remembered games in alphabetical order (case ignored), at most 100 of them.
void add_to_find_list(std::vector<std::string>& list, const std::string& description);

// The argument vector of a MAME parameter string: the game file name stays
// one argument whatever it holds.
std::vector<std::string> mame_arguments(std::string_view parameters, std::string_view gameFile);

// Where a game's file was found (launch steps 3 and 4).
struct GameLocation {
    std::string romname;  // as the row holds it
    std::string emuname;
    int emuNumber = 0;  // find_emulator of emuname; 0 for the settings' MAME
    bool mameRoad = false;
    GameFolder folder;   // the folder holding the file, or its parent's
    std::string parent;  // the parent file name when its folder was used
};

// The lookup of the launch: the game's own file, and on the MAME road the
// parent's file when the game's is missing. nullopt when neither is found.
std::optional<GameLocation> locate_game_file(Context& ctx, std::string_view romname,
                                             std::string_view emuname);

enum class LaunchOutcome {
    Ignored,   // nothing to start, a launch already under way, or the gate refused
    NotFound,  // the game file is in none of the folders
    Started,   // the emulator started (or the desktop was asked to open the file)
    Failed     // the emulator could not be started, or ended at once with a failure
};

// Where the error output of the emulator started last goes: TAVCFG, or the
// system's temporary folder in read-only mode.
std::string last_error_file(const Context& ctx);

class GameLauncher {
public:
    GameLauncher(Context& ctx, LaunchHost& host) : ctx_(ctx), host_(host), supervisor_(ctx, host) {}

    // Starts the game of a catalogue row. A started emulator is watched for
    // its first seconds (the FirstSeconds timer): the game counts as played
    // (Settings lastgame, the find history, the settings saved) once it runs
    // on or ends well; one that ends at once with a failure status is shown
    // with its error output instead. A launch while another one is watched
    // settles that one first.
    LaunchOutcome launch(const GameRow& game);
    // One tick of the FirstSeconds timer.
    void watch_tick();
    // Waits for the watched emulator's first seconds and settles them
    // (tavrin-cli): Started, Failed when it ended at once with a failure,
    // Ignored when nothing is watched.
    LaunchOutcome finish_watch();
    bool watching() const { return watch_.watching(); }
    // "Copy game run parameters to Clipboard": the program name and the
    // parameters of the game, or nullopt when there is nothing to copy.
    std::optional<std::string> game_run_parameters_text(const GameRow& game);
    // "Game Options": the options window on the game, or on no game (an
    // empty catalogue).
    void game_options(const GameRow* game);

    bool launch_in_progress() const { return inProgress_; }
    WindowSupervisor& supervisor() { return supervisor_; }

private:
    LaunchOutcome launch_mame(const GameLocation& game, const std::string& gameFile);
    LaunchOutcome launch_registry(const GameLocation& game, const std::string& gameFile);
    void remember_started_game(const std::string& description);
    // Watches a started child; the game is remembered when the watch ends well.
    void begin_watch(platform::ChildProcess child, const std::string& program,
                     const std::string& errorFile);
    LaunchOutcome conclude_watch(const LaunchWatch::Verdict& verdict);

    Context& ctx_;
    LaunchHost& host_;
    WindowSupervisor supervisor_;
    LaunchWatch watch_;
    bool inProgress_ = false;
    std::string romdesc_;
};

}  // namespace tav
