/*
 * Builds the modal import dialog and turns its fields into an ImportRequest. Typing a path, or
 * picking one with the browse button, goes through fileChanged. It refills the emulator list and
 * enables the list and the start button only while the path names an existing file. Start accepts
 * the dialog and cancel rejects it; ask then reads the choice through request. The from-file entry
 * heads the list only for files that is_datafile rejects, and request leaves the emulator at its
 * default when that entry is chosen.
 */
#include "ui/import_form.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/text.h"
#include "maintenance/game_data_import.h"
#include "maintenance/import_formats.h"
#include "platform/platform.h"
#include "ui/qt_text.h"

namespace tav::ui {

// One static plain-text string with no markup; the constructor shows it read-only above the
// fields.
QString import_help_text() {
    return QStringLiteral(
        "Import Game Details\n"
        "\n"
        "Tavrin.exe learns the names of your games from their files. Descriptions, years, "
        "makers, parent and clone sets, genres, categories, drivers, resolutions, the version "
        "that added a game, BIOS sets, ROM set names and adult-content marks come from data "
        "files, which this window imports into the game list.\n"
        "\n"
        "For MAME (up to version 0.78u3), Vivanonno, Zinc, Nebula2 and Modeler games this "
        "data is already built in and applied by itself: there is nothing to import for them.\n"
        "\n"
        "Before you start:\n"
        "- Data files often come packed in a .zip archive. Extract the .dat file from the "
        "archive first and import that file; an archive cannot be imported directly.\n"
        "- A large file can take several minutes to import.\n"
        "- Make a backup copy of the TAVCFG folder beside Tavrin.exe first, so that you can go "
        "back if the result is not what you wanted.\n"
        "\n"
        "Files you can import:\n"
        "- wizsort.ini, the MAME category list (its sections such as [Category] are read as "
        "field headers below).\n"
        "- TOSEC, GoodTools (Goodroms) and RomCenter datafiles: their descriptions, years and "
        "makers are taken. Choose the emulator whose games they describe.\n"
        "- Logiqx XML datafiles (the form of today's TOSEC, No-Intro and MAME datafiles) and "
        "catver.ini.\n"
        "- Tavrin.exe's own field format, described here.\n"
        "\n"
        "The field format is a text file of sections. A header line makes its field the one "
        "that the following game=value lines set; headers may be written in any letter case:\n"
        "[DESCRIPTION], [DESC] or [GAME DESCRIPTION]  the game's description\n"
        "[YEAR]  the year of release\n"
        "[MANUFACTURER]  the maker\n"
        "[DATE]  a date, written YYYY-MM-DD\n"
        "[CLONE]  Y when the game is a clone of another, N when not\n"
        "[WORKING]  Y when the game works in the emulator, N when not\n"
        "[PARENT]  the file name of the parent game\n"
        "[GENRE]  the genre\n"
        "[CATEGORY]  the category\n"
        "[DRIVER]  the emulator's driver\n"
        "[RESOLUTION]  the screen resolution\n"
        "[VERADDED]  the emulator version that added the game\n"
        "[BIOS]  the BIOS set the game needs\n"
        "[MATURE]  Y, MATURE or *MATURE* for adult content; anything else means no\n"
        "[SET]  the name of the ROM set\n"
        "Any other section, such as [FOLDER_SETTINGS], is skipped up to the next header. The "
        "game is its file name with or without the extension, in any letter case; quotes "
        "around the game or the value are removed.\n"
        "\n"
        "Example:\n"
        "[emulator=MAME.EXE;DMAME.EXE;MAME32.EXE;MAMEW.EXE;MAMEPP.EXE;DMAMEPP.EXE;MAMEWPP.EXE]\n"
        "[Genre]\n"
        "005=Maze\n"
        "1941=Shooter\n"
        "1941j=Shooter\n"
        "\n"
        "[Category]\n"
        "005=Maze / Shooter Small\n"
        "1941=Shooter / Flying Vertical\n"
        "\n"
        "The [emulator=...] line names, by their program file names separated by \";\", the "
        "emulators whose games the lines after it update; a file may hold several such lines. "
        "With the first entry of \"Emulator To Update\" chosen, these lines decide alone. With "
        "an emulator chosen, only that emulator is updated, and only by the lines that the "
        "file gives to it. The [emulator=...] line has no effect in TOSEC, GoodTools and "
        "RomCenter datafiles: choose the emulator for them.\n"
        "\n"
        "Where to find these files: wizsort.ini and catver.ini with the MAME support files "
        "sites (for example https://www.progettosnaps.net/catver/), TOSEC datafiles at "
        "https://www.tosecdev.org/, No-Intro datafiles at https://datomatic.no-intro.org/ and "
        "RomCenter datafiles at https://www.romcenter.com/.");
}

// Every widget is created as a child of the dialog, so Qt deletes them with it; ctx_ is only a
// reference, so the Context must outlive the dialog.
TImportForm::TImportForm(Context& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      help_(new QPlainTextEdit(this)),
      file_(new QLineEdit(this)),
      browse_(new QPushButton("...", this)),
      emulators_(new QComboBox(this)),
      start_(new QPushButton("&Start Import", this)),
      cancel_(new QPushButton("&Cancel", this)),
      status_(new QStatusBar(this)) {
    setWindowTitle("Tavrin.exe: Import Game Details");
    setModal(true);
    resize(720, 600);
    help_->setReadOnly(true);
    help_->setPlainText(import_help_text());

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("File To Import", this), 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);
    fields->addLayout(fileRow, 0, 1);
    fields->addWidget(new QLabel("Emulator To Update", this), 1, 0);
    fields->addWidget(emulators_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    // Nothing can be chosen or started until fileChanged sees an existing file; the status line
    // only prompts and is not changed again here.
    emulators_->setEnabled(false);
    start_->setEnabled(false);
    status_->showMessage("Choose the file to import and the emulator it updates.");
    // By default this is the standard open-file dialog; tests replace chooseFile, and browseClick
    // treats an empty callable like a cancelled pick.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, "File To Import"); };
    // Connected after the widgets are set up, so the empty starting text never reaches
    // fileChanged; typed text and browseClick's setText both arrive here.
    connect(file_, &QLineEdit::textChanged, this, &TImportForm::fileChanged);
    connect(browse_, &QPushButton::clicked, this, &TImportForm::browseClick);
    // Start only accepts the dialog; the import itself is left to whoever reads ask's result.
    connect(start_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TImportForm::fileChanged(const QString& text) {
    // The list is rebuilt on every change of the text, so a choice made earlier is lost whenever
    // the path is edited.
    emulators_->clear();
    const std::string path = from_qstring(text);
    // A blank path counts as missing without asking the platform: "  " trims to empty and disables
    // the fields.
    const bool exists = !trim(path).empty() && platform::file_exists(path);
    if (exists) {
        // A datafile has no directives: an emulator must be chosen for it.
        if (!is_datafile(path)) emulators_->addItem(kEmulatorFromFileEntry);
        // Emulators with a blank description are left out, so the list has no empty items; the
        // rest follow the registry's order.
        for (const eemurec& rec : ctx_.registry.emurecarray)
            if (!trim(rec.description).empty()) emulators_->addItem(to_qstring(rec.description));
        // Selects the first entry: the from-file entry when it is offered, otherwise the first
        // described emulator.
        emulators_->setCurrentIndex(0);
    }
    // When the file disappears or the text is cleared, the list and the start button are disabled
    // again and the list stays empty.
    emulators_->setEnabled(exists);
    start_->setEnabled(exists);
}

void TImportForm::browseClick() {
    // A cancelled picker gives an empty string and leaves the field unchanged; a picked path that
    // no longer exists is ignored as well.
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (!chosen.isEmpty() && platform::file_exists(from_qstring(chosen))) file_->setText(chosen);
}

ImportRequest TImportForm::request() const {
    ImportRequest r;
    // The path is taken exactly as typed; fileChanged trimmed it only to test for emptiness.
    r.file = from_qstring(file_->text());
    const std::string entry = from_qstring(emulators_->currentText());
    // Any other text is a registry description and becomes the emulator to update.
    if (entry != kEmulatorFromFileEntry) r.emulator = entry;
    return r;
}

std::optional<ImportRequest> TImportForm::ask() {
    // exec blocks until start, cancel or Escape closes the dialog; only acceptance yields a
    // request.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return request();
}

}  // namespace tav::ui
