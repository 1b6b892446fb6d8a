// The launch's Qt side: the selected game's run parameters reach the
// clipboard, and the rule code's timer requests drive real QTimers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "frontend/frontend.h"
#include "launch/launch_watch.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "ui/launch_qt.h"

namespace tav {
namespace {

// A windowless host whose timer requests go to the Qt timers, as the main
// window's do.
class TimedHost : public HeadlessHost {
public:
    void set_timer(LaunchTimer timer, bool running) override {
        if (timers) timers->set(timer, running);
    }
    ui::LaunchTimers* timers = nullptr;
};

class LaunchTimersTest : public test::ProgramTest {
protected:
    LaunchTimersTest() {
        folder.mkdir("TAVCFG");
        EXPECT_TRUE(frontend.open_game_table());
        host.timers = &timers;
    }

    // "Copy game run parameters to Clipboard" as the main window runs it.
    void copy_run_parameters() {
        if (const auto text = frontend.selected_game_run_parameters())
            ui::copy_text_to_clipboard(*text);
    }

    // One Snes9x game, "Mario World.smc", in the catalogue; none selected.
    void mario_world() {
        folder.write("Games/SNES/Mario World.smc", "x");
        ctx->registry.emurecarray = {test::make_emulator("Snes9x", "Emus/", "snes9x")
                                         .games({"Games/SNES/"})
                                         .parameters({"-x <gamedir><gamename>"})};
        GameRow row;
        row.emuname = "Snes9x";
        row.romname = "Mario World.smc";
        row.romdesc = "Mario";
        ctx->games = {row};
        fill_table_from_list(*ctx);
    }

    TimedHost host;
    Frontend frontend{*ctx, host};
    ui::LaunchTimers timers{frontend};
};

TEST_F(LaunchTimersTest, CopiesTheSelectedGamesRunParametersToTheClipboard) {
    mario_world();
    // Nothing selected: nothing to copy, the clipboard keeps its text.
    QGuiApplication::clipboard()->setText("old");
    copy_run_parameters();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "old");

    host.select_game(0);
    copy_run_parameters();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "snes9x -x \"" + folder.path() + "Games/SNES/Mario World.smc\"");
}

TEST_F(LaunchTimersTest, TimerRequestsStartAndStopTheQtTimers) {
    timers.set(LaunchTimer::Supervision, true);
    timers.set(LaunchTimer::RandomCountdown, true);
    EXPECT_TRUE(timers.supervision_timer().isActive());
    EXPECT_EQ(timers.supervision_timer().interval(), 1000);
    EXPECT_TRUE(timers.random_timer().isActive());
    EXPECT_EQ(timers.random_timer().interval(), 100);
    // The rules' own stops reach the timers through the host.
    frontend.random_play().stop();
    EXPECT_FALSE(timers.random_timer().isActive());
    EXPECT_TRUE(timers.supervision_timer().isActive());
    frontend.launcher().supervisor().stop();
    EXPECT_FALSE(timers.supervision_timer().isActive());
    timers.set(LaunchTimer::FirstSeconds, true);
    EXPECT_TRUE(timers.first_seconds_timer().isActive());
    EXPECT_EQ(timers.first_seconds_timer().interval(), 200);
    timers.set(LaunchTimer::FirstSeconds, false);
    EXPECT_FALSE(timers.first_seconds_timer().isActive());
}

// The launch returns at once; the timer looks at the emulator until it has
// ended, and its failure is shown then.
TEST_F(LaunchTimersTest, TheFirstSecondsTimerShowsAGameThatFailsAtOnce) {
    mario_world();
    folder.write("Emus/snes9x", "#!/bin/sh\necho 'no ROM header' >&2\nexit 2\n");
    ::chmod((folder.path() + "Emus/snes9x").c_str(), 0755);
    host.select_game(0);
    EXPECT_EQ(frontend.play_selected_game(), LaunchOutcome::Started);
    EXPECT_TRUE(timers.first_seconds_timer().isActive());
    EXPECT_TRUE(dialogs.shown.empty());
    QElapsedTimer waited;
    waited.start();
    while (timers.first_seconds_timer().isActive() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(timers.first_seconds_timer().isActive());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              launch_failed_message(folder.path() + "Emus/snes9x", 2, "no ROM header"));
    EXPECT_EQ(ctx->settings.lastgame, "");
}

TEST_F(LaunchTimersTest, TheRandomTimerCountsDownTheDrawnGame) {
    mario_world();
    RandomPlay& random = frontend.random_play();
    random.play_random_game();
    ASSERT_TRUE(timers.random_timer().isActive());
    EXPECT_EQ(host.selected_game(), 0);
    QElapsedTimer waited;
    waited.start();
    while (random.countdown() > RandomPlay::kCountdownTicks - 2 && waited.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_LE(random.countdown(), RandomPlay::kCountdownTicks - 2);
    random.stop();
    EXPECT_FALSE(timers.random_timer().isActive());
}

TEST_F(LaunchTimersTest, NothingStartsWithoutASelectedGame) {
    EXPECT_EQ(frontend.play_selected_game(), LaunchOutcome::Ignored);  // empty table
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace tav
