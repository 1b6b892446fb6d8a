// The program's sound effects by name. Windows play them through one
// SoundEffects; until sounds are built the silent one plays nothing.
#pragma once

namespace tav {

enum class SoundEffect {
    PasswordOpening,   // the password window opens
    PasswordAccepted,  // the right password was given
    PasswordRefused,   // a wrong answer, the usual one
    PasswordRefusedRare,
};

class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    // Plays the effect without waiting for it; false when it failed.
    virtual bool play(SoundEffect) = 0;
};

class SilentSounds final : public SoundEffects {
public:
    bool play(SoundEffect) override { return true; }
};

}  // namespace tav
