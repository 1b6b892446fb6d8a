/*
 * Shows a game's screenshot, or a drawn stock picture, fitted into a fixed design-size box, with
 * frame-colour pixels marked into it and two message labels laid over it. show_picture and
 * show_stock both end in show_image, which stores the unmarked original and calls place_picture to
 * work out the fitted rectangle and drop the cached pixmap. paintEvent then rebuilds the marked,
 * scaled pixmap on the next paint. shownRect_ is in the parent's coordinates, so painting and hit
 * tests shift it by -pos(). Mouse handlers accept only presses on the picture or a shown label and
 * ignore the rest, so the parent gets those.
 */
#include "ui/picture_box.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tav::ui {

namespace {

// Built once and cached by stock_picture(). The drawing is placed around `centre`, 36% of the way
// down: for 315 x 265 that is (157.5, 95.4), so the body spans x 97.5 to 217.5 and y 61.4 to
// 139.4.
QImage draw_stock_picture() {
    // Opaque: shown as it is, with no copy made to drop an alpha channel.
    QImage image(PictureBox::kDesignWidth, PictureBox::kDesignHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(36, 44, 68));
    sky.setColorAt(1, QColor(10, 12, 22));
    p.fillRect(image.rect(), sky);

    // A camera outline in the upper half; the message labels use the lower half.
    const QPointF centre(image.width() / 2.0, image.height() * 0.36);
    const QColor ink(96, 110, 150);
    p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF body(centre.x() - 60, centre.y() - 34, 120, 78);
    p.drawRoundedRect(body, 12, 12);
    QPainterPath hump;
    hump.moveTo(centre.x() - 26, body.top());
    hump.lineTo(centre.x() - 16, body.top() - 14);
    hump.lineTo(centre.x() + 16, body.top() - 14);
    hump.lineTo(centre.x() + 26, body.top());
    p.drawPath(hump);
    p.drawEllipse(QPointF(centre.x(), centre.y() + 5), 24, 24);
    p.setBrush(ink);
    p.drawEllipse(QPointF(centre.x(), centre.y() + 5), 9, 9);
    p.drawEllipse(QPointF(body.right() - 18, body.top() + 14), 3, 3);
    // Struck through: there is no picture.
    p.setPen(QPen(QColor(150, 60, 70), 6, Qt::SolidLine, Qt::RoundCap));
    // The slash runs from 6 px below and left of the body's lower-left corner to 6 px right of its
    // right edge and 20 px above its top, past the hump's top at 14 px above.
    p.drawLine(QPointF(body.left() - 6, body.bottom() + 6),
               QPointF(body.right() + 6, body.top() - 20));
    return image;
}

// The fields map straight across, so right() is left + width - 1 by QRect's rule.
QRect to_qrect(const PictureRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

constexpr int kLabelPixelSize = 11;

void style_label(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // A long message wraps inside the box instead of running past its edges.
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(kLabelPixelSize);
    font.setBold(true);
    label->setFont(font);
    // Clicks on the labels count as clicks on the picture.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Over the picture, whatever style the window's skin sets.
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: white; }"));
    label->hide();
}

void set_label_text(QLabel* label, const std::string& text) {
    // The explicit length keeps bytes after an embedded NUL, and the text is decoded with the
    // local 8-bit encoding.
    label->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

// Height of the label's text wrapped to `width`; no text takes no room.
int wrapped_height(const QLabel* label, int width) {
    if (label->text().isEmpty()) return 0;
    // The height the word-wrapping label reports for this width, plus 2 pixels.
    return label->heightForWidth(width) + 2;
}

}  // namespace

// show_stock({}) makes the stock picture the first image, so original_ is set before any paint.
PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), first_(new QLabel(this)), second_(new QLabel(this)) {
    setGeometry(0, 0, kDesignWidth, kDesignHeight);
    setMouseTracking(true);  // the hand cursor only over the picture
    style_label(first_);
    style_label(second_);
    place_labels();
    show_stock({});
}

const QImage& PictureBox::stock_picture() {
    // A function-local static, so it is drawn on the first call only and shared by every box.
    static const QImage stock = draw_stock_picture();
    return stock;
}

void PictureBox::set_box_origin(int left, int top) {
    move(left, top);
    // false: only the position moved, so the cached pixmap is kept unless the fitted size differs.
    place_picture(false);
}

bool PictureBox::labels_visible() const {
    // True only when both labels are shown; show_stock always gives both the same visibility.
    return !first_->isHidden() && !second_->isHidden();
}

PictureRect PictureBox::box() const {
    return {x(), y(), kDesignWidth, kDesignHeight};
}

void PictureBox::show_picture(const QImage& picture) {
    // Cleared so labels() reports no message while a real picture is shown.
    labels_ = {};
    first_->hide();
    second_->hide();
    show_image(picture, false);
}

void PictureBox::show_stock(const MessageLabels& labels) {
    labels_ = labels;
    set_label_text(first_, labels.first);
    set_label_text(second_, labels.second);
    // Laid out after the new texts are set, so the heights match their wrapping.
    place_labels();
    first_->setVisible(labels.visible());
    second_->setVisible(labels.visible());
    show_image(stock_picture(), true);
}

void PictureBox::set_frame_colour(const QColor& colour) {
    // An unchanged colour returns here and keeps the cached pixmap.
    if (colour == frameColour_) return;
    frameColour_ = colour;
    // Reshows the same original with rescale, so the next paint remarks it in the new colour.
    show_image(original_, stock_);
}

void PictureBox::show_image(const QImage& picture, bool stock) {
    original_ = picture;
    stock_ = stock;
    place_picture(true);
    show();
}

QImage PictureBox::shown_image() const {
    // Marks go into the picture's own pixels, so they scale with it.
    QImage shown = original_.convertToFormat(original_.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32);
    const QRgb mark = frameColour_.rgb();
    // The points are worked out for the unscaled size and scaled along with the picture.
    for (const auto& [x, y] : frame_mark_points(shown.width(), shown.height()))
        shown.setPixel(x, y, mark);
    return shown;
}

void PictureBox::place_picture(bool rescale) {
    const QRect rect = to_qrect(fit_picture(original_.width(), original_.height(), box()));
    // Scaled when next painted: a box never shown (the capture window's
    // preview until it opens) holds no copy of its picture.
    if (rescale || rect.size() != shownRect_.size()) scaled_ = QPixmap();
    shownRect_ = rect;
    update();
}

void PictureBox::place_labels() {
    const int width = this->width() - 4;
    const int firstHeight = wrapped_height(first_, width);
    const int secondHeight = wrapped_height(second_, width);
    // From two thirds down, moved up when the wrapped lines need the room.
    const int top = std::max(0, std::min(height() * 2 / 3, height() - firstHeight - secondHeight));
    // Both labels are 4 px narrower than the box and start at x = 2, leaving 2 px on each side.
    first_->setGeometry(2, top, width, firstHeight);
    second_->setGeometry(2, top + firstHeight, width, secondHeight);
}

QRect PictureBox::text_area() const {
    QRect area;
    for (const QLabel* label : {first_, second_})
        if (!label->isHidden() && !label->text().isEmpty()) area |= label->geometry();
    return area;
}

void PictureBox::paintEvent(QPaintEvent*) {
    // An empty fitted rect, such as one from a zero-size image, paints nothing.
    if (shownRect_.isEmpty()) return;
    if (scaled_.isNull())
        scaled_ = QPixmap::fromImage(shown_image().scaled(shownRect_.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
    QPainter p(this);
    // Subtracting pos() turns the parent-coordinate rect into this widget's coordinates.
    p.drawPixmap(shownRect_.translated(-pos()).topLeft(), scaled_);
}

bool PictureBox::hit(const QPoint& pos) const {
    if (shownRect_.translated(-this->pos()).contains(pos)) return true;
    for (const QLabel* label : {first_, second_})
        if (!label->isHidden() && label->geometry().contains(pos)) return true;
    return false;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    // pressed_ remembers a left press that began on the picture. Ignored presses go to the parent.
    if (event->button() == Qt::LeftButton && hit(event->position().toPoint())) {
        pressed_ = true;
        event->accept();
        return;
    }
    event->ignore();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    event->accept();
    // clicked fires only when both the press and the release land on the picture or a label.
    if (hit(event->position().toPoint())) emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking was turned on in the constructor, so this runs without a button held too.
    if (hit(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // Moves are accepted while a press is held, so the parent does not see a drag that started on
    // the picture.
    if (pressed_)
        event->accept();
    else
        event->ignore();
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!hit(event->pos())) {
        event->ignore();
        return;
    }
    event->accept();
    // The global position is sent out, ready for placing a menu on screen.
    emit contextMenuRequested(event->globalPos());
}

void PictureBox::resizeEvent(QResizeEvent*) {
    // A new width changes the wrapping, so the labels are laid out again.
    place_labels();
}

}  // namespace tav::ui
