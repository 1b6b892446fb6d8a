/*
 * Security controls that apply their click rules through the access functions and show the
 * outcome. Each check box sets its tick to what the rule returns rather than to the click, with a
 * running_ flag against re-entry. PasswordFields drives a PasswordEditor: focus on the password
 * field starts editing, and changes to the confirmation are handed to the editor. show_editor
 * copies the editor's state back into the fields under an updating_ flag, so the widgets' own text
 * and focus changes are not taken as user input.
 */
#include "ui/access_widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "config/settings.h"
#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// Draws a 24-pixel yellow face. Qt arc angles are in sixteenths of a degree, counter-clockwise
// from three o'clock, so 200 to 340 degrees is the lower curve of a smile and 20 to 160 degrees,
// drawn low in the face, is a frown.
QPixmap small_face(bool smiling) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 210, 60));
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QRectF(0.5, 0.5, 23, 23));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(7, 7, 3, 3));
    p.drawEllipse(QRectF(14, 7, 3, 3));
    p.setBrush(Qt::NoBrush);
    if (smiling)
        p.drawArc(QRectF(6, 8, 12, 10), 200 * 16, 140 * 16);
    else
        p.drawArc(QRectF(6, 15, 12, 8), 20 * 16, 140 * 16);
    return pm;
}

}  // namespace

LockCheckBox::LockCheckBox(Context& ctx, Lock lock, QWidget* parent)
    : QCheckBox(to_qstring(lock_caption(lock)), parent), ctx_(ctx), lock_(lock) {
    setChecked(lock_flag(ctx.settings, lock));
    connect(this, &QCheckBox::clicked, this, &LockCheckBox::boxClicked);
}

void LockCheckBox::boxClicked(bool ticked) {
    // setChecked below does not click again; the flag also stops a click
    // that arrives while the password window is open.
    if (running_) return;
    running_ = true;
    // The rule may refuse the change, so the box shows what lock_box_clicked returns rather than
    // the tick the user gave.
    setChecked(lock_box_clicked(ctx_, lock_, ticked));
    running_ = false;
}

AlwaysAskCheckBox::AlwaysAskCheckBox(Context& ctx, Lock lock, QWidget* parent)
    : QCheckBox(lock == Lock::Copy ? kCopyAlwaysAskCaption : kDeleteAlwaysAskCaption, parent),
      ctx_(ctx),
      lock_(lock) {
    // A lock with no always-ask setting gets a null flag and shows unticked.
    const bool* flag = always_ask_flag(ctx.settings, lock);
    setChecked(flag && *flag);
    connect(this, &QCheckBox::clicked, this, &AlwaysAskCheckBox::boxClicked);
}

void AlwaysAskCheckBox::boxClicked(bool ticked) {
    if (running_) return;
    running_ = true;
    setChecked(always_ask_box_clicked(ctx_, lock_, ticked));
    running_ = false;
}

PasswordFields::PasswordFields(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), editor_(ctx) {
    password_ = new QLineEdit(this);
    password_->setMaxLength(PasswordEditor::max_length());
    confirmLabel_ = new QLabel("Confirm:", this);
    confirm_ = new QLineEdit(this);
    confirm_->setMaxLength(PasswordEditor::max_length());
    sounds_ = new QCheckBox(kPasswordSoundsCaption, this);
    face_ = new QLabel(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Password:", this), 0, 0);
    layout->addWidget(password_, 0, 1);
    layout->addWidget(confirmLabel_, 1, 0);
    layout->addWidget(confirm_, 1, 1);
    layout->addWidget(sounds_, 2, 0, 1, 2);
    layout->addWidget(face_, 2, 2);

    password_->installEventFilter(this);
    confirm_->installEventFilter(this);
    connect(confirm_, &QLineEdit::textChanged, this, &PasswordFields::confirmation_changed);
    // Each click saves the settings at once and redraws the face to match.
    connect(sounds_, &QCheckBox::clicked, this, [this](bool on) {
        ctx_.settings.passwordsounds = on;
        save_settings(ctx_);
        face_->setPixmap(small_face(on));
    });

    sounds_->setChecked(ctx.settings.passwordsounds);
    face_->setPixmap(small_face(ctx.settings.passwordsounds));
    // The editor is opened before the first show_editor so that the fields start from its state.
    editor_.open();
    show_editor();
}

void PasswordFields::show_editor() {
    // setText and clear fire textChanged and may move focus; updating_ makes confirmation_changed
    // and the focus filter ignore them.
    updating_ = true;
    password_->setText(to_qstring(editor_.password_text()));
    confirmLabel_->setVisible(editor_.confirmation_visible());
    confirm_->setVisible(editor_.confirmation_visible());
    confirm_->clear();
    updating_ = false;
}

void PasswordFields::confirmation_changed() {
    // The confirmation is only checked while the editor is editing; when the check ends editing,
    // the fields are redrawn from the editor.
    if (updating_ || !editor_.editing()) return;
    editor_.confirmation_changed(from_qstring(password_->text()), from_qstring(confirm_->text()));
    if (!editor_.editing()) show_editor();
}

bool PasswordFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !updating_) {
        // Focus entering the password field while not editing asks the editor to start; the fields
        // are refreshed only if it is then editing.
        if (watched == password_ && !editor_.editing()) {
            // The field stays off while the password window is up.
            password_->setEnabled(false);
            editor_.enter_password_field();
            password_->setEnabled(true);
            if (editor_.editing()) show_editor();
        } else if (watched == confirm_) {
            confirmation_changed();
        }
    }
    // The base filter's result is returned, so the focus event still reaches the field.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav::ui
