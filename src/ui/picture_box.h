// The picture control of a front-end window: the rectangle reserved for the
// current game's screenshot (the picture box, 315 x 265 at design time), the
// picture scaled into it, never enlarged and centred, with its corners
// rounded by frame marks, and the two message labels laid over it. Clicks on
// the picture or a label are reported; clicks on the empty rest of the box
// go through to the window beneath (the background that drags the window).
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "info/screenshots.h"

class QLabel;

namespace tav::ui {

class PictureBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 315;
    static constexpr int kDesignHeight = 265;

    // Frame mark colours: the main window, its Donkey Kong display mode, and
    // the big-menu window.
    static QColor main_window_frame_colour() { return QColor(67, 89, 198); }
    static QColor donkey_kong_frame_colour() { return QColor(255, 0, 0); }
    static QColor big_menu_frame_colour() { return QColor(0, 0, 0); }

    // Placed at (0, 0) of `parent`; shows the stock picture with no message.
    explicit PictureBox(QWidget* parent = nullptr);

    // Moves the picture box (left and top in the parent); its size stays the design size.
    void set_box_origin(int left, int top);
    PictureRect box() const;

    // Shows `picture` fitted into the box with frame marks, and hides the labels.
    void show_picture(const QImage& picture);
    // Shows the stock picture, fitted like any picture, with these labels
    // (hidden while empty).
    void show_stock(const MessageLabels& labels);

    // The colour of the frame marks; the picture shown is marked again.
    void set_frame_colour(const QColor& colour);
    QColor frame_colour() const { return frameColour_; }

    // What is shown: the picture at its own size with the frame marks in its
    // pixels (made afresh: only its scaled copy is kept), and where it is
    // stretched to, in the parent's coordinates.
    QImage shown_image() const;
    QRect shown_rect() const { return shownRect_; }
    bool stock_shown() const { return stock_; }
    MessageLabels labels() const { return labels_; }
    bool labels_visible() const;
    // Where the shown message texts are, in the box's own coordinates; empty
    // when none is shown.
    QRect text_area() const;

    // The built-in picture shown when a game has none.
    static const QImage& stock_picture();

signals:
    // Left click on the picture or a message label.
    void clicked();
    // Right click (or the menu key) on the picture or a message label.
    void contextMenuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_image(const QImage& picture, bool stock);
    // Fits the shown image into the box; `rescale` when the image itself changed.
    void place_picture(bool rescale);
    void place_labels();
    // On the picture or a shown label (local coordinates).
    bool hit(const QPoint& pos) const;

    QImage original_;  // as loaded, without marks
    QPixmap scaled_;   // shown_image() at the size of shownRect_, once painted
    QRect shownRect_;
    bool stock_ = true;
    QColor frameColour_ = main_window_frame_colour();
    MessageLabels labels_;
    QLabel* first_;
    QLabel* second_;
    bool pressed_ = false;
};

}  // namespace tav::ui
