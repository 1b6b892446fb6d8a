/*
 * Connects the launch's timer requests to Qt. The constructor makes three timers with fixed
 * intervals, and each one calls one tick of the front end on timeout. They are started and stopped
 * only through set. The clipboard helper puts UTF-8 text on the application clipboard.
 */
#include "ui/launch_qt.h"

#include <QClipboard>
#include <QGuiApplication>

#include "frontend/frontend.h"

namespace tav::ui {

namespace {

constexpr int kSupervisionMs = 1000;
constexpr int kRandomTickMs = 100;

}  // namespace

void copy_text_to_clipboard(const std::string& text) {
    // Without a clipboard, nothing happens.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The lambdas keep a reference to frontend, so it must outlive this object for as long as any
// timer may fire.
LaunchTimers::LaunchTimers(Frontend& frontend, QObject* parent) : QObject(parent) {
    supervisionTimer_.setInterval(kSupervisionMs);
    randomTimer_.setInterval(kRandomTickMs);
    // QTimer takes milliseconds, so kLaunchWatchTick's count is used in that unit.
    firstSecondsTimer_.setInterval(static_cast<int>(kLaunchWatchTick.count()));
    connect(&supervisionTimer_, &QTimer::timeout, this,
            [&frontend] { frontend.launcher().supervisor().tick(); });
    connect(&randomTimer_, &QTimer::timeout, this, [&frontend] { frontend.random_play().tick(); });
    connect(&firstSecondsTimer_, &QTimer::timeout, this,
            [&frontend] { frontend.launcher().watch_tick(); });
}

// FirstSeconds, and any value outside the enum, fall through to the first-seconds timer.
QTimer& LaunchTimers::timer(LaunchTimer which) {
    switch (which) {
        case LaunchTimer::Supervision:
            return supervisionTimer_;
        case LaunchTimer::RandomCountdown:
            return randomTimer_;
        case LaunchTimer::FirstSeconds:
            break;
    }
    return firstSecondsTimer_;
}

void LaunchTimers::set(LaunchTimer timer, bool running) {
    QTimer& t = this->timer(timer);
    // Starting a timer that is already running restarts its interval.
    if (running)
        t.start();
    else
        t.stop();
}

}  // namespace tav::ui
