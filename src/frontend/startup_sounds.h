// The sounds of the start-up: a heartbeat that quickens while the splash
// shows, a jingle when the program is ready, and letting go of the sound
// device when a game starts. The host owns the engine and the timer.
#pragma once

#include "core/context.h"
#include "core/sounds.h"

namespace tav {

class FrontendHost;

class StartupSounds {
public:
    static constexpr int kFirstInterval = 500;  // ms
    static constexpr int kIntervalStep = 30;
    static constexpr int kShortestInterval = 200;

    StartupSounds(Context& ctx, FrontendHost& host) : ctx_(ctx), host_(host) {}

    // Early in the start-up: not muted, the heartbeat back at its first beat.
    void reset();
    // After the settings are read: the engine is started (a failure keeps
    // every sound off, the password window's too) and ctx.flags.soundsavailable
    // says whether start-up sounds play this time.
    void start_engine();
    // Before the splash shows: the heartbeat and the splash's check box.
    void splash_shown();
    // One tick of the heartbeat timer: a beat, and the next, shorter interval.
    void beat();
    // The splash's check box was clicked: the setting is stored and saved,
    // and unticking it silences the rest of this start.
    void check_box_clicked(bool playSounds);
    // The start-up ended: the heartbeat stops; the ready clip plays unless
    // the start was cancelled (the engine is then let go).
    void finish(bool cancelled);
    // A game starts: the emulator gets the sound device when start-up
    // sounds took it.
    void game_starting();

    bool muted() const { return muted_; }
    int interval() const { return interval_; }

private:
    bool playing() const { return ctx_.flags.soundsavailable && !muted_; }
    void play(SoundEffect effect);

    Context& ctx_;
    FrontendHost& host_;
    bool muted_ = false;
    int interval_ = kFirstInterval;
    int counter_ = 1;
};

}  // namespace tav
