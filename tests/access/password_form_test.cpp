// The password window on the offscreen platform: the answers, Escape, and
// the eyes following the cursor.
#include "ui/password_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "access/password_window_rules.h"
#include "config/password.h"

namespace tav::ui {
namespace {

// Counts what the window plays.
class CountingSounds : public SoundEffects {
public:
    // Records each effect, calls onPlay so a test can sample the window at the moment a sound
    // plays, and answers false when `fail` is set so that playback appears to have failed.
    bool play(SoundEffect e) override {
        played.push_back(e);
        if (onPlay) onPlay();
        return !fail;
    }
    std::vector<SoundEffect> played;
    std::function<void()> onPlay;
    bool fail = false;
};

class PasswordWindow : public ::testing::Test {
protected:
    // Builds the window with the password "Abc" and the counting sounds. The pause scale of 0.01
    // shrinks the refusal pause, which lasts at least 1300 ms at scale 1.0 in the pause test
    // below, so that the other tests run quickly. The draw of 3 gives the usual refusal.
    explicit PasswordWindow(bool soundsOn = true) : form("Abc", soundsOn, &sounds) {
        form.set_pause_scale(0.01);
        form.set_draw([] { return 3; });
        form.show();
    }
    void type_and_enter(const QString& text) {
        form.field()->setFocus();
        // Selects the existing text so the new answer replaces it, since a wrong answer leaves its
        // text in the field.
        form.field()->selectAll();
        QTest::keyClicks(form.field(), text);
        QTest::keyClick(form.field(), Qt::Key_Return);
    }

    CountingSounds sounds;
    PasswordForm form;
};

TEST_F(PasswordWindow, OpensWithTheSadFaceAnEmptyFieldAndTheEyesAtHome) {
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe: Enter Anti-Tamper Password");
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
    EXPECT_TRUE(form.field()->text().isEmpty());
    EXPECT_EQ(form.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.leftEye()->pos(), QPoint(kLeftEyeHomeLeft, kEyeHomeTop));
    EXPECT_EQ(form.rightEye()->pos(), QPoint(kRightEyeHomeLeft, kEyeHomeTop));
    EXPECT_TRUE(form.eyeTimer().isActive());
    // The eyes move on a 50 ms tick.
    EXPECT_EQ(form.eyeTimer().interval(), 50);
    EXPECT_TRUE(form.muteBox()->isVisibleTo(&form));
    // Showing the window has already played the opening sound once.
    EXPECT_EQ(sounds.played, std::vector<SoundEffect>{SoundEffect::PasswordOpening});
    // The outline follows the background picture: its transparent corner is cut.
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(form.mask().contains(QPoint(PasswordForm::kWidth / 2, PasswordForm::kHeight / 2)));
}

TEST_F(PasswordWindow, EnterWithTheRightPasswordInAnyCaseGivesIt) {
    // Leading and trailing spaces and letter case are all ignored.
    type_and_enter("  aBC ");
    EXPECT_TRUE(form.given());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // Accepting closes the window and stops the eye timer.
    EXPECT_FALSE(form.eyeTimer().isActive());
    EXPECT_EQ(sounds.played.back(), SoundEffect::PasswordAccepted);
}

TEST_F(PasswordWindow, EnterWithAWrongPasswordKeepsTheWindowAndTheText) {
    type_and_enter("abd");
    EXPECT_FALSE(form.given());
    EXPECT_TRUE(form.isVisible());
    // A refusal leaves the typed text and the sad face as they were.
    EXPECT_EQ(form.field()->text(), "abd");
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
    // The usual refusal for a draw below 6; the opening sound only once.
    EXPECT_EQ(sounds.played, (std::vector<SoundEffect>{SoundEffect::PasswordOpening,
                                                       SoundEffect::PasswordRefused}));
    // Then the right one.
    type_and_enter("ABC");
    EXPECT_TRUE(form.given());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PasswordWindow, EscapeClosesWithoutThePassword) {
    QTest::keyClicks(form.field(), "abc");
    QTest::keyClick(form.field(), Qt::Key_Escape);
    EXPECT_FALSE(form.given());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

// Clicking the OK area gives the password just as Enter does. Showing the window again clears the
// answer and the field, and the cancel area then closes it unanswered.
TEST_F(PasswordWindow, TheOkAndCancelAreasAnswerAsEnterAndEscapeDo) {
    QTest::keyClicks(form.field(), "abc");
    QTest::mouseClick(form.okArea(), Qt::LeftButton);
    EXPECT_TRUE(form.given());
    form.show();
    EXPECT_FALSE(form.given());  // reset for each showing
    EXPECT_TRUE(form.field()->text().isEmpty());
    QTest::keyClicks(form.field(), "abc");
    QTest::mouseClick(form.cancelArea(), Qt::LeftButton);
    EXPECT_FALSE(form.given());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PasswordWindow, TheLongestStorablePasswordCanBeTyped) {
    // A password of exactly kMaxPasswordLength characters is typed in full and accepted, so the
    // field does not cut it short.
    const QString longest(static_cast<int>(kMaxPasswordLength), QChar('q'));
    PasswordForm longForm(longest.toStdString(), false);
    longForm.set_pause_scale(0.01);
    longForm.show();
    QTest::keyClicks(longForm.field(), longest);
    QTest::keyClick(longForm.field(), Qt::Key_Return);
    EXPECT_TRUE(longForm.given());
}

TEST_F(PasswordWindow, WrongAnswerWithSoundsOffKeepsTheSadFaceAndPlaysNothing) {
    PasswordForm quiet("Abc", false, &sounds);
    // Discards the opening sound played by the fixture's own window, so only this window's sounds
    // are counted.
    sounds.played.clear();
    quiet.show();
    // With sounds off, the mute box is hidden.
    EXPECT_FALSE(quiet.muteBox()->isVisibleTo(&quiet));
    QTest::keyClicks(quiet.field(), "no");
    QTest::keyClick(quiet.field(), Qt::Key_Return);
    EXPECT_EQ(quiet.face(), PasswordForm::Face::Sad);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(PasswordWindow, TheWrongEffectHidesBothFacesForItsPauseWhileTheWindowStaysResponsive) {
    // Full-length pause here. The onPlay hook and a timer due at 200 ms both sample the face, and
    // the timer firing at all shows that events keep running during the pause.
    form.set_pause_scale(1.0);
    auto faceAtSound = PasswordForm::Face::Sad;
    sounds.onPlay = [&] { faceAtSound = form.face(); };
    // A timer due during the pause still fires: the pause blocks nothing.
    auto faceDuringPause = PasswordForm::Face::Sad;
    QTimer::singleShot(200, &form, [&] { faceDuringPause = form.face(); });
    QElapsedTimer clock;
    clock.start();
    type_and_enter("wrong");
    // At scale 1.0, the refusal takes at least 1300 ms from Enter.
    EXPECT_GE(clock.elapsed(), 1300);
    EXPECT_EQ(faceAtSound, PasswordForm::Face::None);
    EXPECT_EQ(faceDuringPause, PasswordForm::Face::None);
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
}

// After a sound fails, the window marks itself silenced and shows the mute box. Later refusals
// play nothing and leave the sad face visible.
TEST_F(PasswordWindow, AFailedSoundSilencesTheWindowAndHidesNothing) {
    sounds.fail = true;
    type_and_enter("wrong");
    EXPECT_TRUE(form.soundFailed());
    EXPECT_TRUE(form.muteBox()->isVisible());
    const auto played = sounds.played.size();
    type_and_enter("wrong again");
    EXPECT_EQ(sounds.played.size(), played);
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
}

TEST_F(PasswordWindow, MuteSilencesTheEffects) {
    sounds.played.clear();
    // Ticking mute keeps effects from playing, and the face stays sad.
    QTest::mouseClick(form.muteBox(), Qt::LeftButton);
    ASSERT_TRUE(form.muteBox()->isChecked());
    type_and_enter("wrong");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
}

TEST_F(PasswordWindow, DraggingMovesTheWindowWithinItsClampsThenRefusesAsAWrongAnswer) {
    sounds.played.clear();
    // Pressed on the background, released far above and to the left.
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 60));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(-5000, -5000));
    // To the clamp (the offscreen platform's frame may shift it by its width).
    const int frame = form.frameGeometry().width() - form.width();
    // At the clamp, the frame's right edge sits about 30 px and its bottom edge about 50 px from
    // the screen's top-left corner. The frame width is the tolerance.
    EXPECT_NEAR(form.pos().x(), 30 - form.frameGeometry().width(), frame);
    EXPECT_NEAR(form.pos().y(), 50 - form.frameGeometry().height(), frame);
    // A drag also counts as a wrong answer and plays the refusal sound.
    EXPECT_EQ(sounds.played, std::vector<SoundEffect>{SoundEffect::PasswordRefused});
    EXPECT_EQ(form.face(), PasswordForm::Face::Sad);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.given());
    // The rare refusal for a draw of 6 or more.
    form.set_draw([] { return 6; });
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 60));
    // Even a 20 px drag refuses, with the rare sound for this draw.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_EQ(sounds.played.back(), SoundEffect::PasswordRefusedRare);
}

TEST_F(PasswordWindow, TheEyesMoveOnePixelATickTowardsTheCursorAndStopAtTheirClamps) {
    // The centre of the left eye at home in global coordinates, which the cursor positions below
    // are measured from.
    const QPoint leftCentre =
        form.mapToGlobal(QPoint(kLeftEyeHomeLeft + form.leftEye()->width() / 2,
                                kEyeHomeTop + form.leftEye()->height() / 2));
    // Far up and to the left: both eyes step left and up by one pixel a tick.
    form.set_cursor_source([&] { return leftCentre - QPoint(500, 500); });
    form.eyeTick();
    EXPECT_EQ(form.leftEye()->pos(), QPoint(kLeftEyeHomeLeft - 1, kEyeHomeTop - 1));
    // The right eye does not move left, because it starts at its left clamp.
    EXPECT_EQ(form.rightEye()->pos(),
              QPoint(kRightEyeHomeLeft, kEyeHomeTop - 1));  // at its left clamp
    // Twenty more ticks are enough to bring both eyes to their top-left clamps.
    for (int i = 0; i < 20; ++i) form.eyeTick();
    EXPECT_EQ(form.leftEye()->pos(), QPoint(kLeftEyeBox.minLeft, kLeftEyeBox.minTop));
    EXPECT_EQ(form.rightEye()->pos(), QPoint(kRightEyeBox.minLeft, kRightEyeBox.minTop));
    // Far down and to the right: back, and on to the other clamps.
    form.set_cursor_source([&] { return leftCentre + QPoint(900, 900); });
    form.eyeTick();
    EXPECT_EQ(form.leftEye()->pos(), QPoint(kLeftEyeBox.minLeft + 1, kLeftEyeBox.minTop + 1));
    for (int i = 0; i < 20; ++i) form.eyeTick();
    EXPECT_EQ(form.leftEye()->pos(), QPoint(kLeftEyeBox.maxLeft, kLeftEyeBox.maxTop));
    EXPECT_EQ(form.rightEye()->pos(), QPoint(kRightEyeBox.maxLeft, kRightEyeBox.maxTop));
    // Level with the cursor on one axis: no move on that axis.
    const QWidget* right = form.rightEye();
    // Takes the right eye's current centre, so that the next cursor is level with it vertically
    // and moves it on the x axis only.
    const QPoint eye =
        form.mapToGlobal(QPoint(right->x() + right->width() / 2, right->y() + right->height() / 2));
    form.set_cursor_source([&] { return QPoint(eye.x() - 300, eye.y()); });
    form.eyeTick();
    EXPECT_EQ(form.rightEye()->pos(), QPoint(kRightEyeBox.maxLeft - 1, kRightEyeBox.maxTop));
    // The timer drives the same ticks.
    form.set_cursor_source([&] { return leftCentre - QPoint(500, 500); });
    // At a 50 ms interval, 300 ms allows several ticks, and at least one more move left is
    // expected.
    QTest::qWait(300);
    EXPECT_LT(form.rightEye()->x(), kRightEyeBox.maxLeft - 1);
}

}  // namespace
}  // namespace tav::ui
