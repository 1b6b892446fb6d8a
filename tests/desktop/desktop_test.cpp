// tavrin on a desktop: a copy of the real program in a fixture program
// folder, started in a real X11 window. It opens on the game played last,
// shows that game's picture, and closes the normal way when the system asks
// it to end. The window is saved as test-artifacts/main_window.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/platform.h"
#include "support/front_end_fixture.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Tavrin.exe - Emulator Frontend";
// The fixture picture's colour, rare enough to find in the window.
const QColor kPictureColour(18, 201, 77);

class DesktopTest : public ProgramTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X11 display";
        if (QStandardPaths::findExecutable("import").isEmpty())
            GTEST_SKIP() << "ImageMagick's import is missing";
        // One connection, open before the program starts: a connection per
        // look could leave the server without clients, and it resets then,
        // refusing the program's own connection meanwhile.
        ASSERT_TRUE(desktop.list_top_windows().has_value()) << "cannot reach the X display";
        fs::copy_file(TAVRIN_GUI_BINARY, folder.path() + "tavrin");
        // An emulator with two games, a picture of one of them, played last.
        write_front_end_folder(folder, *ctx, "/bin/true",
                               {{"ecco.zip", "Ecco the Dolphin", {}},
                                {"sonic.zip", "Sonic the Hedgehog", kPictureColour}},
                               {"Sonic the Hedgehog"});
    }

    std::optional<platform::TopWindow> front_end_window() {
        const auto windows = desktop.list_top_windows();
        if (!windows) return std::nullopt;
        for (const auto& w : *windows)
            if (w.title == kTitle && w.visible && w.width > 200) return w;
        return std::nullopt;
    }

    platform::DesktopWindows desktop;
};

TEST_F(DesktopTest, OpensOnTheLastGameWithItsPictureAndClosesOnRequest) {
    QProcess tavrin;
    tavrin.setProgram(QString::fromStdString(folder.path() + "tavrin"));
    tavrin.setWorkingDirectory(QString::fromStdString(folder.path()));
    tavrin.start();
    ASSERT_TRUE(tavrin.waitForStarted(10000));
    std::optional<platform::TopWindow> window;
    ASSERT_TRUE(wait_for([&] { return (window = front_end_window()).has_value(); }, 30s))
        << "the main window never appeared";

    // The selection refresh shows the picture shortly after the window is ready.
    const std::string artefactDir = TAVRIN_ARTIFACT_DIR;
    fs::create_directories(artefactDir);
    const QString shot = QString::fromStdString(artefactDir + "/main_window.png");
    int pictureColoured = 0;
    ASSERT_TRUE(wait_for(
        [&] {
            window = front_end_window();
            if (!window) return false;
            char id[32];
            std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(window->handle));
            if (QProcess::execute("import", {"-window", id, shot}) != 0) return false;
            QImage image(shot);
            pictureColoured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == kPictureColour) ++pictureColoured;
            return pictureColoured > 300 * 200;
        },
        20s))
        << "the game's picture is not in the window (" << pictureColoured << " pixels)";

    // The system asks the program to end: it closes the normal way and saves.
    ::kill(static_cast<pid_t>(tavrin.processId()), SIGTERM);
    ASSERT_TRUE(tavrin.waitForFinished(20000));
    EXPECT_EQ(tavrin.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tavrin.exitCode(), 0);
    EXPECT_TRUE(folder.exists("TAVCFG/gridstatus1.TXT"));
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("Sonic the Hedgehog"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
