// Capturing real windows on a real X server (ctest runs under xvfb-run; the
// tests are skipped without a display). Each test window is filled by the
// server with a known colour and holds a smaller window of another colour,
// so the captured pixels say exactly which part of the screen was taken.
// Xvfb runs no window manager: windows have no frame.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "frontend/capture_tool.h"
#include "platform/platform.h"

namespace tav {
namespace {

// Used both as the background pixel values the server paints and as the expected captured pixels.
// That needs the 0xRRGGBB pixel layout, hence the skip below depth 24 in SetUp.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class CaptureX11 : public ::testing::Test {
protected:
    // Held for the whole suite: a server left without clients resets itself.
    static void SetUpTestSuite() {
        keepAlive_ = std::getenv("DISPLAY") ? xcb_connect(nullptr, nullptr) : nullptr;
    }
    static void TearDownTestSuite() {
        if (keepAlive_) xcb_disconnect(keepAlive_);
        keepAlive_ = nullptr;
    }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) GTEST_SKIP() << "cannot reach the X display";
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        if (screen_->root_depth < 24) GTEST_SKIP() << "the display is not true colour";
        // The process id in the title keeps windows from another test process on the same display
        // from matching.
        title_ = "Capture Pattern " + std::to_string(::getpid());
    }
    void TearDown() override {
        if (c_) xcb_disconnect(c_);
    }

    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

    xcb_window_t filled(xcb_window_t parent, int x, int y, int w, int h, std::uint32_t colour) {
        const xcb_window_t win = xcb_generate_id(c_);
        // xcb takes values in the order of the mask bits: background pixel, then
        // override-redirect. Override-redirect asks any window manager to leave the window
        // unframed. The window is created unmapped.
        const std::uint32_t values[] = {colour, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, win, parent, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                          static_cast<std::uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        return win;
    }

    // A 200 x 100 red window at (10, 20) with a 20 x 10 blue one at (50, 30) in it.
    xcb_window_t make_pattern(const std::string& title) {
        const xcb_window_t w = filled(screen_->root, 10, 20, 200, 100, kRed);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        // The blue child is mapped before its parent, so both appear together when the parent is
        // mapped.
        xcb_map_window(c_, filled(w, 50, 30, 20, 10, kBlue));
        xcb_map_window(c_, w);
        sync();
        return w;
    }

    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    CaptureResult capture(const std::string& title, const char* left = "0", const char* right = "0",
                          const char* top = "0", const char* bottom = "0") {
        CaptureRequest request;
        request.title = title;
        request.cropLeft = left;
        request.cropRight = right;
        request.cropTop = top;
        request.cropBottom = bottom;
        return capture_window(desktop_, request, [this] { ++pumps_; });
    }

    static inline xcb_connection_t* keepAlive_ = nullptr;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    std::string title_;
    platform::DesktopWindows desktop_;
    int pumps_ = 0;
};

TEST_F(CaptureX11, TheListOffersTheShownWindowByItsTitle) {
    make_pattern(title_);
    const auto windows = desktop_.list_top_windows();
    ASSERT_TRUE(windows);
    const auto titles = capture_window_titles(*windows);
    EXPECT_NE(std::find(titles.begin(), titles.end(), title_), titles.end());
}

TEST_F(CaptureX11, TheCaptureHoldsTheWindowsPixels) {
    make_pattern(title_);
    // The blanks around the title must be trimmed away before matching.
    const CaptureResult result = capture(" " + title_ + " ");
    ASSERT_TRUE(result.image) << result.failure;
    EXPECT_EQ(pumps_, 1);
    const auto& image = *result.image;
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    // Blue covers x 50 to 69 and y 30 to 39. The pixels just outside that box on each side must be
    // red.
    EXPECT_EQ(image.at(0, 0), kRed);
    EXPECT_EQ(image.at(199, 99), kRed);
    EXPECT_EQ(image.at(50, 30), kBlue);
    EXPECT_EQ(image.at(69, 39), kBlue);
    EXPECT_EQ(image.at(49, 30), kRed);
    EXPECT_EQ(image.at(70, 39), kRed);
    EXPECT_EQ(image.at(50, 40), kRed);
}

TEST_F(CaptureX11, CropsTrimEachSide) {
    make_pattern(title_);
    // Width 200-5-10=185 and height 100-3-7=90. The blue corner moves from (50, 30) to (45, 27).
    const CaptureResult result = capture(title_, "5", "10", "3", "7");
    ASSERT_TRUE(result.image) << result.failure;
    const auto& image = *result.image;
    EXPECT_EQ(image.width, 185);
    EXPECT_EQ(image.height, 90);
    EXPECT_EQ(image.at(45, 27), kBlue);
    EXPECT_EQ(image.at(44, 27), kRed);
    EXPECT_EQ(image.at(45, 26), kRed);
}

TEST_F(CaptureX11, CropFieldsThatAreNoNumbersCountAsNothing) {
    make_pattern(title_);
    const CaptureResult result = capture(title_, "abc", "", "1.5", "x");
    ASSERT_TRUE(result.image) << result.failure;
    EXPECT_EQ(result.image->width, 200);
    EXPECT_EQ(result.image->height, 100);
}

TEST_F(CaptureX11, WithoutAWindowManagerThereIsNoFrameToRemove) {
    const xcb_window_t w = make_pattern(title_);
    // A frame size left behind by a manager that is gone counts for nothing.
    const std::uint32_t stale[] = {4, 4, 24, 4};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL,
                        32, 4, stale);
    sync();
    EXPECT_EQ(desktop_.frame_extents(w), platform::FrameExtents{});
    const CaptureResult result = capture(title_);
    ASSERT_TRUE(result.image) << result.failure;
    // The full height of 100 is kept, so the stale 24-pixel top is not taken off.
    EXPECT_EQ(result.image->height, 100);
}

TEST_F(CaptureX11, NoWindowOfTheTitleAMinimisedOneOrAnEmptyRowFail) {
    const xcb_window_t w = make_pattern(title_);
    // An empty row and a title that only begins the same way both fail with the shared message.
    EXPECT_EQ(capture("").failure, kCaptureFailed);
    EXPECT_EQ(capture(title_ + " and more").failure, kCaptureFailed);
    ASSERT_TRUE(platform::minimise_window(w));
    const CaptureResult result = capture(title_);
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.failure, kCaptureFailed);
    // Zero after three failed captures: the callback is not called when no shown window matches.
    EXPECT_EQ(pumps_, 0);
}

TEST_F(CaptureX11, CropsThatLeaveNothingFail) {
    make_pattern(title_);
    // 100+100 leaves no width out of 200, and 60+41 is more than the height of 100.
    EXPECT_EQ(capture(title_, "100", "100").failure, kCaptureFailed);
    EXPECT_EQ(capture(title_, "0", "0", "60", "41").failure, kCaptureFailed);
}

TEST_F(CaptureX11, AWindowPartlyOffTheScreenGivesItsPartOnTheScreen) {
    const xcb_window_t w = make_pattern(title_);
    // -30 is sent as its 32-bit two's complement, and the server reads x as -30. The visible width
    // is 200-30=170, and blue starts at 50-30=20.
    const std::uint32_t at[] = {static_cast<std::uint32_t>(-30), 0};
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    sync();
    const CaptureResult result = capture(title_);
    ASSERT_TRUE(result.image) << result.failure;
    EXPECT_EQ(result.image->width, 170);
    EXPECT_EQ(result.image->at(20, 30), kBlue);
}

}  // namespace
}  // namespace tav
