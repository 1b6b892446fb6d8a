/*
 * Plays the built-in WAVE clips through the default audio output. start() copies each clip's
 * samples, without the header, into samples_ once. play() maps an effect to a clip and builds a
 * fresh QBuffer and QAudioSink for it, replacing whatever was playing. release() stops the sound
 * and turns playing off. No output device, an empty clip, an unsupported format or a sink error
 * only makes the call answer false.
 */
#include "ui/qt_sounds.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "data/sound_clips.h"

namespace tav::ui {

namespace {

// Refused2 is reached only through PasswordRefusedRare; a value outside the listed effects falls
// through to Ready.
data::Clip clip_of(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::PasswordOpening:
            return data::Clip::Opening;
        case SoundEffect::PasswordAccepted:
            return data::Clip::Accepted;
        case SoundEffect::PasswordRefused:
            return data::Clip::Refused1;
        case SoundEffect::PasswordRefusedRare:
            return data::Clip::Refused2;
        case SoundEffect::HeartbeatA:
            return data::Clip::BeatA;
        case SoundEffect::HeartbeatB:
            return data::Clip::BeatB;
        case SoundEffect::Ready:
            return data::Clip::Ready;
    }
    return data::Clip::Ready;
}

QAudioFormat audio_format(const data::ClipFormat& f) {
    QAudioFormat format;
    format.setSampleRate(f.rate);
    format.setChannelCount(f.channels);
    // Only 8 bits selects unsigned bytes; 16 or any other width is read as signed 16-bit samples.
    format.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// The samples after the WAVE file's 44-byte header.
QByteArray samples_of(data::Clip clip) {
    const std::string& wave = data::clip_wave(clip);
    constexpr std::size_t kHeader = 44;
    if (wave.size() <= kHeader) return {};
    return QByteArray(wave.data() + kHeader, static_cast<qsizetype>(wave.size() - kHeader));
}

}  // namespace

QtSounds::QtSounds(QObject* parent) : QObject(parent) {}

QtSounds::~QtSounds() {
    stop_current();
}

bool QtSounds::start() {
    // A second start answers the first one's success unless release() came since; a failed start
    // leaves started_ false, so the next call tries again.
    if (started_) return !released_;
    if (QMediaDevices::defaultAudioOutput().isNull()) return false;
    for (data::Clip clip : data::kAllClips) {
        samples_[static_cast<std::size_t>(clip)] = samples_of(clip);
        // A clip of 44 bytes or fewer has no samples and fails the whole start.
        if (samples_[static_cast<std::size_t>(clip)].isEmpty()) return false;
    }
    started_ = true;
    return true;
}

bool QtSounds::play(SoundEffect effect) {
    if (!started_ || released_) return false;
    stop_current();
    const data::Clip clip = clip_of(effect);
    // The device is looked up on every play, so an output removed since start() makes this answer
    // false.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    const QAudioFormat format = audio_format(data::clip_format(clip));
    if (!device.isFormatSupported(format)) return false;
    // Buffer and sink are children of this object; stop_current() deletes them before the next
    // clip and on destruction.
    buffer_ = new QBuffer(this);
    buffer_->setData(samples_[static_cast<std::size_t>(clip)]);
    buffer_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    sink_->start(buffer_);
    if (sink_->error() != QAudio::NoError) {
        stop_current();
        return false;
    }
    return true;
}

void QtSounds::release() {
    stop_current();
    released_ = true;
}

void QtSounds::stop_current() {
    if (sink_) {
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    if (buffer_) {
        delete buffer_;
        buffer_ = nullptr;
    }
}

}  // namespace tav::ui
