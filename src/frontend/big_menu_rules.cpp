/*
 * Reads and writes the big-menu window's geometry and grid font files, and works out layout
 * positions from plain numbers. Each file is a header line followed by one value per line, written
 * with CR LF endings. Both readers share read_lines, and both writers do nothing in read-only mode
 * and replace the whole file. read_big_form keeps every value read before the first bad line.
 * read_grid_font rejects the file outright when its header, face or size is unusable, but it
 * accepts a file whose later lines are missing. The layout functions keep no state.
 */
#include "frontend/big_menu_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/storage.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// The file's lines, CR LF or LF ended; nullopt when it cannot be read.
std::optional<std::vector<std::string>> read_lines(const Context& ctx, const char* name) {
    const auto path = platform::find_existing(storage_folder(ctx) + name);
    if (!path) return std::nullopt;
    std::string text;
    // A partial read counts as unreadable, just like a missing file.
    if (platform::read_file(*path, text) != platform::ReadResult::Complete) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The loop stops once `from` reaches the end, so a final newline adds no empty last line.
    // Inner blank lines are kept: "a\n\n" gives "a" and "".
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        // Only one trailing CR is removed, so CR LF and LF files split the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

// A whole decimal number (spaces around it trimmed); nullopt for anything else.
std::optional<int> strict_number(std::string_view text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Trailing text or overflow rejects the value: "12px" gives nullopt and "-5" gives -5.
    // from_chars also takes no leading '+'.
    if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

}  // namespace

BigFormGeometry read_big_form(const Context& ctx) {
    BigFormGeometry g;
    const auto lines = read_lines(ctx, kBigFormFile);
    // A missing file leaves every optional empty and maximised false.
    if (!lines) return g;
    const auto line = [&](std::size_t i) -> const std::string* {
        return i < lines->size() ? &(*lines)[i] : nullptr;
    };
    // Line 1 is the header; each later value counts once read, and the
    // first missing or bad one ends the reading.
    std::optional<int>* numbers[] = {&g.left, &g.top, &g.width, &g.height};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string* text = line(i + 1);
        const auto value = text ? strict_number(*text) : std::nullopt;
        if (!value) return g;
        *numbers[i] = value;
    }
    const std::string* maximised = line(5);
    if (!maximised) return g;
    // Only an exact "Y" after trimming means maximised; "y" or "Yes" read as not maximised.
    g.maximised = trim(*maximised) == "Y";
    if (const std::string* panel = line(6); panel && !trim(*panel).empty())
        g.pictureWidth = strict_number(*panel);
    return g;
}

void write_big_form(Context& ctx, int left, int top, int width, int height, bool maximised,
                    int pictureWidth) {
    if (ctx.flags.readonlymode) return;
    std::string text = std::string(kBigFormHeader) + "\r\n";
    // The writer uses the same order the reader expects: four numbers, Y or N, then the picture
    // width.
    for (int value : {left, top, width, height}) text += std::to_string(value) + "\r\n";
    text += std::string(maximised ? "Y" : "N") + "\r\n";
    text += std::to_string(pictureWidth) + "\r\n";
    // A failed write is ignored.
    platform::replace_file_atomically(storage_folder(ctx) + kBigFormFile, text);
}

// BIGFONTA.TXT: the header, then face, size, style letters (B, I, U, S),
// colour as red,green,blue, and the character set.
std::optional<GridFont> read_grid_font(const Context& ctx) {
    const auto lines = read_lines(ctx, kBigFontFile);
    // The file needs at least the header, face and size lines, and the header is compared after
    // trimming.
    if (!lines || lines->size() < 3 || trim((*lines)[0]) != kBigFontHeader) return std::nullopt;
    GridFont font;
    font.face = trim((*lines)[1]);
    const auto size = strict_number((*lines)[2]);
    // A zero, negative or non-numeric size rejects the whole file.
    if (font.face.empty() || !size || *size <= 0) return std::nullopt;
    font.size = *size;
    if (lines->size() > 3) {
        // Style letters may come in any order and any case, and other characters are ignored: "bu"
        // gives bold and underline.
        const std::string style = upper((*lines)[3]);
        font.bold = style.find('B') != std::string::npos;
        font.italic = style.find('I') != std::string::npos;
        font.underline = style.find('U') != std::string::npos;
        font.strikeout = style.find('S') != std::string::npos;
    }
    if (lines->size() > 4) {
        // Parts that are missing stay 0, and each part is clamped to 0..255. So "255,128" gives
        // {255,128,0} and "300,-4,7" gives {255,0,7}. When no comma is left, comma - from takes
        // the rest of the line.
        int parts[3] = {0, 0, 0};
        std::size_t from = 0;
        const std::string& c = (*lines)[4];
        for (int& part : parts) {
            const std::size_t comma = c.find(',', from);
            part = std::clamp(text_to_number(c.substr(from, comma - from)), 0, 255);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        font.colour = {parts[0], parts[1], parts[2]};
    }
    // The character set is read with text_to_number, not strict_number, unlike the size.
    if (lines->size() > 5) font.charset = text_to_number((*lines)[5]);
    return font;
}

void write_grid_font(Context& ctx, const GridFont& font) {
    if (ctx.flags.readonlymode) return;
    std::string style;
    if (font.bold) style += 'B';
    if (font.italic) style += 'I';
    if (font.underline) style += 'U';
    if (font.strikeout) style += 'S';
    // The style line is written even when it is empty, which the reader takes as all styles off.
    const std::string text =
        std::string(kBigFontHeader) + "\r\n" + font.face + "\r\n" + std::to_string(font.size) +
        "\r\n" + style + "\r\n" + std::to_string(font.colour.red) + "," +
        std::to_string(font.colour.green) + "," + std::to_string(font.colour.blue) + "\r\n" +
        std::to_string(font.charset) + "\r\n";
    platform::replace_file_atomically(storage_folder(ctx) + kBigFontFile, text);
}

BigMenuStrip big_menu_strip(int infoTextWidth, int logoWidth) {
    BigMenuStrip strip;
    // Example: an information text 200 wide and a logo 100 wide give a find box 255 wide, the logo
    // at 260 and the web label at 365.
    strip.findBoxWidth = infoTextWidth + 55;
    strip.logoLeft = infoTextWidth + 60;
    strip.webLabelLeft = strip.logoLeft + logoWidth + 5;
    return strip;
}

std::array<SkinPoint, 3> big_menu_random_positions(const SkinRect& grid, int buttonWidth,
                                                   bool afterResize) {
    // Example: with grid.right() at 600 and buttons 30 wide, the stop button sits at 551 and the
    // others at 521 and 491. After a resize the stop button moves to 554.
    const int stopLeft = grid.right() - buttonWidth - 19 + (afterResize ? 3 : 0);
    const int top = grid.top + (afterResize ? 0 : 2);
    return {{{stopLeft - 2 * buttonWidth, top}, {stopLeft - buttonWidth, top}, {stopLeft, top}}};
}

SkinRect bring_onto_screen(const SkinRect& window, const std::vector<SkinRect>& screens) {
    // With no screens known, the geometry is returned unchanged.
    if (screens.empty()) return window;
    for (const SkinRect& s : screens) {
        // Edges are exclusive: a window that only touches a screen's edge does not count as on it.
        const bool overlaps = window.left < s.right() && s.left < window.right() &&
                              window.top < s.bottom() && s.top < window.bottom();
        if (overlaps) return window;
    }
    const SkinRect& first = screens.front();
    // Any side larger than the screen is cut to the screen's size. A 2000-wide window on a
    // 1920-wide screen becomes 1920 wide.
    return {first.left, first.top, std::min(window.width, first.width),
            std::min(window.height, first.height)};
}

}  // namespace tav
