// The refresh dialog: what the Refresh command scans for.
#pragma once

#include <QDialog>

#include "frontend/host.h"

class QPushButton;

namespace tav::ui {

class TrefreshForm : public QDialog {
    Q_OBJECT

public:
    explicit TrefreshForm(QWidget* parent = nullptr);

    // Cancelled until a button is pressed; Escape leaves it so.
    RefreshChoice choice() const { return choice_; }
    // Shows the dialog modally and answers the choice.
    RefreshChoice ask();

    QPushButton* emulatorsAndGamesButton() const { return emulatorsAndGames_; }
    QPushButton* gamesOnlyButton() const { return gamesOnly_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(RefreshChoice choice);

    QPushButton* emulatorsAndGames_;
    QPushButton* gamesOnly_;
    RefreshChoice choice_ = RefreshChoice::Cancelled;
};

}  // namespace tav::ui
