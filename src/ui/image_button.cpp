/*
 * Paints round button icons from vector glyphs and provides the buttons that show them.
 * button_look draws one glyph into a square transparent pixmap over a circle whose face, rim and
 * ink come from a palette and the hover state. ImageButton keeps a normal icon and a hover icon
 * and switches between them on mouse enter and leave. SwitchImageButton adds a second pair that is
 * shown while it is on. Glyphs are scaled from a 24-unit design grid to any pixel size.
 */
#include "ui/image_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace tav::ui {

namespace {

QPolygonF triangle(QPointF tip, double width, double height, bool pointsRight) {
    // back is the triangle's base, width units behind the tip. For example, a right-pointing tip
    // at x 17 with width 9 puts the base at 8.
    const double back = pointsRight ? tip.x() - width : tip.x() + width;
    return QPolygonF(
        {tip, QPointF(back, tip.y() - height / 2), QPointF(back, tip.y() + height / 2)});
}

void draw_glyph(QPainter& p, ButtonGlyph glyph, double s, const QColor& ink) {
    const QPointF c(s / 2, s / 2);
    const double u = s / 24.0;  // the glyphs are designed on a 24-pixel grid
    QPen pen(ink, 2.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case ButtonGlyph::Refresh: {
            const QRectF ring(c.x() - 6 * u, c.y() - 6 * u, 12 * u, 12 * u);
            // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock.
            // The ring starts at 60° and runs 280°, leaving an 80° gap.
            p.drawArc(ring, 60 * 16, 280 * 16);
            const double a = qDegreesToRadians(60.0);
            // end is the arc's starting point at 60°. y is subtracted because screen y grows
            // downward, and the filled arrowhead is drawn there.
            const QPointF end(c.x() + 6 * u * std::cos(a), c.y() - 6 * u * std::sin(a));
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({end + QPointF(-4 * u, -1 * u), end + QPointF(1.5 * u, -3 * u),
                                     end + QPointF(0.5 * u, 3 * u)}));
            break;
        }
        case ButtonGlyph::GameOptions: {
            // Eight ticks 45° apart, from radius 5 to 8, form the gear's teeth.
            for (int i = 0; i < 8; ++i) {
                const double a = qDegreesToRadians(45.0 * i);
                p.drawLine(c + QPointF(5 * u * std::cos(a), 5 * u * std::sin(a)),
                           c + QPointF(8 * u * std::cos(a), 8 * u * std::sin(a)));
            }
            p.drawEllipse(c, 5 * u, 5 * u);
            p.drawEllipse(c, 2 * u, 2 * u);
            break;
        }
        case ButtonGlyph::Help:
        case ButtonGlyph::Font: {
            QFont font = p.font();
            // The text scales too: 15 units are 15 pixels at size 24.
            font.setPixelSize(static_cast<int>(15 * u));
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter,
                       glyph == ButtonGlyph::Help ? QStringLiteral("?") : QStringLiteral("A"));
            break;
        }
        case ButtonGlyph::DisplayMode:
            // Two overlapping rectangles, offset by 5 units in each direction.
            p.drawRect(QRectF(c.x() - 7 * u, c.y() - 6 * u, 9 * u, 7 * u));
            p.drawRect(QRectF(c.x() - 2 * u, c.y() - 1 * u, 9 * u, 7 * u));
            break;
        case ButtonGlyph::NextPicture:
        case ButtonGlyph::PreviousPicture: {
            const bool right = glyph == ButtonGlyph::NextPicture;
            p.setBrush(ink);
            // The tip sits 5 units off centre and the triangle is 9 units long, so it straddles
            // the centre: at size 24 the tip is at 17 and the base at 8.
            p.drawPolygon(triangle(c + QPointF(right ? 5 * u : -5 * u, 0), 9 * u, 12 * u, right));
            break;
        }
        case ButtonGlyph::Minimise:
            p.drawLine(QPointF(c.x() - 6 * u, c.y() + 5 * u),
                       QPointF(c.x() + 6 * u, c.y() + 5 * u));
            break;
        case ButtonGlyph::Close:
            p.drawLine(c + QPointF(-5 * u, -5 * u), c + QPointF(5 * u, 5 * u));
            p.drawLine(c + QPointF(5 * u, -5 * u), c + QPointF(-5 * u, 5 * u));
            break;
        case ButtonGlyph::AutoSwitchOff:
        case ButtonGlyph::AutoSwitchOn:
            // Fast forward: outlined while off, solid while on.
            if (glyph == ButtonGlyph::AutoSwitchOn) p.setBrush(ink);
            // At size 24 the two tips sit at 13 and 20, so the second triangle starts where the
            // first one ends.
            p.drawPolygon(triangle(c + QPointF(1 * u, 0), 7 * u, 11 * u, true));
            p.drawPolygon(triangle(c + QPointF(8 * u, 0), 7 * u, 11 * u, true));
            break;
    }
}

}  // namespace

QIcon button_look(ButtonGlyph glyph, bool hovered, int size, const ButtonPalette& palette) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The on glyph always uses rimOn, even when hovered.
    const bool on = glyph == ButtonGlyph::AutoSwitchOn;
    const QColor face = hovered ? palette.faceHover : palette.face;
    const QColor rim = on ? palette.rimOn : hovered ? palette.rimHover : palette.rim;
    const QColor ink = hovered ? palette.inkHover : palette.ink;
    // The circle is inset by a sixteenth of the size, e.g. 1.5 pixels at 24. This keeps half of
    // the rim pen, a fourteenth of the size wide, inside the pixmap.
    const double inset = size / 16.0;
    p.setPen(QPen(rim, size / 14.0));
    p.setBrush(face);
    p.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    draw_glyph(p, glyph, size, ink);
    return QIcon(pixmap);
}

// --- ImageButton ---

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // With no focus policy, clicking the button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

ImageButton::ImageButton(ButtonGlyph glyph, const QString& hint, QWidget* parent)
    : ImageButton(parent) {
    glyph_ = glyph;
    // These use button_look's default size and palette; set_palette redraws them at 24 pixels.
    set_looks(button_look(glyph, false), button_look(glyph, true));
    setToolTip(hint);
}

void ImageButton::set_palette(const ButtonPalette& palette) {
    // A button without a glyph keeps whatever looks it was given, since there is nothing to
    // redraw.
    if (!glyph_) return;
    set_looks(button_look(*glyph_, false, 24, palette), button_look(*glyph_, true, 24, palette));
}

void ImageButton::set_looks(const QIcon& normal, const QIcon& hover) {
    normal_ = normal;
    hover_ = hover;
    // updateGeometry is needed because sizeHint is taken from the icon's sizes.
    updateGeometry();
    update();
}

QIcon ImageButton::shown_look() const {
    return hovered_ ? hover_ : normal_;
}

QSize ImageButton::sizeHint() const {
    const QList<QSize> sizes = normal_.availableSizes();
    // Uses the normal icon's first available size, or 24×24 for an icon that reports none.
    return sizes.isEmpty() ? QSize(24, 24) : sizes.first();
}

void ImageButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The Disabled mode lets QIcon derive a greyed-out look from the same icon.
    shown_look().paint(&p, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

// --- SwitchImageButton ---

SwitchImageButton::SwitchImageButton(QWidget* parent) : ImageButton(parent) {}

SwitchImageButton* SwitchImageButton::automatic_switch(QWidget* parent) {
    auto* button = new SwitchImageButton(parent);
    button->set_looks(button_look(ButtonGlyph::AutoSwitchOff, false),
                      button_look(ButtonGlyph::AutoSwitchOff, true));
    button->set_on_looks(button_look(ButtonGlyph::AutoSwitchOn, false),
                         button_look(ButtonGlyph::AutoSwitchOn, true));
    button->setToolTip(QStringLiteral("Switch pictures automatically"));
    return button;
}

// All four looks are redrawn from the fixed switch glyphs with the new palette.
void SwitchImageButton::set_palette(const ButtonPalette& palette) {
    set_looks(button_look(ButtonGlyph::AutoSwitchOff, false, 24, palette),
              button_look(ButtonGlyph::AutoSwitchOff, true, 24, palette));
    set_on_looks(button_look(ButtonGlyph::AutoSwitchOn, false, 24, palette),
                 button_look(ButtonGlyph::AutoSwitchOn, true, 24, palette));
}

void SwitchImageButton::set_on_looks(const QIcon& normal, const QIcon& hover) {
    onNormal_ = normal;
    onHover_ = hover;
    update();
}

void SwitchImageButton::set_on(bool on) {
    // Only repaints; the pair of looks is chosen by shown_look at paint time.
    on_ = on;
    update();
}

QIcon SwitchImageButton::shown_look() const {
    // While on, hover still picks between the on pair, just as ImageButton does for its own pair.
    if (on_) return hovered_ ? onHover_ : onNormal_;
    return ImageButton::shown_look();
}

}  // namespace tav::ui
