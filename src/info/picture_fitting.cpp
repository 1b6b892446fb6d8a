/*
 * Works out where a picture goes in its box. fitted_size shrinks the picture to fit while keeping
 * its shape, then fit_picture or fit_picture_in_panel centres that size. frame_mark_points lists
 * the corner pixels on its own.
 */
#include "info/picture_fitting.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// nearbyint follows the current rounding mode; in the default mode, halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int round_half_even(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A ratio whose denominator is zero counts as 1.
double ratio(double a, double b) {
    return b == 0 ? 1.0 : a / b;
}

// Negative sizes count as zero. Width is reduced first; if the height is still too tall, it is
// reduced and the width recomputed. For a 100x100 box, 200x100 gives 100x50, and 50x200 gives
// height 100 with width 100 * 0.25 = 25.
PictureRect fitted_size(int width, int height, const PictureRect& box) {
    const double w0 = std::max(width, 0), h0 = std::max(height, 0);
    const double bw = std::max(box.width, 0), bh = std::max(box.height, 0);
    double w = w0, h = h0, current = h0;
    bool reduced = false;
    if (w0 > bw) {
        w = bw;
        current = bw * ratio(h0, w0);
        h = std::min(bh, current);
        reduced = true;
    }
    if (current > bh) {
        h = bh;
        w = std::min(bw, bh * ratio(w0, h0));
    } else if (!reduced) {
        h = h0;
    }
    return {0, 0, round_half_even(w), round_half_even(h)};
}

}  // namespace

PictureRect fit_picture(int width, int height, const PictureRect& box) {
    PictureRect r = fitted_size(width, height, box);
    // Centre offsets are rounded: a 25-wide picture in a 100-wide box gives 37.5, which becomes
    // 38.
    r.left = box.left + round_half_even((box.width - r.width) / 2.0);
    r.top = box.top + round_half_even((box.height - r.height) / 2.0);
    return r;
}

PictureRect fit_picture_in_panel(int width, int height, const PictureRect& box,
                                 const PictureRect& panel) {
    PictureRect r = fitted_size(width, height, box);
    // Integer division truncates: the same 75 spare pixels give 37.
    r.left = panel.left + (panel.width - r.width) / 2;
    r.top = panel.top + (panel.height - r.height) / 2;
    return r;
}

std::vector<std::pair<int, int>> frame_mark_points(int width, int height) {
    static constexpr std::pair<int, int> kCorner[] = {{0, 0}, {1, 0}, {2, 0},
                                                      {0, 1}, {1, 1}, {0, 2}};
    std::vector<std::pair<int, int>> points;
    // Each offset is mirrored to all four corners. Points outside a small picture are dropped, and
    // sort plus unique removes copies where mirrors meet: at width 3, x = 2 mirrors to 0.
    for (const auto& [dx, dy] : kCorner) {
        for (const auto& p :
             {std::pair{dx, dy}, std::pair{width - 1 - dx, dy}, std::pair{dx, height - 1 - dy},
              std::pair{width - 1 - dx, height - 1 - dy}}) {
            if (p.first >= 0 && p.first < width && p.second >= 0 && p.second < height)
                points.push_back(p);
        }
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

}  // namespace tav
