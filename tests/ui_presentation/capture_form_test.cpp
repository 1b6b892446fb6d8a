// The capture tool's window over a real X11 window of known content: the
// list offers it, Take Screenshot previews it, Save Screenshot writes a
// bitmap that Qt reads back equal, and screenshot.txt keeps the fields.
#include "ui/capture_form.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>

#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/picture_box.h"

namespace tav {
namespace {

using ui::TScreenshotForm;

class CaptureFormTest : public test::ProgramTest {
protected:
    static void SetUpTestSuite() {
        // One connection, opened only when DISPLAY is set, stays open across the whole suite and
        // is closed once in TearDownTestSuite.
        keepAlive_ = std::getenv("DISPLAY") ? xcb_connect(nullptr, nullptr) : nullptr;
    }
    static void TearDownTestSuite() {
        if (keepAlive_) xcb_disconnect(keepAlive_);
        keepAlive_ = nullptr;
    }
    void SetUp() override {
        folder.mkdir("TAVCFG");
        // The process id makes the title unique, so the exact-match lookup in choose finds a
        // single row even when other runs share the display.
        title_ = "Form Pattern " + std::to_string(::getpid());
    }
    void TearDown() override {
        // Closing a connection makes the X server destroy the windows created on it, so each
        // test's pattern goes away with c_.
        if (c_) xcb_disconnect(c_);
    }

    // A 160 x 120 green window with a 10 x 10 magenta square at (30, 40).
    bool make_pattern() {
        // Returns false when there is no display, the connection fails, or the screen depth is
        // below 24. The calling test then skips.
        if (!std::getenv("DISPLAY")) return false;
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        // The exact RGB values compared after saving need a screen depth of at least 24.
        if (screen->root_depth < 24) return false;
        // rgb is used directly as the background pixel value, so the green and magenta read back
        // depend on the root visual's 24-bit pixel layout.
        const auto make = [&](xcb_window_t parent, int x, int y, int w, int h, std::uint32_t rgb) {
            const xcb_window_t win = xcb_generate_id(c_);
            const std::uint32_t values[] = {rgb};
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, win, parent, static_cast<std::int16_t>(x),
                              static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                              static_cast<std::uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              screen->root_visual, XCB_CW_BACK_PIXEL, values);
            return win;
        };
        const xcb_window_t w = make(screen->root, 400, 300, 160, 120, 0x00FF00);
        // Setting WM_NAME to title_ is how the form's window list shows this window by name.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title_.size()), title_.data());
        // The magenta child is mapped before its parent, so both appear together when the parent
        // is mapped.
        xcb_map_window(c_, make(w, 30, 40, 10, 10, 0xFF00FF));
        xcb_map_window(c_, w);
        // A get-input-focus round trip returns only after the server has handled every request
        // above. The reply is freed unread.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return true;
    }

    void choose(TScreenshotForm& form, const std::string& title) {
        // MatchExactly together with the size-one assert requires exactly one row with this title.
        const auto found =
            form.windowList()->findItems(QString::fromStdString(title), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.windowList()->setCurrentItem(found.front());
    }

    static inline xcb_connection_t* keepAlive_ = nullptr;
    xcb_connection_t* c_ = nullptr;
    std::string title_;
};

TEST_F(CaptureFormTest, TakesPreviewsAndSavesTheChosenWindow) {
    if (!make_pattern()) GTEST_SKIP() << "no X display";
    const std::string snap = folder.mkdir("gens/snap") + "/";
    TScreenshotForm form(*ctx);
    bool saved = false;
    form.onSaved = [&] { saved = true; };
    form.show();
    form.prepare(snap, "sonic");
    choose(form, title_);
    // Save stays disabled until something has been captured.
    EXPECT_FALSE(form.saveButton()->isEnabled());

    form.takeClick();
    ASSERT_TRUE(form.captured()) << (dialogs.shown.empty() ? "" : dialogs.shown[0].text);
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(form.takeButton()->isEnabled());
    EXPECT_FALSE(form.preview()->stock_shown());
    // Never enlarged: a 160 x 120 picture keeps its size in the 315 x 265 box.
    EXPECT_EQ(form.preview()->shown_rect().size(), QSize(160, 120));

    form.saveClick();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The file is the prepared name plus .BMP, in the prepared folder.
    EXPECT_EQ(dialogs.shown[0].text,
              "Screenshot successfully saved to file: \"" + snap + "sonic.BMP\".");
    QImage back(QString::fromStdString(snap + "sonic.BMP"));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(160, 120));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(0, 255, 0));
    // The 10 x 10 square at (30, 40) covers x 30..39 and y 40..49. (39, 49) is its last pixel and
    // (40, 49) lies just outside it.
    EXPECT_EQ(back.pixelColor(30, 40), QColor(255, 0, 255));
    EXPECT_EQ(back.pixelColor(39, 49), QColor(255, 0, 255));
    EXPECT_EQ(back.pixelColor(40, 49), QColor(0, 255, 0));
    EXPECT_EQ(back.pixelColor(159, 119), QColor(0, 255, 0));
}

TEST_F(CaptureFormTest, AnsweringNoToTheOverwriteKeepsTheFileAndTheTool) {
    if (!make_pattern()) GTEST_SKIP() << "no X display";
    const std::string snap = folder.mkdir("snap") + "/";
    // A file already holds the target name, so saving must ask whether to overwrite it.
    folder.write("snap/galaga.BMP", "old");
    TScreenshotForm form(*ctx);
    form.show();
    form.prepare(snap, "galaga");
    choose(form, title_);
    form.takeClick();
    ASSERT_TRUE(form.captured());
    // The queued No is the reply to the overwrite question.
    dialogs.answers = {Answer::No};
    form.saveClick();
    EXPECT_EQ(folder.read("snap/galaga.BMP"), "old");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.saveButton()->isEnabled());
}

TEST_F(CaptureFormTest, ChoosingARowClearsThePreview) {
    if (!make_pattern()) GTEST_SKIP() << "no X display";
    TScreenshotForm form(*ctx);
    form.show();
    choose(form, title_);
    form.takeClick();
    ASSERT_TRUE(form.captured());
    // Emitting itemClicked directly acts like clicking the row that is already current.
    emit form.windowList()->itemClicked(form.windowList()->currentItem());
    EXPECT_FALSE(form.captured());
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_TRUE(form.preview()->stock_shown());
}

TEST_F(CaptureFormTest, NothingToCaptureIsToldAndTheToolStaysUsable) {
    TScreenshotForm form(*ctx);
    form.show();
    form.windowList()->clear();
    // The only row has an empty title, so there is no window to capture.
    form.windowList()->addItem("");
    form.windowList()->setCurrentRow(0);
    form.takeClick();
    EXPECT_FALSE(form.captured());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Error: Could not take a screenshot of the selected window.");
    EXPECT_TRUE(form.takeButton()->isEnabled());
    EXPECT_FALSE(form.saveButton()->isEnabled());
}

TEST_F(CaptureFormTest, FirstShowingReadsScreenshotTxtAndClosingWritesIt) {
    // After the header, each line is a space, a slot digit and a value. The checks below show slot
    // 4 setting close-after-save and slots 5 to 8 filling the four crop fields, with the
    // non-numeric abc kept as written.
    folder.write("TAVCFG/screenshot.txt",
                 "Tavrin.exe screenshot window settings file - you can delete this file at any "
                 "time.\r\n 1/elsewhere/\r\n 20\r\n 3N\r\n 4Y\r\n 56\r\n 6abc\r\n 74\r\n 80\r\n");
    TScreenshotForm form(*ctx);
    form.prepare("/games/snap/", "pacman");
    form.show();
    EXPECT_FALSE(form.titleBarsBox()->isChecked());
    EXPECT_TRUE(form.closeAfterSaveBox()->isChecked());
    EXPECT_FALSE(form.closeAfterSaveBox()->isVisible());
    EXPECT_EQ(form.cropField(0)->text(), "6");
    EXPECT_EQ(form.cropField(1)->text(), "abc");
    EXPECT_EQ(form.cropField(2)->text(), "4");
    // The folder comes from the game, not from the file.
    EXPECT_EQ(form.folderField()->text(), "/games/snap/");
    EXPECT_EQ(form.typeBox()->currentText(), ".BMP");

    // Changing crop field 3 should come back as slot 8 when the form is closed, written as " 89".
    form.cropField(3)->setText("9");
    form.close();
    const std::string text = folder.read("TAVCFG/screenshot.txt");
    // Slot 1 is written from the folder field, which came from the game.
    EXPECT_NE(text.find(" 1/games/snap/\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 89\r\n"), std::string::npos) << text;

    // A later showing keeps the fields as they are.
    form.cropField(0)->setText("1");
    form.show();
    EXPECT_EQ(form.cropField(0)->text(), "1");
}

TEST_F(CaptureFormTest, WithoutAFileTheDefaultsHold) {
    TScreenshotForm form(*ctx);
    form.show();
    EXPECT_TRUE(form.titleBarsBox()->isChecked());
    // With no settings file, all four crop fields start at 0.
    for (int side = 0; side < 4; ++side) EXPECT_EQ(form.cropField(side)->text(), "0");
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe : Screenshot Capture Tool");
    // The list holds at least one row even when no window is open.
    EXPECT_GE(form.windowList()->count(), 1);
}

}  // namespace
}  // namespace tav
