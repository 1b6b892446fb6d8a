// The copy dialog: the target folder with its browse button, the picture and
// confirmation boxes and the always-ask box.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/context.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tav::ui {

class AlwaysAskCheckBox;

class TCopyForm : public QDialog {
    Q_OBJECT

public:
    // Opens on `folder` (the remembered target, or the desktop when it is gone).
    TCopyForm(Context& ctx, const std::string& folder, QWidget* parent = nullptr);

    // Shows the dialog modally: the folder of "&Start Copy" (the boxes are
    // stored into the settings), nullopt for "&Cancel" and Escape.
    std::optional<std::string> ask();
    // "&Start Copy": the boxes into the settings.
    void store();

    QLineEdit* folderEdit() const { return folder_; }
    QPushButton* browseButton() const { return browse_; }
    QCheckBox* screenshotsBox() const { return screenshots_; }
    QCheckBox* confirmationBox() const { return confirmation_; }
    AlwaysAskCheckBox* alwaysAskBox() const { return alwaysAsk_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void browseClick();

    Context& ctx_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QCheckBox* screenshots_;
    QCheckBox* confirmation_;
    AlwaysAskCheckBox* alwaysAsk_;
    QPushButton* start_;
    QPushButton* cancel_;
};

}  // namespace tav::ui
