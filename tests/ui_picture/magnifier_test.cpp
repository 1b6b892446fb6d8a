// The magnifier lens: where it may be dropped, its enlargement menu, and
// what it shows of the window beneath.
#include "ui/magnifier.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "frontend/window_geometry.h"

namespace tav::ui {
namespace {

TEST(MagnifierClamp, DroppedLensStaysPartlyOverTheWindow) {
    struct Case {
        int left, top, width, height;
        WindowPoint expected;
    };
    const Case cases[] = {
        {100, 50, 640, 480, {100, 50}},     // inside: unchanged
        {-50, -50, 640, 480, {-50, -50}},   // the lowest allowed
        {-51, -300, 640, 480, {-50, -50}},  // too far left and up
        {570, 410, 640, 480, {570, 410}},   // the highest allowed
        {571, 900, 640, 480, {570, 410}},   // too far right and down
        {-500, 500, 640, 480, {-50, 410}},  // each edge on its own
        {10, 10, 40, 30, {-30, -40}},       // a window smaller than the limits: the upper wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamp_magnifier_position(c.left, c.top, c.width, c.height), c.expected)
            << c.left << "," << c.top << " in " << c.width << "x" << c.height;
}

// A window painted in three stripes: red left of x 100, green to x 106, blue beyond.
class Striped : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, 100, height(), Qt::red);
        p.fillRect(100, 0, 6, height(), Qt::green);
        p.fillRect(106, 0, width() - 106, height(), Qt::blue);
    }
};

class MagnifierTest : public ::testing::Test {
protected:
    MagnifierTest() {
        window.resize(400, 300);
        lens.move(50, 50);  // 100 x 100: its centre at 100,100
        window.show();
    }
    std::vector<QString> checked_items() const {
        std::vector<QString> items;
        for (QAction* a : lens.zoom_menu()->actions())
            if (a->isChecked()) items.push_back(a->text());
        return items;
    }
    // A mouse event at `at` in the window, delivered to the lens.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const QPoint local = at - lens.pos();
        QMouseEvent event(type, local, lens.mapToGlobal(local), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&lens, &event);
    }

    Striped window;
    MagnifierLens lens{&window};
};

TEST_F(MagnifierTest, ZoomMenuChecksOneItem) {
    std::vector<QString> texts;
    for (QAction* a : lens.zoom_menu()->actions()) texts.push_back(a->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Magnify 1:1", "Magnify 2:1", "Magnify 3:1",
                                           "Magnify 4:1", "Magnify 5:1"}));
    EXPECT_EQ(lens.zoom_percent(), 200);
    EXPECT_EQ(checked_items(), std::vector<QString>{"Magnify 2:1"});

    QSignalSpy zoom(&lens, &MagnifierLens::zoomChanged);
    struct Case {
        int item;
        int percent;
    };
    for (const Case c : {Case{3, 400}, Case{0, 100}, Case{4, 500}, Case{4, 500}}) {
        QAction* item = lens.zoom_menu()->actions().at(c.item);
        item->trigger();
        EXPECT_EQ(lens.zoom_percent(), c.percent);
        EXPECT_EQ(checked_items(), std::vector<QString>{item->text()});
    }
    EXPECT_EQ(zoom.count(), 3);  // choosing the checked item again changes nothing
    lens.set_zoom_percent(300);
    EXPECT_EQ(checked_items(), std::vector<QString>{"Magnify 3:1"});
}

TEST_F(MagnifierTest, ShowsTheWindowBeneathEnlarged) {
    const QImage& image = lens.lens_image();
    struct Case {
        int percent;
        int x;  // in the lens, on its middle row
        QColor expected;
    };
    // At 1:1 the lens shows 50 .. 150 of the window; at 2:1 75 .. 125; at 5:1
    // 90 .. 110, not the lens's own earlier 2:1 view (which has green at its edge).
    const Case cases[] = {
        {100, 45, Qt::red}, {100, 55, Qt::green}, {100, 75, Qt::blue},
        {200, 45, Qt::red}, {200, 55, Qt::green}, {200, 75, Qt::blue},
        {500, 45, Qt::red}, {500, 55, Qt::green}, {500, 99, Qt::blue},
    };
    for (const auto& c : cases) {
        lens.set_zoom_percent(c.percent);
        lens.refresh();
        ASSERT_EQ(image.size(), QSize(100, 100));
        EXPECT_EQ(image.pixelColor(c.x, 50), c.expected) << c.percent << "% at " << c.x;
    }
}

TEST_F(MagnifierTest, DragMovesItAndTheDropIsClamped) {
    mouse(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton);  // 10,10 into the lens
    mouse(QEvent::MouseMove, {210, 60}, Qt::LeftButton);
    EXPECT_EQ(lens.pos(), QPoint(200, 50));  // follows while dragged
    EXPECT_EQ(lens.lens_image().pixelColor(50, 50), QColor(Qt::blue));
    mouse(QEvent::MouseMove, {-100, 500}, Qt::LeftButton);
    EXPECT_EQ(lens.pos(), QPoint(-110, 490));
    mouse(QEvent::MouseButtonRelease, {-100, 500}, Qt::NoButton);
    EXPECT_EQ(lens.pos(), QPoint(-50, 230));  // 300 - 70

    // Moving without a press does not drag.
    mouse(QEvent::MouseMove, {100, 100}, Qt::NoButton);
    EXPECT_EQ(lens.pos(), QPoint(-50, 230));
}

TEST_F(MagnifierTest, HighlightedWhileUnderTheMouse) {
    EXPECT_FALSE(lens.highlighted());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), lens.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&lens, &enter);
    EXPECT_TRUE(lens.highlighted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&lens, &leave);
    EXPECT_FALSE(lens.highlighted());
}

}  // namespace
}  // namespace tav::ui
