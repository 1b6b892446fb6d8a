// The look of the program's dialog controls, chosen on the options dialog as
// "Standard", "Flat" or "Ultra Flat" (Settings `displaystyle` 0, 1, 2).
#pragma once

#include <QColor>

namespace tav::ui {

// The style's rules replace the ones set before, in every dialog open now
// and in every dialog shown later; the main window's own look is left alone.
void apply_display_style(int displayStyle);

// Settings `backgroundcolour` holds a colour the Windows way: red in the low
// byte, then green, then blue.
QColor colour_from_setting(int value);
int colour_to_setting(const QColor& colour);

}  // namespace tav::ui
