/*
 * Runs the modal delete dialog. The two text lines and the delete button's caption come from
 * DeleteDialogText, while the four boxes and the deleted-games folder come from the settings.
 * store writes all five back only when the delete button accepts, and ask reports whether that
 * happened; Cancel and Escape leave these five settings as they were.
 */
#include "ui/delete_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/config_files.h"
#include "core/text.h"
#include "platform/platform.h"
#include "ui/access_widgets.h"
#include "ui/qt_text.h"

namespace tav::ui {

// The folder field shows the stored text as is; browseClick resolves it with resolve_path only for
// its existence test.
TDeleteForm::TDeleteForm(Context& ctx, const DeleteDialogText& text, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      first_(new QLabel(to_qstring(text.firstLine), this)),
      second_(new QLabel(to_qstring(text.secondLine), this)),
      copyFirst_(new QCheckBox("Copy game files prior to deletion into the \"Deleted Games "
                               "Folder\" specified below ?",
                               this)),
      folder_(new QLineEdit(to_qstring(ctx.settings.deletedgamesfolder), this)),
      browse_(new QPushButton("...", this)),
      readOnly_(new QCheckBox("Force deletion of read only game files?", this)),
      confirmation_(new QCheckBox("Display deletion confirmation message?", this)),
      screenshots_(new QCheckBox("Delete associated Screenshot files?", this)),
      alwaysAsk_(new AlwaysAskCheckBox(ctx, Lock::Delete, this)),
      delete_(new QPushButton(to_qstring(text.button), this)),
      cancel_(new QPushButton("&Cancel", this)) {
    setWindowTitle("Tavrin.exe : Delete Selected Games");
    setModal(true);
    // Read-only, so only browseClick changes the folder.
    folder_->setReadOnly(true);
    copyFirst_->setChecked(ctx.settings.deletecopyfirst);
    readOnly_->setChecked(ctx.settings.deletereadonly);
    confirmation_->setChecked(ctx.settings.deleteconfirmation);
    screenshots_->setChecked(ctx.settings.deletescreenshots);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("Deleted Games Folder: -", this));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(delete_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first_);
    layout->addWidget(second_);
    layout->addWidget(copyFirst_);
    layout->addLayout(folderRow);
    layout->addWidget(readOnly_);
    layout->addWidget(confirmation_);
    layout->addWidget(screenshots_);
    layout->addWidget(alwaysAsk_);
    layout->addLayout(buttons);

    connect(browse_, &QPushButton::clicked, this, &TDeleteForm::browseClick);
    // store runs before accept, so the settings are updated by the time ask returns true.
    connect(delete_, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The folder is taken from the field, which holds either the stored value or what
// choose_deleted_games_folder returned.
void TDeleteForm::store() {
    Settings& s = ctx_.settings;
    s.deletecopyfirst = copyFirst_->isChecked();
    s.deletereadonly = readOnly_->isChecked();
    s.deleteconfirmation = confirmation_->isChecked();
    s.deletescreenshots = screenshots_->isChecked();
    s.deletedgamesfolder = from_qstring(folder_->text());
}

// Tests the resolved form of the trimmed folder for existence, but opens the picker on the
// unresolved text, or with an empty start when it is missing. The pick then goes through
// choose_deleted_games_folder; when that returns nullopt, as with a cancelled picker, the field
// keeps its text.
void TDeleteForm::browseClick() {
    const std::string current = trim(from_qstring(folder_->text()));
    const std::string start =
        platform::folder_exists(resolve_path(ctx_, current)) ? current : std::string();
    const auto chosen = ctx_.dialogs.pick_folder("Select the deleted games folder", start);
    if (!chosen) return;
    if (const auto folder = choose_deleted_games_folder(ctx_, *chosen))
        folder_->setText(to_qstring(*folder));
}

// True only when the delete button closed the dialog, after store has run.
bool TDeleteForm::ask() {
    return exec() == QDialog::Accepted;
}

}  // namespace tav::ui
