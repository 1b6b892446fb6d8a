// The lock box, the always-ask box and the password fields as placed on a
// dialog, clicked and typed into on the offscreen platform.
#include "ui/access_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "access_fixture.h"
#include "config/settings.h"

namespace tav::test {
namespace {

using ui::AlwaysAskCheckBox;
using ui::LockCheckBox;
using ui::PasswordFields;

// Puts the access widgets on screen and drives them with clicks and keystrokes, scripting each
// password prompt through the fixture's dialogs: `typed` queues the answers, `asked` counts the
// prompts and `shown` records the messages. A lock box stays ticked until the password is given
// and cannot be ticked while no password is set. An always-ask box ticks only when the password is
// given. The password fields set the password once the confirmation matches, compared without
// regard to letter case.
TEST_F(AccessTest, ALockBoxCannotBeUntickedWithoutThePassword) {
    lock("Abc", {Lock::Delete});
    LockCheckBox box(ctx, Lock::Delete);
    box.show();
    EXPECT_EQ(box.text(), "Deleting games?");
    EXPECT_TRUE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton);  // the window is cancelled
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(ctx.settings.lockdelete);
    EXPECT_EQ(dialogs.asked, 1);
    // Lower case against the stored "Abc": the comparison ignores letter case.
    dialogs.typed = {"abc"};
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(ctx.settings.lockdelete);
    // The fixture's reloaded lock must be off as well, not only the in-memory flag.
    EXPECT_FALSE(reloaded_lock());
}

TEST_F(AccessTest, ALockBoxCannotBeTickedWithoutAPasswordSet) {
    LockCheckBox box(ctx, Lock::AdultGame);
    box.show();
    EXPECT_EQ(box.text(), "Access to games that contain \"adult\" content?");
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    // The refusal is a message rather than a prompt, so `asked` stays at zero below.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNoPasswordSetMessage);
    EXPECT_EQ(dialogs.asked, 0);
}

TEST_F(AccessTest, AnAlwaysAskBoxTicksOnlyWithThePasswordGiven) {
    ctx.settings.password = "Abc";
    AlwaysAskCheckBox box(ctx, Lock::Copy);
    box.show();
    EXPECT_EQ(box.text(), kCopyAlwaysAskCaption);
    dialogs.typed = {"wrong"};
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    // "ABC" is accepted after "wrong" was refused, again without regard to letter case.
    dialogs.typed = {"ABC"};
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(ctx.settings.copyalwaysask);
}

TEST_F(AccessTest, ThePasswordFieldsSetThePasswordWhenTheConfirmationMatches) {
    PasswordFields fields(ctx);
    fields.show();
    EXPECT_TRUE(fields.passwordField()->text().isEmpty());
    // The confirmation row stays hidden until the password field takes focus.
    EXPECT_FALSE(fields.confirmationField()->isVisible());
    EXPECT_FALSE(fields.confirmLabel()->isVisible());
    EXPECT_TRUE(fields.faceSmiles());  // password sounds are on by default

    fields.passwordField()->setFocus();
    // Lets the focus-in handling run before the confirmation field's visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(fields.confirmationField()->isVisible());
    QTest::keyClicks(fields.passwordField(), "Abc");
    // No Enter is pressed: the password is set as soon as the confirmation text matches.
    QTest::keyClicks(fields.confirmationField(), "ABC");
    EXPECT_EQ(ctx.settings.password, "Abc");
    // Once set, the field shows the mask instead of the typed text.
    EXPECT_EQ(fields.passwordField()->text(), kPasswordMask);
    EXPECT_FALSE(fields.confirmationField()->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, password_set_message("Abc"));

    // Unticking the sounds box turns password sounds off, and the face stops smiling.
    QTest::mouseClick(fields.soundsBox(), Qt::LeftButton);
    EXPECT_FALSE(ctx.settings.passwordsounds);
    EXPECT_FALSE(fields.faceSmiles());
}

}  // namespace
}  // namespace tav::test
