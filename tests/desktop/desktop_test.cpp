// tavrin on a desktop: a copy of the real program in a fixture program
// folder, started in a real X11 window. It opens on the game played last,
// shows that game's picture, and closes the normal way when the system asks
// it to end. The window is saved as test-artifacts/main_window.png; each
// skin and the big-menu window are saved beside it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "config/settings.h"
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

    // Starts the program and waits for its window of this title and width.
    std::optional<platform::TopWindow> start(QProcess& tavrin, const std::string& title,
                                             int width = 0) {
        tavrin.setProgram(QString::fromStdString(folder.path() + "tavrin"));
        tavrin.setWorkingDirectory(QString::fromStdString(folder.path()));
        tavrin.start();
        if (!tavrin.waitForStarted(10000)) return std::nullopt;
        std::optional<platform::TopWindow> found;
        wait_for(
            [&] {
                const auto windows = desktop.list_top_windows();
                if (!windows) return false;
                for (const auto& w : *windows)
                    if (w.title == title && w.visible &&
                        (width == 0 ? w.width > 200 : w.width == width))
                        found = w;
                return found.has_value();
            },
            30s);
        return found;
    }

    static void stop(QProcess& tavrin) {
        ::kill(static_cast<pid_t>(tavrin.processId()), SIGTERM);
        ASSERT_TRUE(tavrin.waitForFinished(20000));
        EXPECT_EQ(tavrin.exitCode(), 0);
    }

    // Saves the window as a picture in the artefact folder and reads it back.
    static QImage save_window(const platform::TopWindow& window, const std::string& name) {
        const std::string artefactDir = TAVRIN_ARTIFACT_DIR;
        fs::create_directories(artefactDir);
        const QString shot = QString::fromStdString(artefactDir + "/" + name);
        char id[32];
        std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(window.handle));
        if (QProcess::execute("import", {"-window", id, shot}) != 0) return {};
        return QImage(shot);
    }

    // What the screen shows at a point.
    static QColor screen_pixel(int x, int y) {
        const std::string file = fs::temp_directory_path().string() + "/tavrin_screen.png";
        if (QProcess::execute("import", {"-window", "root", QString::fromStdString(file)}) != 0)
            return {};
        QImage image(QString::fromStdString(file));
        fs::remove(file);
        return image.valid(x, y) ? image.pixelColor(x, y) : QColor();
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

// Each skin at its window size, the outline cut to the skin picture while
// transparent forms are on (the screen shows what is beneath at a
// transparent corner, not the window's background colour), and the
// big-menu window when the program was closed in the Re-sizeable mode.
TEST_F(DesktopTest, EachSkinAndTheBigMenuWindow) {
    const QColor magenta(255, 0, 255);
    struct Skin {
        int mode;
        const char* name;
        int width, height;
        bool transparent;
    };
    const Skin skins[] = {{0, "console", 812, 489, true},
                          {1, "einstein", 633, 591, true},
                          {2, "invader", 832, 654, true},
                          {3, "donkey_kong", 657, 665, true},
                          {2, "invader_untransparent", 832, 654, false}};
    for (const Skin& skin : skins) {
        SCOPED_TRACE(skin.name);
        ctx->settings.displaymode = skin.mode;
        ctx->settings.transparentforms = skin.transparent;
        ctx->settings.backgroundcolour = 0xff00ff;
        ASSERT_TRUE(save_settings(*ctx));
        QProcess tavrin;
        const auto window = start(tavrin, kTitle, skin.width);
        ASSERT_TRUE(window.has_value()) << "the skin's window never appeared";
        EXPECT_EQ(window->height, skin.height);
        // The picture shows once the selection refresh has run.
        QImage image;
        wait_for(
            [&] {
                image = save_window(*window, std::string("skin_") + skin.name + ".png");
                int coloured = 0;
                for (int y = 0; y < image.height(); y += 4)
                    for (int x = 0; x < image.width(); x += 4)
                        if (image.pixelColor(x, y) == kPictureColour) ++coloured;
                return coloured > 1000;
            },
            20s);
        EXPECT_EQ(image.size(), QSize(skin.width, skin.height));
        // The top-left corner is transparent in every skin picture.
        const QColor corner = screen_pixel(window->left + 1, window->top + 1);
        EXPECT_EQ(corner == magenta, !skin.transparent)
            << corner.red() << "," << corner.green() << "," << corner.blue() << " at "
            << window->left << "," << window->top;
        stop(tavrin);
    }

    // Closed in the Re-sizeable mode: the next start opens the big-menu window.
    ctx->settings.displaymode = 4;
    ASSERT_TRUE(save_settings(*ctx));
    folder.write("TAVCFG/RECMODE.TXT", "x");
    QProcess tavrin;
    const auto window = start(tavrin, "Tavrin.exe: Emulator Frontend  (2 Games)");
    ASSERT_TRUE(window.has_value()) << "the big-menu window never appeared";
    // Saved once it shows the selected game's picture.
    EXPECT_TRUE(wait_for(
        [&] {
            const QImage image = save_window(*window, "big_menu_window.png");
            int coloured = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    if (image.pixelColor(x, y) == kPictureColour) ++coloured;
            return coloured > 1000;
        },
        20s));
    stop(tavrin);
    EXPECT_TRUE(folder.exists("TAVCFG/RECMODE.TXT"));
    EXPECT_TRUE(folder.exists("TAVCFG/BIGFORM.TXT"));
}

}  // namespace
}  // namespace tav::test
