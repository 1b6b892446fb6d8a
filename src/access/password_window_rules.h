// The password window's arithmetic, without a window system: where its
// eyes look and where a drag may drop it.
#pragma once

namespace tav {

struct EyeBox {
    int minLeft;
    int maxLeft;
    int minTop;
    int maxTop;
};

// The eyes' home positions and the boxes they stay in.
inline constexpr int kLeftEyeHomeLeft = 151;
inline constexpr int kRightEyeHomeLeft = 169;
inline constexpr int kEyeHomeTop = 42;
inline constexpr EyeBox kLeftEyeBox{145, 151, 36, 42};
inline constexpr EyeBox kRightEyeBox{169, 174, 36, 42};
inline constexpr int kEyeTickMs = 50;

struct EyePosition {
    int left = 0;
    int top = 0;
    friend bool operator==(const EyePosition&, const EyePosition&) = default;
};

// One tick of an eye: a pixel towards the cursor on each axis where the
// eye's centre differs from it, then clamped into its box. `centreX` and
// `centreY` are the eye's centre on the screen, `cursorX` and `cursorY` the
// cursor's.
EyePosition step_eye(EyePosition eye, int centreX, int centreY, int cursorX, int cursorY,
                     const EyeBox& box);

// The window's top-left corner after a drag: left within 30 - width ..
// screenWidth - 50, top within 50 - height .. screenHeight - 120.
EyePosition clamp_password_window(int left, int top, int width, int height, int screenWidth,
                                  int screenHeight);

// The wrong effect's refused sound: the usual one when a draw of 0 to 9 is
// below 6.
inline bool usual_refusal(int drawOf10) {
    return drawOf10 < 6;
}

}  // namespace tav
