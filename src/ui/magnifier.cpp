/*
 * Draws a lens that the user drags, as a child widget of the window it enlarges. refresh renders
 * the part of the window under the lens into an image, smaller by the zoom, and scales it up to
 * the lens size. paintEvent clips that image to a circle and draws a rim around it. refresh runs
 * on show, on resize, on each drag step and drop, on a zoom change and every kRefreshMs while the
 * lens is visible. During the render, capturing_ makes the lens paint nothing, and a negative
 * dragOffset_ x means no drag is in progress.
 */
#include "ui/magnifier.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "frontend/window_geometry.h"

namespace tav::ui {

MagnifierLens::MagnifierLens(QWidget* parent)
    : QWidget(parent), menu_(new QMenu(this)), zoomGroup_(new QActionGroup(this)) {
    resize(kDefaultSize, kDefaultSize);
    setCursor(Qt::OpenHandCursor);
    zoomGroup_->setExclusive(true);
    // Five checkable items, 1:1 to 5:1, each holding its zoom in per cent; the exclusive group
    // keeps one checked, at first the one equal to zoom_.
    for (int factor = 1; factor <= 5; ++factor) {
        QAction* action = menu_->addAction(QStringLiteral("Magnify %1:1").arg(factor));
        action->setCheckable(true);
        action->setData(factor * 100);
        action->setChecked(factor * 100 == zoom_);
        zoomGroup_->addAction(action);
    }
    connect(zoomGroup_, &QActionGroup::triggered, this,
            [this](QAction* action) { set_zoom_percent(action->data().toInt()); });
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &MagnifierLens::refresh);
}

void MagnifierLens::set_zoom_percent(int percent) {
    // Rounds to the nearest hundred, then keeps it within 100 to 500: 249 gives 200, 250 gives
    // 300, 40 gives 0 and then 100, 900 gives 500.
    percent = std::clamp((percent + 50) / 100 * 100, 100, 500);
    // The menu's check follows even when the zoom is unchanged, so it always shows the current
    // value.
    for (QAction* action : zoomGroup_->actions())
        if (action->data().toInt() == percent) action->setChecked(true);
    if (percent == zoom_) return;
    zoom_ = percent;
    refresh();
    emit zoomChanged(zoom_);
}

void MagnifierLens::refresh() {
    QWidget* window = parentWidget();
    if (!window || width() <= 0 || height() <= 0) return;
    // The area beneath the lens, zoom_ times smaller, around the lens's centre.
    const QSizeF sourceSize(width() * 100.0 / zoom_, height() * 100.0 / zoom_);
    // geometry is in the parent's coordinates, so this is the point of the window under the lens's
    // centre.
    const QPointF centre = QRectF(geometry()).center();
    const QRect source =
        QRectF(centre - QPointF(sourceSize.width() / 2, sourceSize.height() / 2), sourceSize)
            .toAlignedRect();
    QImage capture(source.size(), QImage::Format_ARGB32_Premultiplied);
    capture.fill(Qt::transparent);
    // Only the part inside the window is drawn; the rest stays empty.
    const QRect inside = source.intersected(window->rect());
    if (!inside.isEmpty()) {
        capturing_ = true;
        // The offset puts the inside part at its own place in the image: a source starting at x =
        // -20 draws window column 0 at image column 20.
        window->render(&capture, inside.topLeft() - source.topLeft(), QRegion(inside),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        capturing_ = false;
    }
    // Fast scaling shows each captured pixel as a solid block.
    lens_ = capture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
}

void MagnifierLens::paintEvent(QPaintEvent*) {
    // The lens is itself a child of the window, so it would otherwise show up in its own capture.
    if (capturing_) return;  // the window beneath is being captured without the lens
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 2 so that the rim, up to 4 pixels wide, stays inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath round;
    round.addEllipse(ring);
    p.save();
    p.setClipPath(round);
    p.fillRect(rect(), palette().window());
    if (!lens_.isNull()) p.drawImage(rect(), lens_);
    p.restore();
    const QColor rim = highlighted_ ? QColor(250, 210, 90) : QColor(70, 78, 100);
    p.setPen(QPen(rim, highlighted_ ? 4 : 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
}

void MagnifierLens::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Where the press fell inside the lens; each move keeps this point under the cursor.
    dragOffset_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
    raise();
}

void MagnifierLens::mouseMoveEvent(QMouseEvent* event) {
    // Without a left press in progress, moves do nothing.
    if (dragOffset_.x() < 0) return;
    move(mapToParent(event->position().toPoint()) - dragOffset_);
    refresh();
}

void MagnifierLens::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragOffset_.x() < 0) return;
    const QPoint dropped = mapToParent(event->position().toPoint()) - dragOffset_;
    // Reset so that later moves no longer drag.
    dragOffset_ = QPoint(-1, -1);
    setCursor(Qt::OpenHandCursor);
    const QSize window = parentWidget() ? parentWidget()->size() : QSize();
    // clamp_magnifier_position sets the final place against the window's size.
    const WindowPoint at =
        clamp_magnifier_position(dropped.x(), dropped.y(), window.width(), window.height());
    move(at.x, at.y);
    refresh();
}

void MagnifierLens::contextMenuEvent(QContextMenuEvent* event) {
    // Opens at the right-click's screen position without blocking.
    menu_->popup(event->globalPos());
}

void MagnifierLens::enterEvent(QEnterEvent* event) {
    highlighted_ = true;
    update();
    QWidget::enterEvent(event);
}

void MagnifierLens::leaveEvent(QEvent* event) {
    highlighted_ = false;
    update();
    QWidget::leaveEvent(event);
}

void MagnifierLens::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    refreshTimer_.start();
}

void MagnifierLens::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();
    QWidget::hideEvent(event);
}

void MagnifierLens::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize while hidden needs no capture; showEvent refreshes anyway.
    if (isVisible()) refresh();
}

}  // namespace tav::ui
