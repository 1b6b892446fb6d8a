// Placing a picture in its box: scaled down to fit, centred, and the frame
// marks that round its corners.
#pragma once

#include <utility>
#include <vector>

namespace tav {

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// A picture of width x height scaled down (never up), keeping its shape,
// to fit the box, and centred in it (halves rounded).
PictureRect fit_picture(int width, int height, const PictureRect& box);
// The same size, centred in `panel` with halves truncated (the big-menu window).
PictureRect fit_picture_in_panel(int width, int height, const PictureRect& box,
                                 const PictureRect& panel);

// The pixels painted in the frame colour to round the picture's corners:
// six at each corner, within the picture, each once.
std::vector<std::pair<int, int>> frame_mark_points(int width, int height);

}  // namespace tav
