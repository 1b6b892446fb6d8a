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
#include "launch/game_launch.h"
#include "launch/launch_host.h"
#include "records/emulator_record.h"
#include "support/test_support.h"

namespace tav::test {

class RecordingHost : public LaunchHost {
public:
    bool unlocked(Lock lock) override;
    void open_options(const OptionsTarget& target) override { optionsOpened.push_back(target); }
    std::string current_picture_folder() override { return pictureFolder; }
    void game_starting(const std::string& captureFolder, const std::string& captureName) override;
    void game_started(const std::string& description) override;
    void select_game(int position) override;
    void step_aside(bool aside) override;
    void set_timer(LaunchTimer timer, bool running) override;

    bool gate = true;
    bool optionsLock = true;
    std::string pictureFolder;
    std::vector<std::string> calls;
    std::vector<std::string> started;  // descriptions, in start order
    std::vector<int> selected;         // positions, in selection order
    std::vector<OptionsTarget> optionsOpened;
    std::string captureFolder, captureFile;
    bool supervisionTimer = false;
    bool randomTimer = false;
    bool firstSecondsTimer = false;
    // Run inside the matching call, to act while a launch is under way.
    std::function<void()> duringGameStarting;
    std::function<void()> onMinimise, onRestore;
    // Run when the FirstSeconds timer is started (the fixture settles the
    // watch there; cases that tick it themselves clear it).
    std::function<void()> onFirstSecondsTimer;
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
    // Fills the list and the table with the games; the first row is selected.
    void set_games(const std::vector<GameRow>& games);
    static GameRow game(const std::string& emuname, const std::string& romname,
                        const std::string& romdesc, const std::string& parentrom = "");
    // Selects the first row (in table order) with this romname.
    void select(const std::string& romname);
    // Waits (at most 10 s) for the stand-in's record and removes it.
    std::optional<Recorded> wait_record();
    // True when no record appears within `ms`.
    bool no_record_within(int ms);
    std::vector<std::string> messages() const;

    std::string recordPath;
    std::unique_ptr<GameTable> table;
    // The selected game, as the windows hand it to the launch.
    GameRow selected;
    RecordingHost host;
    GameLauncher launcher{*ctx, host};
};

}  // namespace tav::test
