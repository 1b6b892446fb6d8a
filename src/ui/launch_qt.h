// The launch as the windows use it: the clipboard, and the timers of window
// supervision (1 s), random play (100 ms) and a started emulator's first
// seconds.
#pragma once

#include <QObject>
#include <QTimer>
#include <string>

#include "launch/launch_host.h"

namespace tav {
class Frontend;
}

namespace tav::ui {

// Puts plain text on the desktop's clipboard.
void copy_text_to_clipboard(const std::string& text);

// The timers the launch asks for; their ticks drive the front end's
// supervisor and random play.
class LaunchTimers : public QObject {
    Q_OBJECT
public:
    LaunchTimers(Frontend& frontend, QObject* parent = nullptr);

    void set(LaunchTimer timer, bool running);

    const QTimer& supervision_timer() const { return supervisionTimer_; }
    const QTimer& random_timer() const { return randomTimer_; }
    const QTimer& first_seconds_timer() const { return firstSecondsTimer_; }

private:
    QTimer& timer(LaunchTimer which);

    QTimer supervisionTimer_;
    QTimer randomTimer_;
    QTimer firstSecondsTimer_;
};

}  // namespace tav::ui
