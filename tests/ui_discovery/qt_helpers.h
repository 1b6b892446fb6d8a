// Driving modal windows from a test: act on a window once it shows, wait for
// a condition while events run.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace tav::test {

// Processes events until `done` answers true or the time is up.
inline bool wait_for(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Acts once on the first visible window of type W, polling every 10 ms. The
// timer gives up after `timeoutMs` so a window that never shows cannot
// leave a stray action behind.
template <typename W>
void when_shown(std::function<void(W*)> act, int timeoutMs = 30000) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* target = qobject_cast<W*>(w); target && target->isVisible()) {
                timer->stop();
                timer->deleteLater();
                delete clock;
                act(target);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
}

// Makes a file the scan takes for a program: execute bits set.
inline std::string write_program(const TempFolder& folder, const std::string& rel) {
    const std::string path = folder.write(rel, "#!/bin/sh\n");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    return path;
}

}  // namespace tav::test
