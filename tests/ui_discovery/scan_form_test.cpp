/*
 * Tests TScanForm, the emulator scan dialog, in a fixture with a small drive under the program
 * folder holding one MAME build. Each test writes scandata.txt with the options the form loads,
 * then calls run(), passing true for the automatic mode or false for the normal one; run() returns
 * whether a scan took place. Results are read from the registry, the form's result list and found
 * count, lastResult(), the files under TAVCFG and the messages the recording dialogs took.
 */
#include "ui/scan_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/text.h"
#include "discovery/scan_data.h"
#include "support/qt_test_support.h"
#include "ui/folder_sel_form.h"
#include "ui/qt_dialogs.h"

namespace tav::ui {
namespace {

using test::when_shown;

// Copies every line of a result list widget as std::string for comparison.
std::vector<std::string> list_lines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(from_qstring(list->item(i)->text()));
    return lines;
}

// A small "drive" inside the program folder with one MAME build, and a
// scandata.txt that starts the scan there.
class ScanFormTest : public test::ProgramTest {
protected:
    // drive/empty gives a scan start with nothing to find; pacman.zip and pacman.png make roms/
    // and snap/ folders beside the MAME program.
    void SetUp() override {
        drive = folder.mkdir("drive") + "/";
        mameFolder = drive + "emus/mame/";
        test::write_program(folder, "drive/emus/mame/mame");
        folder.write("drive/emus/mame/roms/pacman.zip", "zip");
        folder.write("drive/emus/mame/snap/pacman.png", "png");
        folder.mkdir("drive/empty");
    }

    // Writes the options the form loads; excluded folders are passed as the absolute paths the
    // tests create.
    void write_scan_data(const std::string& initial, bool saveLog = false,
                         std::vector<std::string> excluded = {}) {
        ScanOptions o;
        o.initialFolder = initial;
        o.saveScanLog = saveLog;
        o.excludedFolders = std::move(excluded);
        folder.write("TAVCFG/scandata.txt", scan_data_text(o));
    }

    std::string drive;
    std::string mameFolder;
};

TEST_F(ScanFormTest, ShowsItsControlsWithTheSavedChoices) {
    const std::string junk = folder.mkdir("drive/junk") + "/";
    // Save log on and one excluded folder, so the form has saved choices to show.
    write_scan_data(drive, true, {junk});
    TScanForm form(*ctx);
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe - Scan For Known Emulators");
    EXPECT_EQ(form.excludeBox()->text(), "Exclude Non-Game Folders");
    EXPECT_EQ(form.saveLogBox()->text(), "Save Scan Log results to file");
    EXPECT_EQ(form.nonGameButton()->text(), "Select Non-Game Folders");
    when_shown<TScanForm>([&](TScanForm* f) {
        EXPECT_EQ(from_qstring(f->folderBox()->currentText()), drive);
        // The "drives": the root folder comes first.
        EXPECT_EQ(f->folderBox()->itemText(0), "/");
        EXPECT_TRUE(f->excludeBox()->isChecked());
        EXPECT_TRUE(f->saveLogBox()->isChecked());
        EXPECT_EQ(f->options().excludedFolders, std::vector<std::string>{junk});
        EXPECT_EQ(f->startButton()->text(), "Start Scan");
        EXPECT_TRUE(f->closeButton()->isVisible());
        EXPECT_EQ(f->foundCount()->text(), "0");
        EXPECT_EQ(f->focusWidget(), f->startButton());
        f->closeButton()->click();
    });
    // Closing without a scan makes run() return false, and no message is shown.
    EXPECT_FALSE(form.run(false));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScanFormTest, AutomaticModeScansByItselfAndCloses) {
    write_scan_data(drive);
    TScanForm form(*ctx);
    // Watchdog: a dialog that never closes by itself fails instead of hanging.
    QTimer::singleShot(30000, &form, [&] { form.reject(); });
    QElapsedTimer clock;
    clock.start();
    // The automatic run waits kAutomaticScanDelayMs before it starts, so it must take at least
    // that long and finish well under the watchdog's 30 s.
    EXPECT_TRUE(form.run(true));
    EXPECT_GE(clock.elapsed(), kAutomaticScanDelayMs);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.lastResult().stopped);
    EXPECT_TRUE(form.lastResult().registrySaved);
    // No message at all in automatic mode.
    EXPECT_TRUE(dialogs.shown.empty());

    ASSERT_EQ(ctx->registry.emurecarray.size(), 1u);
    const eemurec& mame = ctx->registry.emurecarray[0];
    EXPECT_EQ(mame.programfile, "mame");
    // The found build is registered as active ("Y"), with its roms folder stored relative to the
    // program folder.
    EXPECT_EQ(mame.status, "Y");
    EXPECT_EQ(mame.gamefolders, std::vector<std::string>{"drive/emus/mame/roms/"});
    EXPECT_TRUE(folder.exists("TAVCFG/emus.txt"));

    const auto lines = list_lines(form.results());
    ASSERT_FALSE(lines.empty());
    // The first result line names the program and its absolute folder.
    EXPECT_EQ(lines[0], "Found Emulator: mame in folder " + mameFolder);
    EXPECT_EQ(form.foundCount()->text(), "1");
    // The choices are written when the dialog closes.
    EXPECT_NE(folder.read("TAVCFG/scandata.txt").find("  1" + drive + "\r\n"), std::string::npos);

    // The next showing is a normal one again.
    when_shown<TScanForm>([](TScanForm* f) { f->closeButton()->click(); });
    EXPECT_FALSE(form.run(false));
}

TEST_F(ScanFormTest, StopDuringTheWalkEndsTheScanWithoutRegistering) {
    struct Case {
        const char* name;
        std::function<void(TScanForm*)> stop;
    };
    // Both ways of stopping a running scan: the start button, which reads Stop Scan while
    // scanning, and Escape on the form.
    const Case cases[] = {
        {"Stop Scan", [](TScanForm* f) { f->startButton()->click(); }},
        {"Escape", [](TScanForm* f) { QTest::keyClick(f, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        // An old log is written first, so the test can show that the stopped scan replaces it with
        // an empty one.
        folder.write("TAVCFG/ScanLog.txt", "an old log\r\n");
        write_scan_data(drive, true);
        TScanForm form(*ctx);
        bool stopShown = false;
        when_shown<TScanForm>([&](TScanForm* f) {
            // Past the pump's interval, so the walk's first pump runs the stop.
            QTest::qWait(30);
            // Queued with a zero delay, so it runs from the event processing during the walk that
            // the click below starts.
            QTimer::singleShot(0, f, [&, f] {
                ASSERT_TRUE(f->scanning());
                EXPECT_EQ(f->startButton()->text(), "Stop Scan");
                EXPECT_FALSE(f->closeButton()->isVisible());
                EXPECT_FALSE(f->folderBox()->isEnabled());
                c.stop(f);
                // Taken right after the stop, while still inside the walk, to show that the
                // controls are restored at once.
                stopShown = f->startButton()->text() == "Start Scan" &&
                            !f->closeButton()->isHidden() && f->folderBox()->isEnabled();
            });
            f->startButton()->click();
        });
        // run() still returns true for a stopped scan, but lastResult() marks it stopped and
        // nothing is registered.
        EXPECT_TRUE(form.run(false));
        EXPECT_TRUE(stopShown);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.lastResult().stopped);
        EXPECT_FALSE(form.lastResult().registrySaved);
        EXPECT_TRUE(form.results()->count() == 0);
        EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
        // The stopped scan's log is written once, empty, and told once.
        EXPECT_EQ(folder.read("TAVCFG/ScanLog.txt"), "");
        // Two messages in order: nothing found, then where the log was saved.
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[0].text, kNoEmulatorsFoundMessage);
        EXPECT_EQ(dialogs.shown[1].text,
                  "Tavrin.exe's Emulator scan results log has been saved to: -\n" +
                      ctx->programFolder + "TAVCFG/ScanLog.txt");
    }
}

TEST_F(ScanFormTest, NothingFoundIsToldAndTheDialogCloses) {
    // Starts in the empty folder, so the scan finds nothing.
    write_scan_data(drive + "empty/");
    TScanForm form(*ctx);
    when_shown<TScanForm>([](TScanForm* f) { f->startButton()->click(); });
    EXPECT_TRUE(form.run(false));
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Sorry, no viable known Emulators were found. Please click the help button on the "
              "main form for more information.");
}

TEST_F(ScanFormTest, CloseAndEscapeKeepTheChoicesWithoutScanning) {
    write_scan_data(drive);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        TScanForm form(*ctx);
        // The answer for the Browse button's picker: the MAME folder becomes the initial folder.
        dialogs.folders = {mameFolder};
        when_shown<TScanForm>([&](TScanForm* f) {
            f->browseButton()->click();
            EXPECT_EQ(from_qstring(f->folderBox()->currentText()), mameFolder);
            // Exclude differs between rounds, so the saved value shows that this round's choice
            // was written.
            f->excludeBox()->setChecked(escape);
            f->saveLogBox()->setChecked(true);
            if (escape)
                QTest::keyClick(f->folderBox(), Qt::Key_Escape);
            else
                f->closeButton()->click();
        });
        EXPECT_FALSE(form.run(false));
        EXPECT_FALSE(form.isVisible());
        ScanOptions saved;
        // load_scan_data reads back what closing the form wrote.
        ASSERT_TRUE(load_scan_data(*ctx, saved));
        EXPECT_EQ(saved.initialFolder, mameFolder);
        EXPECT_EQ(saved.excludeNonGameFolders, escape);
        EXPECT_TRUE(saved.saveScanLog);
        // Restores the original scan data, so the next round starts from the same choices.
        write_scan_data(drive);
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

TEST_F(ScanFormTest, NonGameFoldersAreEditedInTheFolderListDialog) {
    const std::string junk = folder.mkdir("drive/junk") + "/";
    const std::string tools = folder.mkdir("drive/tools") + "/";
    write_scan_data(drive, false, {junk});
    // The picker answer taken by the folder list's Add button.
    dialogs.folders = {tools};
    TScanForm form(*ctx);
    when_shown<TScanForm>([&](TScanForm* f) {
        // Nested: polls for the folder list dialog that the Non-Game button opens, from inside the
        // scan form's action.
        when_shown<TfolderselForm>([&](TfolderselForm* list) {
            EXPECT_EQ(list->windowTitle(), "Select Non-Game Folders");
            list->addButton()->click();
            list->applyButton()->click();
        });
        f->nonGameButton()->click();
        // The folder already excluded and the added one both come back upper-cased, the old one
        // first.
        EXPECT_EQ(f->options().excludedFolders,
                  (std::vector<std::string>{upper(junk), upper(tools)}));
        f->closeButton()->click();
    });
    form.run(false);
    const std::string text = folder.read("TAVCFG/scandata.txt");
    // Each excluded folder is expected in scandata.txt as two spaces, a 3 and the folder, ended by
    // CR LF.
    EXPECT_NE(text.find("  3" + upper(junk) + "\r\n  3" + upper(tools) + "\r\n"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace tav::ui
