// Helpers of the Qt test programs (library tavrin_qttestsupport, whose
// qt_test_main.cpp is their main): driving modal windows from a test. While
// such a program waits in test::wait_for, Qt's events run.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "support/test_support.h"

namespace tav::test {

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

// Types a name into a file dialog's name box, as a user does. selectFile()
// is no stand-in: once the box has focus it changes only the folder.
inline void type_file_name(QFileDialog* dialog, const std::string& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (edit) edit->setText(QString::fromStdString(name));
}

}  // namespace tav::test
