/*
 * Runs the emulator scan inside a modal dialog that is itself the scan's Progress. On each
 * showing, prepare() reloads the options, the drive list and the controls from the context. Start
 * Scan copies the controls into options_, disables them and calls run_emulator_scan synchronously,
 * and the observer callbacks fill the progress line, count and result list. Stop Scan, and closing
 * while scanning, only raise stopRequest_, which the walk reads through stop_requested(). When
 * run_emulator_scan returns, the dialog closes itself and done() saves the options.
 */
#include "ui/scan_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/paths.h"
#include "core/text.h"
#include "discovery/scan_drives.h"
#include "platform/platform.h"
#include "ui/folder_sel_form.h"
#include "ui/qt_dialogs.h"

namespace tav::ui {

TScanForm::TScanForm(Context& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      folder_(new QComboBox(this)),
      browse_(new QToolButton(this)),
      exclude_(new QCheckBox("Exclude Non-Game Folders", this)),
      saveLog_(new QCheckBox("Save Scan Log results to file", this)),
      progressLine_(new QLabel(this)),
      foundCount_(new QLabel("0", this)),
      results_(new QListWidget(this)),
      start_(new QPushButton("Start Scan", this)),
      close_(new QPushButton("Close", this)),
      nonGame_(new QPushButton("Select Non-Game Folders", this)) {
    setWindowTitle("Tavrin.exe - Scan For Known Emulators");
    setModal(true);

    // The folder box is editable, but typed folders are never added to its list of drives.
    folder_->setEditable(true);
    folder_->setInsertPolicy(QComboBox::NoInsert);
    folder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    browse_->setText("...");
    browse_->setToolTip("Browse for the folder the scan starts from.");
    // A long folder name must not stretch the dialog while the walk runs.
    progressLine_->setTextFormat(Qt::PlainText);
    progressLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    results_->setSelectionMode(QAbstractItemView::NoSelection);
    // Enter presses Start Scan; Close and the non-game button never take the default.
    start_->setAutoDefault(true);
    start_->setDefault(true);
    close_->setAutoDefault(false);
    nonGame_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("Initial Emulator Scan Folder: ", this));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    layout->addLayout(folderRow);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(exclude_);
    boxes->addWidget(saveLog_);
    boxes->addStretch();
    layout->addLayout(boxes);
    layout->addWidget(progressLine_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Emulators Found:", this));
    countRow->addWidget(foundCount_);
    countRow->addStretch();
    layout->addLayout(countRow);
    layout->addWidget(new QLabel("Scan Results: -", this));
    layout->addWidget(results_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(nonGame_);
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    resize(640, 460);

    connect(start_, &QPushButton::clicked, this, &TScanForm::startScanClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(browse_, &QToolButton::clicked, this, &TScanForm::browseClick);
    connect(nonGame_, &QPushButton::clicked, this, &TScanForm::selectNonGameFoldersClick);
}

// setAutomatic comes before exec() because prepare(), run from the show event, consumes the
// request.
bool TScanForm::run(bool automatic) {
    setAutomatic(automatic);
    exec();
    return scanStarted_;
}

ScanOptions TScanForm::options() const {
    // Starts from options_ so that fields without a control, such as the non-game folder list, are
    // kept.
    ScanOptions o = options_;
    o.initialFolder = initial_folder();
    o.excludeNonGameFolders = exclude_->isChecked();
    o.saveScanLog = saveLog_->isChecked();
    return o;
}

// For example, an empty box gives "/", and a typed "roms" is joined to ctx_.programFolder, made
// absolute and given a trailing separator.
std::string TScanForm::initial_folder() const {
    std::string text = trim(from_qstring(folder_->currentText()));
    if (text.empty()) return "/";
    // A typed relative folder is taken from the program folder.
    if (text.front() != '/') text = ctx_.programFolder + text;
    return with_separator(platform::absolute_path(text));
}

void TScanForm::set_initial_folder(const std::string& folder) {
    folder_->setCurrentText(to_qstring(folder));
}

void TScanForm::set_options_enabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{folder_, browse_, exclude_, saveLog_, nonGame_})
        w->setEnabled(enabled);
}

void TScanForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring the window, must not reset a running or finished scan.
    if (!event->spontaneous()) prepare();
}

void TScanForm::prepare() {
    // The counter lets a timer armed in an earlier showing recognise that it is stale.
    ++showing_;
    scanStarted_ = false;
    options_ = initial_scan_options(ctx_);
    folder_->clear();
    for (const auto& drive : scan_drive_folders()) folder_->addItem(to_qstring(drive));
    set_initial_folder(options_.initialFolder);
    exclude_->setChecked(options_.excludeNonGameFolders);
    saveLog_->setChecked(options_.saveScanLog);

    results_->clear();
    close_->show();
    set_options_enabled(true);
    progressLine_->clear();
    foundCount_->setText("0");
    stopRequest_ = false;
    lastResult_ = ScanResult{};
    start_->setText("Start Scan");
    start_->setFocus();

    // The request is consumed here, so only the showing right after setAutomatic(true) starts by
    // itself.
    automaticRun_ = automaticRequest_;
    automaticRequest_ = false;
    if (automaticRun_) {
        const int showing = showing_;
        QTimer::singleShot(kAutomaticScanDelayMs, this, [this, showing] {
            // Only for this showing, and not when the user was quicker.
            if (showing == showing_ && isVisible() && !scanning_ && !scanStarted_) startScanClick();
        });
    }
}

void TScanForm::startScanClick() {
    // A press while scanning is Stop Scan: the same button toggles between the two roles.
    if (scanning_) {
        stop_scan();
        return;
    }
    scanStarted_ = true;
    results_->clear();
    // The controls are read before they are disabled, and options_ then holds what this scan uses.
    options_ = options();
    close_->hide();
    progressLine_->clear();
    foundCount_->setText("0");
    start_->setText("Stop Scan");
    stopRequest_ = false;
    set_options_enabled(false);
    lastResult_ = ScanResult{};

    // The scan reports through these callbacks, which write straight into the dialog's widgets.
    ScanObserver observer;
    observer.searching = [this](const std::string& folder) {
        progressLine_->setText(to_qstring(folder));
    };
    observer.emulatorsFound = [this](int count) { foundCount_->setText(QString::number(count)); };
    observer.resultLine = [this](const std::string& line) {
        // Stop cleared the list; what the ending scan still says is not shown.
        if (stopRequest_) return;
        results_->addItem(to_qstring(line));
        results_->scrollToBottom();
    };

    // While scanning_ is set, done() turns Escape or the close button into a stop request.
    scanning_ = true;
    try {
        // The dialog itself is passed as the Progress, so stop_requested() hands stopRequest_ to
        // the walk.
        lastResult_ = run_emulator_scan(ctx_, options_, *this, observer, automaticRun_);
    } catch (...) {
        // A failing scan ends like a finished one: the dialog closes.
    }
    scanning_ = false;
    start_->setText("Start Scan");
    close_->show();
    set_options_enabled(true);
    // Every scan ends by closing the dialog.
    if (isVisible()) done(QDialog::Accepted);
}

void TScanForm::stop_scan() {
    // The result list is cleared now, and the resultLine callback drops any further lines once
    // stopRequest_ is set.
    results_->clear();
    close_->show();
    set_options_enabled(true);
    stopRequest_ = true;
    start_->setText("Start Scan");
    // The walk sees the request after its current entry; the scan then
    // writes the log and the dialog closes.
}

void TScanForm::done(int result) {
    if (scanning_) {
        // Escape or the window's close button while scanning: stop, and let
        // the end of the scan close the dialog.
        stop_scan();
        return;
    }
    // The options are saved on every close of a shown dialog, whether or not a scan ran.
    if (isVisible()) save_scan_data(ctx_, options());
    QDialog::done(result);
}

void TScanForm::browseClick() {
    const auto chosen =
        ctx_.dialogs.pick_folder("Select the Initial Emulator Scan Folder", initial_folder());
    // A cancelled or empty pick leaves the box as it was.
    if (chosen && !chosen->empty()) set_initial_folder(with_separator(*chosen));
}

void TScanForm::selectNonGameFoldersClick() {
    // The folder form works on a copy; the list changes only when edit() answers a value.
    TfolderselForm form(ctx_, FolderListMode::NonGameFolders, options_.excludedFolders, {}, this);
    if (auto list = form.edit()) options_.excludedFolders = *list;
}

}  // namespace tav::ui
