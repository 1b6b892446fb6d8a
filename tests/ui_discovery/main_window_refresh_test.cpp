/*
 * Runs the main window against a temporary program folder to check discovery: the first start's
 * automatic emulator and game scan, the Refresh button's three choices, and a close that lands
 * during a refresh. Each test lays out files on disk first, then constructs TmainForm and waits in
 * start() until it leaves Loading. Nested when_shown calls answer the refresh dialog and then the
 * scan dialog it opens, each registered before the click that shows its window.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "config/registry.h"
#include "discovery/scan_data.h"
#include "frontend/startup.h"
#include "support/qt_test_support.h"
#include "ui/image_button.h"
#include "ui/main_window.h"
#include "ui/refresh_form.h"
#include "ui/scan_form.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// Fixture helpers that lay out the files and settings each start reads.
class MainWindowDiscoveryTest : public test::ProgramTest {
protected:
    // A drive with a MAME build holding one ROM set, where the scan starts.
    void write_mame_drive() {
        // The program file named mame under drive/mame/, with a roms folder beside it holding one
        // set.
        test::write_program(folder, "drive/mame/mame");
        folder.write("drive/mame/roms/pacman.zip", "zip");
        // Only the initial folder is set; the scan data written from these options points the scan
        // at drive/.
        ScanOptions o;
        o.initialFolder = folder.path() + "drive/";
        folder.write("TAVCFG/scandata.txt", scan_data_text(o));
    }

    // An emulator registered before the start, with two games.
    void write_registered_emulator() {
        folder.write("emu/gens/gens.exe", "exe");
        folder.write("emu/gens/roms/sonic.zip", "zip");
        folder.write("emu/gens/roms/ecco.zip", "zip");
        // The record goes straight into the registry and is then saved, so the start reads it from
        // TAVCFG; the folder is made first because the save writes into it.
        ctx->registry.emurecarray = {test::make_emulator("Gens", "emu/gens/", "gens.exe")
                                         .games({"emu/gens/roms/"}, "*.zip")};
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(save_other_emu_settings(*ctx));
    }

    // Shows the window and pumps events until the load ends; any end state other than Ready fails
    // the test, so later checks run on a loaded window.
    void start(TmainForm& w) {
        w.show();
        // wait_for gives up after 20 s by default, so a load that never ends fails here instead of
        // hanging.
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }
};

TEST_F(MainWindowDiscoveryTest, FirstStartScansForEmulatorsThenForGames) {
    write_mame_drive();
    TmainForm w(*ctx);
    start(w);
    EXPECT_TRUE(ctx->flags.firstrun);
    // The welcome message only: the automatic scan tells nothing.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Only the first 44 characters are compared: the welcome text's first line with its newline.
    EXPECT_EQ(dialogs.shown[0].text.substr(0, 44), "Welcome to Tavrin.exe - Emulator Front End.\n");
    ASSERT_TRUE(folder.exists("TAVCFG/emus.txt"));
    ASSERT_FALSE(ctx->registry.emurecarray.empty());
    EXPECT_EQ(ctx->registry.emurecarray[0].programfile, "mame");
    // Whatever the scan found, the game count label is expected to show lastUniqueNumber.
    EXPECT_GT(ctx->lastUniqueNumber, 0);
    EXPECT_EQ(w.gameCountText(), QString::number(ctx->lastUniqueNumber) + " Games");
    w.close();
}

TEST_F(MainWindowDiscoveryTest, RefreshFollowsTheChoice) {
    write_registered_emulator();
    TmainForm w(*ctx);
    start(w);
    EXPECT_EQ(w.gameCountText(), "2 Games");
    EXPECT_EQ(w.refreshButton()->toolTip(), "Refresh the games list");
    // A third game added on disk after the start, so only a game scan can raise the count to 3.
    folder.write("emu/gens/roms/golf.zip", "zip");

    // Escape: nothing happens.
    when_shown<TrefreshForm>([](TrefreshForm* f) { QTest::keyClick(f, Qt::Key_Escape); });
    w.refreshButton()->click();
    EXPECT_EQ(w.gameCountText(), "2 Games");

    // Emulators and games, but the scan dialog is closed without a scan: no game scan.
    when_shown<TrefreshForm>([](TrefreshForm* f) {
        // Registered inside the refresh form's action, so it only starts polling for the scan form
        // once the refresh choice is being made.
        when_shown<TScanForm>([](TScanForm* scan) { scan->closeButton()->click(); });
        f->emulatorsAndGamesButton()->click();
    });
    w.refreshButton()->click();
    EXPECT_EQ(w.gameCountText(), "2 Games");

    // Games only: the new file is found.
    when_shown<TrefreshForm>([](TrefreshForm* f) { f->gamesOnlyButton()->click(); });
    w.refreshButton()->click();
    EXPECT_EQ(w.gameCountText(), "3 Games");
    // After the game scan the central widget is expected to be enabled again.
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
    w.close();
}

TEST_F(MainWindowDiscoveryTest, RefreshWithAnEmulatorScanFindsTheNewEmulatorsGames) {
    write_registered_emulator();
    write_mame_drive();
    TmainForm w(*ctx);
    start(w);
    ASSERT_EQ(w.gameCountText(), "2 Games");
    // Starts true, so the check below also fails if the scan form's action never ran.
    bool startedByItself = true;
    when_shown<TrefreshForm>([&](TrefreshForm* f) {
        when_shown<TScanForm>([&](TScanForm* scan) {
            // Normal mode: the dialog waits for Start Scan.
            QTest::qWait(kAutomaticScanDelayMs + 200);
            startedByItself = scan->scanStarted();
            scan->startButton()->click();
        });
        f->emulatorsAndGamesButton()->click();
    });
    w.refreshButton()->click();
    EXPECT_FALSE(startedByItself);
    // The registered Gens record stays first and the MAME build found on drive/ is appended after
    // it.
    ASSERT_EQ(ctx->registry.emurecarray.size(), 2u);
    EXPECT_EQ(ctx->registry.emurecarray[1].programfile, "mame");
    // More than the two Gens games, so the new emulator's games were loaded too.
    EXPECT_GT(ctx->lastUniqueNumber, 2);
    EXPECT_EQ(w.gameCountText(), QString::number(ctx->lastUniqueNumber) + " Games");
    w.close();
}

TEST_F(MainWindowDiscoveryTest, ClosingTheWindowDuringARefreshEndsWithoutTheShutdown) {
    write_registered_emulator();
    TmainForm w(*ctx);
    start(w);
    when_shown<TrefreshForm>([&](TrefreshForm* f) {
        // The shutdown must not run under the game scan: the close only
        // cancels the load.
        w.close();
        EXPECT_TRUE(ctx->flags.loadcancelled);
        EXPECT_EQ(w.state(), TmainForm::State::Ready);
        // The game scan still runs after the close; the test expects the window to end as
        // Terminated once it returns.
        f->gamesOnlyButton()->click();
    });
    w.refreshButton()->click();
    EXPECT_EQ(w.state(), TmainForm::State::Terminated);
    EXPECT_TRUE(ctx->flags.terminating);
    EXPECT_FALSE(w.isVisible());
    // Ended like a cancelled start: nothing saved.
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));
    EXPECT_FALSE(folder.exists("TAVCFG/gameslst.txt"));
}

}  // namespace
}  // namespace tav::ui
