// The program's seven sound clips, made here from tones rather than
// recorded: each is a complete WAVE file (uncompressed PCM) in memory.
#pragma once

#include <array>
#include <string>

namespace tav::data {

enum class Clip { BeatA, BeatB, Ready, Refused2, Refused1, Opening, Accepted };
inline constexpr std::array<Clip, 7> kAllClips = {Clip::BeatA,    Clip::BeatB,    Clip::Ready,
                                                  Clip::Refused2, Clip::Refused1, Clip::Opening,
                                                  Clip::Accepted};

struct ClipFormat {
    int channels = 1;
    int bits = 8;
    int rate = 11025;
    int frames = 0;  // samples per channel
};

ClipFormat clip_format(Clip clip);
// The clip's WAVE file, made on first use and kept.
const std::string& clip_wave(Clip clip);

}  // namespace tav::data
