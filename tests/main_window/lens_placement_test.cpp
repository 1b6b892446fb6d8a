// Where the magnifier lens starts: over the picture, clear of the messages
// the picture box shows.
#include <gtest/gtest.h>

#include <QTest>

#include "support/qt_test_support.h"
#include "support/test_support.h"
#include "ui/magnifier.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"

namespace tav::test {
namespace {

using ui::TmainForm;

class LensPlacementTest : public ProgramTest {};

TEST_F(LensPlacementTest, TheLensHidesNoneOfTheEmptyCataloguesGuidance) {
    // Run before, with no emulator and so no games: the guidance is shown.
    folder.write("TAVCFG/emus.txt", "\r\n");
    TmainForm w(*ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    ASSERT_TRUE(wait_for([&] { return w.magnifier()->isVisible(); }));
    ASSERT_TRUE(wait_for([&] { return w.picture()->labels_visible(); }));

    const QRect text = w.picture()->text_area().translated(w.picture()->pos());
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(w.magnifier()->geometry().intersects(text));
    EXPECT_TRUE(w.picture()->geometry().intersects(w.magnifier()->geometry()));
}

}  // namespace
}  // namespace tav::test
