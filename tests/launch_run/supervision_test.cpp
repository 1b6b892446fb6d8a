// Window supervision: the window pair search over titles, and the front end
// stepping aside for a real X11 game window. The X tests need a display
// (ctest runs under xvfb-run) and are skipped without one. Xvfb runs no
// window manager, so a minimised window is unmapped and marked iconic: the
// tests check the map state and the iconic mark through the window list.
// Their titles use names no other test's windows hold.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "launch/window_supervision.h"
#include "launch_fixture.h"
#include "platform/platform.h"

namespace tav::test {
namespace {

// Builds one entry of the window list the pair search reads; only the hidden-window cases pass
// visible as false.
platform::TopWindow window(std::uint64_t handle, const std::string& title, bool visible = true) {
    platform::TopWindow w;
    w.handle = handle;
    w.title = title;
    w.visible = visible;
    return w;
}

// Each case gives the top-level windows, whether a game window is found for "pacman.zip" under
// "mame", and the handle of the emulator's other window, where 0 means there is none.
TEST(WindowPairSearch, FindsTheGameWindowAndTheEmulatorsOtherWindow) {
    struct Case {
        const char* name;
        std::vector<platform::TopWindow> windows;
        bool found;
        std::uint64_t second;
    };
    const Case cases[] = {
        {"game and console",
         {window(1, "/usr/games/mame"), window(2, "MAME: Pac-Man (Midway) [pacman]")},
         true,
         1},
        {"game alone", {window(2, "MAME: Pac-Man [pacman]")}, true, 0},
        {"no game window", {window(1, "/usr/games/mame"), window(3, "pacman fan site")}, false, 0},
        {"hidden game window", {window(2, "MAME: Pac-Man [pacman]", false)}, false, 0},
        {"hidden console", {window(1, "mame", false), window(2, "mame [pacman]")}, true, 0},
        {"the front end's own window",
         {window(5, "Tavrin.exe - Emulator Frontend: mame pacman")},
         false,
         0},
        {"first 20 characters only",
         {window(5, "Some long title here Tavrin MAME pacman")},
         true,
         0},
        {"desktop windows",
         {window(6, "Program Manager mame pacman"), window(7, "MAME PACMAN - Internet Explorer")},
         false,
         0},
        {"development tool", {window(8, "pacman.cpp @ mame - Qt Creator")}, false, 0},
        {"first console of several",
         {window(1, "mame console"), window(9, "mame log"), window(2, "MAME pacman")},
         true,
         1},
    };
    for (const Case& c : cases) {
        const WindowPair pair = find_window_pair(c.windows, "pacman.zip", "mame");
        EXPECT_EQ(pair.found, c.found) << c.name;
        EXPECT_EQ(pair.second, c.second) << c.name;
    }
    // An empty game name finds no pair, even though the title holds the emulator's name.
    EXPECT_FALSE(find_window_pair({window(2, "MAME pacman")}, "", "mame").found);
}

// Real windows on the X server the tests run under.
class SupervisionX11 : public LaunchTest {
protected:
    // Skips when there is no display or the connection fails. The front end's window is made here,
    // and the host's minimise and restore hooks act on it through the platform layer, so stepping
    // aside shows on the X server.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) GTEST_SKIP() << "cannot reach the X display";
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        front_ = make_window("Tavrin.exe - Emulator Frontend");
        host.onMinimise = [this] { platform::minimise_window(front_); };
        host.onRestore = [this] { platform::restore_window(front_); };
    }
    // c_ is set before the error check in SetUp, so a connection that failed there is still
    // released here.
    void TearDown() override {
        if (c_) xcb_disconnect(c_);
    }

    // Makes a 320x240 top-level window titled through WM_NAME, maps it, and syncs so the server
    // holds it before the next window list is read.
    xcb_window_t make_window(const std::string& title) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        xcb_map_window(c_, w);
        sync();
        return w;
    }
    void destroy(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        sync();
    }
    // A round trip: the input focus reply comes only after the server has handled every earlier
    // request. The reply is freed unread.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Only the viewable state counts; a failed reply counts as not mapped.
    bool mapped(xcb_window_t w) {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool m = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return m;
    }
    // Reads the iconic mark through the platform's window list, not this connection. A failed list
    // or an absent window gives false.
    bool minimised(xcb_window_t w) {
        const auto list = platform::list_top_windows();
        if (!list) return false;
        for (const auto& e : *list)
            if (e.handle == w) return e.minimised;
        return false;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t front_ = 0;
    WindowSupervisor& supervisor = launcher.supervisor();
};

// The game file is passed as "SprvTest.zip" while the game window's title holds "SPRVEMU" and
// "sprvtest", so the match seen here ignores letter case and the file's extension; the console
// holds only the emulator name and so becomes the pair's other window.
TEST_F(SupervisionX11, TheFrontEndStepsAsideWhileTheGameWindowIsOpen) {
    supervisor.start("SprvTest.zip", "sprvemu");
    EXPECT_TRUE(host.supervisionTimer);
    // No game window yet: the ticks keep polling.
    supervisor.tick();
    supervisor.tick();
    EXPECT_FALSE(supervisor.minimised());
    EXPECT_TRUE(mapped(front_));

    const xcb_window_t console = make_window("/opt/sprvemu/sprvemu");
    const xcb_window_t game = make_window("SPRVEMU: Supervision test [sprvtest]");
    supervisor.tick();
    EXPECT_TRUE(supervisor.minimised());
    EXPECT_FALSE(mapped(front_));
    EXPECT_TRUE(minimised(front_));
    // The emulator's other window is minimised too; the game's stays.
    EXPECT_TRUE(minimised(console));
    EXPECT_TRUE(mapped(game));

    // While the game window stays open, a tick neither restores the front end nor stops
    // supervision.
    supervisor.tick();  // still open: nothing changes
    EXPECT_FALSE(supervisor.restored());
    EXPECT_FALSE(mapped(front_));

    // Destroying the game window makes the next tick restore the front end, stop supervision and
    // drop its timer.
    destroy(game);
    supervisor.tick();
    EXPECT_TRUE(supervisor.restored());
    EXPECT_TRUE(mapped(front_));
    EXPECT_FALSE(minimised(front_));
    EXPECT_FALSE(supervisor.running());
    EXPECT_FALSE(host.supervisionTimer);
    // Each hook was called once, in this order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"step aside", "come back"}));
    destroy(console);
}

// A title that holds the game's name but not the emulator's never counts as the game window.
TEST_F(SupervisionX11, AGameWindowWithoutBothNamesNeverMinimisesTheFrontEnd) {
    const xcb_window_t other = make_window("sprvtest fan art viewer");
    supervisor.start("sprvtest.zip", "sprvemu");
    for (int i = 0; i < 3; ++i) supervisor.tick();
    EXPECT_TRUE(supervisor.running());
    EXPECT_FALSE(supervisor.minimised());
    EXPECT_TRUE(mapped(front_));
    // After stop, a further tick calls none of the host's hooks.
    supervisor.stop();
    supervisor.tick();
    EXPECT_TRUE(host.calls.empty());
    destroy(other);
}

}  // namespace
}  // namespace tav::test
