// Top-level windows on a real X server (the tests run under xvfb-run; they
// are skipped when there is no display). Xvfb runs no window manager, so a
// minimised window is unmapped and marked iconic (WM_STATE) and a restored
// one is mapped again: that is what these tests check.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "support/test_support.h"

namespace tav::platform {
namespace {

// Each test opens its own connection c_ to the default display and creates its windows on the
// first screen's root. Nothing destroys them in TearDown. Disconnecting makes the server destroy
// every window of that client, so windows do not carry over between tests. The static keepAlive_
// connection lives across all tests of the suite.
class X11Windows : public ::testing::Test {
protected:
    // Held for the whole suite: an X server with no client left resets
    // itself and refuses connections meanwhile, which would skip the next test.
    static void SetUpTestSuite() {
        // Connects only when DISPLAY is set. The result is not checked for errors, and
        // TearDownTestSuite disconnects whatever xcb_connect returned.
        keepAlive_ = std::getenv("DISPLAY") ? xcb_connect(nullptr, nullptr) : nullptr;
    }
    static void TearDownTestSuite() {
        if (keepAlive_) xcb_disconnect(keepAlive_);
        keepAlive_ = nullptr;
    }

    void SetUp() override {
        // A skip in SetUp still runs TearDown, which is why TearDown checks c_: it is still
        // nullptr when DISPLAY is unset.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        c_ = xcb_connect(nullptr, nullptr);
        // xcb_connect gives back a connection object even when it fails, so failure is read with
        // xcb_connection_has_error. c_ stays set and TearDown disconnects it.
        if (xcb_connection_has_error(c_)) GTEST_SKIP() << "cannot reach the X display";
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    void TearDown() override {
        if (c_) xcb_disconnect(c_);
    }

    // only_if_exists is 0, so the server creates the atom if it does not know the name yet. A
    // missing reply gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

    // Creates a 200 x 100 window at (10, 20) without a border. It sets WM_NAME as a Latin-1 STRING
    // and, when netName is given, _NET_WM_NAME as UTF8_STRING. It then maps the window and waits
    // for the server. The second test expects the UTF-8 name to win over WM_NAME "plain".
    xcb_window_t make_window(const std::string& wmName, const std::string& netName = {}) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 10, 20, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmName.size()), wmName.data());
        if (!netName.empty())
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"),
                                atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(netName.size()),
                                netName.data());
        xcb_map_window(c_, w);
        // Requests are only buffered. list_top_windows looks through its own connection, so the
        // window must exist and be mapped on the server before this returns.
        sync();
        return w;
    }

    // The reply to GetInputFocus can only come after the server has handled every earlier request
    // on c_. Waiting for it therefore flushes and fences everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Viewable means the window and all its ancestors are mapped. Without a window manager, a
    // top-level window's parent is the root itself.
    bool mapped(xcb_window_t w) {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool m = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return m;
    }

    // Returns nullopt both when the listing fails and when w is not among the listed windows.
    std::optional<TopWindow> find(xcb_window_t w) {
        const auto list = list_top_windows();
        if (!list) return std::nullopt;
        for (const auto& e : *list)
            if (e.handle == w) return e;
        return std::nullopt;
    }

    static inline xcb_connection_t* keepAlive_ = nullptr;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

TEST_F(X11Windows, ListsTitledWindowsTopmostFirst) {
    const xcb_window_t a = make_window("MAME: Pac-Man [pacman]");
    const xcb_window_t b = make_window("plain", "Ünïcode title");
    const xcb_window_t untitled = make_window("");
    // An untitled window must not be listed at all. A 300-character title must come back cut to
    // its first 254 characters.
    const xcb_window_t longTitle = make_window(std::string(300, 'x'));

    const auto list = list_top_windows();
    ASSERT_TRUE(list.has_value());
    int posA = -1, posB = -1;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].handle == a) posA = static_cast<int>(i);
        if ((*list)[i].handle == b) posB = static_cast<int>(i);
        EXPECT_NE((*list)[i].handle, untitled);
    }
    ASSERT_GE(posA, 0);
    ASSERT_GE(posB, 0);
    EXPECT_LT(posB, posA);  // b was mapped last, so it is on top

    const TopWindow& ea = (*list)[static_cast<std::size_t>(posA)];
    EXPECT_EQ(ea.title, "MAME: Pac-Man [pacman]");
    EXPECT_TRUE(ea.visible);
    EXPECT_TRUE(ea.enabled);
    EXPECT_FALSE(ea.minimised);
    EXPECT_EQ(ea.width, 200);
    EXPECT_EQ(ea.height, 100);
    EXPECT_EQ((*list)[static_cast<std::size_t>(posB)].title, "Ünïcode title");
    EXPECT_EQ(find(longTitle)->title, std::string(254, 'x'));
}

TEST_F(X11Windows, MinimiseUnmapsAndMarksIconicRestoreMapsAgain) {
    const xcb_window_t w = make_window("Tavrin.exe - Emulator Frontend");
    ASSERT_TRUE(minimise_window(w));
    EXPECT_FALSE(mapped(w));
    auto e = find(w);
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->minimised);
    EXPECT_TRUE(e->visible);  // a minimised window still counts as shown

    ASSERT_TRUE(restore_window(w));
    EXPECT_TRUE(mapped(w));
    e = find(w);
    ASSERT_TRUE(e.has_value());
    EXPECT_FALSE(e->minimised);
    EXPECT_TRUE(e->visible);
}

TEST_F(X11Windows, AHeldConnectionSeesWindowsThatCameAndWentSinceItOpened) {
    DesktopWindows desktop;
    auto holds = [&](xcb_window_t w) {
        const auto list = desktop.list_top_windows();
        return list && std::any_of(list->begin(), list->end(),
                                   [&](const TopWindow& e) { return e.handle == w; });
    };
    ASSERT_TRUE(desktop.list_top_windows().has_value());  // opened before the window exists
    const xcb_window_t w = make_window("MAME: Galaga [galaga]");
    EXPECT_TRUE(holds(w));
    ASSERT_TRUE(desktop.minimise_window(w));
    EXPECT_FALSE(mapped(w));
    ASSERT_TRUE(desktop.restore_window(w));
    EXPECT_TRUE(mapped(w));
    // Destroyed through the test's own connection. The sync makes sure the desktop connection asks
    // only after the server has finished.
    xcb_destroy_window(c_, w);
    sync();
    EXPECT_FALSE(holds(w));
    // A handle that no longer names a window must make minimise report failure.
    EXPECT_FALSE(desktop.minimise_window(w));
}

TEST_F(X11Windows, AHiddenWindowIsNotVisibleAndAGoneOneCannotBeMinimised) {
    const xcb_window_t w = make_window("hidden window");
    // Unmapped directly instead of through minimise_window, so no iconic state is set. The window
    // is still listed but not visible.
    xcb_unmap_window(c_, w);
    sync();
    auto e = find(w);
    ASSERT_TRUE(e.has_value());
    EXPECT_FALSE(e->visible);
    xcb_destroy_window(c_, w);
    sync();
    EXPECT_FALSE(find(w).has_value());
    EXPECT_FALSE(minimise_window(w));
    EXPECT_FALSE(restore_window(w));
    // Window 0 is None in X and must be refused as well.
    EXPECT_FALSE(minimise_window(0));
}

}  // namespace
}  // namespace tav::platform
