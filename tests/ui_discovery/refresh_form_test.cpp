/*
 * Checks TrefreshForm alone: its texts, the focus and choice it opens with, and the RefreshChoice
 * that ask() returns for each way of closing it. ask() shows the form modally, so each action is
 * queued with when_shown first.
 */
#include "ui/refresh_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/qt_test_support.h"

namespace tav::ui {
namespace {

using test::when_shown;

TEST(RefreshFormTest, OpensCancelledWithTheFocusOnGamesOnly) {
    TrefreshForm form;
    EXPECT_EQ(form.windowTitle(), "Tavrin: Refresh Options");
    EXPECT_EQ(form.emulatorsAndGamesButton()->text(), "Scan for new Emulators and Games");
    EXPECT_EQ(form.gamesOnlyButton()->text(), "Scan for new Games only");
    QWidget* focused = nullptr;
    // Seeded with a value other than the expected one, so the check proves the lambda wrote it.
    RefreshChoice whileShown = RefreshChoice::GamesOnly;
    when_shown<TrefreshForm>([&](TrefreshForm* f) {
        focused = f->focusWidget();
        // Read while the form is shown and before any button: expected to be Cancelled already.
        whileShown = f->choice();
        f->reject();
    });
    EXPECT_EQ(form.ask(), RefreshChoice::Cancelled);
    EXPECT_EQ(focused, form.gamesOnlyButton());
    EXPECT_EQ(whileShown, RefreshChoice::Cancelled);
}

TEST(RefreshFormTest, EachWayOutGivesItsChoice) {
    struct Case {
        const char* name;
        std::function<void(TrefreshForm*)> act;
        RefreshChoice expected;
    };
    // Enter on the focused widget is expected to give GamesOnly, the button the form opens with
    // the focus on.
    const Case cases[] = {
        {"emulators and games", [](TrefreshForm* f) { f->emulatorsAndGamesButton()->click(); },
         RefreshChoice::EmulatorsAndGames},
        {"games only", [](TrefreshForm* f) { f->gamesOnlyButton()->click(); },
         RefreshChoice::GamesOnly},
        {"Escape", [](TrefreshForm* f) { QTest::keyClick(f->focusWidget(), Qt::Key_Escape); },
         RefreshChoice::Cancelled},
        {"Enter", [](TrefreshForm* f) { QTest::keyClick(f->focusWidget(), Qt::Key_Return); },
         RefreshChoice::GamesOnly},
    };
    // One form serves all cases, each showing it again with ask().
    TrefreshForm form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second showing starts afresh: an earlier choice does not stick.
        when_shown<TrefreshForm>(c.act);
        EXPECT_EQ(form.ask(), c.expected);
        EXPECT_FALSE(form.isVisible());
    }
}

}  // namespace
}  // namespace tav::ui
