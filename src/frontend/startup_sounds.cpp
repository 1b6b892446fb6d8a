/*
 * Drives the start-up sounds through the host, which owns the sound engine and the heartbeat
 * timer. ctx.flags.soundsavailable, set by start_engine, gates the later calls, and muted_ adds
 * silence for the rest of this start once the check box is unticked. The calls are expected in the
 * order reset, start_engine, splash_shown, then beat on each timer tick and check_box_clicked when
 * the user acts, finish at the end, and game_starting when a game launches.
 */
#include "frontend/startup_sounds.h"

#include <algorithm>

#include "config/settings.h"
#include "frontend/host.h"

namespace tav {

void StartupSounds::reset() {
    muted_ = false;
    interval_ = kFirstInterval;
    counter_ = 1;
}

void StartupSounds::start_engine() {
    // The timer stays stopped while the engine starts.
    host_.set_heartbeat(false, interval_);
    SoundEffects* engine = host_.sound_effects();
    bool available = false;
    try {
        // A missing engine counts as unavailable without setting soundfailed; an exception from
        // start counts the same as a failed start.
        available = engine && engine->start();
    } catch (...) {
        available = false;
    }
    // An engine that cannot start keeps the password window silent as well.
    if (engine && !available) ctx_.flags.soundfailed = true;
    // Switched off, the start is silent, but the engine stays up for the
    // password window.
    if (ctx_.settings.nostartupsounds) available = false;
    ctx_.flags.soundsavailable = available;
}

void StartupSounds::splash_shown() {
    if (ctx_.flags.soundsavailable) {
        host_.set_heartbeat(true, interval_);
        host_.show_sound_check_box(true, !ctx_.settings.nostartupsounds);
    } else {
        host_.set_heartbeat(false, interval_);
        host_.show_sound_check_box(false, false);
    }
}

void StartupSounds::beat() {
    if (playing()) {
        play(counter_ == 1 ? SoundEffect::HeartbeatA : SoundEffect::HeartbeatB);
        // Counter alternates 1 and 2, so the beats go A, B, A, B.
        counter_ = counter_ == 1 ? 2 : 1;
    }
    // Shrinks by 30 ms per tick and stops at the floor: 500, 470, ..., reaching 200 after ten
    // ticks and staying there.
    interval_ = std::max(kShortestInterval, interval_ - kIntervalStep);
    host_.set_heartbeat(true, interval_);
}

void StartupSounds::check_box_clicked(bool playSounds) {
    ctx_.settings.nostartupsounds = !playSounds;
    save_settings(ctx_);
    // Ticking the box again does not unmute; only reset clears muted_.
    if (!playSounds) muted_ = true;
    host_.show_sound_check_box(false, false);
}

void StartupSounds::finish(bool cancelled) {
    host_.set_heartbeat(false, interval_);
    if (cancelled) {
        // The engine is released only when start_engine found it available.
        if (ctx_.flags.soundsavailable)
            if (SoundEffects* engine = host_.sound_effects()) engine->release();
        return;
    }
    if (playing()) play(SoundEffect::Ready);
}

void StartupSounds::game_starting() {
    if (!ctx_.flags.soundsavailable) return;
    if (SoundEffects* engine = host_.sound_effects()) engine->release();
}

void StartupSounds::play(SoundEffect effect) {
    // A sound that fails is not the user's concern.
    try {
        if (SoundEffects* engine = host_.sound_effects()) engine->play(effect);
    } catch (...) {
    }
}

}  // namespace tav
