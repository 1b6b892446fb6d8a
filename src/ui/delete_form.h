// The delete dialog: the question, the copy-first box with the deleted-games
// folder and its browse button, the read-only, confirmation and picture
// boxes and the always-ask box.
#pragma once

#include <QDialog>

#include "core/context.h"
#include "maintenance/game_delete.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tav::ui {

class AlwaysAskCheckBox;

class TDeleteForm : public QDialog {
    Q_OBJECT

public:
    TDeleteForm(Context& ctx, const DeleteDialogText& text, QWidget* parent = nullptr);

    // Shows the dialog modally: true for the delete button (the boxes and
    // the folder are stored into the settings), false for "&Cancel" and Escape.
    bool ask();
    // The delete button: the boxes and the folder into the settings.
    void store();

    QLabel* firstLine() const { return first_; }
    QLabel* secondLine() const { return second_; }
    QCheckBox* copyFirstBox() const { return copyFirst_; }
    QLineEdit* folderEdit() const { return folder_; }
    QPushButton* browseButton() const { return browse_; }
    QCheckBox* readOnlyBox() const { return readOnly_; }
    QCheckBox* confirmationBox() const { return confirmation_; }
    QCheckBox* screenshotsBox() const { return screenshots_; }
    AlwaysAskCheckBox* alwaysAskBox() const { return alwaysAsk_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void browseClick();

    Context& ctx_;
    QLabel* first_;
    QLabel* second_;
    QCheckBox* copyFirst_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QCheckBox* readOnly_;
    QCheckBox* confirmation_;
    QCheckBox* screenshots_;
    AlwaysAskCheckBox* alwaysAsk_;
    QPushButton* delete_;
    QPushButton* cancel_;
};

}  // namespace tav::ui
