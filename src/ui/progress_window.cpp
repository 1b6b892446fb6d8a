/*
 * Shows the progress of long operations in a non-modal, on-top dialog that implements Progress.
 * start() resets the stop flag, bar range and time line, then shows and raises the window.
 * set_position clamps the value, moves the bar and feeds the TimeEstimate, which restarts whenever
 * the position returns to the minimum. EventPump lets events through at most every 10 ms, so a
 * Stop click, which only sets stopRequested_, is seen by loops that poll stop_requested() and
 * pump().
 */
#include "ui/progress_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tav::ui {

namespace {
constexpr qint64 kPumpIntervalMs = 10;
}

EventPump::EventPump() {
    last_.start();
}

void EventPump::pump() {
    // Calls within 10 ms of the last pass return at once. The timer starts at construction, so
    // even the first call can be skipped.
    if (last_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents();
    last_.restart();
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint),
      message_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      time_(new QLabel(this)),
      stop_(new QPushButton(tr("Stop"), this)) {
    setWindowTitle("Tavrin");
    setModal(false);
    message_->setTextFormat(Qt::PlainText);
    time_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(bar_);
    layout->addWidget(time_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop_);
    buttons->addStretch();
    layout->addLayout(buttons);
    bar_->setTextVisible(false);
    bar_->hide();
    time_->hide();
    stop_->hide();
    // Only sets a flag: the running operation stops only when it polls stop_requested().
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
    clock_.start();
}

void ProgressWindow::set_message(const std::string& message) {
    message_->setText(
        QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size())));
    // Widen to fit the text; a shown window never gets narrower, so the
    // text of a running operation does not make it jump about.
    const QSize hint = sizeHint();
    // A hidden window takes the hint exactly, so it can shrink between operations. A shown window
    // with width 400 keeps 400 for a 350 hint and grows to 450 for a 450 hint.
    if (isHidden())
        resize(hint);
    else
        resize(std::max(width(), hint.width()), hint.height());
}

void ProgressWindow::start(int maximum, const std::string& message, bool stoppable) {
    stopRequested_ = false;
    // A negative maximum becomes 0, giving a 0..0 range, which QProgressBar shows as busy.
    bar_->setRange(0, std::max(0, maximum));
    bar_->show();
    stop_->setVisible(stoppable);
    time_->clear();
    time_->hide();
    // Position 0 is the minimum, so this also restarts the time estimate.
    set_position(0);
    set_message(message);
    show();
    raise();
    pump_.pump();
}

void ProgressWindow::show_stoppable_message(const std::string& message) {
    stopRequested_ = false;
    bar_->hide();
    time_->hide();
    stop_->show();
    set_message(message);
    show();
    raise();
    pump_.pump();
}

void ProgressWindow::step(int n) {
    // An overshoot is clamped in set_position, so stepping past the maximum stays at the maximum.
    set_position(bar_->value() + n);
}

void ProgressWindow::set_position(int position) {
    // With range 0..100, 120 becomes 100, and -5 becomes 0, which restarts the estimate.
    position = std::clamp(position, bar_->minimum(), bar_->maximum());
    bar_->setValue(position);
    if (position == bar_->minimum()) estimate_.restart(clock_.elapsed() / 1000.0);
    update_time_line();
}

void ProgressWindow::update_time_line() {
    auto line = estimate_.update(clock_.elapsed() / 1000.0, bar_->value(), bar_->minimum(),
                                 bar_->maximum());
    // With no new line, or with the bar hidden as in show_stoppable_message, the previous text
    // stays as it is.
    if (!line || bar_->isHidden()) return;
    time_->setText(QString::fromStdString(*line));
    time_->show();
}

void ProgressWindow::close() {
    hide();
    // Cleared so a stop pressed in this run is not seen by the next query.
    stopRequested_ = false;
}

void ProgressWindow::pump() {
    pump_.pump();
}

QString ProgressWindow::messageText() const {
    return message_->text();
}
QString ProgressWindow::timeText() const {
    // A hidden time line reads as empty.
    return time_->isHidden() ? QString() : time_->text();
}
bool ProgressWindow::stopButtonShown() const {
    return !stop_->isHidden();
}
bool ProgressWindow::barShown() const {
    return !bar_->isHidden();
}
int ProgressWindow::position() const {
    return bar_->value();
}

}  // namespace tav::ui
