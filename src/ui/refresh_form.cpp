/*
 * A modal dialog with two buttons; each button stores its RefreshChoice and accepts, and every
 * non-spontaneous show resets the choice to Cancelled.
 */
#include "ui/refresh_form.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tav::ui {

TrefreshForm::TrefreshForm(QWidget* parent)
    : QDialog(parent),
      emulatorsAndGames_(new QPushButton("Scan for new Emulators and Games", this)),
      gamesOnly_(new QPushButton("Scan for new Games only", this)) {
    setWindowTitle("Tavrin: Refresh Options");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(emulatorsAndGames_);
    layout->addWidget(gamesOnly_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(emulatorsAndGames_, &QPushButton::clicked, this,
            [this] { choose(RefreshChoice::EmulatorsAndGames); });
    connect(gamesOnly_, &QPushButton::clicked, this, [this] { choose(RefreshChoice::GamesOnly); });
}

// exec() blocks until a button or Escape closes the dialog, so the answer is Cancelled unless
// choose() ran.
RefreshChoice TrefreshForm::ask() {
    exec();
    return choice_;
}

void TrefreshForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as a restore, keep the current choice and focus.
    if (event->spontaneous()) return;
    choice_ = RefreshChoice::Cancelled;
    // Enter scans for games only, the quick and usual choice.
    gamesOnly_->setDefault(true);
    gamesOnly_->setFocus();
}

// The choice is stored before accept() so that ask() reads it once exec() returns.
void TrefreshForm::choose(RefreshChoice choice) {
    choice_ = choice;
    accept();
}

}  // namespace tav::ui
