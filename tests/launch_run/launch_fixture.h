// A program folder with a MAME installation and registry emulators whose
// programs are the stand-in emulator, a game table over chosen games, and a
// host that records what the launch asks of the windows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/game_table.h"
#include "records/emulator_record.h"
#include "launch/game_launch.h"
#include "launch/launch_host.h"
#include "support/test_support.h"

namespace tav::test {

class RecordingHost : public LaunchHost {
public:
    bool adult_gate_allows() override;
    bool options_lock_allows() override { return optionsLock; }
    void open_game_options(const std::string& emulator, const std::string& game,
                           int emuNumber) override;
    void stop_sound_effects() override;
    std::string current_picture_folder() override { return pictureFolder; }
    void prepare_capture_tool(const std::string& folder, const std::string& fileName) override;
    void refresh_capture_window_list() override { calls.push_back("capture list"); }
    void add_to_active_find_list(const std::string& description) override;
    void focus_game_grid() override { calls.push_back("focus grid"); }
    void refresh_selection_now() override { calls.push_back("refresh now"); }
    void request_selection_refresh() override { calls.push_back("request refresh"); }
    void minimise_front_end() override;
    void restore_front_end() override;
    void set_supervision_timer(bool running) override { supervisionTimer = running; }
    void set_random_timer(bool running) override { randomTimer = running; }

    bool gate = true;
    bool optionsLock = true;
    std::string pictureFolder;
    std::vector<std::string> calls;
    std::vector<std::string> activeFind;
    struct OptionsTarget {
        std::string emulator;
        std::string game;
        int emuNumber;
    };
    std::vector<OptionsTarget> optionsOpened;
    std::string captureFolder, captureFile;
    bool supervisionTimer = false;
    bool randomTimer = false;
    // Run inside the matching call, to act while a launch is under way.
    std::function<void()> duringStopSound;
    std::function<void()> onMinimise, onRestore;
};

// What the stand-in emulator recorded.
struct Recorded {
    std::string cwd;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
};

class LaunchTest : public ProgramTest {
protected:
    LaunchTest();
    ~LaunchTest() override;

    // Copies the stand-in emulator to `rel` in the program folder (executable).
    std::string install_standin(const std::string& rel);
    // MAME installation: MAME/ with the stand-in as "mame" (found for
    // MAME.EXE), ROM folders MAME/roms/, MAME/roms2/, MAME/roms3/; the
    // settings saved, as the MAME road reads them back from the file.
    void setup_mame();
    // Appends a registry record and answers its number.
    int add_emulator(const eemurec& rec);
    // A registry emulator "Snes9x": Emus/Snes9x/snes9x (the stand-in), games
    // in Games/SNES/, the given template.
    int add_snes9x(std::vector<std::string> parameters);
    // Fills the list and the table with the games; the first row is current.
    void set_games(const std::vector<GameRow>& games);
    static GameRow game(const std::string& emuname, const std::string& romname,
                        const std::string& romdesc, const std::string& parentrom = "");
    // Makes the first row with this romname current.
    void select(const std::string& romname);
    // Waits (at most 10 s) for the stand-in's record and removes it.
    std::optional<Recorded> wait_record();
    // True when no record appears within `ms`.
    bool no_record_within(int ms);
    std::vector<std::string> messages() const;

    std::string recordPath;
    std::unique_ptr<GameTable> table;
    RecordingHost host;
    GameLauncher launcher{*ctx, host};
};

}  // namespace tav::test
