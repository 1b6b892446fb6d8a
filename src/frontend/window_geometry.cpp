#include "frontend/window_geometry.h"

#include <algorithm>

namespace tav::ui {

namespace {

constexpr int kMagnifierOutside = 50;  // how far the lens may stick out left and up
constexpr int kMagnifierInside = 70;   // how much of it stays in at the right and bottom

int clamp_lower_then_upper(int value, int lowest, int highest) {
    if (value < lowest) value = lowest;
    if (value > highest) value = highest;
    return value;
}

}  // namespace

WindowPoint clamp_magnifier_position(int left, int top, int parentWidth, int parentHeight) {
    return {clamp_lower_then_upper(left, -kMagnifierOutside, parentWidth - kMagnifierInside),
            clamp_lower_then_upper(top, -kMagnifierOutside, parentHeight - kMagnifierInside)};
}

WindowPoint clamp_window_position(WindowPoint topLeft, int width, int height, int screenWidth,
                                  int screenHeight) {
    // Lower bounds last: a window wider than the screen stays reachable by
    // its left edge.
    WindowPoint p = topLeft;
    p.x = std::max(std::min(p.x, screenWidth - 50), 50 - width);
    p.y = std::max(std::min(p.y, screenHeight - 80), 50 - height);
    return p;
}

std::optional<WindowPoint> WindowDrag::release(WindowPoint cursor, int width, int height,
                                               int screenWidth, int screenHeight) {
    if (!active()) return std::nullopt;
    const WindowPoint moved{cursor.x - offset_.x, cursor.y - offset_.y};
    reset();
    return clamp_window_position(moved, width, height, screenWidth, screenHeight);
}

}  // namespace tav::ui
