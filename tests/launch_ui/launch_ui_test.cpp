// The launch host of the windows: the run parameters reach the clipboard, and
// the rule code's timer requests drive real QTimers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QWidget>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "ui/launch_qt.h"

namespace tav {
namespace {

class QtLaunchHostTest : public test::ProgramTest {
protected:
    QtLaunchHostTest() {
        folder.mkdir("TAVCFG");
        table = open_game_table(*ctx);
    }
    ~QtLaunchHostTest() override { close_game_table(*ctx, table); }

    std::unique_ptr<GameTable> table;
    QWidget frontEnd;
    ui::QtLaunchHost host{*ctx, &frontEnd};
};

TEST_F(QtLaunchHostTest, CopiesTheRunParametersToTheClipboard) {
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

    QGuiApplication::clipboard()->setText("old");
    host.copy_game_run_parameters();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "snes9x -x \"" + folder.path() + "Games/SNES/Mario World.smc\"");
}

TEST_F(QtLaunchHostTest, TimerRequestsStartAndStopTheQtTimers) {
    host.set_supervision_timer(true);
    host.set_random_timer(true);
    EXPECT_TRUE(host.supervision_timer().isActive());
    EXPECT_EQ(host.supervision_timer().interval(), 1000);
    EXPECT_TRUE(host.random_timer().isActive());
    EXPECT_EQ(host.random_timer().interval(), 100);
    host.random_play().stop();
    EXPECT_FALSE(host.random_timer().isActive());
    host.launcher().supervisor().stop();
    EXPECT_FALSE(host.supervision_timer().isActive());
}

}  // namespace
}  // namespace tav
