// The magnifier: a round lens the user drags over the main window; it shows
// the part of the window beneath it enlarged 1:1 to 5:1 (chosen in its
// context menu, 2:1 at first). Dropped, it stays at least partly over the window.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QActionGroup;
class QMenu;

namespace tav::ui {

class MagnifierLens : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultSize = 100;
    static constexpr int kRefreshMs = 500;  // picks up changes beneath it while it lies still

    // A child of the window it magnifies.
    explicit MagnifierLens(QWidget* parent);

    // The enlargement in per cent: 100 to 500 in steps of 100.
    int zoom_percent() const { return zoom_; }
    void set_zoom_percent(int percent);
    // The context menu, one item checked.
    QMenu* zoom_menu() const { return menu_; }

    // Shown brighter while the mouse is over it.
    bool highlighted() const { return highlighted_; }
    // Captures the window beneath again.
    void refresh();
    // The enlarged capture, before the lens's round edge is cut.
    const QImage& lens_image() const { return lens_; }

signals:
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int zoom_ = 200;
    QMenu* menu_;
    QActionGroup* zoomGroup_;
    QImage lens_;
    QTimer refreshTimer_;
    bool highlighted_ = false;
    bool capturing_ = false;  // the window is drawn for the capture: the lens draws nothing
    QPoint dragOffset_{-1, -1};
};

}  // namespace tav::ui
