/*
 * Implements the recording host and the LaunchTest fixture behind the launch tests. The host
 * answers locks from its gate and optionsLock flags, appends a label to calls for each request,
 * keeps timer states as flags and runs the test's hooks inside the matching calls. The fixture
 * builds a program folder with TAVCFG, default folder settings and an open game table. It installs
 * copies of the recording emulator for MAME or a registry emulator and fills the catalogue and
 * table with chosen games. Launched copies write their working directory, arguments and
 * environment to recordPath, which wait_record parses and then deletes, so each launch is read
 * once.
 */
#include "launch_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "platform/platform.h"

namespace tav::test {

namespace fs = std::filesystem;

// AdultGame answers gate, Options answers optionsLock, and any other lock passes. Each call is
// logged before it is answered.
bool RecordingHost::unlocked(Lock lock) {
    switch (lock) {
        case Lock::AdultGame:
            calls.push_back("adult gate");
            return gate;
        case Lock::Options:
            calls.push_back("options lock");
            return optionsLock;
        default:
            calls.push_back("other lock");
            return true;
    }
}

void RecordingHost::game_starting(const std::string& folder, const std::string& name) {
    calls.push_back("game starting");
    captureFolder = folder;
    captureFile = name;
    // Runs inside the call so a test can act while a launch is under way, for instance by
    // launching again.
    if (duringGameStarting) duringGameStarting();
}

void RecordingHost::game_started(const std::string& description) {
    calls.push_back("game started");
    started.push_back(description);
}

void RecordingHost::select_game(int position) {
    calls.push_back("select " + std::to_string(position));
    selected.push_back(position);
}

void RecordingHost::step_aside(bool aside) {
    calls.push_back(aside ? "step aside" : "come back");
    if (aside && onMinimise) onMinimise();
    if (!aside && onRestore) onRestore();
}

void RecordingHost::set_timer(LaunchTimer timer, bool running) {
    switch (timer) {
        case LaunchTimer::Supervision:
            supervisionTimer = running;
            break;
        case LaunchTimer::RandomCountdown:
            randomTimer = running;
            break;
        case LaunchTimer::FirstSeconds:
            firstSecondsTimer = running;
            // The hook fires only when the timer is started, never when it is stopped.
            if (running && onFirstSecondsTimer) onFirstSecondsTimer();
            break;
    }
}

LaunchTest::LaunchTest() : recordPath(folder.path() + "record.txt") {
    // The first seconds of a started emulator are over before the launch
    // returns, as if the timer had run them: the stand-ins end at once.
    host.onFirstSecondsTimer = [this] { launcher.finish_watch(); };
    // Set in this process's environment before any launch, so each started emulator inherits the
    // record path.
    platform::set_env("TAVRIN_STANDIN_RECORD", recordPath);
    folder.mkdir("TAVCFG");
    set_default_folder_settings(*ctx);
    table = open_game_table(*ctx);
}

LaunchTest::~LaunchTest() {
    close_game_table(*ctx, table);
}

std::string LaunchTest::install_standin(const std::string& rel) {
    const fs::path target = fs::path(folder.path()) / rel;
    // Parent folders such as Emus/Snes9x are created first.
    fs::create_directories(target.parent_path());
    // Copied under another name, closed, then renamed into place: the
    // stand-in of an earlier case may still run from `target`, and a running
    // program cannot be written ("Text file busy").
    const fs::path copy = target.string() + ".new";
    fs::copy_file(TAVRIN_STANDIN_PATH, copy, fs::copy_options::overwrite_existing);
    ::chmod(copy.c_str(), 0755);
    fs::rename(copy, target);
    return target.string();
}

void LaunchTest::setup_mame() {
    install_standin("MAME/mame");
    folder.mkdir("MAME/roms");
    folder.mkdir("MAME/roms2");
    folder.mkdir("MAME/roms3");
    Settings& s = ctx->settings;
    s.mamefolder = "MAME/";
    s.mameprogram = "MAME.EXE";
    // Rom folders are relative to the program folder, so the first one reaches the rompath as
    // folder.path() + "MAME/roms/".
    s.romfolders[0] = "MAME/roms/";
    s.romfolders[1] = "MAME/roms2/";
    s.romfolders[2] = "MAME/roms3/";
    ASSERT_TRUE(save_settings(*ctx));
}

int LaunchTest::add_emulator(const eemurec& rec) {
    auto& records = ctx->registry.emurecarray;
    // An empty registry holds a single blank record. That record is dropped so the first added
    // emulator gets number 1, the size after the push. The find cache is cleared so lookups see
    // the new record.
    if (records.size() == 1 && is_blank_record(records[0])) records.clear();
    records.push_back(rec);
    clear_find_emulator_cache(*ctx);
    return static_cast<int>(records.size());
}

int LaunchTest::add_snes9x(std::vector<std::string> parameters) {
    install_standin("Emus/Snes9x/snes9x");
    folder.mkdir("Games/SNES");
    return add_emulator(make_emulator("Snes9x", "Emus/Snes9x/", "snes9x")
                            .games({"Games/SNES/"}, "*.smc")
                            .override_batch_files("Y")
                            .parameters(std::move(parameters)));
}

void LaunchTest::set_games(const std::vector<GameRow>& games) {
    ctx->games = games;
    ctx->lastUniqueNumber = 0;
    table->empty_table();
    fill_table_from_list(*ctx);
    // With no rows, the selection is an empty GameRow, which launch answers with Ignored.
    selected = table->is_empty() ? GameRow{} : table->row_at(0).game;
}

GameRow LaunchTest::game(const std::string& emuname, const std::string& romname,
                         const std::string& romdesc, const std::string& parentrom) {
    GameRow g;
    g.emuname = emuname;
    g.romname = romname;
    g.romdesc = romdesc;
    g.parentrom = parentrom;
    return g;
}

void LaunchTest::select(const std::string& romname) {
    const auto position = table->position_of(GameField::romname, romname);
    ASSERT_TRUE(position) << romname;
    selected = table->row_at(*position).game;
}

std::optional<Recorded> LaunchTest::wait_record() {
    if (!wait_for([&] { return fs::exists(recordPath); }, std::chrono::seconds(10)))
        return std::nullopt;
    std::ifstream in(recordPath, std::ios::binary);
    Recorded r;
    std::string line;
    // A backslash escapes the next character, with \n standing for a newline. A backslash at the
    // end of a line is kept as is.
    auto unescape = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                out += s[i + 1] == 'n' ? '\n' : s[i + 1];
                ++i;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    while (std::getline(in, line)) {
        // All three prefixes are four characters long, so the value of a prefixed line starts at
        // index 4.
        const std::string value = unescape(line.substr(4));
        if (line.rfind("cwd=", 0) == 0) {
            r.cwd = value;
        } else if (line.rfind("arg=", 0) == 0) {
            r.args.push_back(value);
        } else if (line.rfind("env=", 0) == 0) {
            const auto eq = value.find('=');
            // Splits at the first '=': "A=b=c" maps A to "b=c", and a line with no '=' gives an
            // empty value.
            r.env[value.substr(0, eq)] = eq == std::string::npos ? "" : value.substr(eq + 1);
        }
    }
    in.close();
    // Removing the file lets the next wait_record or no_record_within see only a later launch's
    // record.
    fs::remove(recordPath);
    return r;
}

bool LaunchTest::no_record_within(int ms) {
    // Sleeps the whole time, then checks once.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return !fs::exists(recordPath);
}

std::vector<std::string> LaunchTest::messages() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs.shown) out.push_back(m.text);
    return out;
}

}  // namespace tav::test
