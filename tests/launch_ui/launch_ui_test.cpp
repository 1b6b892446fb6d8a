// The launch's Qt side: the selected game's run parameters reach the
// clipboard, and the rule code's timer requests drive real QTimers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "frontend/frontend.h"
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
