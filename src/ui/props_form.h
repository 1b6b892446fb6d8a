// The properties window of a game: where the game and what belongs to it
// lie on disk, its size and date, and its information text. Modal; "OK"
// and Escape close it.
#pragma once

#include <QDialog>
#include <vector>

#include "info/game_properties.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tav::ui {

class TpropsForm : public QDialog {
    Q_OBJECT

public:
    explicit TpropsForm(const GameProperties& properties, QWidget* parent = nullptr);

    // The value boxes, one per label in the window's order.
    const std::vector<QLineEdit*>& values() const { return values_; }
    const std::vector<QLabel*>& labels() const { return labels_; }
    QLabel* note() const { return note_; }
    QPlainTextEdit* information() const { return information_; }
    QPushButton* okButton() const { return ok_; }

private:
    std::vector<QLabel*> labels_;
    std::vector<QLineEdit*> values_;
    QLabel* note_;
    QPlainTextEdit* information_;
    QPushButton* ok_;
};

}  // namespace tav::ui
