// The skins' own artwork, drawn in code: each skin's background picture at
// its picture size (its transparent parts cut the window's outline while
// transparent forms are on), its set of button colours, the grid's colour
// schemes, and the Donkey Kong skin's lift, eyes and snores.
#pragma once

#include <QColor>
#include <QImage>

#include "ui/image_button.h"

class QTreeView;

namespace tav::ui {

// The background picture of the skin `displaymode` applies (any value other
// than 0 to 3 gives Console's), drawn once and kept.
const QImage& skin_background(int displaymode);
// The colours the skin's buttons are drawn in.
ButtonPalette skin_button_palette(int displaymode);

// A grid colour scheme by name: "UserFormat1", "UserFormat3" or
// "UserFormat4"; other names leave the grid's colours as they are.
void apply_grid_style(QTreeView* view, const char* style);

// The Donkey Kong decorations.
QImage kong_lift();
// DonkeyKongAnimation::kEyeSize square.
QImage kong_eye();
// Snore picture 1 to 3.
QImage kong_snore(int which);

}  // namespace tav::ui
