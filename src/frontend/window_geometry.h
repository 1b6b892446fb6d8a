// Where movable parts of the windows may be dropped. Plain arithmetic, no
// window system, so the limits are tested without a display.
#pragma once

#include <optional>

namespace tav::ui {

struct WindowPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

// The magnifier lens's top-left corner after a drag: its left edge kept
// within -50 .. parentWidth - 70 and its top edge within -50 .. parentHeight - 70,
// so part of it always stays over the window. In a window too small for both
// limits the upper one wins.
WindowPoint clamp_magnifier_position(int left, int top, int parentWidth, int parentHeight);

// The main window is moved by dragging its background.

// Keeps part of a window of `width` x `height` on a screen of `screenWidth` x
// `screenHeight`: 50 pixels at the left and right, 50 at the top and 80 at
// the bottom.
WindowPoint clamp_window_position(WindowPoint topLeft, int width, int height, int screenWidth,
                                  int screenHeight);

// The drag of the window: a press records the cursor's offset from the
// window's corner; the release moves the window so the cursor keeps that
// offset, then clamps it. A release without a press moves nothing.
class WindowDrag {
public:
    void press(WindowPoint cursorOffset) { offset_ = cursorOffset; }
    // `cursor` in screen coordinates; the window's new top-left corner, or
    // nullopt when no drag was under way.
    std::optional<WindowPoint> release(WindowPoint cursor, int width, int height, int screenWidth,
                                       int screenHeight);
    bool active() const { return offset_.x != -1 || offset_.y != -1; }
    void reset() { offset_ = {-1, -1}; }

private:
    WindowPoint offset_{-1, -1};
};

}  // namespace tav::ui
