/*
 * Runs the program's dialogs with Qt. message maps the Icon, Buttons and Answer enums onto
 * QMessageBox values, runs the box modally and maps the pressed button back, treating any other
 * result as the way out of the question. pick_folder wraps QFileDialog, and ask_password runs a
 * PasswordForm and catches its exceptions. Each dialog uses owner_ as its parent.
 */
#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "core/paths.h"
#include "platform/platform.h"
#include "ui/password_form.h"

namespace tav::ui {

namespace {

QMessageBox::Icon to_qt(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons to_qt(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton to_qt(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Retry:
            return QMessageBox::Retry;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    // With NoButton, the test in message gives 0 and no default is set.
    return QMessageBox::NoButton;
}

// Closing the box with Escape or its title-bar button counts as the way out
// of the question: Cancel, else No, else OK.
Answer escape_answer(Buttons buttons) {
    // Example: YesNoCancel, OkCancel and RetryCancel all give Cancel; YesNo gives No.
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

}  // namespace

Answer QtDialogs::message(const std::string& text, Icon icon, Buttons buttons,
                          Answer defaultAnswer) {
    QMessageBox box(to_qt(icon), "Tavrin", to_qstring(text), to_qt(buttons), owner_.data());
    box.setTextFormat(Qt::PlainText);
    const auto preferred = to_qt(defaultAnswer);
    // The default is set only when the box has that button, so a Yes default in an OkCancel box is
    // dropped.
    if (box.standardButtons() & preferred) box.setDefaultButton(preferred);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            // Any result that is not one of the listed buttons, as when the box is closed, maps
            // through escape_answer.
            return escape_answer(buttons);
    }
}

std::optional<std::string> QtDialogs::pick_folder(const std::string& title,
                                                  const std::string& initialFolder) {
    // The initial folder is used only when it exists.
    QString start;
    if (!initialFolder.empty()) {
        // The name is resolved with find_existing and used only if it is a folder; otherwise the
        // dialog opens at its own start.
        if (auto real = platform::find_existing(initialFolder);
            real && platform::folder_exists(*real))
            start = to_qstring(*real);
    }
    const QString chosen =
        QFileDialog::getExistingDirectory(owner_.data(), to_qstring(title), start);
    // A cancelled dialog returns an empty string, which becomes nullopt.
    if (chosen.isEmpty()) return std::nullopt;
    return with_separator(from_qstring(chosen));
}

bool QtDialogs::ask_password(PasswordQuestion& question) {
    // Any exception while building or running the form gives false, as if no password were given,
    // and soundFailed stays as it was.
    try {
        PasswordForm form(question.password, question.sounds, sounds_, owner_);
        const bool given = form.ask();
        question.soundFailed = form.soundFailed();
        return given;
    } catch (...) {
        return false;
    }
}

}  // namespace tav::ui
