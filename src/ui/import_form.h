// The import dialog: the file to import and the emulator whose games it
// updates, above a help text on the files the import reads.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/context.h"
#include "frontend/host.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tav::ui {

class TImportForm : public QDialog {
    Q_OBJECT

public:
    explicit TImportForm(Context& ctx, QWidget* parent = nullptr);

    // Shows the dialog modally: the file and emulator of "&Start Import", or
    // nullopt for "&Cancel" and Escape.
    std::optional<ImportRequest> ask();
    // The choice as it stands; the first entry of a field-format file's
    // list means no emulator chosen.
    ImportRequest request() const;

    // The browse button's file picker; a test puts its own in.
    std::function<QString()> chooseFile;

    QPlainTextEdit* helpText() const { return help_; }
    QLineEdit* fileEdit() const { return file_; }
    QPushButton* browseButton() const { return browse_; }
    QComboBox* emulatorList() const { return emulators_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    QStatusBar* statusBar() const { return status_; }

private:
    void fileChanged(const QString& text);
    void browseClick();

    Context& ctx_;
    QPlainTextEdit* help_;
    QLineEdit* file_;
    QPushButton* browse_;
    QComboBox* emulators_;
    QPushButton* start_;
    QPushButton* cancel_;
    QStatusBar* status_;
};

// The help text of the dialog.
QString import_help_text();

}  // namespace tav::ui
