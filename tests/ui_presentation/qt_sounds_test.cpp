// The Qt sound engine fails quietly where there is no sound output (the
// tests' machines), and never plays once it has let go of the device.
#include "ui/qt_sounds.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>

namespace tav {
namespace {

using ui::QtSounds;

TEST(QtSounds, NothingPlaysBeforeTheEngineStarts) {
    QtSounds sounds;
    EXPECT_FALSE(sounds.play(SoundEffect::Ready));
}

TEST(QtSounds, StartsOnlyWithAnOutputAndEveryClipPlaysOrFailsQuietly) {
    QtSounds sounds;
    const bool output = !QMediaDevices::defaultAudioOutput().isNull();
    EXPECT_EQ(sounds.start(), output);
    // Where a machine has an output the clips may really play; without one
    // each fails, and nothing throws.
    for (SoundEffect effect : {SoundEffect::HeartbeatA, SoundEffect::HeartbeatB, SoundEffect::Ready,
                               SoundEffect::PasswordOpening, SoundEffect::PasswordAccepted,
                               SoundEffect::PasswordRefused, SoundEffect::PasswordRefusedRare}) {
        const bool played = sounds.play(effect);
        if (!output) {
            EXPECT_FALSE(played);
        }
    }
}

TEST(QtSounds, AfterLettingGoOfTheDeviceEveryPlayFails) {
    QtSounds sounds;
    sounds.start();
    sounds.release();
    EXPECT_TRUE(sounds.released());
    EXPECT_FALSE(sounds.play(SoundEffect::PasswordOpening));
    // Started again, it stays released for the rest of the run.
    EXPECT_FALSE(sounds.start());
}

}  // namespace
}  // namespace tav
