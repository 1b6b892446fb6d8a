// The screenshot panel over a real program folder: emulators with their
// picture folders found by discovery, pictures in the four formats, broken
// pictures, and stepping through the folders by hand and on the timer.
#include "ui/screenshot_panel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QSignalSpy>

#include "screenshots/screenshot_fixture.h"
#include "ui/picture_box.h"

namespace tav::ui {
namespace {

// The fixture pictures are 8 x 6, row y coloured (255 - 51 y, 0, 51 y).
QColor fixture_colour(int y) {
    // Row 0 gives (255, 0, 0) and row 5 gives (0, 0, 255); each row lowers red and raises blue by
    // 51, so all six rows stay within 0..255.
    return QColor(255 - 51 * y, 0, 51 * y);
}

// Sets up a panel over a picture box placed at (10, 20) in a 600 x 400 window. The panel reads the
// selected row through the provider, so tests change current through select, except where a test
// empties the table on purpose.
class PanelTest : public test::ScreenshotTest {
protected:
    PanelTest() {
        window.resize(600, 400);
        box.set_box_origin(10, 20);
        // The lambda captures this and returns current on each call, so the panel sees later
        // changes to current without being given the row again.
        panel.set_row_provider([this] { return current; });
    }

    // The row becomes current and the panel is told, as the selection timer does.
    void select(const std::optional<ScreenshotGame>& r) {
        // current is set before show_selection, so any read the panel makes through the row
        // provider during the call already gets the new row.
        current = r;
        panel.show_selection(r);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        // Only the text of each dialog is kept, in the order the dialogs were shown.
        for (const auto& s : dialogs.shown) texts.push_back(s.text);
        return texts;
    }
    void save_png(const std::string& rel, int w, int h, QColor colour) {
        // Creates the folder part of rel, everything before its last '/', before saving. For
        // example, NES/snaps/big.png creates NES/snaps.
        folder.mkdir(rel.substr(0, rel.rfind('/')));
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on after a failed save.
        ASSERT_TRUE(image.save(QString::fromStdString(path(rel)), "PNG"));
    }

    // Members are built in declaration order: the window first, then the box that takes &window,
    // then the panel that takes &box. Reordering these would hand out pointers to objects not yet
    // built.
    QWidget window;
    PictureBox box{&window};
    ScreenshotPanel panel{*ctx, &box};
    std::optional<ScreenshotGame> current;
};

// Each pass leaves only one picture format on disk and selects the game. The panel must then find
// MAME/snap/ by discovery, because the test never registers that folder.
TEST_F(PanelTest, ShowsEachFormatFromADiscoveredFolder) {
    game_file("MAME/roms/game.zip");
    for (const char* ext : {"png", "gif", "bmp", "pcx"}) {
        // Clearing MAME/snap on each pass means a picture left from an earlier format can never be
        // the one shown.
        std::filesystem::remove_all(path("MAME/snap"));
        picture(std::string("MAME/snap/game.") + ext);
        // A fresh spy on each pass counts only this selection's pictureShown signals.
        QSignalSpy shown(&panel, &ScreenshotPanel::pictureShown);
        select(row("game.zip", "MAME"));
        EXPECT_EQ(shown.count(), 1) << ext;
        EXPECT_EQ(panel.current_folder(), "MAME/snap/") << ext;
        EXPECT_FALSE(box.stock_shown()) << ext;
        EXPECT_FALSE(box.labels_visible()) << ext;
        EXPECT_TRUE(dialogs.shown.empty()) << ext;

        const QImage& image = box.shown_image();
        ASSERT_EQ(image.size(), QSize(8, 6)) << ext;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                // dx and dy are the distances to the nearest vertical and horizontal edge. Pixels
                // where dx + dy <= 2 form the four corner triangles in the frame colour. For
                // example, (0,0) sums to 0 and (2,0) to 2, so both are frame-coloured, while (3,0)
                // sums to 3 and keeps its row colour. (7,5) mirrors (0,0).
                const int dx = std::min(x, 7 - x), dy = std::min(y, 5 - y);
                const QColor expected =
                    dx + dy <= 2 ? PictureBox::main_window_frame_colour() : fixture_colour(y);
                ASSERT_EQ(image.pixelColor(x, y), expected) << ext << " " << x << "," << y;
            }
        }
        // Small pictures keep their size, centred in the box.
        EXPECT_EQ(box.shown_rect(), QRect(164, 150, 8, 6)) << ext;
    }
    // Discovery registered the folder once and saved the registry.
    EXPECT_EQ(mame().screenshotfolders, std::vector<std::string>{"MAME/snap/"});
}

TEST_F(PanelTest, LargePicturesAreScaledDownSmallOnesCentred) {
    // The NES picture folder is registered directly here rather than found by discovery.
    nes().screenshotfolders = {"NES/snaps/"};
    game_file("NES/roms/big.nes");
    game_file("NES/roms/small.nes");
    save_png("NES/snaps/big.png", 640, 480, Qt::green);
    save_png("NES/snaps/small.png", 200, 100, Qt::blue);
    select(row("big.nes", "NES"));
    // The full 640 x 480 image is kept. Only the rectangle it is drawn into shrinks.
    EXPECT_EQ(box.shown_image().size(), QSize(640, 480));
    // Width limits the scale: 315 / 640 takes 480 to 236.25, kept as 236. The 29 spare rows leave
    // 14.5 above, and the picture is drawn at y 34.
    EXPECT_EQ(box.shown_rect(), QRect(10, 34, 315, 236));
    select(row("small.nes", "NES"));
    // 200 x 100 leaves 57.5 and 82.5 spare on each side. The expected (68, 102) rounds the first
    // up and the second down, so the panel's rounding is pinned exactly.
    EXPECT_EQ(box.shown_rect(), QRect(68, 102, 200, 100));
}

TEST_F(PanelTest, BrokenPictureGivesItsMessageThenTheStockPicture) {
    game_file("NES/roms/zelda.nes");
    game_file("MAME/roms/pacman.zip");
    const MessageLabels nesLabels{"No Screenshot available. Check the documentation for",
                                  "this Emulator to determine how to create one."};
    const MessageLabels mameLabels{"No Screenshot available.",
                                   "Press F12 during a game to create one."};
    const std::string pcxMessage = "Invalid PCX file format.\nProbably 24 bit or higher image.";
    struct Case {
        const char* file;
        const char* contents;
        const char* format;  // of Qt's reader; empty for PCX
        std::optional<ScreenshotGame> game;
        MessageLabels labels;
    };
    // Each file holds only a format header, or text, and too little to decode. The three Qt
    // formats are checked against Qt's own error text, and the PCX cases against a fixed message.
    const Case cases[] = {
        {"NES/snaps/zelda.png", "\x89PNG\r\n\x1a\nnot really", "png", row("zelda.nes", "NES"),
         nesLabels},
        {"MAME/snap/pacman.gif", "GIF89a", "gif", row("pacman.zip", "MAME"), mameLabels},
        {"NES/snaps/zelda.bmp", "BM", "bmp", row("zelda.nes", "NES"), nesLabels},
        {"NES/snaps/zelda.pcx", "not a pcx file", "", row("zelda.nes", "NES"), nesLabels},
        {"MAME/snap/pacman.pcx", "\x0a\x05\x01\x08", "", row("pacman.zip", "MAME"), mameLabels},
    };
    for (const auto& c : cases) {
        // Both folders are emptied and re-registered on each pass, so only this case's file exists
        // and no earlier case's folder list carries over.
        std::filesystem::remove_all(path("NES/snaps"));
        std::filesystem::remove_all(path("MAME/snap"));
        nes().screenshotfolders = {"NES/snaps/"};
        mame().screenshotfolders = {"MAME/snap/"};
        folder.write(c.file, c.contents);
        // Clearing dialogs first lets the size check count only this case's message.
        dialogs.shown.clear();
        box.show_picture(QImage(4, 4, QImage::Format_RGB32));  // something else on show

        // Because a plain 4 x 4 image was on show, stock_shown below proves that the failure
        // replaced it.
        select(c.game);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.file;
        const auto& shown = dialogs.shown[0];
        // *c.format is the first character of the format; an empty format marks the PCX cases.
        if (*c.format) {
            // The expected text is built from Qt's own error string for the same file, so the
            // check follows whatever wording the installed Qt produces.
            QImageReader reader(QString::fromStdString(path(c.file)), c.format);
            EXPECT_TRUE(reader.read().isNull());
            const std::string error = reader.errorString().toStdString();
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(shown.text,
                      "Failed to load " + path(c.file) + "\nError message is: -\n" + error);
        } else {
            EXPECT_EQ(shown.text, pcxMessage);
            EXPECT_EQ(shown.icon, Icon::Error);
            EXPECT_EQ(shown.buttons, Buttons::Ok);
        }
        EXPECT_TRUE(box.stock_shown()) << c.file;
        EXPECT_TRUE(box.labels_visible()) << c.file;
        EXPECT_EQ(box.labels(), c.labels) << c.file;
    }
}

TEST_F(PanelTest, WithoutGamesTheScanHintShows) {
    const MessageLabels hint{"No games/Roms found. Click the refresh button and",
                             "select \"Scan for new Emulators and Games\"."};
    // Both having no row at all and having a row with an empty game name must lead to the scan
    // hint.
    for (const auto& r : {std::optional<ScreenshotGame>{}, row("", "MAME")}) {
        box.show_picture(QImage(4, 4, QImage::Format_RGB32));
        select(r);
        EXPECT_TRUE(box.stock_shown());
        EXPECT_EQ(box.labels(), hint);
        EXPECT_TRUE(box.labels_visible());
        // The stock picture fills the whole 315 x 265 box from its origin.
        EXPECT_EQ(box.shown_rect(), QRect(10, 20, 315, 265));
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

class PanelSwitchTest : public PanelTest {
protected:
    // pacman has pictures in three discovered folders, galaga in one.
    PanelSwitchTest() {
        game_file("MAME/roms/pacman.zip");
        game_file("MAME/roms/galaga.zip");
        picture("MAME/snap/pacman.png");
        picture("MAME/cabinets/pacman.bmp");
        picture("MAME/flyers/pacman.gif");
        picture("MAME/snap/galaga.png");
    }
    void fire_timer() {
        // Invoking the timeout signal runs one tick at once, without waiting for the interval and
        // whether or not the timer is active. const_cast is needed because switch_timer returns a
        // const reference.
        QMetaObject::invokeMethod(const_cast<QTimer*>(&panel.switch_timer()), "timeout");
    }
};

TEST_F(PanelSwitchTest, NextAndPreviousWrapThroughTheFolders) {
    QSignalSpy navigation(&panel, &ScreenshotPanel::navigationVisibleChanged);
    select(row("pacman.zip", "MAME"));
    // Discovery lists pacman's folders in the order snap, cabinets, flyers. Stepping follows this
    // order.
    EXPECT_EQ(panel.state().picturefolders,
              (std::vector<std::string>{"MAME/snap/", "MAME/cabinets/", "MAME/flyers/"}));
    // Selecting a game with three folders emits navigationVisibleChanged once, with true.
    ASSERT_EQ(navigation.count(), 1);
    EXPECT_TRUE(navigation.at(0).at(0).toBool());

    QSignalSpy shown(&panel, &ScreenshotPanel::pictureShown);
    std::vector<std::string> folders;
    // Starting at snap, three steps visit cabinets and flyers, then wrap back to snap.
    for (int i = 0; i < 3; ++i) {
        panel.next_picture();
        folders.push_back(panel.current_folder());
    }
    EXPECT_EQ(folders, (std::vector<std::string>{"MAME/cabinets/", "MAME/flyers/", "MAME/snap/"}));
    // previous_picture from snap wraps backwards to the last folder, flyers.
    panel.previous_picture();
    EXPECT_EQ(panel.current_folder(), "MAME/flyers/");
    // Stepping by hand stores the folder reached in the settings.
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "MAME/flyers/");
    // Four: three next steps and one previous step, each emitting pictureShown once.
    EXPECT_EQ(shown.count(), 4);
    EXPECT_FALSE(box.stock_shown());

    // One folder: the buttons go.
    select(row("galaga.zip", "MAME"));
    // A single folder emits the signal a second time, now with false.
    ASSERT_EQ(navigation.count(), 2);
    EXPECT_FALSE(navigation.at(1).at(0).toBool());
    EXPECT_EQ(panel.current_folder(), "MAME/snap/");
    // With one folder, next_picture stays on that same folder.
    panel.next_picture();
    EXPECT_EQ(panel.current_folder(), "MAME/snap/");
}

TEST_F(PanelSwitchTest, TimerRunsExactlyWhileTheSwitchIsOn) {
    QSignalSpy autoswitch(&panel, &ScreenshotPanel::autoswitchChanged);
    QSignalSpy delays(&panel, &ScreenshotPanel::delayChanged);
    const QTimer& timer = panel.switch_timer();
    select(row("pacman.zip", "MAME"));
    // The folder is preset to snap so the checks below can show that timer ticks leave it alone.
    ctx->settings.lastscreenshotfolder = "MAME/snap/";
    EXPECT_FALSE(timer.isActive());

    panel.toggle_autoswitch();
    EXPECT_TRUE(timer.isActive());
    // The default delay of 3 seconds gives a 3000 ms interval.
    EXPECT_EQ(timer.interval(), 3000);
    ASSERT_EQ(autoswitch.count(), 1);
    EXPECT_TRUE(autoswitch.at(0).at(0).toBool());

    // Ticks step on without remembering the folder.
    fire_timer();
    EXPECT_EQ(panel.current_folder(), "MAME/cabinets/");
    // The two ticks go from cabinets to flyers, then wrap to snap.
    fire_timer();
    fire_timer();
    EXPECT_EQ(panel.current_folder(), "MAME/snap/");
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "MAME/snap/");

    // The delay cycles 4 .. 9, 1, 2, 3 and the period follows.
    std::vector<int> seen;
    // Nine presses starting from 3 run 4 up to 9, wrap to 1, and end back on 3. The timer stays
    // active with an interval of delay x 1000 after each press.
    for (int i = 0; i < 9; ++i) {
        panel.change_delay();
        seen.push_back(panel.state().switchdelay);
        EXPECT_EQ(timer.interval(), panel.state().switchdelay * 1000);
        EXPECT_TRUE(timer.isActive());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7, 8, 9, 1, 2, 3}));
    ASSERT_EQ(delays.count(), 9);
    // Signal 5 carries the top value 9, and signal 6 carries 1, the wrap.
    EXPECT_EQ(delays.at(5).at(0).toInt(), 9);
    EXPECT_EQ(delays.at(6).at(0).toInt(), 1);

    // This tick moves from snap to cabinets, which is the folder that switching off then stores.
    fire_timer();
    panel.toggle_autoswitch();  // off: remembers where it stopped
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(ctx->settings.lastscreenshotfolder, "MAME/cabinets/");
    ASSERT_EQ(autoswitch.count(), 2);
    EXPECT_FALSE(autoswitch.at(1).at(0).toBool());
    fire_timer();  // a late tick while off moves nothing
    EXPECT_EQ(panel.current_folder(), "MAME/cabinets/");
}

TEST_F(PanelSwitchTest, HandSwitchingAndBusyControlsStopTheSwitch) {
    QSignalSpy autoswitch(&panel, &ScreenshotPanel::autoswitchChanged);
    select(row("pacman.zip", "MAME"));
    panel.change_delay();
    panel.toggle_autoswitch();
    // One change_delay from the default 3 gives 4, so the interval is 4000 ms.
    EXPECT_EQ(panel.switch_timer().interval(), 4000);
    // Stepping by hand turns the automatic switch off and stops the timer.
    panel.next_picture();
    EXPECT_FALSE(panel.state().autoswitch);
    EXPECT_FALSE(panel.switch_timer().isActive());

    panel.toggle_autoswitch();
    panel.stop_autoswitch();
    EXPECT_FALSE(panel.state().autoswitch);
    EXPECT_FALSE(panel.switch_timer().isActive());
    panel.stop_autoswitch();  // already off: nothing to tell
    // Four changes in all: on, off through next_picture, on, off through stop_autoswitch. The
    // second stop adds none.
    EXPECT_EQ(autoswitch.count(), 4);

    // On with no pictures: it stays on and nothing moves.
    select(row("nothing.zip", "MAME"));
    panel.toggle_autoswitch();
    fire_timer();
    // The timer keeps running with no folders; the tick simply has nothing to show.
    EXPECT_TRUE(panel.switch_timer().isActive());
    EXPECT_TRUE(panel.state().picturefolders.empty());
}

TEST_F(PanelSwitchTest, MenuCommandsActOnTheCurrentRow) {
    std::vector<std::string> opened;
    // The opener records each file and reports success, so no dialog is expected.
    panel.set_opener([&](const std::string& file) {
        opened.push_back(file);
        return platform::ShellOpenResult::Opened;
    });
    select(row("pacman.zip", "MAME"));
    // After one step the current folder is cabinets, so viewing opens pacman.bmp there.
    panel.next_picture();
    panel.view_current_picture();
    EXPECT_EQ(opened, std::vector<std::string>{path("MAME/cabinets/pacman.bmp")});
    panel.copy_location();
    // The copied location is the folder plus the game name, with no picture extension and no .zip.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), path("MAME/cabinets/pacman"));

    current.reset();  // the table emptied: nothing to view, nothing copied
    panel.view_current_picture();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "No recognised game/ROM picture file found - nothing to display."});
    // Seeding the clipboard with "kept" lets the unchanged text prove that nothing was copied.
    QGuiApplication::clipboard()->setText("kept");
    panel.copy_location();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

}  // namespace
}  // namespace tav::ui
