// The security controls that the options, copy and delete dialogs place:
// a lock box, an always-ask box and the password fields. Each applies its
// click rule and saves the settings itself.
#pragma once

#include <QCheckBox>
#include <QWidget>

#include "access/access_boxes.h"
#include "core/context.h"

class QLabel;
class QLineEdit;

namespace tav::ui {

// The check box of one lock, captioned as the security page shows it.
// Unticking it needs the password; ticking it needs a password set.
class LockCheckBox : public QCheckBox {
    Q_OBJECT

public:
    LockCheckBox(Context& ctx, Lock lock, QWidget* parent = nullptr);
    Lock lock() const { return lock_; }

private:
    void boxClicked(bool ticked);

    Context& ctx_;
    Lock lock_;
    bool running_ = false;
};

// "Always request password before deleting (copying) games?": Lock::Delete
// or Lock::Copy.
class AlwaysAskCheckBox : public QCheckBox {
    Q_OBJECT

public:
    AlwaysAskCheckBox(Context& ctx, Lock lock, QWidget* parent = nullptr);

private:
    void boxClicked(bool ticked);

    Context& ctx_;
    Lock lock_;
    bool running_ = false;
};

// The password field, the "Confirm:" label and field, and the password
// sounds box with its small face. Escape is left to the dialog.
class PasswordFields : public QWidget {
    Q_OBJECT

public:
    explicit PasswordFields(Context& ctx, QWidget* parent = nullptr);

    QLineEdit* passwordField() const { return password_; }
    QLineEdit* confirmationField() const { return confirm_; }
    QLabel* confirmLabel() const { return confirmLabel_; }
    QCheckBox* soundsBox() const { return sounds_; }
    // The small face: true while it smiles.
    bool faceSmiles() const { return sounds_->isChecked(); }
    const PasswordEditor& editor() const { return editor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_editor();
    void confirmation_changed();

    Context& ctx_;
    PasswordEditor editor_;
    QLineEdit* password_ = nullptr;
    QLabel* confirmLabel_ = nullptr;
    QLineEdit* confirm_ = nullptr;
    QCheckBox* sounds_ = nullptr;
    QLabel* face_ = nullptr;
    bool updating_ = false;
};

}  // namespace tav::ui
