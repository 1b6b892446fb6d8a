// The built-in clips: each is a WAVE file that reads back with the format
// and length its role asks for.
#include "data/sound_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace tav::data {
namespace {

// Reads `bytes` bytes from `at` as an unsigned little-endian number, walking from the highest byte
// down and shifting the value left by 8 at each step; for example bytes 0x44, 0xAC give 0xAC44 =
// 44100. `at + bytes` must lie within `s`.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// The fmt fields and the data chunk of one WAVE file. They stay zero or empty when their chunk is
// not found, so a missing chunk fails the comparisons in the tests.
struct Parsed {
    int format = 0, channels = 0, rate = 0, byteRate = 0, align = 0, bits = 0;
    std::size_t dataSize = 0;
    std::string data;
};

// Walks the chunks as any WAVE reader would.
Parsed parse(const std::string& wave) {
    Parsed p;
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The RIFF size counts everything after the 8 bytes of "RIFF" and the size field itself.
    EXPECT_EQ(le(wave, 4, 4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 4), "WAVE");
    std::size_t at = 12;
    // Each chunk starts with an 8-byte header, a four-letter id and a little-endian size, so the
    // walk stops once fewer than 8 bytes remain.
    while (at + 8 <= wave.size()) {
        const std::string id = wave.substr(at, 4);
        const std::size_t size = le(wave, at + 4, 4);
        if (id == "fmt ") {
            p.format = static_cast<int>(le(wave, at + 8, 2));
            p.channels = static_cast<int>(le(wave, at + 10, 2));
            p.rate = static_cast<int>(le(wave, at + 12, 4));
            p.byteRate = static_cast<int>(le(wave, at + 16, 4));
            p.align = static_cast<int>(le(wave, at + 20, 2));
            p.bits = static_cast<int>(le(wave, at + 22, 2));
        } else if (id == "data") {
            p.dataSize = size;
            // substr stops at the end of the string, so a data chunk whose size claims more than
            // the file holds yields fewer bytes than dataSize; the ASSERT_EQ in the test catches
            // that.
            p.data = wave.substr(at + 8, size);
        }
        // Chunks are padded to an even length: a chunk of size 7 moves `at` on by 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    return p;
}

TEST(SoundClips, EachReadsBackWithItsRolesFormatAndLength) {
    struct Expected {
        Clip clip;
        int channels, bits, rate;
        double seconds;
    };
    // Expected channels, bits, sample rate and length in seconds for each clip.
    const Expected table[] = {
        {Clip::BeatA, 1, 8, 11025, 0.07},     {Clip::BeatB, 1, 8, 11025, 0.07},
        {Clip::Ready, 1, 8, 11025, 2.26},     {Clip::Refused2, 2, 16, 11025, 1.68},
        {Clip::Refused1, 1, 8, 8000, 2.03},   {Clip::Opening, 1, 8, 11025, 1.38},
        {Clip::Accepted, 2, 16, 11025, 1.22},
    };
    for (const Expected& e : table) {
        // The clip's enum value is printed with any failure, so a failing row can be told apart.
        SCOPED_TRACE(static_cast<int>(e.clip));
        const Parsed p = parse(clip_wave(e.clip));
        EXPECT_EQ(p.format, 1);  // PCM
        EXPECT_EQ(p.channels, e.channels);
        EXPECT_EQ(p.bits, e.bits);
        EXPECT_EQ(p.rate, e.rate);
        // Block align is the bytes in one frame: 2 channels of 16 bits give 4.
        EXPECT_EQ(p.align, e.channels * e.bits / 8);
        EXPECT_EQ(p.byteRate, e.rate * p.align);
        ASSERT_EQ(p.data.size(), p.dataSize);
        // Length is data bytes over bytes per second. For Accepted, 2 channels × 2 bytes × 11025
        // gives 44100 bytes a second, so 1.22 s is about 53802 bytes.
        const double seconds = static_cast<double>(p.dataSize) / p.byteRate;
        EXPECT_NEAR(seconds, e.seconds, 0.001);
    }
}

TEST(SoundClips, EachIsHeardAndFadesToSilence) {
    for (Clip clip : kAllClips) {
        SCOPED_TRACE(static_cast<int>(clip));
        const ClipFormat f = clip_format(clip);
        const Parsed p = parse(clip_wave(clip));
        const int bytes = f.bits / 8;
        // Returns the first channel of a frame as a value of about -1 to 1. 8-bit samples are
        // unsigned around 128 and 16-bit samples are signed.
        auto sample = [&](std::size_t frame) {
            const std::size_t at = frame * static_cast<std::size_t>(f.channels * bytes);
            // For example byte 192 gives (192 - 128) / 128 = 0.5.
            if (bytes == 1) return (static_cast<unsigned char>(p.data[at]) - 128) / 128.0;
            return static_cast<std::int16_t>(le(p.data, at, 2)) / 32768.0;
        };
        double loudest = 0;
        // The peak is taken over the frame count that clip_format reports, not over the size of
        // the parsed data.
        for (int i = 0; i < f.frames; ++i)
            loudest = std::max(loudest, std::abs(sample(static_cast<std::size_t>(i))));
        EXPECT_GT(loudest, 0.2);
        // No click at the end.
        EXPECT_LT(std::abs(sample(static_cast<std::size_t>(f.frames - 1))), 0.05);
    }
}

}  // namespace
}  // namespace tav::data
