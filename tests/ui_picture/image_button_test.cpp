// Image buttons switch their look as the mouse enters and leaves; the
// automatic switch button has an off and an on pair of looks.
#include "ui/image_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace tav::ui {
namespace {

QIcon look(QColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// enter sends a synthetic QEnterEvent at 2,2 straight to the widget, so hover state changes
// without a real pointer or a shown window.
void enter(QWidget& w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&w, &event);
}

void leave(QWidget& w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&w, &event);
}

// Comparing cache keys tests icon identity, not pixels: two icons built separately from the same
// colour would not count as the same.
bool same(const QIcon& a, const QIcon& b) {
    return a.cacheKey() == b.cacheKey();
}

TEST(ImageButton, EnterAndLeaveSwitchTheLook) {
    const QIcon normal = look(Qt::darkBlue), hover = look(Qt::yellow);
    ImageButton button;
    button.set_looks(normal, hover);
    button.setToolTip("Switch to next picture");
    EXPECT_TRUE(same(button.shown_look(), normal));
    enter(button);
    EXPECT_TRUE(button.hovered());
    EXPECT_TRUE(same(button.shown_look(), hover));
    leave(button);
    EXPECT_FALSE(button.hovered());
    EXPECT_TRUE(same(button.shown_look(), normal));
    // The looks are 16x16, and the button is expected to ask for exactly that size.
    EXPECT_EQ(button.sizeHint(), QSize(16, 16));
    EXPECT_EQ(button.toolTip(), "Switch to next picture");

    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // The resize gives the button a known 16x16 rect, so the click at 8,8 lands inside it.
    button.resize(16, 16);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ImageButton, DrawnLooksDifferUnderTheMouse) {
    ImageButton button(ButtonGlyph::Close, "Close");
    EXPECT_EQ(button.toolTip(), "Close");
    // Drawn glyph looks have no stored icon to compare by identity, so both looks are rendered to
    // 24x24 images and compared pixel by pixel.
    const QImage normal = button.shown_look().pixmap(24, 24).toImage();
    enter(button);
    const QImage hover = button.shown_look().pixmap(24, 24).toImage();
    EXPECT_FALSE(normal.isNull());
    EXPECT_NE(normal, hover);
}

TEST(SwitchImageButton, FourLooksOffOnNormalHovered) {
    const QIcon off = look(Qt::gray), offHover = look(Qt::white);
    const QIcon on = look(Qt::darkGreen), onHover = look(Qt::green);
    SwitchImageButton button;
    button.set_looks(off, offHover);
    button.set_on_looks(on, onHover);
    struct Case {
        bool on;
        bool hovered;
        const QIcon& expected;
    };
    // Each row flips one flag from the row before (hover, then on, then hover again), so both
    // switches are tried while the other flag is set.
    const Case cases[] = {
        {false, false, off}, {false, true, offHover}, {true, true, onHover}, {true, false, on}};
    for (const auto& c : cases) {
        button.set_on(c.on);
        if (c.hovered)
            enter(button);
        else
            leave(button);
        EXPECT_EQ(button.is_on(), c.on);
        // Streaming the two flags names the failing row.
        EXPECT_TRUE(same(button.shown_look(), c.expected)) << c.on << c.hovered;
    }
    // Turned on while under the mouse: the hovered "on" look at once.
    button.set_on(false);
    enter(button);
    // Turning the button on while hovered must pick the hovered "on" look without waiting for
    // another enter event.
    button.set_on(true);
    EXPECT_TRUE(same(button.shown_look(), onHover));
}

TEST(SwitchImageButton, AutomaticSwitchButtonHasItsHint) {
    QWidget parent;
    // The factory returns a raw pointer with the given parent, so the parent widget deletes the
    // button when it is destroyed.
    SwitchImageButton* button = SwitchImageButton::automatic_switch(&parent);
    EXPECT_EQ(button->parent(), &parent);
    EXPECT_EQ(button->toolTip(), "Switch pictures automatically");
    const QImage off = button->shown_look().pixmap(24, 24).toImage();
    button->set_on(true);
    EXPECT_NE(button->shown_look().pixmap(24, 24).toImage(), off);
}

}  // namespace
}  // namespace tav::ui
