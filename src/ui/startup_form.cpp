/*
 * Builds the splash window, a large bold title over a progress bar and a sound check box, and lets
 * the catalogue load drive it as its Progress sink. start resets the bar's range, while step and
 * set_position move it only within that range. Closing the window sets the shared loadcancelled
 * flag, which stop_requested reports back to the loading loops. The sound check box stays hidden
 * until show_sound_check_box is called, and one user click passes the new state to onSoundToggled
 * and hides the box again.
 */
#include "ui/startup_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "core/storage.h"
#include "ui/qt_dialogs.h"

namespace tav::ui {

TstartupForm::TstartupForm(Context& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      ctx_(ctx),
      title_(new QLabel("Tavrin.exe - Emulator Frontend", this)),
      bar_(new QProgressBar(this)),
      sound_(new QCheckBox("&Play startup sound effects?", this)) {
    setWindowTitle("Tavrin");
    auto* layout = new QVBoxLayout(this);
    title_->setAlignment(Qt::AlignCenter);
    QFont big = title_->font();
    // The title is half as large again as the label's default, so a 10-point font becomes 15
    // points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title_->setFont(big);
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(sound_);
    bar_->setTextVisible(false);
    bar_->setRange(0, kSplashProgressMax);
    bar_->setMinimumWidth(360);
    // The box starts hidden and disabled; only show_sound_check_box brings it up.
    hide_sound_check_box();
    // clicked comes only from the user, not from setChecked, and onSoundToggled may be left empty,
    // hence the check; the box hides after one answer.
    connect(sound_, &QCheckBox::clicked, this, [this](bool checked) {
        if (onSoundToggled) onSoundToggled(checked);
        hide_sound_check_box();
    });
}

void TstartupForm::begin() {
    // The range is reset here because an earlier start may have left a different maximum.
    bar_->setRange(0, kSplashProgressMax);
    bar_->setValue(0);
    show();
    raise();
}

void TstartupForm::finish() {
    hide();
}

void TstartupForm::show_sound_check_box(bool checked) {
    // The box's signals are held while its state is set, so showing it is never taken as the
    // user's choice.
    const QSignalBlocker quiet(sound_);
    sound_->setChecked(checked);
    sound_->setEnabled(true);
    sound_->show();
}

void TstartupForm::hide_sound_check_box() {
    sound_->setEnabled(false);
    sound_->hide();
}

void TstartupForm::start(int maximum, const std::string&, bool) {
    // A negative maximum becomes 0, giving an empty range; the message and stoppable are not used,
    // since closing the splash is always the way to stop.
    bar_->setRange(0, std::max(0, maximum));
    bar_->setValue(0);
}

void TstartupForm::show_stoppable_message(const std::string&) {}

void TstartupForm::step(int n) {
    // Steps go through set_position's clamp, so after start(100) at 95, step(10) leaves the bar at
    // 100.
    set_position(bar_->value() + n);
}

void TstartupForm::set_position(int position) {
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
}

void TstartupForm::closeEvent(QCloseEvent* event) {
    // The user closed the splash: the loading loops see this and stop, and
    // the start-up then ends the program.
    ctx_.flags.loadcancelled = true;
    event->accept();
}

}  // namespace tav::ui
