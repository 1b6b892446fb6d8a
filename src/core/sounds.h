// The program's sound effects by name. Windows play them through one
// SoundEffects; without a sound engine the silent one plays nothing.
#pragma once

namespace tav {

enum class SoundEffect {
    PasswordOpening,   // the password window opens
    PasswordAccepted,  // the right password was given
    PasswordRefused,   // a wrong answer, the usual one
    PasswordRefusedRare,
    HeartbeatA,  // the start-up heartbeat's odd beats
    HeartbeatB,  // and its even ones
    Ready,       // the start-up has finished
};

// One channel: a clip played cuts off the one still playing.
class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    // Plays the effect without waiting for it; false when it failed.
    virtual bool play(SoundEffect) = 0;
    // Opens the sound output and loads the clips; false when sound cannot
    // work on this machine.
    virtual bool start() { return true; }
    // Lets go of the sound device so that an emulator can have it; every
    // later play fails.
    virtual void release() {}
};

class SilentSounds final : public SoundEffects {
public:
    bool play(SoundEffect) override { return true; }
};

}  // namespace tav
