// The sound engine: the built-in clips played through Qt Multimedia on one
// channel, a new clip cutting off the one still playing. Without a sound
// output (a machine without audio, the tests) it fails quietly.
#pragma once

#include <QByteArray>
#include <QObject>
#include <array>
#include <memory>

#include "core/sounds.h"

class QAudioSink;
class QBuffer;

namespace tav::ui {

class QtSounds : public QObject, public SoundEffects {
    Q_OBJECT

public:
    explicit QtSounds(QObject* parent = nullptr);
    ~QtSounds() override;

    bool start() override;
    bool play(SoundEffect effect) override;
    void release() override;

    bool started() const { return started_; }
    bool released() const { return released_; }

private:
    void stop_current();

    std::array<QByteArray, 7> samples_;  // the clips' PCM data, by data::Clip
    QAudioSink* sink_ = nullptr;
    QBuffer* buffer_ = nullptr;
    bool started_ = false;
    bool released_ = false;
};

}  // namespace tav::ui
