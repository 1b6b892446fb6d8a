// An emulator that ends within its first seconds with a failure status is
// shown with the end of its error output and does not count as played; one
// that runs on or ends well does. Against the stand-in MAME of tests/support
// and small scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "config/mame_options.h"
#include "config/settings.h"
#include "launch/game_launch.h"
#include "launch/launch_watch.h"
#include "launch_fixture.h"
#include "platform/platform.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The error lines are quoted below a fixed heading. With no lines, the message says no error was
// written instead of showing an empty block.
TEST(LaunchFailedMessage, NamesTheProgramTheStatusAndTheLastErrorLines) {
    EXPECT_EQ(launch_failed_message("/usr/games/mame", 6, "Error: unknown option: -dd"),
              "The emulator /usr/games/mame stopped as soon as it started (exit status 6).\n"
              "Its last error messages were:\n"
              "Error: unknown option: -dd");
    EXPECT_EQ(launch_failed_message("/opt/snes9x", 139, ""),
              "The emulator /opt/snes9x stopped as soon as it started (exit status 139).\n"
              "It wrote no error message.");
}

// last_lines drops blank and whitespace-only lines, carriage returns and trailing spaces before
// counting, then keeps only the last count lines. For example, the lines a to g with count 5 give
// c to g.
TEST(LaunchFailedMessage, TheLastLinesThatSaySomething) {
    struct Case {
        const char* text;
        std::size_t count;
        const char* lines;
    } cases[] = {
        {"", 5, ""},
        {"one\n", 5, "one"},
        {"one\ntwo", 5, "one\ntwo"},
        {"a\nb\nc\nd\ne\nf\ng\n", 5, "c\nd\ne\nf\ng"},
        {"a\r\n\r\n  \nb  \r\n\n", 5, "a\nb"},
        {"a\nb\nc", 1, "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(last_lines(c.text, c.count), c.lines) << c.text;
}

// The watch alone, over real processes and a clock of the test's choice.
TEST(LaunchWatchTime, AProgramStillRunningAfterTheWatchTimeCountsAsStarted) {
    LaunchWatch watch;
    // The sleep outlives every poll below, since all of them happen at once in real time. Only the
    // instants handed to poll decide the verdict.
    platform::ChildProcess child = platform::ChildProcess::start("/bin/sleep", {"2"}, {});
    ASSERT_TRUE(child.started());
    const auto t0 = LaunchWatch::Clock::now();
    watch.begin(std::move(child), "/bin/sleep", "", "Sleeper", t0);
    EXPECT_EQ(watch.poll(t0 + 1s), std::nullopt);
    // One millisecond short of kLaunchWatchTime the program is still undecided. At exactly that
    // time, a program still running counts as started.
    EXPECT_EQ(watch.poll(t0 + kLaunchWatchTime - 1ms), std::nullopt);
    EXPECT_TRUE(watch.watching());
    const auto verdict = watch.poll(t0 + kLaunchWatchTime);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(verdict->failed);
    EXPECT_EQ(verdict->description, "Sleeper");
    EXPECT_FALSE(watch.watching());
    // Once a verdict is given, the watch is idle and later polls return nothing.
    EXPECT_EQ(watch.poll(t0 + 10s), std::nullopt);
}

// A clean exit within the watch time is not a failure and carries no error lines, even though it
// wrote some. A death by signal is reported as 128 plus the signal number, here 9.
TEST(LaunchWatchTime, HowAnEndWithinTheWatchTimeCounts) {
    TempFolder t;
    struct Case {
        const char* script;
        bool failed;
        int status;
        const char* lines;
    } cases[] = {
        {"echo fine >&2; exit 0", false, 0, ""},
        {"echo 'no display' >&2; exit 3", true, 3, "no display"},
        {"kill -9 $$", true, 128 + 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string errorFile = t.path() + "err.txt";
        LaunchWatch watch;
        // The error file given as the third redirection path is the same file the watch reads its
        // error lines from.
        watch.begin(platform::ChildProcess::start("/bin/sh", {"-c", c.script}, {"", "", errorFile}),
                    "/bin/sh", errorFile, "Game");
        std::optional<LaunchWatch::Verdict> v;
        // poll without an instant uses the real clock, so the loop waits up to 10 s for the script
        // to end.
        ASSERT_TRUE(wait_for([&] { return (v = watch.poll()).has_value(); }, 10s));
        EXPECT_EQ(v->failed, c.failed);
        EXPECT_EQ(v->status, c.status);
        EXPECT_EQ(v->errorLines, c.lines);
        EXPECT_EQ(v->program, "/bin/sh");
    }
}

// A MAME installation whose program is the stand-in MAME; the first
// seconds are ticked by the case, as the front end's timer ticks them.
class FailedLaunch : public LaunchTest {
protected:
    FailedLaunch() {
        setup_mame();
        install_stand_in_mame("MAME/mame");
        folder.write("MAME/roms/pacman.zip", "x");
        folder.write("MAME/roms/galaga.zip", "x");
        set_games({game("MAME", "galaga.zip", "Galaga"), game("MAME", "pacman.zip", "Pac-Man")});
        // With the fixture's hook cleared, starting the FirstSeconds timer no longer settles the
        // watch at once. Each case decides when ticks happen, through tick_until_settled.
        host.onFirstSecondsTimer = nullptr;
    }
    // These variables set how the MAME program copied in by install_stand_in_mame ends. They are
    // reset to empty so a later case starts with plain behaviour.
    ~FailedLaunch() override {
        for (const char* name : {"STANDIN_MAME_EXIT", "STANDIN_MAME_STDERR", "STANDIN_MAME_RECORD"})
            platform::set_env(name, "");
    }
    // Uses the same copy-then-rename as LaunchTest::install_standin, taking the program from
    // TAVRIN_STAND_IN_MAME, so a copy still running from the target does not block the install.
    void install_stand_in_mame(const std::string& rel) {
        const fs::path target = fs::path(folder.path()) / rel;
        const fs::path copy = target.string() + ".new";
        fs::copy_file(TAVRIN_STAND_IN_MAME, copy, fs::copy_options::overwrite_existing);
        ::chmod(copy.c_str(), 0755);
        fs::rename(copy, target);
    }
    // The default option set on disk with these additional parameters.
    void default_options(std::vector<std::string> additional, bool window = false) {
        // The set is saved with the wanted values, then memory is reset and loadedKey set to "?".
        // The launch can therefore get these values only by loading the saved default set.
        set_factory_default_game_values(*ctx);
        ctx->mameOptions.options.additionalparameters = std::move(additional);
        ctx->mameOptions.options.window = window;
        ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
        set_factory_default_game_values(*ctx);
        ctx->mameOptions.loadedKey = "?";
    }
    // Ticks the first-seconds timer while the host keeps it running.
    void tick_until_settled() {
        // Precondition: the launch has started the FirstSeconds timer.
        ASSERT_TRUE(host.firstSecondsTimer);
        EXPECT_TRUE(wait_for(
            [&] {
                // Each tick may settle the watch. The host flag drops when the launcher stops the
                // timer, which ends the loop within 10 s.
                launcher.watch_tick();
                return !host.firstSecondsTimer;
            },
            10s));
        EXPECT_FALSE(launcher.watching());
    }
    std::string mame() const { return folder.path() + "MAME/mame"; }
};

// window is on so that the launch also starts supervision, which the failure must then stop.
TEST_F(FailedLaunch, AnOptionTodaysMameRefusesIsShownAndTheGameIsNotRemembered) {
    default_options({"-dd"}, true);
    const std::string settingsBefore = folder.read("TAVCFG/settings.txt");
    select("pacman.zip");

    // The launch reports Started before anything is known; the failure only shows on a later tick.
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    EXPECT_TRUE(host.supervisionTimer);
    EXPECT_TRUE(dialogs.shown.empty());
    tick_until_settled();

    EXPECT_EQ(messages(),
              std::vector<std::string>{"The emulator " + mame() +
                                       " stopped as soon as it started (exit status 6).\n"
                                       "Its last error messages were:\n"
                                       "Error: unknown option: -dd"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().icon, Icon::Error);
    // lasterror.txt keeps the whole error output, while the message shows only its last lines.
    EXPECT_EQ(folder.read("TAVCFG/lasterror.txt"), "Error: unknown option: -dd\n");
    // Not played: no last game, no find history, the settings not saved.
    EXPECT_EQ(ctx->settings.lastgame, "");
    EXPECT_TRUE(ctx->settings.findhistory.empty());
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(folder.read("TAVCFG/settings.txt"), settingsBefore);
    // No game window will come.
    EXPECT_FALSE(host.supervisionTimer);
}

// Each launch writes its own lasterror.txt. The first output, nine lines with blanks, yields the
// last five non-blank lines, 3 to 7. The second launch writes nothing and leaves the file empty.
TEST_F(FailedLaunch, EachLaunchShowsTheLastLinesOfItsOwnErrorOutput) {
    default_options({});
    platform::set_env("STANDIN_MAME_EXIT", "3");
    platform::set_env("STANDIN_MAME_STDERR", "1\n2\n\n3\n4\n5\n6\n7\n\n");
    select("pacman.zip");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    tick_until_settled();
    platform::set_env("STANDIN_MAME_EXIT", "2");
    platform::set_env("STANDIN_MAME_STDERR", "");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    tick_until_settled();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{launch_failed_message(mame(), 3, "3\n4\n5\n6\n7"),
                                        launch_failed_message(mame(), 2, "")}));
    EXPECT_EQ(folder.read("TAVCFG/lasterror.txt"), "");
    EXPECT_EQ(ctx->settings.lastgame, "");
}

TEST_F(FailedLaunch, AGameThatEndsWellIsRememberedWhenItsFirstSecondsAreOver) {
    default_options({});
    select("pacman.zip");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    // Not yet: the first seconds decide.
    EXPECT_EQ(ctx->settings.lastgame, "");
    tick_until_settled();
    EXPECT_TRUE(dialogs.shown.empty());
    // Only after the tick settles the watch is the game remembered, reported to the host and
    // saved.
    EXPECT_EQ(ctx->settings.lastgame, "Pac-Man");
    EXPECT_EQ(host.started, std::vector<std::string>{"Pac-Man"});
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("17,Pac-Man"), std::string::npos);
}

// A launch made while the previous one still awaits its verdict settles that one first. The old
// failure therefore appears as soon as the second launch is made, before any tick.
TEST_F(FailedLaunch, ALaunchWhileAnotherIsWatchedSettlesThatOneFirst) {
    default_options({});
    platform::set_env("STANDIN_MAME_EXIT", "4");
    platform::set_env("STANDIN_MAME_STDERR", "bad dump\n");
    select("pacman.zip");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    // Ended, but not yet looked at.
    ASSERT_TRUE(wait_for([&] { return folder.read("TAVCFG/lasterror.txt") == "bad dump\n"; }));
    // The error text is written before the program exits. The short pause lets it exit, so the old
    // watch meets an ended process.
    std::this_thread::sleep_for(100ms);

    platform::set_env("STANDIN_MAME_EXIT", "");
    platform::set_env("STANDIN_MAME_STDERR", "");
    select("galaga.zip");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    EXPECT_EQ(messages(), std::vector<std::string>{launch_failed_message(mame(), 4, "bad dump")});
    tick_until_settled();
    // The failed pacman.zip launch leaves no trace in the find history; only Galaga is there.
    EXPECT_EQ(host.started, std::vector<std::string>{"Galaga"});
    EXPECT_EQ(ctx->settings.findhistory, std::vector<std::string>{"Galaga"});
}

// A script in the emulator's place prints an error naming its argument and exits 1. The message
// names the full program path.
TEST_F(FailedLaunch, ARegistryEmulatorThatFailsAtOnceIsShownToo) {
    add_snes9x({"<gamedir><gamename>"});
    folder.write("Emus/Snes9x/snes9x", "#!/bin/sh\necho \"cannot open $1\" >&2\nexit 1\n");
    ::chmod((folder.path() + "Emus/Snes9x/snes9x").c_str(), 0755);
    folder.write("Games/SNES/mario.smc", "x");
    set_games({game("Snes9x", "mario.smc", "Mario")});
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    tick_until_settled();
    EXPECT_EQ(messages(), std::vector<std::string>{launch_failed_message(
                              folder.path() + "Emus/Snes9x/snes9x", 1,
                              "cannot open " + folder.path() + "Games/SNES/mario.smc")});
    EXPECT_EQ(ctx->settings.lastgame, "");
}

// A game still running from the launch before keeps writing its error
// output; the next launch's message shows only its own.
TEST_F(FailedLaunch, AGameStillRunningDoesNotWriteIntoTheNextOnesErrorOutput) {
    add_snes9x({"<gamename>"});
    folder.write("Emus/Snes9x/snes9x",
                 "#!/bin/sh\n"
                 "if [ \"$1\" = mario.smc ]; then\n"
                 "  i=0; while [ $i -lt 60 ]; do echo \"still here $i\" >&2; sleep 0.05; "
                 "i=$((i+1)); done; exit 0\n"
                 "fi\n"
                 "echo broken >&2; exit 2\n");
    ::chmod((folder.path() + "Emus/Snes9x/snes9x").c_str(), 0755);
    folder.write("Games/SNES/mario.smc", "x");
    folder.write("Games/SNES/zelda.smc", "x");
    set_games({game("Snes9x", "mario.smc", "Mario"), game("Snes9x", "zelda.smc", "Zelda")});
    select("mario.smc");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    // Waits until the first game's output has reached lasterror.txt, so that game is still writing
    // when the second launch begins.
    ASSERT_TRUE(wait_for([&] { return folder.read("TAVCFG/lasterror.txt").size() > 30; }));
    select("zelda.smc");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    // The second launch settled the first one, which was still running, as started.
    EXPECT_EQ(host.started, std::vector<std::string>{"Mario"});
    tick_until_settled();
    // During this pause the first game is still writing, yet the file must hold only the second
    // game's line.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(messages(), std::vector<std::string>{launch_failed_message(
                              folder.path() + "Emus/Snes9x/snes9x", 2, "broken")});
    EXPECT_EQ(folder.read("TAVCFG/lasterror.txt"), "broken\n");
}

// With readonlymode on, the message still carries the error lines, but neither lasterror.txt nor
// mameprograms.txt is created in TAVCFG.
TEST_F(FailedLaunch, ReadOnlyModeKeepsTheErrorOutputOutOfTavcfg) {
    default_options({"-dd"});
    ctx->flags.readonlymode = true;
    select("pacman.zip");
    EXPECT_EQ(launcher.launch(selected), LaunchOutcome::Started);
    tick_until_settled();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              launch_failed_message(mame(), 6, "Error: unknown option: -dd")});
    EXPECT_FALSE(folder.exists("TAVCFG/lasterror.txt"));
    EXPECT_FALSE(folder.exists("TAVCFG/mameprograms.txt"));
}

}  // namespace
}  // namespace tav::test
