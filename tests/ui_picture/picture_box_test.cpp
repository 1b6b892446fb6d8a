// The picture control on its own: where a picture goes in the box, the frame
// marks in its pixels, the stock picture with its labels, and which clicks
// count as clicks on the picture.
#include "ui/picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "info/screenshots.h"

namespace tav::ui {
namespace {

// An RGB32 image of one colour, so any pixel that differs must have been changed by the box.
QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class PictureBoxTest : public ::testing::Test {
protected:
    PictureBoxTest() {
        window.resize(600, 400);
        // Every expected rect below starts from this origin of 10,20 in the window.
        box.set_box_origin(10, 20);
    }
    // Where a point of the parent window is in the box.
    QPoint local(int x, int y) const { return QPoint(x, y) - box.pos(); }

    // The window is declared first, so it is built before the box that uses it as parent and
    // destroyed after it.
    QWidget window;
    PictureBox box{&window};
};

TEST_F(PictureBoxTest, StartsOnTheStockPictureFillingTheBox) {
    EXPECT_TRUE(box.stock_shown());
    EXPECT_FALSE(box.labels_visible());
    EXPECT_EQ(box.shown_image().size(), QSize(315, 265));
    EXPECT_EQ(box.shown_rect(), QRect(10, 20, 315, 265));
    EXPECT_EQ(box.geometry(), QRect(10, 20, 315, 265));
}

TEST_F(PictureBoxTest, PicturesAreFittedNeverEnlargedAndFollowTheBox) {
    struct Case {
        int w, h;
        QRect expected;
    };
    // For 640x480 the scale is 315/640, giving 315 wide and about 236 tall, centred in the 29 rows
    // left over; 100x530 is halved to 50x265 to fit the height.
    const Case cases[] = {
        {640, 480, {10, 34, 315, 236}},   // scaled down, centred vertically
        {200, 100, {68, 102, 200, 100}},  // kept, centred
        {100, 530, {142, 20, 50, 265}},   // too tall
    };
    for (const auto& c : cases) {
        box.show_picture(solid(c.w, c.h, Qt::green));
        EXPECT_FALSE(box.stock_shown());
        // The stored image keeps its own size; only the rect it is drawn into is scaled.
        EXPECT_EQ(box.shown_image().size(), QSize(c.w, c.h));
        EXPECT_EQ(box.shown_rect(), c.expected) << c.w << "x" << c.h;
    }
    // A display mode places the box elsewhere: the picture moves with it.
    box.set_box_origin(100, 0);
    // The offsets inside the box stay the same: 142 - 10 = 132 before the move, 100 + 132 = 232
    // after it.
    EXPECT_EQ(box.shown_rect(), QRect(232, 0, 50, 265));
}

TEST_F(PictureBoxTest, PaintsThePictureStretchedIntoItsRect) {
    window.show();
    box.show_picture(solid(640, 480, QColor(0, 200, 0)));
    // grab renders the widget tree into a pixmap, so painted colours are read back without reading
    // the screen.
    const QImage screen = window.grab().toImage();
    EXPECT_EQ(screen.pixelColor(160, 150), QColor(0, 200, 0));  // inside 10,34 .. 324,269
    EXPECT_EQ(screen.pixelColor(323, 268), QColor(0, 200, 0));
    // Rows 30 and 272 lie inside the box but above and below the picture's rows 34 to 269.
    EXPECT_NE(screen.pixelColor(160, 30), QColor(0, 200, 0));  // the box above the picture
    EXPECT_NE(screen.pixelColor(160, 272), QColor(0, 200, 0));
}

TEST_F(PictureBoxTest, FrameMarksRoundTheCornersInTheFrameColour) {
    const QColor picture(10, 200, 30);
    struct Case {
        const char* name;
        QColor colour;
    };
    const Case cases[] = {
        {"main window", QColor(67, 89, 198)},
        {"Donkey Kong", QColor(255, 0, 0)},
        {"big menu", QColor(0, 0, 0)},
    };
    EXPECT_EQ(box.frame_colour(), PictureBox::main_window_frame_colour());
    EXPECT_EQ(PictureBox::donkey_kong_frame_colour(), QColor(255, 0, 0));
    EXPECT_EQ(PictureBox::big_menu_frame_colour(), QColor(0, 0, 0));
    box.show_picture(solid(20, 10, picture));
    for (const auto& c : cases) {
        // Each pass checks every pixel, so marks left behind in the earlier colour would fail the
        // test.
        box.set_frame_colour(c.colour);  // the shown picture is marked again
        const QImage& shown = box.shown_image();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                // Six pixels per corner: those within two steps of it.
                const int dx = std::min(x, 19 - x), dy = std::min(y, 9 - y);
                const QColor expected = dx + dy <= 2 ? c.colour : picture;
                ASSERT_EQ(shown.pixelColor(x, y), expected) << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST_F(PictureBoxTest, StockPictureCarriesTheLabelsUntilAPictureComes) {
    const MessageLabels labels{"No Screenshot available.",
                               "Press F12 during a game to create one."};
    box.show_picture(solid(50, 50, Qt::blue));
    // Returning to the stock picture brings back the full-box rect and the labels.
    box.show_stock(labels);
    EXPECT_TRUE(box.stock_shown());
    EXPECT_TRUE(box.labels_visible());
    EXPECT_EQ(box.labels(), labels);
    EXPECT_EQ(box.shown_rect(), QRect(10, 20, 315, 265));
    // Frame marks go on the stock picture too.
    EXPECT_EQ(box.shown_image().pixelColor(0, 0), PictureBox::main_window_frame_colour());
    // A pixel away from the corners still matches the stock picture, so the marks touch only the
    // corners.
    EXPECT_EQ(box.shown_image().pixelColor(5, 5), PictureBox::stock_picture().pixelColor(5, 5));

    box.show_picture(solid(50, 50, Qt::blue));
    EXPECT_FALSE(box.labels_visible());
    // The labels are cleared, not just hidden, once a picture replaces the stock one.
    EXPECT_EQ(box.labels(), MessageLabels{});
    box.show_stock({});  // the stock picture without a message
    EXPECT_FALSE(box.labels_visible());
}

TEST_F(PictureBoxTest, EveryMessageFitsInsideTheBox) {
    const MessageLabels messages[] = {
        no_games_labels(),
        no_screenshot_labels(true),
        no_screenshot_labels(false),
        {"A message much longer than any line the picture box could ever hold in one piece",
         "and a second one"},
    };
    // text_area is expected in the box's own coordinates, so the box's rect is taken from 0,0.
    const QRect inside(0, 0, box.width(), box.height());
    for (const MessageLabels& m : messages) {
        SCOPED_TRACE(m.first);
        box.show_stock(m);
        EXPECT_TRUE(inside.contains(box.text_area())) << "text past the box's edge";
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->isHidden()) continue;
            // Every line of the wrapped text has room, and every word is whole.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            const QFontMetrics metrics(label->font());
            for (const QString& word : label->text().split(' '))
                EXPECT_LE(metrics.horizontalAdvance(word), label->width()) << word.toStdString();
        }
    }
    box.show_picture(solid(50, 50, Qt::blue));
    // With a picture shown, no room is kept for text.
    EXPECT_TRUE(box.text_area().isEmpty());
}

TEST_F(PictureBoxTest, ClicksOnThePictureOrALabelAreReported) {
    QSignalSpy clicks(&box, &PictureBox::clicked);
    QSignalSpy menus(&box, &PictureBox::contextMenuRequested);
    // 200x100 is kept at its size and centred, so it covers window points 68,102 to 267,201.
    box.show_picture(solid(200, 100, Qt::green));  // at 68,102 .. 267,201 of the window
    struct Case {
        const char* name;
        QPoint at;  // in the window
        bool counts;
    };
    const Case cases[] = {
        {"picture", {100, 150}, true},
        {"picture corner", {68, 102}, true},
        {"box above the picture", {100, 60}, false},
        {"box left of the picture", {30, 150}, false},
    };
    for (const auto& c : cases) {
        // The spy keeps counting across rows, so each row checks only the change.
        const int before = static_cast<int>(clicks.count());
        QTest::mouseClick(&box, Qt::LeftButton, {}, local(c.at.x(), c.at.y()));
        EXPECT_EQ(clicks.count() - before, c.counts ? 1 : 0) << c.name;

        // A global position far from the box shows that the signal carries the event's global
        // point.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, local(c.at.x(), c.at.y()),
                               QPoint(1000, 2000));
        QApplication::sendEvent(&box, &menu);
        // Only menus over the picture are accepted; the others are left for the parent.
        EXPECT_EQ(menu.isAccepted(), c.counts) << c.name;
    }
    // Only the two picture rows emit, and the first emission is the one for "picture".
    ASSERT_EQ(menus.count(), 2);
    EXPECT_EQ(menus.at(0).at(0).toPoint(), QPoint(1000, 2000));

    // A click on a message label counts as one on the picture.
    box.show_stock({"first", "second"});
    EXPECT_EQ(box.shown_rect(), QRect(10, 20, 315, 265));
    const int before = static_cast<int>(clicks.count());
    // 20 + 176 + 3 = 199 in window coordinates, just below two thirds of the stock box's height,
    // where the test expects a label.
    QTest::mouseClick(&box, Qt::LeftButton, {}, local(160, 20 + 265 * 2 / 3 + 3));
    EXPECT_EQ(clicks.count() - before, 1);

    // A press on the picture released elsewhere is no click.
    const int pressedBefore = static_cast<int>(clicks.count());
    box.show_picture(solid(200, 100, Qt::green));
    QTest::mousePress(&box, Qt::LeftButton, {}, local(100, 150));
    // The release at 100,60 is inside the box but above the picture.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, local(100, 60));
    EXPECT_EQ(clicks.count(), pressedBefore);
}

TEST_F(PictureBoxTest, HandCursorOnlyOverThePicture) {
    box.show_picture(solid(200, 100, Qt::green));
    QMouseEvent over(QEvent::MouseMove, local(100, 150), box.mapToGlobal(local(100, 150)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &over);
    // The cursor shape is chosen on each mouse move, from whether the point is over the picture.
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent beside(QEvent::MouseMove, local(30, 150), box.mapToGlobal(local(30, 150)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &beside);
    EXPECT_NE(box.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace tav::ui
