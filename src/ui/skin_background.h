// The main window's background: the colour of the settings painted behind
// the skin's picture, and the settings' form of a colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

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

// The settings keep colours as the Windows colour value: red in the low byte.
inline QColor colour_from_setting(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

inline int setting_from_colour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace tav::ui
