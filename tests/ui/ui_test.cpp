/*
 * Checks the Qt front end: the remaining-time estimate and its texts, the progress window's bar,
 * Stop and width, the message and folder dialogs, the splash form, and the main window's start-up
 * and close. It also checks the settings file written on close and the built program's refusal to
 * run a second copy on one program folder. Dialog tests script the modal box through when_shown
 * before making the blocking call, so the call returns the scripted answer. Main window tests poll
 * with wait_for until the state leaves Loading, and the executable test runs real processes on the
 * offscreen platform.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/storage.h"
#include "discovery/emulator_scan.h"
#include "discovery/scan_data.h"
#include "frontend/startup.h"
#include "frontend/time_estimate.h"
#include "platform/platform.h"
#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/startup_form.h"

namespace tav::ui {
namespace {

namespace fs = std::filesystem;

using test::wait_for;
using test::when_shown;

// --- time remaining ---

TEST(TimeEstimateTest, RemainingTimeTexts) {
    // Minutes are whole numbers: zero becomes "< 1 minute", and only 1 takes the singular.
    EXPECT_EQ(remaining_time_text(0), "< 1 minute");
    EXPECT_EQ(remaining_time_text(1), "1 minute");
    EXPECT_EQ(remaining_time_text(2), "2 minutes");
    EXPECT_EQ(remaining_time_text(45), "45 minutes");
}

TEST(TimeEstimateTest, LineAppearsWithTheFirstLongEstimateAndThenKeepsUpdating) {
    TimeEstimate e;
    e.restart(0);
    // Before 6 seconds nothing is estimated.
    EXPECT_EQ(e.update(5.9, 50, 0, 100), std::nullopt);
    // 5 percent in 60 s is not more than 5 percent: no estimate.
    EXPECT_EQ(e.update(60, 5, 0, 100), std::nullopt);
    // 10 percent in 70 s: 630 s left, but a 6-second wait comes first.
    EXPECT_EQ(e.update(62, 10, 0, 100), std::nullopt);
    // At 70 s, 10 percent done projects 700 s in all, leaving 630 s, or 10.5 minutes, shown as 10;
    // the minutes are rounded down.
    EXPECT_EQ(e.update(70, 10, 0, 100), "Estimated time remaining : 10 minutes");
    EXPECT_TRUE(e.shown());
    // Later estimates keep the line up to date, down to under a minute.
    EXPECT_EQ(e.update(120, 60, 0, 100), "Estimated time remaining : 1 minute");
    EXPECT_EQ(e.update(200, 99, 0, 100), "Estimated time remaining : < 1 minute");
}

TEST(TimeEstimateTest, ShortOperationsNeverShowTheLine) {
    TimeEstimate e;
    e.restart(0);
    // 50 percent in 6 s: 6 s left.
    EXPECT_EQ(e.update(6, 500, 0, 1000), std::nullopt);
    // 25 percent in 30 s: 90 s left, one minute is not more than one minute.
    EXPECT_EQ(e.update(30, 25, 0, 100), std::nullopt);
    EXPECT_FALSE(e.shown());
    // Going back to the start forgets an earlier estimate.
    EXPECT_EQ(e.update(100, 10, 0, 100), "Estimated time remaining : 15 minutes");
    // restart takes the new start time and clears shown(). Afterwards, 50 percent done in 6 s
    // leaves only 6 s, so nothing is shown.
    e.restart(100);
    EXPECT_FALSE(e.shown());
    EXPECT_EQ(e.update(106, 50, 0, 100), std::nullopt);
}

// --- the progress window ---

TEST(ProgressWindowTest, StartShowsTheBarWithoutStop) {
    ProgressWindow w;
    w.start(10, "Loading games", false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Tavrin");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.messageText(), "Loading games");
    EXPECT_TRUE(w.barShown());
    EXPECT_FALSE(w.stopButtonShown());
    EXPECT_EQ(w.position(), 0);
    EXPECT_EQ(w.timeText(), "");
    // Steps stay within 0..maximum.
    w.step(4);
    // step() with no argument advances by one, making 4 + 1 = 5. Larger steps are clamped to the
    // range in both directions.
    w.step();
    EXPECT_EQ(w.position(), 5);
    w.step(100);
    EXPECT_EQ(w.position(), 10);
    w.step(-100);
    EXPECT_EQ(w.position(), 0);
}

// Clicking Stop only sets a flag that the working loop polls. close() clears it, so the next
// operation starts out not stopped.
TEST(ProgressWindowTest, StopIsSeenByTheLoopAndClearedByClose) {
    ProgressWindow w;
    w.start(100, "Copying", true);
    ASSERT_TRUE(w.stopButtonShown());
    EXPECT_FALSE(w.stop_requested());
    w.findChild<QPushButton*>()->click();
    EXPECT_TRUE(w.stop_requested());
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.stop_requested());
}

// A stoppable message shows its text and Stop but no bar, for waits whose progress cannot be
// measured.
TEST(ProgressWindowTest, StoppableMessageHasNoBar) {
    ProgressWindow w;
    w.show_stoppable_message("Running MAME");
    EXPECT_TRUE(w.stopButtonShown());
    EXPECT_FALSE(w.barShown());
    EXPECT_EQ(w.messageText(), "Running MAME");
}

// The window grows to at least the text's pixel advance. A later, shorter message keeps the wider
// width.
TEST(ProgressWindowTest, WindowWidensToFitTheMessageAndDoesNotShrink) {
    ProgressWindow w;
    w.start(1, "x", false);
    const int narrow = w.width();
    const std::string longText(200, 'W');
    w.start(1, longText, false);
    const int wide = w.width();
    EXPECT_GT(wide, narrow);
    EXPECT_GE(wide, w.fontMetrics().horizontalAdvance(QString::fromStdString(longText)));
    w.start(1, "x", false);
    EXPECT_EQ(w.width(), wide);
}

// --- messages and the folder picker ---

TEST(QtDialogsTest, MessageShowsTheTextAndGivesTheClickedAnswer) {
    // The callback records the box's text, icon and default button, then clicks No. Passing
    // Answer::No as the default must make No the box's default button.
    QtDialogs dialogs;
    QString text;
    QMessageBox::Icon icon{};
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    when_shown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    const Answer a =
        dialogs.message("first line\nsecond line", Icon::Question, Buttons::YesNo, Answer::No);
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(text, "first line\nsecond line");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(defaultButton, noButton);
}

// Rejecting the box, as Escape does, gives the least committing answer of each button set: Ok
// alone gives Ok, YesNo gives No, and both cancel sets give Cancel. The default passed in (Yes
// here) does not change this.
TEST(QtDialogsTest, EscapeIsTheWayOutOfTheQuestion) {
    struct Case {
        Buttons buttons;
        Answer expected;
    };
    for (const Case& c :
         {Case{Buttons::Ok, Answer::Ok}, Case{Buttons::YesNo, Answer::No},
          Case{Buttons::RetryCancel, Answer::Cancel}, Case{Buttons::YesNoCancel, Answer::Cancel}}) {
        QtDialogs dialogs;
        when_shown<QMessageBox>([](QMessageBox* box) { box->reject(); });
        EXPECT_EQ(dialogs.message("?", Icon::Warning, c.buttons, Answer::Yes), c.expected);
    }
}

// The typed folder comes back with a trailing separator added. Cancelling gives nullopt, even for
// a start folder that does not exist.
TEST(QtDialogsTest, ChosenFolderEndsWithASeparator) {
    test::TempFolder root;
    root.mkdir("roms");
    QtDialogs dialogs;
    when_shown<QFileDialog>([&](QFileDialog* d) {
        test::type_file_name(d, root.path() + "roms");
        static_cast<QDialog*>(d)->accept();
    });
    auto chosen = dialogs.pick_folder("ROM folder", root.path());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, root.path() + "roms/");

    when_shown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dialogs.pick_folder("ROM folder", "/no/such/folder/"), std::nullopt);
}

// --- the splash ---

class SplashTest : public test::ProgramTest {};

// begin() sets the bar to run from 0 to kSplashProgressMax. Closing the splash through
// QWidget::close sets the context's loadcancelled flag and makes stop_requested true.
TEST_F(SplashTest, ClosingTheSplashCancelsTheLoad) {
    TstartupForm splash(*ctx);
    splash.begin();
    EXPECT_EQ(splash.bar()->maximum(), kSplashProgressMax);
    EXPECT_EQ(splash.bar()->value(), 0);
    EXPECT_FALSE(splash.stop_requested());
    splash.QWidget::close();
    EXPECT_TRUE(ctx->flags.loadcancelled);
    EXPECT_TRUE(splash.stop_requested());
}

// The sound box starts hidden and disabled. show_sound_check_box(true) shows and checks it without
// calling onSoundToggled. A user click reports the new state, false, exactly once, and the box
// then hides and disables itself.
TEST_F(SplashTest, SoundCheckBoxIsHiddenWithoutSoundAndClickedOnce) {
    TstartupForm splash(*ctx);
    std::vector<bool> toggles;
    splash.onSoundToggled = [&](bool on) { toggles.push_back(on); };
    QCheckBox* box = splash.soundCheckBox();
    EXPECT_EQ(box->text(), "&Play startup sound effects?");
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(box->isEnabled());

    // Setting its state is not a click.
    splash.show_sound_check_box(true);
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(toggles.empty());

    box->click();
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(box->isEnabled());
}

// --- the main window ---

class MainWindowTest : public test::ProgramTest {};

// The keys settings.txt holds in its writing order, with no find history
// and no password.
std::vector<int> expected_settings_keys() {
    // 45 keys in ascending order: 1 to 51 with six numbers skipped.
    std::vector<int> keys;
    for (int k = 1; k <= 51; ++k)
        if (k != 19 && k != 27 && k != 28 && k != 29 && k != 31 && k != 36) keys.push_back(k);
    return keys;
}

TEST_F(MainWindowTest, FirstStartAndCloseWriteTheSettings) {
    // The welcome scan walks an empty folder rather than the whole disk.
    folder.mkdir("nothing");
    // The scan data is its header line plus one entry naming the empty folder, with each line
    // ending in CR LF.
    folder.write("TAVCFG/scandata.txt",
                 std::string(kScanDataHeader) + "\r\n  1" + folder.path() + "nothing/\r\n");
    TmainForm w(*ctx);
    EXPECT_EQ(w.windowTitle(), "Tavrin.exe - Emulator Frontend");
    w.show();
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    EXPECT_EQ(w.state(), TmainForm::State::Ready);
    EXPECT_FALSE(w.splash_window()->isVisible());
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_EQ(w.gameCountText(), "0 Games");
    // With no emus.txt this is a first run: the welcome text comes first, then the no-emulators
    // message. wizsort.ini is written during start-up, while settings.txt waits for close.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text.substr(0, 44), "Welcome to Tavrin.exe - Emulator Front End.\n");
    EXPECT_EQ(dialogs.shown[1].text, kNoEmulatorsFoundMessage);
    EXPECT_TRUE(ctx->flags.firstrun);
    EXPECT_TRUE(folder.exists("TAVCFG/wizsort.ini"));
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));

    // Closing from Ready writes settings.txt: a header line, then one "key,value" line per key.
    w.close();
    EXPECT_EQ(w.state(), TmainForm::State::Closed);
    ASSERT_TRUE(folder.exists("TAVCFG/settings.txt"));
    const std::string text = folder.read("TAVCFG/settings.txt");
    std::vector<std::string> lines;
    // Splits on CR LF by hand, so a final line without CR LF fails the test instead of being
    // silently accepted.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto end = text.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "TAVRIN.EXE SETTIMGS");
    std::vector<int> keys;
    for (std::size_t i = 1; i < lines.size(); ++i)
        keys.push_back(std::stoi(lines[i].substr(0, lines[i].find(','))));
    EXPECT_EQ(keys, expected_settings_keys());
    // Key 22 holds the copy folder under the program folder's TAVCFG.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "22," + ctx->programFolder + "TAVCFG/Game_Copy_Folder/"),
              lines.end());
}

TEST_F(MainWindowTest, ClosingWhileLoadingEndsWithoutSaving) {
    // An emus.txt holding only a line end makes this a later run, so no welcome box waits for an
    // answer.
    folder.write("TAVCFG/emus.txt", "\r\n");
    TmainForm w(*ctx);
    w.show();
    // The start-up has not run yet: this close cancels it.
    w.close();
    EXPECT_TRUE(ctx->flags.loadcancelled);
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    // Closing before start-up has run ends in Terminated, with terminating set and the window
    // hidden. A second close still writes no settings.
    EXPECT_EQ(w.state(), TmainForm::State::Terminated);
    EXPECT_TRUE(ctx->flags.terminating);
    EXPECT_FALSE(w.isVisible());
    w.close();
    EXPECT_FALSE(folder.exists("TAVCFG/settings.txt"));
}

// --- the executable ---

TEST(ExecutableTest, SecondCopyOnTheSameFolderEndsAtOnce) {
    test::TempFolder program;
    test::TempFolder desktop;
    const std::string exe = program.path() + "tavrin";
    // The program is copied into a temporary folder, whose TAVCFG is then expected to receive the
    // copy folder.
    fs::copy_file(TAVRIN_GUI_BINARY, exe);
    // Not a first run, so no welcome message waits for an answer.
    program.write("TAVCFG/emus.txt", "\r\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both copies run offscreen, and the desktop folder variable points at a temporary folder.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DESKTOP_DIR", QString::fromStdString(desktop.path()));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(QString::fromStdString(desktop.path()));
    first.start(QString::fromStdString(exe), {});
    ASSERT_TRUE(first.waitForStarted());
    // The start-up makes the copy folder once the window is up.
    ASSERT_TRUE(wait_for([&] {
        return program.exists("TAVCFG/Game_Copy_Folder") || first.state() != QProcess::Running;
    }));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // The second copy uses the same program folder. It must end normally with code 0 within 5 s,
    // print nothing, and leave the first copy running.
    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(QString::fromStdString(exe), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asks the first copy to end and kills it if it has not exited after 10 s, so no process
    // outlives the test.
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

}  // namespace
}  // namespace tav::ui
