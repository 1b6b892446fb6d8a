// The main window's background: the colour of the settings painted behind
// the skin's picture, and the settings' form of a colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "ui/form_style.h"

namespace tav::ui {

class SkinBackground : public QWidget {
public:
    using QWidget::QWidget;
    // The picture is not copied: the skin pictures live for the whole run.
    void set_picture(const QImage* picture) {
        picture_ = picture;
        update();
    }
    void set_colour(const QColor& colour) {
        colour_ = colour;
        update();
    }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), colour_);
        if (picture_) p.drawImage(0, 0, *picture_);
    }

private:
    const QImage* picture_ = nullptr;
    QColor colour_ = Qt::black;
};

}  // namespace tav::ui
