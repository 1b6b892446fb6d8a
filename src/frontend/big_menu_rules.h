// The big-menu window's rules without widgets: its geometry file
// BIGFORM.TXT, the grid font file BIGFONTA.TXT, the smallest size, the
// places the resize rule gives the middle strip and the random play
// buttons, and a restored geometry brought back onto a screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "frontend/display_modes.h"

namespace tav {

inline constexpr const char* kBigFormFile = "BIGFORM.TXT";
inline constexpr const char* kBigFontFile = "BIGFONTA.TXT";
inline constexpr const char* kBigFormHeader =
    "Tavrin.exe Form Size Information - This file can be safely deleted at any time.";
inline constexpr const char* kBigFontHeader =
    "Tavrin.exe Grid Font Information - This file can be safely deleted at any time.";
inline constexpr const char* kBigMenuWebSiteFailed =
    "Unable to connect to the website, please connect manually using yourweb browser.";
inline constexpr const char* kStandardButtonHint = "Switch to \"Game Console\" display mode";
// The standard button's menu, in order: the four skins, then the mode in force.
inline constexpr std::array<const char*, 5> kBigMenuModeMenu = {"Console", "Einstein", "Invader",
                                                                "Donkey Kong", "Re-sizable"};

inline constexpr int kBigMenuMinWidth = 668;
inline constexpr int kBigMenuMinHeight = 365;
inline constexpr int kBigMenuUpperHeight = 267;
inline constexpr int kBigMenuStripHeight = 22;
inline constexpr int kBigMenuPicturePanelWidth = 341;

// What BIGFORM.TXT restores: the values up to the first line that is
// missing or not a number, each one as it was read.
struct BigFormGeometry {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    bool maximised = false;
    std::optional<int> pictureWidth;
};
// Nothing when the file is missing or unreadable.
BigFormGeometry read_big_form(const Context& ctx);
// Writes the seven lines (nothing in read-only mode; failures ignored).
void write_big_form(Context& ctx, int left, int top, int width, int height, bool maximised,
                    int pictureWidth);

// The grid font the font button chose.
struct GridFont {
    std::string face;
    int size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    SkinColour colour;
    int charset = 1;  // the default character set
    friend bool operator==(const GridFont&, const GridFont&) = default;
};
// nullopt when the file is missing, not ours, or has no usable face and size.
std::optional<GridFont> read_grid_font(const Context& ctx);
void write_grid_font(Context& ctx, const GridFont& font);

// The resize rule's places in the middle strip, from the information
// text's width: the find box's width, the logo's left edge and the web
// site label's left edge (5 pixels right of the logo).
struct BigMenuStrip {
    int findBoxWidth = 0;
    int logoLeft = 0;
    int webLabelLeft = 0;
};
BigMenuStrip big_menu_strip(int infoTextWidth, int logoWidth);

// The three random play buttons at the grid's top right corner, left to
// right; on showing the window the stop button's left edge is at grid right
// - button width - 19, two pixels below the grid's top; after a resize 3
// pixels further right, level with the grid's top.
std::array<SkinPoint, 3> big_menu_random_positions(const SkinRect& grid, int buttonWidth,
                                                   bool afterResize);

// A window geometry that lies on no screen is moved to the top-left corner
// of the first screen (and made to fit it); one that lies on a screen, even
// partly, is kept.
SkinRect bring_onto_screen(const SkinRect& window, const std::vector<SkinRect>& screens);

}  // namespace tav
