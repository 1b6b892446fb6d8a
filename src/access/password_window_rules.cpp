/*
 * Pure arithmetic for the password window. step_eye moves an eye one pixel per axis towards the
 * cursor and then clamps it into its box. clamp_password_window bounds a dragged window's corner
 * against the screen.
 */
#include "access/password_window_rules.h"

#include <algorithm>

namespace tav {

namespace {

int towards(int from, int to) {
    // The sign of to minus from, so an eye already level with the cursor stays put on that axis.
    return from < to ? 1 : (from > to ? -1 : 0);
}

}  // namespace

EyePosition step_eye(EyePosition eye, int centreX, int centreY, int cursorX, int cursorY,
                     const EyeBox& box) {
    eye.left += towards(centreX, cursorX);
    eye.top += towards(centreY, cursorY);
    eye.left = std::clamp(eye.left, box.minLeft, box.maxLeft);
    eye.top = std::clamp(eye.top, box.minTop, box.maxTop);
    return eye;
}

EyePosition clamp_password_window(int left, int top, int width, int height, int screenWidth,
                                  int screenHeight) {
    // The lower bound first: on a tiny screen the upper one wins.
    left = std::min(std::max(left, 30 - width), screenWidth - 50);
    top = std::min(std::max(top, 50 - height), screenHeight - 120);
    return {left, top};
}

}  // namespace tav
