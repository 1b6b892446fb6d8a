/*
 * Builds each clip's WAVE file from a small table of notes. recipe picks the format and notes for
 * a clip. synthesise mixes sine tones with an octave overtone into samples between -1 and 1.
 * wave_file writes a 44-byte RIFF header followed by those samples, quantised to 8 or 16 bits and
 * repeated on each channel. clip_wave builds all seven files together on its first call and hands
 * out references to the kept strings. clip_format only evaluates the recipe and never synthesises.
 */
#include "data/sound_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tav::data {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;     // seconds
    double length;    // seconds
    double from;      // Hz at its start
    double to;        // Hz at its end (a slide when it differs)
    double loudness;  // 0 to 1
};

struct Recipe {
    ClipFormat format;
    std::vector<Note> notes;
    double brightness;  // share of the octave overtone: a fuller or a purer tone
};

// Lengths as the clips' roles ask for: a beat is a blip, the jingle takes
// a couple of seconds.
ClipFormat format_of(int channels, int bits, int rate, double seconds) {
    // Frames are rounded to the nearest whole sample: BeatA's 0.07 s at 11025 Hz is 771.75, which
    // becomes 772 frames.
    return {channels, bits, rate, static_cast<int>(std::lround(seconds * rate))};
}

Recipe recipe(Clip clip) {
    switch (clip) {
        case Clip::BeatA:
            return {format_of(1, 8, 11025, 0.07), {{0, 0.07, 110, 70, 1.0}}, 0.2};
        case Clip::BeatB:
            return {format_of(1, 8, 11025, 0.07), {{0, 0.07, 82, 55, 1.0}}, 0.2};
        case Clip::Ready:
            // A rising major arpeggio and a held chord.
            return {format_of(1, 8, 11025, 2.26),
                    {{0.00, 0.22, 523.3, 523.3, 0.5},
                     {0.20, 0.22, 659.3, 659.3, 0.5},
                     {0.40, 0.22, 784.0, 784.0, 0.5},
                     {0.60, 1.66, 1046.5, 1046.5, 0.45},
                     {0.60, 1.66, 784.0, 784.0, 0.3},
                     {0.60, 1.66, 659.3, 659.3, 0.3}},
                    0.3};
        case Clip::Refused2:
            // Two falling "wah"s.
            return {format_of(2, 16, 11025, 1.68),
                    {{0.00, 0.70, 392.0, 330.0, 0.7}, {0.75, 0.93, 330.0, 220.0, 0.7}},
                    0.5};
        case Clip::Refused1:
            // A buzzer sinking in three steps.
            return {format_of(1, 8, 8000, 2.03),
                    {{0.00, 0.55, 220.0, 220.0, 0.6},
                     {0.65, 0.55, 196.0, 196.0, 0.6},
                     {1.30, 0.73, 174.6, 130.8, 0.6}},
                    0.8};
        case Clip::Opening:
            // A questioning upward slide.
            return {format_of(1, 8, 11025, 1.38),
                    {{0.00, 0.60, 330.0, 494.0, 0.6}, {0.65, 0.73, 440.0, 660.0, 0.6}},
                    0.3};
        case Clip::Accepted:
            return {format_of(2, 16, 11025, 1.22),
                    {{0.00, 0.30, 587.3, 587.3, 0.5},
                     {0.28, 0.30, 740.0, 740.0, 0.5},
                     {0.56, 0.66, 880.0, 880.0, 0.5},
                     {0.56, 0.66, 587.3, 587.3, 0.3}},
                    0.25};
    }
    // A value outside the enum gets an empty recipe: the default format with zero frames, no notes
    // and brightness 0, so its wave is just a header.
    return {};
}

// The mixed samples, -1 to 1, one per frame.
std::vector<double> synthesise(const Recipe& r) {
    const int rate = r.format.rate;
    std::vector<double> mix(static_cast<std::size_t>(r.format.frames), 0.0);
    for (const Note& note : r.notes) {
        // Note positions truncate: BeatA's note starts at sample 0 and runs 771 samples (0.07 ×
        // 11025 = 771.75), one short of its 772 frames.
        const int first = static_cast<int>(note.start * rate);
        const int count = static_cast<int>(note.length * rate);
        double phase = 0;
        // The frame bound keeps a note that would run past the clip's end from writing outside the
        // buffer.
        for (int i = 0; i < count && first + i < r.format.frames; ++i) {
            const double t = static_cast<double>(i) / count;
            // The frequency slides linearly from `from` to `to`. Phase is accumulated sample by
            // sample rather than computed from t, so the slide has no jumps.
            const double freq = note.from + (note.to - note.from) * t;
            phase += 2 * kPi * freq / rate;
            // A short attack and a decay to silence, so no note clicks.
            const double attack = std::min(1.0, i / (0.005 * rate));
            // The decay reaches 0 only as t approaches 1, so each note fades out by its own end.
            const double envelope = attack * std::pow(1.0 - t, 1.5);
            const double tone =
                (1 - r.brightness) * std::sin(phase) + r.brightness * std::sin(2 * phase);
            mix[static_cast<std::size_t>(first + i)] += note.loudness * envelope * tone;
        }
    }
    // Overlapping notes can sum past 1: Ready's held chord peaks at 0.45 + 0.3 + 0.3. Clamping
    // keeps the quantised samples inside their range.
    for (double& v : mix) v = std::clamp(v, -1.0, 1.0);
    return mix;
}

// Writes `bytes` bytes of `value`, low byte first, as RIFF fields require.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string wave_file(const Recipe& r) {
    const ClipFormat& f = r.format;
    const int bytesPerSample = f.bits / 8;
    // For example, Refused2 has 18522 frames × 2 channels × 2 bytes, giving 74088 bytes.
    const auto dataSize = static_cast<std::uint32_t>(f.frames * f.channels * bytesPerSample);
    std::string out;
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (24) and
    // the data header (8), giving 36, plus the samples.
    put(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(f.channels), 2);
    put(out, static_cast<std::uint32_t>(f.rate), 4);
    // Byte rate, then block align (bytes per frame across all channels).
    put(out, static_cast<std::uint32_t>(f.rate * f.channels * bytesPerSample), 4);
    put(out, static_cast<std::uint32_t>(f.channels * bytesPerSample), 2);
    put(out, static_cast<std::uint32_t>(f.bits), 2);
    out += "data";
    put(out, dataSize, 4);
    for (double v : synthesise(r)) {
        for (int c = 0; c < f.channels; ++c) {
            if (f.bits == 8) {
                // 8-bit samples are unsigned, silence at 128.
                put(out, static_cast<std::uint32_t>(std::lround(128 + v * 127)), 1);
            } else {
                // Signed 16-bit samples are written as their two's-complement bytes through the
                // uint16 cast.
                const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
                put(out, static_cast<std::uint16_t>(s), 2);
            }
        }
    }
    return out;
}

}  // namespace

ClipFormat clip_format(Clip clip) {
    return recipe(clip).format;
}

const std::string& clip_wave(Clip clip) {
    // call_once makes concurrent first callers wait for a single build. The returned references
    // stay valid for the program's lifetime.
    static std::once_flag made;
    static std::array<std::string, kAllClips.size()> waves;
    std::call_once(made, [] {
        for (std::size_t i = 0; i < kAllClips.size(); ++i)
            waves[i] = wave_file(recipe(kAllClips[i]));
    });
    // Indexing by the enum's value works because kAllClips lists the clips in declaration order.
    return waves[static_cast<std::size_t>(clip)];
}

}  // namespace tav::data
