/*
 * Runs the modal copy dialog: the constructor seeds the two boxes from the settings, and ask shows
 * the dialog and returns the folder field only when Start Copy accepted it, after store has
 * written both boxes back. The folder field is read-only, so browseClick is the only way to change
 * it.
 */
#include "ui/copy_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/paths.h"
#include "core/text.h"
#include "platform/platform.h"
#include "ui/access_widgets.h"
#include "ui/qt_text.h"

namespace tav::ui {

// Every widget is parented to the dialog, so Qt deletes them with it.
TCopyForm::TCopyForm(Context& ctx, const std::string& folder, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      folder_(new QLineEdit(to_qstring(folder), this)),
      browse_(new QPushButton("...", this)),
      screenshots_(new QCheckBox("Include all Screenshot (+ Cabinet + Flyer etc) files and "
                                 "maintain relative folder structure?",
                                 this)),
      confirmation_(new QCheckBox("Display copy confirmation message?", this)),
      alwaysAsk_(new AlwaysAskCheckBox(ctx, Lock::Copy, this)),
      start_(new QPushButton("&Start Copy", this)),
      cancel_(new QPushButton("&Cancel", this)) {
    setWindowTitle("Tavrin.exe - Copy Games Options");
    setModal(true);
    folder_->setReadOnly(true);
    screenshots_->setChecked(ctx.settings.copyscreenshots);
    confirmation_->setChecked(ctx.settings.copyconfirmation);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select the folder to copy the selected games to: -", this));
    layout->addLayout(folderRow);
    layout->addWidget(screenshots_);
    layout->addWidget(confirmation_);
    layout->addWidget(alwaysAsk_);
    layout->addLayout(buttons);

    // Start is the default button, so Enter in the dialog starts the copy.
    start_->setDefault(true);
    start_->setFocus();
    connect(browse_, &QPushButton::clicked, this, &TCopyForm::browseClick);
    // store runs before accept, so the settings already hold the boxes when ask returns.
    connect(start_, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // The always-ask box stores itself when clicked, so Cancel keeps it too.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TCopyForm::store() {
    ctx_.settings.copyscreenshots = screenshots_->isChecked();
    ctx_.settings.copyconfirmation = confirmation_->isChecked();
}

// The picker opens on the shown folder only when it still exists, otherwise with an empty start;
// the chosen path is trimmed and given a trailing separator before it is shown. A cancelled picker
// leaves the field unchanged.
void TCopyForm::browseClick() {
    const std::string shown = from_qstring(folder_->text());
    const std::string start = platform::folder_exists(shown) ? shown : std::string();
    if (const auto chosen =
            ctx_.dialogs.pick_folder("Select the folder to copy the games to", start))
        folder_->setText(to_qstring(with_separator(trim(*chosen))));
}

// exec blocks until Start Copy, Cancel or Escape; a rejected dialog yields nullopt and leaves the
// two boxes unsaved.
std::optional<std::string> TCopyForm::ask() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return from_qstring(folder_->text());
}

}  // namespace tav::ui
