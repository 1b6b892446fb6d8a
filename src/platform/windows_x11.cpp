// The desktop's top-level windows through X11 (libxcb): listing them with
// their titles and states, minimising, restoring and raising them, their
// frames, and copying what the screen shows. With a window
// manager the ICCCM requests go to it; without one (a bare X server) the
// program does the little a window manager would: unmap and mark iconic.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace tav::platform {
namespace {

// Titles longer than this many bytes are cut to it by title_of.
constexpr std::size_t kTitleCapacity = 254;
// WM_STATE values written by set_wm_state and compared by is_minimised; kIconicState also goes in
// the WM_CHANGE_STATE message.
constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kIconicState = 3;

// Every xcb reply is allocated with malloc and must be freed with free; Reply does that when it
// goes out of scope, and a null reply is held without harm.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

// Atom ids interned when the connection opens; any that could not be interned stay XCB_ATOM_NONE,
// and property() treats such a name as absent.
struct Atoms {
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netSupportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t netWmStateHidden = XCB_ATOM_NONE;
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t netFrameExtents = XCB_ATOM_NONE;
};

// A connection to the X server, opened when first needed and opened again
// after the server dropped it.
class Display {
public:
    Display() = default;
    ~Display() { close(); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A connection with an error is closed and, in the same call, a new one is tried, so a
    // restarted server is picked up at the next use; false when no connection can be made.
    bool ready() {
        if (c_ && xcb_connection_has_error(c_)) close();
        if (!c_) open();
        return c_ != nullptr;
    }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t root() const { return root_; }
    int screen_width() const { return screenWidth_; }
    int screen_height() const { return screenHeight_; }
    const Atoms& atoms() const { return atoms_; }

    // Waits until the server has handled every request sent so far.
    void sync() const {
        // get_input_focus is a cheap request with a reply, and replies come in order, so its
        // arrival proves every earlier request was processed; the reply is freed at scope end.
        auto r = reply(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    // xcb_connect with a null name uses the DISPLAY environment variable and reports which screen
    // it names.
    void open() {
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
        if (!c || xcb_connection_has_error(c)) {
            if (c) xcb_disconnect(c);
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Walks the setup's screen list to that screen; a number beyond the list leaves the
        // connection unused.
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) {
            xcb_disconnect(c);
            return;
        }
        // The connection is stored before the atoms are interned, since the requests below go
        // through c_.
        c_ = c;
        root_ = it.data->root;
        screenWidth_ = it.data->width_in_pixels;
        screenHeight_ = it.data->height_in_pixels;
        // names and slots pair by index, so both lists must keep the same order and length.
        const char* names[] = {"WM_STATE",
                               "WM_CHANGE_STATE",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_SUPPORTING_WM_CHECK",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_FRAME_EXTENTS"};
        xcb_atom_t* slots[] = {
            &atoms_.wmState,          &atoms_.wmChangeState,        &atoms_.netWmName,
            &atoms_.utf8String,       &atoms_.netSupportingWmCheck, &atoms_.netWmState,
            &atoms_.netWmStateHidden, &atoms_.netActiveWindow,      &atoms_.netFrameExtents};
        // All nine requests are sent first and the replies read afterwards, so the round trips
        // overlap instead of following one another.
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] =
                xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            auto r = reply(xcb_intern_atom_reply(c_, cookies[i], nullptr));
            *slots[i] = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
    }
    // Resets the window and atoms so nothing from a dropped connection is used with the next one.
    void close() {
        if (c_) xcb_disconnect(c_);
        c_ = nullptr;
        root_ = 0;
        atoms_ = {};
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    Atoms atoms_;
};

// The raw bytes of a property, or nullopt when the window lacks it.
std::optional<std::string> property(const Display& d, xcb_window_t w, xcb_atom_t name,
                                    xcb_atom_t type) {
    // An atom that was never interned cannot name a property, so it counts as missing.
    if (name == XCB_ATOM_NONE) return std::nullopt;
    // Reads from offset 0 at most 4096 32-bit units, 16384 bytes; longer values are cut, and the
    // property is never deleted.
    auto r = reply(
        xcb_get_property_reply(d.c(), xcb_get_property(d.c(), 0, w, name, type, 0, 4096), nullptr));
    // A missing property comes back with type None; one of a type other than the one asked for
    // comes back with its real type and no data, so the result is an empty string, not nullopt.
    if (!r || r->type == XCB_ATOM_NONE) return std::nullopt;
    const int len = xcb_get_property_value_length(r.get());
    const char* data = static_cast<const char*>(xcb_get_property_value(r.get()));
    return std::string(data, data + std::max(len, 0));
}

// Splits the bytes into 32-bit values as xcb delivers format-32 data; 10 bytes give two values and
// the last 2 bytes are dropped.
std::vector<std::uint32_t> cardinals(const std::optional<std::string>& bytes) {
    std::vector<std::uint32_t> out;
    if (!bytes) return out;
    for (std::size_t i = 0; i + 4 <= bytes->size(); i += 4) {
        std::uint32_t v;
        std::memcpy(&v, bytes->data() + i, 4);
        out.push_back(v);
    }
    return out;
}

// Children in the server's stacking order, bottom first; an empty list when the query fails.
std::vector<xcb_window_t> children(const Display& d, xcb_window_t w) {
    auto r = reply(xcb_query_tree_reply(d.c(), xcb_query_tree(d.c(), w), nullptr));
    if (!r) return {};
    const xcb_window_t* kids = xcb_query_tree_children(r.get());
    return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(r.get()));
}

bool has_wm_state(const Display& d, xcb_window_t w) {
    return property(d, w, d.atoms().wmState, XCB_GET_PROPERTY_TYPE_ANY).has_value();
}

// The application's own window inside a top-level window: a window manager
// wraps it in frames, so it is the first window below carrying WM_STATE.
xcb_window_t client_of(const Display& d, xcb_window_t top, int depth = 0) {
    if (has_wm_state(d, top)) return top;
    if (depth >= 3) return 0;
    for (xcb_window_t child : children(d, top))
        if (xcb_window_t found = client_of(d, child, depth + 1)) return found;
    return 0;
}

// _NET_WM_NAME of type UTF8_STRING first; when missing or empty, for instance stored with another
// type, WM_NAME of any type.
std::string title_of(const Display& d, xcb_window_t w) {
    auto title = property(d, w, d.atoms().netWmName, d.atoms().utf8String);
    if (!title || title->empty())
        title = property(d, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
    if (!title) return {};
    std::string t = *title;
    // Text after an embedded NUL is dropped, so a list of strings keeps only its first.
    if (const auto nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
    if (t.size() > kTitleCapacity) t.resize(kTitleCapacity);
    return t;
}

// Minimised when WM_STATE's first value is iconic or _NET_WM_STATE lists the hidden atom; the
// hidden check needs that atom to have been interned.
bool is_minimised(const Display& d, xcb_window_t w) {
    const auto state = cardinals(property(d, w, d.atoms().wmState, XCB_GET_PROPERTY_TYPE_ANY));
    if (!state.empty() && state[0] == kIconicState) return true;
    const auto net = cardinals(property(d, w, d.atoms().netWmState, XCB_ATOM_ATOM));
    return d.atoms().netWmStateHidden != XCB_ATOM_NONE &&
           std::find(net.begin(), net.end(), d.atoms().netWmStateHidden) != net.end();
}

// A window manager that follows the EWMH announces itself on the root.
bool window_manager_running(const Display& d) {
    // The root's property names a check window, and that window's own property must name itself; a
    // stale value left by a manager that has exited names a window that is gone or different, and
    // the answer is false.
    const auto check =
        cardinals(property(d, d.root(), d.atoms().netSupportingWmCheck, XCB_ATOM_WINDOW));
    if (check.empty() || check[0] == 0) return false;
    const auto self =
        cardinals(property(d, check[0], d.atoms().netSupportingWmCheck, XCB_ATOM_WINDOW));
    return !self.empty() && self[0] == check[0];
}

// A window that no longer exists gives an error instead of a reply, so the reply is null.
bool window_exists(const Display& d, xcb_window_t w) {
    auto r =
        reply(xcb_get_window_attributes_reply(d.c(), xcb_get_window_attributes(d.c(), w), nullptr));
    return r != nullptr;
}

// Written with WM_STATE as both name and type, in format 32: the state followed by no icon window.
void set_wm_state(const Display& d, xcb_window_t w, std::uint32_t state) {
    const std::uint32_t data[2] = {state, XCB_WINDOW_NONE};
    xcb_change_property(d.c(), XCB_PROP_MODE_REPLACE, w, d.atoms().wmState, d.atoms().wmState, 32,
                        2, data);
}

// A 32-bit client message about w sent to the root with the substructure masks, the route by which
// a window manager receives ICCCM and EWMH requests; nothing is sent until the caller flushes.
void send_to_root(const Display& d, xcb_window_t w, xcb_atom_t type, std::uint32_t data0,
                  std::uint32_t data1 = 0) {
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    ev.data.data32[0] = data0;
    ev.data.data32[1] = data1;
    xcb_send_event(d.c(), 0, d.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

}  // namespace

// Holds the one Display of a DesktopWindows object, so all its calls share one connection and its
// interned atoms.
struct DesktopWindows::Connection {
    Display display;
};

// Nothing connects here; the first call's ready() opens the connection.
DesktopWindows::DesktopWindows() : connection_(std::make_unique<Connection>()) {}
DesktopWindows::~DesktopWindows() = default;

std::optional<std::vector<TopWindow>> DesktopWindows::list_top_windows() {
    Display& d = connection_->display;
    if (!d.ready()) return std::nullopt;
    // The root's direct children are the top-level windows, frames included when a manager wraps
    // clients.
    auto tops = children(d, d.root());
    // The server lists bottom first; the answer is topmost first.
    std::reverse(tops.begin(), tops.end());

    // Both requests for every window go out before any reply is read, so the list costs about one
    // round trip instead of two per window.
    std::vector<xcb_get_window_attributes_cookie_t> attrCookies;
    std::vector<xcb_get_geometry_cookie_t> geoCookies;
    for (xcb_window_t w : tops) {
        attrCookies.push_back(xcb_get_window_attributes(d.c(), w));
        geoCookies.push_back(xcb_get_geometry(d.c(), w));
    }
    std::vector<TopWindow> out;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        auto attr = reply(xcb_get_window_attributes_reply(d.c(), attrCookies[i], nullptr));
        auto geo = reply(xcb_get_geometry_reply(d.c(), geoCookies[i], nullptr));
        if (!attr) continue;  // gone meanwhile
        xcb_window_t client = client_of(d, tops[i]);
        // A window without WM_STATE anywhere below stands for itself.
        if (!client) client = tops[i];
        TopWindow entry;
        // The handle is the client, which the other methods take, while the position and size
        // below are those of tops[i], the manager's frame when one wraps the client.
        entry.handle = client;
        entry.title = title_of(d, client);
        // Windows without a title are left out of the answer.
        if (entry.title.empty()) continue;
        entry.minimised = is_minimised(d, client);
        // A minimised window is unmapped yet still counted as visible.
        entry.visible = attr->map_state == XCB_MAP_STATE_VIEWABLE || entry.minimised;
        if (geo) {
            entry.left = geo->x;
            entry.top = geo->y;
            entry.width = geo->width;
            entry.height = geo->height;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

bool DesktopWindows::minimise_window(std::uint64_t handle) {
    Display& d = connection_->display;
    // X window ids fit in 32 bits, so 0 and larger handles are refused before any request.
    if (!d.ready() || handle == 0 || handle > 0xFFFFFFFFu) return false;
    const auto w = static_cast<xcb_window_t>(handle);
    if (!window_exists(d, w)) return false;
    // With a manager, WM_CHANGE_STATE asks it to iconify; without one, this process unmaps the
    // window and writes WM_STATE so is_minimised reports it as minimised.
    if (window_manager_running(d)) {
        send_to_root(d, w, d.atoms().wmChangeState, kIconicState);
    } else {
        xcb_unmap_window(d.c(), w);
        set_wm_state(d, w, kIconicState);
    }
    // Flush sends the queued requests and sync waits until they are handled, so the change has
    // reached the server when this returns true; true does not prove the manager iconified it.
    xcb_flush(d.c());
    d.sync();
    return true;
}

bool DesktopWindows::restore_window(std::uint64_t handle) {
    Display& d = connection_->display;
    if (!d.ready() || handle == 0 || handle > 0xFFFFFFFFu) return false;
    const auto w = static_cast<xcb_window_t>(handle);
    if (!window_exists(d, w)) return false;
    // Mapped and raised in both cases; with a manager the _NET_ACTIVE_WINDOW request follows as
    // well.
    xcb_map_window(d.c(), w);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(d.c(), w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    if (window_manager_running(d)) {
        // Source 2: a request on the user's behalf, which managers honour.
        send_to_root(d, w, d.atoms().netActiveWindow, 2, XCB_CURRENT_TIME);
    } else {
        // Without a manager, WM_STATE goes back to normal so is_minimised stops reporting the
        // window.
        set_wm_state(d, w, kNormalState);
    }
    xcb_flush(d.c());
    d.sync();
    return true;
}

bool DesktopWindows::raise_window(std::uint64_t handle) {
    Display& d = connection_->display;
    if (!d.ready() || handle == 0 || handle > 0xFFFFFFFFu) return false;
    const auto w = static_cast<xcb_window_t>(handle);
    auto attr =
        reply(xcb_get_window_attributes_reply(d.c(), xcb_get_window_attributes(d.c(), w), nullptr));
    // Only a viewable window that is not minimised is raised; a window that is gone has no
    // attributes and also gives false.
    if (!attr || attr->map_state != XCB_MAP_STATE_VIEWABLE || is_minimised(d, w)) return false;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(d.c(), w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // With a manager the client sits in its frame: the request goes to the
    // manager, which raises the frame.
    if (window_manager_running(d))
        send_to_root(d, w, d.atoms().netActiveWindow, 2, XCB_CURRENT_TIME);
    xcb_flush(d.c());
    d.sync();
    return true;
}

FrameExtents DesktopWindows::frame_extents(std::uint64_t handle) {
    Display& d = connection_->display;
    FrameExtents extents;
    // Each early return gives FrameExtents as default-constructed.
    if (!d.ready() || handle == 0 || handle > 0xFFFFFFFFu) return extents;
    // A property left behind by a manager that has gone counts for nothing.
    if (!window_manager_running(d)) return extents;
    const auto values = cardinals(property(d, static_cast<xcb_window_t>(handle),
                                           d.atoms().netFrameExtents, XCB_ATOM_CARDINAL));
    // _NET_FRAME_EXTENTS holds left, right, top and bottom in that order; fewer than four values
    // count as none.
    if (values.size() < 4) return extents;
    // Each side is capped at 4096 before the cast, so a huge unsigned value cannot turn negative
    // as an int.
    const auto clamp = [](std::uint32_t v) {
        return static_cast<int>(std::min<std::uint32_t>(v, 4096));
    };
    extents.left = clamp(values[0]);
    extents.right = clamp(values[1]);
    extents.top = clamp(values[2]);
    extents.bottom = clamp(values[3]);
    return extents;
}

std::optional<ScreenImage> DesktopWindows::capture_screen_area(int left, int top, int width,
                                                               int height) {
    Display& d = connection_->display;
    if (!d.ready()) return std::nullopt;
    // The server refuses a rectangle that reaches off the root window.
    const int x0 = std::max(left, 0);
    // On a 1920-wide screen, left -10 and width 100 give x0 0 and x1 90, an image 90 wide; left
    // 1900 and width 100 give 20 wide; a rectangle wholly off screen gives nullopt.
    const int y0 = std::max(top, 0);
    const int x1 = std::min(left + std::max(width, 0), d.screen_width());
    const int y1 = std::min(top + std::max(height, 0), d.screen_height());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;

    const xcb_setup_t* setup = xcb_get_setup(d.c());
    ScreenImage image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    // Strip by strip, so no one reply exceeds the server's request size.
    const int rowsPerStrip = std::max(1, (1 << 20) / (image.width * 4));
    for (int y = y0; y < y1; y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, y1 - y);
        auto r = reply(xcb_get_image_reply(
            d.c(),
            xcb_get_image(d.c(), XCB_IMAGE_FORMAT_Z_PIXMAP, d.root(), static_cast<std::int16_t>(x0),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(image.width),
                          static_cast<std::uint16_t>(rows), ~0u),
            nullptr));
        if (!r) return std::nullopt;
        // Depth 24 and 32 screens keep a pixel in 32 bits, blue in the low byte.
        int bpp = 0;
        int pad = 32;
        // The server's pixmap format for the reply's depth gives bits per pixel and row padding;
        // with no match bpp stays 0 and the capture fails.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == r->depth) {
                bpp = f.data->bits_per_pixel;
                pad = f.data->scanline_pad;
            }
        // Anything but 32 bits per pixel, depth 24 or more, and least-significant byte first gives
        // nullopt, as the copy below assumes that layout.
        if (bpp != 32 || r->depth < 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return std::nullopt;
        // Bytes per row are the row's bits rounded up to the padding: width 1920 with pad 32 gives
        // 7680 bytes, width 3 with pad 64 gives 16.
        const std::size_t stride =
            (static_cast<std::size_t>(image.width) * 32 + static_cast<std::size_t>(pad) - 1) /
            static_cast<std::size_t>(pad) * static_cast<std::size_t>(pad) / 8;
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(r.get()));
        // A reply shorter than the rows it should hold fails the capture instead of reading past
        // its end.
        if (length < stride * static_cast<std::size_t>(rows)) return std::nullopt;
        const std::uint8_t* data = xcb_get_image_data(r.get());
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* src = data + stride * static_cast<std::size_t>(row);
            std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(y - y0 + row) *
                                                           static_cast<std::size_t>(image.width);
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, src + static_cast<std::size_t>(x) * 4, 4);
                // The top byte is cleared, so each pixel holds only its 24 colour bits.
                dst[x] = v & 0xFFFFFFu;
            }
        }
    }
    return image;
}

// Each of these free functions builds its own DesktopWindows, so every call opens a new
// connection, interns the atoms again and closes the connection on return.
std::optional<std::vector<TopWindow>> list_top_windows() {
    return DesktopWindows().list_top_windows();
}

bool minimise_window(std::uint64_t handle) {
    return DesktopWindows().minimise_window(handle);
}

bool restore_window(std::uint64_t handle) {
    return DesktopWindows().restore_window(handle);
}

}  // namespace tav::platform
