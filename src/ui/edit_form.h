// The edit dialog: a game's descriptive values, corrected by the user.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "maintenance/game_edit.h"
#include "records/game_row.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tav::ui {

class TeditForm : public QDialog {
    Q_OBJECT

public:
    // Filled from the game; "&Apply" waits for a change.
    explicit TeditForm(const GameRow& game, QWidget* parent = nullptr);

    // Shows the dialog modally: the values of "&Apply" (texts trimmed, their
    // quotes and commas made spaces), or nullopt for "&Cancel" and Escape.
    std::optional<GameEdit> ask();
    // The values as they stand in the fields, cleaned as Apply leaves them.
    GameEdit values() const;

    // In the order of the dialog: description, manufacturer, year, parent
    // ROM, genre, category, driver, resolution, version added, BIOS, ROM set.
    QLineEdit* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    static constexpr int kFieldCount = 11;
    QCheckBox* cloneBox() const { return clone_; }
    QCheckBox* adultBox() const { return adult_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    std::array<QLineEdit*, kFieldCount> fields_{};
    QCheckBox* clone_;
    QCheckBox* adult_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

}  // namespace tav::ui
