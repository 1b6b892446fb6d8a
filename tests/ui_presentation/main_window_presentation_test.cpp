// The capture tool and the info screen as the main window reaches them: the
// help button and caption, "Take Screenshot" behind the screenshot lock, a
// game start preparing the tool.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "support/front_end_fixture.h"
#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/capture_form.h"
#include "ui/info_form.h"
#include "ui/main_window.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::wait_for;
using ui::TmainForm;

class MainWindowPresentation : public test::ProgramTest {
protected:
    void SetUp() override {
        // The launched program takes the record path from this variable, so the file appearing
        // shows that a game was really started.
        recordPath = folder.path() + "started.txt";
        ::setenv("TAVRIN_STANDIN_RECORD", recordPath.c_str(), 1);
        test::write_front_end_folder(
            folder, *ctx, TAVRIN_STANDIN_PATH,
            {{"columns.zip", "Columns", {}}, {"sonic.zip", "Sonic the Hedgehog", QColor(1, 2, 3)}},
            {"Sonic the Hedgehog"});
    }
    // Unsetting the variable keeps later tests from inheriting the record path.
    void TearDown() override { ::unsetenv("TAVRIN_STANDIN_RECORD"); }

    void start(TmainForm& w) {
        w.show();
        // Waits for loading to end, then requires Ready rather than any other end state.
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }
    static QAction* action(QMenu* menu, const QString& caption) {
        // Returns the first action whose caption matches exactly, or nullptr when none does.
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    std::string recordPath;
};

TEST_F(MainWindowPresentation, TheHelpButtonOpensTheInfoScreen) {
    TmainForm w(*ctx);
    start(w);
    EXPECT_FALSE(w.infoScreen()->isVisible());
    w.helpClick();
    EXPECT_TRUE(w.infoScreen()->isVisible());
    EXPECT_EQ(w.infoScreen()->windowTitle(), "Tavrin.exe Info Screen");
}

TEST_F(MainWindowPresentation, TakeScreenshotOpensTheToolUnlessTheLockHolds) {
    TmainForm w(*ctx);
    start(w);
    // With a password set and the lock on, triggering without giving the password must keep the
    // tool closed.
    ctx->settings.password = "secret";
    ctx->settings.lockscreenshot = true;
    auto menu = w.make_game_context_menu();
    QAction* take = action(menu.get(), "Take Screenshot");
    ASSERT_NE(take, nullptr);
    take->trigger();
    // The password was not given: the tool stays closed.
    EXPECT_FALSE(w.captureTool()->isVisible());

    ctx->settings.lockscreenshot = false;
    take->trigger();
    EXPECT_TRUE(w.captureTool()->isVisible());
}

TEST_F(MainWindowPresentation, AGameStartPreparesTheCaptureTool) {
    TmainForm w(*ctx);
    start(w);
    // This left-over text must be replaced when a game starts.
    w.captureTool()->nameField()->setText("left over");
    w.play_current_game();
    // Waits up to 10 seconds for the launched program to write its record file.
    ASSERT_TRUE(wait_for([&] { return fs::exists(recordPath); }, std::chrono::seconds(10)));
    // The folder comes from the game's emulator folder, gens/snap/. The name is the game file
    // without .zip.
    EXPECT_EQ(w.captureTool()->folderField()->text().toStdString(), folder.path() + "gens/snap/");
    EXPECT_EQ(w.captureTool()->nameField()->text(), "sonic");
}

}  // namespace
}  // namespace tav
