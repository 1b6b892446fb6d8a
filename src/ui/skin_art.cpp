/*
 * Paints the four skins' background pictures, the Donkey Kong skin's small sprites, the skins'
 * button colours and the grid style sheets, all in code with QPainter. Each skin picture is built
 * as a single QPainterPath outline, which is filled and then used as the clip so the decoration
 * stays inside it. Each picture ends with dark wells under the picture, the grid and the find box.
 * skin_background() draws each picture on first use and keeps it for the rest of the run.
 */
#include "ui/skin_art.h"

#include <QFont>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTreeView>
#include <array>
#include <cmath>
#include <optional>

#include "frontend/display_modes.h"

namespace tav::ui {

namespace {

QRectF rect_of(const SkinRect& r) {
    // SkinRect's fields map straight onto QRectF's left, top, width and height.
    return QRectF(r.left, r.top, r.width, r.height);
}

// A recessed panel under the grid, the picture or a row of buttons.
void draw_well(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge,
               double radius = 8) {
    // The 3-pixel edge is centred on the outline, so half of it falls outside r.
    p.setPen(QPen(edge, 3));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

QImage blank(const SkinLayout& skin) {
    QImage image(skin.backgroundWidth, skin.backgroundHeight, QImage::Format_ARGB32_Premultiplied);
    // A transparent start leaves everything outside the skin's outline see-through.
    image.fill(Qt::transparent);
    return image;
}

// The wells under the elements every skin shows.
void draw_element_wells(QPainter& p, const SkinLayout& skin, const QColor& fill,
                        const QColor& edge) {
    // The picture well is a fixed 315 by 265 from the picture's corner, grown by 8 on each side: a
    // corner at (100, 50) gives a well from (92, 42) to (423, 323).
    const QRectF picture(skin.picture.left, skin.picture.top, 315, 265);
    draw_well(p, picture.adjusted(-8, -8, 8, 8), fill, edge, 12);
    draw_well(p, rect_of(skin.grid).adjusted(-4, -4, 4, 4), fill, edge, 6);
    // The find box well is 3 wider on each side and starts 2 above the box's top, with a fixed
    // height of 26.
    draw_well(p, QRectF(skin.findBox.left - 3, skin.findBox.top - 2, skin.findBoxWidth + 6, 26),
              fill, edge, 5);
}

// --- Console: a light grey games console with a screen and two grips ---

QImage draw_console(const SkinLayout& skin) {
    QImage image = blank(skin);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);  // overlapping parts add up
    shape.addRoundedRect(QRectF(40, 0, 730, 488), 30, 30);
    shape.addEllipse(QRectF(0, 40, 260, 430));
    shape.addEllipse(QRectF(550, 40, 260, 430));
    // simplified() merges the body and the grips into one outline, so the stroke below runs only
    // round the outer edge and not across the overlaps.
    shape = shape.simplified();

    QLinearGradient body(0, 0, 0, 488);
    body.setColorAt(0, QColor(226, 226, 232));
    body.setColorAt(1, QColor(178, 178, 188));
    p.fillPath(shape, body);
    p.setPen(QPen(QColor(110, 104, 130), 4));
    p.drawPath(shape);

    // From here everything is clipped to the console, so the grips' circles and the wells cannot
    // spill past it.
    p.setClipPath(shape);
    // The grips' purple accents and a cross pad on the left one.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 100, 170, 90));
    p.drawEllipse(QRectF(20, 230, 200, 200));
    p.drawEllipse(QRectF(590, 230, 200, 200));
    p.setBrush(QColor(60, 58, 70));
    // Two crossed rounded bars, one flat and one upright, make the cross pad.
    p.drawRoundedRect(QRectF(95, 300, 50, 16), 4, 4);
    p.drawRoundedRect(QRectF(112, 283, 16, 50), 4, 4);
    const std::array<QColor, 4> keys = {QColor(200, 40, 60), QColor(60, 120, 210),
                                        QColor(240, 190, 40), QColor(40, 160, 80)};
    const std::array<QPointF, 4> places = {QPointF(720, 300), QPointF(690, 330), QPointF(750, 330),
                                           QPointF(720, 360)};
    // keys and places pair by index: key i is drawn at places[i] with radius 11.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        p.setBrush(keys[i]);
        p.drawEllipse(places[i], 11, 11);
    }
    draw_element_wells(p, skin, QColor(40, 40, 48), QColor(96, 90, 120));
    // An extra well on the right grip, in addition to the shared ones.
    draw_well(p, QRectF(576, 214, 130, 40), QColor(40, 40, 48), QColor(96, 90, 120));
    return image;
}

// --- Einstein: a blackboard in a wooden frame, a chalk portrait with wild hair ---

QImage draw_einstein(const SkinLayout& skin) {
    QImage image = blank(skin);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);  // overlapping parts add up
    // Rounded at the top only: the grid fills the bottom corners.
    shape.addRoundedRect(QRectF(0, 24, 633, 300), 24, 24);
    // This rectangle overlaps the rounded top from y 200 down to 587 and squares off the bottom
    // corners.
    shape.addRect(QRectF(0, 200, 633, 387));
    shape.addRoundedRect(QRectF(283, 6, 340, 292), 14, 14);
    // The hair: a crown of puffs over the portrait.
    const std::array<QRectF, 6> puffs = {QRectF(10, 8, 54, 50),  QRectF(50, 0, 60, 54),
                                         QRectF(100, 4, 58, 52), QRectF(148, 0, 60, 56),
                                         QRectF(196, 6, 56, 50), QRectF(236, 12, 50, 46)};
    for (const QRectF& puff : puffs) shape.addEllipse(puff);
    shape = shape.simplified();

    p.fillPath(shape, QColor(140, 96, 52));
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 188, 180));
    // Each puff is filled grey inset by 4, so a 4-pixel brown rim from the fill shows round it.
    for (const QRectF& puff : puffs) p.drawEllipse(puff.adjusted(4, 4, -4, -4));
    QLinearGradient board(0, 30, 0, 587);
    board.setColorAt(0, QColor(38, 70, 52));
    board.setColorAt(1, QColor(24, 48, 36));
    p.setBrush(board);
    // The board sits 10 inside the frame, leaving a wooden border of that width.
    p.drawRoundedRect(QRectF(10, 34, 613, 543), 14, 14);

    // Chalk: a face under the hair, and the formula.
    QPen chalk(QColor(230, 230, 218), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(chalk);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(90, 60, 110, 130));
    p.drawEllipse(QPointF(125, 112), 9, 7);
    p.drawEllipse(QPointF(165, 112), 9, 7);
    // Arc angles are in sixteenths of a degree: this draws from 200 to 340 degrees, the lower part
    // of the ellipse, as the mouth.
    p.drawArc(QRectF(118, 140, 54, 24), 200 * 16, 140 * 16);
    p.drawLine(QPointF(120, 132), QPointF(170, 132));
    // The last argument makes the font italic.
    QFont font("Serif", 20, QFont::Bold, true);
    p.setFont(font);
    p.drawText(QRectF(20, 196, 260, 40), Qt::AlignCenter, QStringLiteral("E = mc\u00B2"));

    draw_element_wells(p, skin, QColor(16, 30, 22), QColor(200, 200, 190, 160));
    draw_well(p, QRectF(14, 246, 138, 36), QColor(16, 30, 22), QColor(200, 200, 190, 160));
    draw_well(p, QRectF(170, 246, 118, 36), QColor(16, 30, 22), QColor(200, 200, 190, 160));
    return image;
}

// --- Invader: a blocky green alien with holes for eyes ---

QImage draw_invader(const SkinLayout& skin) {
    QImage image = blank(skin);
    QPainter p(&image);
    // Antialiasing stays off until after the grid lines, so the blocks and lines keep hard pixel
    // edges.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);  // overlapping parts add up
    const std::array<QRectF, 8> blocks = {
        QRectF(64, 96, 704, 496),   // body
        QRectF(224, 0, 384, 96),    // head
        QRectF(64, 0, 96, 96),      // left feeler
        QRectF(672, 0, 96, 96),     // right feeler
        QRectF(0, 224, 64, 192),    // left arm
        QRectF(768, 224, 64, 192),  // right arm
        QRectF(320, 592, 192, 62),  // mouth
        QRectF(0, 480, 96, 174),    // left leg
    };
    for (const QRectF& b : blocks) shape.addRect(b);
    // The right leg is added apart from the eight-entry array; together they make nine blocks.
    shape.addRect(QRectF(736, 480, 96, 174));  // right leg
    QPainterPath eyes;
    eyes.addRect(QRectF(176, 112, 64, 32));
    eyes.addRect(QRectF(592, 112, 64, 32));
    // The eyes are cut out after the merge, leaving two transparent holes in the body.
    shape = shape.simplified().subtracted(eyes);

    p.fillPath(shape, QColor(40, 190, 60));
    p.setClipPath(shape);
    // The pixels of the alien: a darker line every 32 pixels.
    p.setPen(QPen(QColor(20, 120, 36), 2));
    // Lines run every 32 pixels over the alien's full extent of 832 by 654, and the clip keeps
    // them on the shape.
    for (int x = 0; x <= 832; x += 32) p.drawLine(x, 0, x, 654);
    for (int y = 0; y <= 654; y += 32) p.drawLine(0, y, 832, y);
    // Only the rounded wells are drawn smooth.
    p.setRenderHint(QPainter::Antialiasing);
    draw_element_wells(p, skin, QColor(8, 24, 10), QColor(10, 80, 20));
    draw_well(p, QRectF(140, 150, 44, 84), QColor(8, 24, 10), QColor(10, 80, 20));
    draw_well(p, QRectF(648, 150, 44, 84), QColor(8, 24, 10), QColor(10, 80, 20));
    draw_well(p, QRectF(352, 596, 136, 32), QColor(8, 24, 10), QColor(10, 80, 20));
    return image;
}

// --- Donkey Kong: red girders, a ladder, the lift's shaft and the ape ---

QImage draw_kong(const SkinLayout& skin) {
    QImage image = blank(skin);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);  // overlapping parts add up
    shape.addRoundedRect(QRectF(0, 0, 656, 664), 20, 20);
    QPainterPath slope;  // the top girder's slope
    // The wedge starts at -1 so that no sliver of the outline survives along the top and left
    // edges; it runs from y 24 at the left to the top at x 600.
    slope.addPolygon(QPolygonF({QPointF(-1, -1), QPointF(600, -1), QPointF(-1, 24)}));
    shape = shape.subtracted(slope);

    p.fillPath(shape, QColor(6, 6, 14));
    p.setClipPath(shape);
    // Girders: red bands with rivet holes.
    const auto girder = [&](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(206, 0, 0), 10, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
        p.setPen(QPen(QColor(6, 6, 14), 2));
        const QPointF step = (to - from) / 12.0;
        for (int i = 0; i < 12; ++i) {
            const QPointF c = from + step * (i + 0.5);
            p.drawEllipse(c, 1.5, 1.5);
        }
    };
    girder(QPointF(0, 27), QPointF(600, 2));
    girder(QPointF(0, 128), QPointF(150, 124));
    girder(QPointF(0, 256), QPointF(250, 262));
    girder(QPointF(0, 656), QPointF(656, 656));
    // The ladder beside the buttons and the lift's shaft.
    p.setPen(QPen(QColor(0, 180, 220), 3));
    p.drawLine(QPointF(136, 40), QPointF(136, 250));
    p.drawLine(QPointF(150, 40), QPointF(150, 250));
    // Rungs every 14 pixels from y 48 while below 250 give fifteen, the last at 244.
    for (int y = 48; y < 250; y += 14) p.drawLine(QPointF(136, y), QPointF(150, y));
    p.setPen(QPen(QColor(140, 140, 160), 2));
    p.drawLine(QPointF(30, 136), QPointF(30, 250));
    p.drawLine(QPointF(60, 136), QPointF(60, 250));
    // The ape's head, with dark sockets where the eyes look out.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 60, 20));
    p.drawEllipse(QRectF(58, 30, 76, 76));
    p.setBrush(QColor(230, 170, 120));
    p.drawEllipse(QRectF(74, 64, 44, 34));
    p.setBrush(QColor(20, 10, 6));
    // Both dark shapes are drawn last, over the head and the muzzle.
    p.drawRect(QRectF(83, 56, 18, 10));
    p.drawRoundedRect(QRectF(86, 82, 20, 6), 3, 3);

    draw_element_wells(p, skin, QColor(0, 0, 0), QColor(206, 0, 0));
    // Two extra wells: one beside the ladder and one at the right edge.
    draw_well(p, QRectF(154, 54, 36, 180), QColor(0, 0, 0), QColor(206, 0, 0));
    draw_well(p, QRectF(600, 94, 36, 124), QColor(0, 0, 0), QColor(206, 0, 0));
    return image;
}

}  // namespace

const QImage& skin_background(int displaymode) {
    // Each picture is drawn when its skin is first shown: a run seldom shows
    // more than one, and each holds a few megabytes.
    using Draw = QImage (*)(const SkinLayout&);
    static constexpr std::array<Draw, kSkinCount> draw = {draw_console, draw_einstein, draw_invader,
                                                          draw_kong};
    static std::array<std::optional<QImage>, kSkinCount> pictures;
    const SkinLayout& skin = skin_layout(displaymode);
    // The skin's index is the distance from skin_layouts()'s first entry to the layout that
    // skin_layout() answers, so draw[] must list the painters in that table's order.
    const auto index = static_cast<std::size_t>(&skin - &skin_layouts()[0]);
    std::optional<QImage>& picture = pictures[index];
    // Both arrays are static, so each picture is drawn once and the returned reference stays valid
    // for the rest of the run.
    if (!picture) picture = draw[index](skin);
    return *picture;
}

ButtonPalette skin_button_palette(int displaymode) {
    ButtonPalette palette;
    // Console and any other mode take the default branch; fields a branch does not set, such as
    // ink outside Invader or rimOn outside Donkey Kong, keep ButtonPalette's own values.
    switch (skin_layout(displaymode).mode) {
        case DisplayMode::Einstein:
            palette.face = QColor(24, 52, 36);
            palette.faceHover = QColor(40, 80, 56);
            palette.rim = QColor(220, 220, 205);
            palette.rimHover = QColor(250, 230, 120);
            break;
        case DisplayMode::Invader:
            palette.face = QColor(6, 20, 8);
            palette.faceHover = QColor(16, 60, 20);
            palette.rim = QColor(60, 220, 60);
            palette.rimHover = QColor(255, 255, 255);
            palette.ink = QColor(160, 255, 160);
            break;
        case DisplayMode::DonkeyKong:
            palette.face = QColor(30, 0, 0);
            palette.faceHover = QColor(70, 10, 0);
            palette.rim = QColor(206, 0, 0);
            palette.rimHover = QColor(255, 160, 0);
            palette.rimOn = QColor(0, 200, 230);
            break;
        default:
            palette.face = QColor(70, 66, 90);
            palette.faceHover = QColor(100, 94, 130);
            palette.rim = QColor(150, 146, 170);
            break;
    }
    return palette;
}

void apply_grid_style(QTreeView* view, const char* style) {
    // A null view or name changes nothing, and so does an unknown name: the view keeps whatever
    // style sheet it had.
    if (!view || !style) return;
    const QString name = QString::fromLatin1(style);
    QString sheet;
    if (name == QLatin1String("UserFormat4")) {
        sheet =
            "QTreeView { background: #ffffff; alternate-background-color: #eef2ff;"
            " color: #000060; selection-background-color: #0000c0; selection-color: #ffffff; }";
    } else if (name == QLatin1String("UserFormat1")) {
        sheet =
            "QTreeView { background: #000000; alternate-background-color: #061206;"
            " color: #60ff60; selection-background-color: #008000; selection-color: #ffffff; }";
    } else if (name == QLatin1String("UserFormat3")) {
        sheet =
            "QTreeView { background: #000000; alternate-background-color: #140404;"
            " color: #ffffff; selection-background-color: #ce0000; selection-color: #ffffff; }";
    } else {
        return;
    }
    view->setStyleSheet(sheet);
}

QImage kong_lift() {
    // A 40 by 8 red bar with five dark diagonal strokes, at x 4, 12, 20, 28 and 36, each going
    // from (x, 2) to (x + 3, 5).
    QImage image(40, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(206, 0, 0));
    QPainter p(&image);
    p.setPen(QColor(6, 6, 14));
    for (int x = 4; x < 40; x += 8) p.drawLine(x, 2, x + 3, 5);
    return image;
}

QImage kong_eye() {
    const int size = DonkeyKongAnimation::kEyeSize;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    // The black fill is inset by 1, leaving a one-pixel white border; with a size of 6 the black
    // square is 4 by 4.
    p.fillRect(QRect(1, 1, size - 2, size - 2), QColor(0, 0, 0));
    return image;
}

QImage kong_snore(int which) {
    QImage image(40, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(255, 255, 255));
    QFont font("Sans");
    // The text grows 2 pixels per step: which 1 gives "z" at 14 pixels, 2 gives "zZ" at 16, and 3
    // or more gives "zZZ"; 0 or less still gives "z".
    font.setPixelSize(12 + 2 * which);
    font.setBold(true);
    p.setFont(font);
    const QString text = QString(which >= 3 ? "zZZ" : which == 2 ? "zZ" : "z");
    p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

}  // namespace tav::ui
