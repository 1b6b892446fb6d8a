#include "ui/launch_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace tav::ui {

namespace {
constexpr int kSupervisionMs = 1000;
constexpr int kRandomTickMs = 100;
}  // namespace

void copy_text_to_clipboard(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QtLaunchHost::QtLaunchHost(Context& ctx, QWidget* frontEnd, QObject* parent)
    : QObject(parent), frontEnd_(frontEnd), launcher_(ctx, *this), random_(ctx, *this, launcher_) {
    supervisionTimer_.setInterval(kSupervisionMs);
    randomTimer_.setInterval(kRandomTickMs);
    connect(&supervisionTimer_, &QTimer::timeout, this, [this] { launcher_.supervisor().tick(); });
    connect(&randomTimer_, &QTimer::timeout, this, [this] { random_.tick(); });
}

void QtLaunchHost::copy_game_run_parameters() {
    if (const auto text = launcher_.game_run_parameters_text()) copy_text_to_clipboard(*text);
}

void QtLaunchHost::minimise_front_end() {
    if (frontEnd_) frontEnd_->showMinimized();
}

void QtLaunchHost::restore_front_end() {
    if (!frontEnd_) return;
    frontEnd_->showNormal();
    frontEnd_->raise();
    frontEnd_->activateWindow();
}

void QtLaunchHost::set_supervision_timer(bool running) {
    if (running)
        supervisionTimer_.start();
    else
        supervisionTimer_.stop();
}

void QtLaunchHost::set_random_timer(bool running) {
    if (running)
        randomTimer_.start();
    else
        randomTimer_.stop();
}

}  // namespace tav::ui
