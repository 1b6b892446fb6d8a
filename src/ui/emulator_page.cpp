/*
 * Implements the emulator settings page, which shows one record of ctx.registry.emurecarray at a
 * time and writes the page back into that record before any move, addition, deletion or outside
 * action. show_record fills the controls with state_.loading set, so the change handlers skip the
 * filling. editing() combines that flag with emulatorPageLive to decide whether a change is the
 * user's, and such changes set state_.emulatorChanged. Leaving a checked field, editing a folder
 * list or choosing the program folder runs emulator_field_check, which may deactivate the record;
 * the status combo applies may_activate. Positions are 0-based here and passed 1-based to the
 * record functions and actions.
 */
#include "ui/emulator_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/builtin_data.h"
#include "catalogue/game_table.h"
#include "config/config_files.h"
#include "config/registry.h"
#include "core/paths.h"
#include "core/text.h"
#include "ui/folder_sel_form.h"
#include "ui/qt_text.h"

namespace tav::ui {

namespace {

// Indices of the status combo's items, in the order the constructor adds them.
constexpr int kActive = 0;
constexpr int kInactive = 1;

QToolButton* tool_button(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

QPushButton* bar_button(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    // Enter in a field must not press a record button of the dialog.
    b->setAutoDefault(false);
    return b;
}

// Copies a combo's entries in order; an empty combo gives an empty list.
std::vector<std::string> items(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(from_qstring(box->itemText(i)));
    return out;
}

void set_items(QComboBox* box, const std::vector<std::string>& list) {
    box->clear();
    for (const auto& entry : list) box->addItem(to_qstring(entry));
    // Selects the first entry so the combo shows a folder, or no entry (-1) when the list is
    // empty.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

}  // namespace

EmulatorPage::EmulatorPage(Context& ctx, OptionsDialogState& state, EmulatorPageActions actions,
                           QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      state_(state),
      actions_(std::move(actions)),
      descriptionLabel_(new QLabel(this)),
      description_(new QLineEdit(this)),
      programFile_(new QLineEdit(this)),
      programFolder_(new QLineEdit(this)),
      programFolderButton_(
          tool_button("Folder", "Select the folder of the emulator's program file.", this)),
      gameFolders_(new QComboBox(this)),
      gameFoldersButton_(tool_button("...", "Edit the list of game folders.", this)),
      screenshotFolders_(new QComboBox(this)),
      screenshotFoldersButton_(tool_button("...", "Edit the list of screenshot folders.", this)),
      extensions_(new QLineEdit(this)),
      excludedFiles_(new QLineEdit(this)),
      batchFolder_(new QLineEdit(this)),
      batchFolderButton_(
          tool_button("Folder", "Select the folder of the per-game batch files.", this)),
      overrideBatchFiles_(new QCheckBox("Override Existing Batch Files", this)),
      status_(new QComboBox(this)),
      parameterLabel_(new QLabel(
          "EMU Parameter List : - (you should include <gamename> for most Emulators)", this)),
      parameters_(new QPlainTextEdit(this)),
      createMameGameList_(bar_button("Create New M.A.M.E Game List",
                                     "Run M.A.M.E to make a new list of the games it knows.",
                                     this)),
      verifyMameRoms_(bar_button("Verify M.A.M.E Roms",
                                 "Run M.A.M.E to check the ROM sets in its ROM folders.", this)),
      mameNote1_(new QLabel(
          "Note: Please use the M.A.M.E Settings, Miscellanious tab, \"Additional Parameters\" box",
          this)),
      mameNote2_(new QLabel(
          "if you need to disable or override the parameters passed to the M.A.M.E Emulator.",
          this)),
      folderNote_(new QLabel(this)),
      add_(bar_button("Add EMU", "Add a new emulator record.", this)),
      delete_(bar_button("Delete EMU", "Delete this emulator record.", this)),
      first_(bar_button("|<", "First emulator record.", this)),
      previous_(bar_button("<", "Previous emulator record.", this)),
      next_(bar_button(">", "Next emulator record.", this)),
      last_(bar_button(">|", "Last emulator record.", this)),
      makeGameinfo_(bar_button("Make Gameinfo File",
                               "Write a gameinfo.dat for this emulator from the built-in game "
                               "information.",
                               this)) {
    // Plain text so that descriptions and folder paths containing markup characters are shown
    // exactly as stored.
    for (QLabel* l : {descriptionLabel_, parameterLabel_, mameNote1_, mameNote2_, folderNote_})
        l->setTextFormat(Qt::PlainText);
    folderNote_->setText(
        to_qstring("Note: All folders above are relative to " + ctx_.programFolder + "."));
    status_->addItems({"Active", "Inactive"});
    for (QComboBox* box : {gameFolders_, screenshotFolders_})
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A parameter line is one command-line piece: no wrapping that hides where it ends.
    parameters_->setLineWrapMode(QPlainTextEdit::NoWrap);
    parameters_->setTabChangesFocus(true);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {add_, delete_, first_, previous_, next_, last_}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(makeGameinfo_);
    layout->addLayout(bar);

    auto* form = new QGridLayout;
    int row = 0;
    // Each call fills the next grid row with label, field and optional button; the check box below
    // sits in column 1 with no label and advances the row itself.
    auto addRow = [&](QWidget* label, QWidget* field, QWidget* button = nullptr) {
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        if (button) form->addWidget(button, row, 2);
        ++row;
    };
    addRow(descriptionLabel_, description_);
    addRow(new QLabel("EMU Program File Name ", this), programFile_);
    addRow(new QLabel("EMU Program Folder ", this), programFolder_, programFolderButton_);
    addRow(new QLabel("Game Folders (<gamedir>)", this), gameFolders_, gameFoldersButton_);
    addRow(new QLabel("Screenshots Folder (<picdir>)", this), screenshotFolders_,
           screenshotFoldersButton_);
    addRow(new QLabel("File Extensions for <gamename>", this), extensions_);
    addRow(new QLabel("File names to exclude from scan", this), excludedFiles_);
    addRow(new QLabel("Game Batch File Folder", this), batchFolder_, batchFolderButton_);
    form->addWidget(overrideBatchFiles_, row++, 1);
    addRow(new QLabel("EMU Status", this), status_);
    layout->addLayout(form);

    layout->addWidget(parameterLabel_);
    layout->addWidget(parameters_, 1);
    auto* mameTools = new QHBoxLayout;
    mameTools->addWidget(createMameGameList_);
    mameTools->addWidget(verifyMameRoms_);
    mameTools->addStretch();
    layout->addLayout(mameTools);
    layout->addWidget(mameNote1_);
    layout->addWidget(mameNote2_);
    layout->addStretch();
    layout->addWidget(folderNote_);

    connect(add_, &QPushButton::clicked, this, &EmulatorPage::addClick);
    connect(delete_, &QPushButton::clicked, this, &EmulatorPage::deleteClick);
    connect(first_, &QPushButton::clicked, this, &EmulatorPage::firstClick);
    connect(previous_, &QPushButton::clicked, this, &EmulatorPage::previousClick);
    connect(next_, &QPushButton::clicked, this, &EmulatorPage::nextClick);
    connect(last_, &QPushButton::clicked, this, &EmulatorPage::lastClick);
    connect(makeGameinfo_, &QPushButton::clicked, this, &EmulatorPage::makeGameinfoClick);
    connect(gameFoldersButton_, &QToolButton::clicked, this, &EmulatorPage::gameFoldersClick);
    connect(screenshotFoldersButton_, &QToolButton::clicked, this,
            &EmulatorPage::screenshotFoldersClick);
    connect(programFolderButton_, &QToolButton::clicked, this, &EmulatorPage::programFolderClick);
    connect(batchFolderButton_, &QToolButton::clicked, this, &EmulatorPage::batchFolderClick);
    connect(createMameGameList_, &QPushButton::clicked, this, [this] {
        // The record is stored first so the MAME tool works on what the page shows; the action
        // gets the 1-based record number.
        copy_into_record(state_.currentRecord);
        if (actions_.createMameGameList) actions_.createMameGameList(state_.currentRecord + 1);
    });
    connect(verifyMameRoms_, &QPushButton::clicked, this, [this] {
        copy_into_record(state_.currentRecord);
        if (actions_.verifyMameRoms) actions_.verifyMameRoms(state_.currentRecord + 1);
    });
    connect(status_, &QComboBox::currentIndexChanged, this, &EmulatorPage::statusChanged);

    // What the game scan reads: an edit means the games must be scanned again.
    for (QLineEdit* e : {description_, programFile_, programFolder_, extensions_, excludedFiles_})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // Filling done by show_record does not count, because loading is set then.
            if (editing()) state_.emulatorChanged = true;
        });
    // Leaving these runs the field check.
    for (QWidget* w : std::initializer_list<QWidget*>{description_, programFile_, programFolder_,
                                                      gameFolders_, extensions_, excludedFiles_})
        w->installEventFilter(this);

    // show_record clamps the state's position and creates a record when none exist, so this works
    // on an empty list.
    show_record(state_.currentRecord);
}

// --- showing and copying ---

void EmulatorPage::show_record(int position) {
    auto& records = ctx_.registry.emurecarray;
    // An empty list gets one blank record, so there is always a record to show and every clamped
    // position is valid.
    if (records.empty()) records.emplace_back();
    const int count = static_cast<int>(records.size());
    // With 3 records, position 7 becomes 2 and position -1 becomes 0; state_.currentRecord then
    // holds the clamped value.
    position = std::clamp(position, 0, count - 1);
    state_.currentRecord = position;

    // The previous value is restored rather than cleared, so a call made while loading is already
    // set leaves it set.
    const bool wasLoading = state_.loading;
    state_.loading = true;
    fill(emulator_page_fields(ctx_, records[static_cast<std::size_t>(position)]));
    descriptionLabel_->setText(to_qstring(emulator_record_label(position + 1, count)));
    // A MAME record shows its two tool buttons and notes in place of the parameter label and box.
    const bool mame = is_mame_emulator(ctx_, position + 1);
    parameterLabel_->setVisible(!mame);
    parameters_->setVisible(!mame);
    for (QWidget* w : std::initializer_list<QWidget*>{createMameGameList_, verifyMameRoms_,
                                                      mameNote1_, mameNote2_})
        w->setVisible(mame);
    follow_status();
    state_.loading = wasLoading;
}

void EmulatorPage::copy_into_record(int position) {
    // The record functions number records from 1, so position 0 is record 1.
    transfer_optionsformcontrols_to_emurecarray(ctx_, fields(), position + 1);
}

EmulatorPageFields EmulatorPage::fields() const {
    EmulatorPageFields page;
    page.description = from_qstring(description_->text());
    // Only the first item counts as active.
    page.active = status_->currentIndex() == kActive;
    page.programFile = from_qstring(programFile_->text());
    page.programFolder = from_qstring(programFolder_->text());
    page.gameFolders = items(gameFolders_);
    page.screenshotFolders = items(screenshotFolders_);
    page.extensions = from_qstring(extensions_->text());
    page.excludedFiles = from_qstring(excludedFiles_->text());
    page.batchFolder = from_qstring(batchFolder_->text());
    page.overrideBatchFiles = overrideBatchFiles_->isChecked();
    page.parameters = from_qstring(parameters_->toPlainText());
    return page;
}

void EmulatorPage::fill(const EmulatorPageFields& page) {
    description_->setText(to_qstring(page.description));
    programFile_->setText(to_qstring(page.programFile));
    programFolder_->setText(to_qstring(page.programFolder));
    set_items(gameFolders_, page.gameFolders);
    set_items(screenshotFolders_, page.screenshotFolders);
    extensions_->setText(to_qstring(page.extensions));
    excludedFiles_->setText(to_qstring(page.excludedFiles));
    batchFolder_->setText(to_qstring(page.batchFolder));
    overrideBatchFiles_->setChecked(page.overrideBatchFiles);
    // This fires the status handler; under show_record's loading flag it only updates the Gameinfo
    // button.
    status_->setCurrentIndex(page.active ? kActive : kInactive);
    parameters_->setPlainText(to_qstring(page.parameters));
}

// Sets the status without its change handler.
void EmulatorPage::set_active(bool active) {
    const bool wasLoading = state_.loading;
    state_.loading = true;
    // Setting the index fires statusChanged again. With loading set, that call only updates the
    // button, so statusChanged does not recurse into its check.
    status_->setCurrentIndex(active ? kActive : kInactive);
    state_.loading = wasLoading;
    follow_status();
}

void EmulatorPage::follow_status() {
    // A gameinfo file can be made only for an active record.
    makeGameinfo_->setEnabled(status_->currentIndex() == kActive);
}

// The user's edits count: the page is on show and not being filled.
bool EmulatorPage::editing() const {
    return state_.emulatorPageLive && !state_.loading;
}

// --- the record bar ---

void EmulatorPage::move_to(int position) {
    // The page is marked not live while it is copied and refilled, so nothing done here counts as
    // an edit; the earlier value is restored afterwards.
    const bool live = state_.emulatorPageLive;
    state_.emulatorPageLive = false;
    copy_into_record(state_.currentRecord);
    show_record(position);
    state_.emulatorPageLive = live;
}

void EmulatorPage::firstClick() {
    move_to(0);
}

void EmulatorPage::previousClick() {
    // Previous on the first record and Next on the last record stay in place, but move_to still
    // copies and refills the page.
    move_to(std::max(state_.currentRecord - 1, 0));
}

void EmulatorPage::nextClick() {
    const int last = static_cast<int>(ctx_.registry.emurecarray.size()) - 1;
    // With 3 records and currentRecord 2, min(3, 2) keeps position 2.
    move_to(std::min(state_.currentRecord + 1, last));
}

void EmulatorPage::lastClick() {
    move_to(static_cast<int>(ctx_.registry.emurecarray.size()) - 1);
}

void EmulatorPage::addClick() {
    copy_into_record(state_.currentRecord);
    // The record functions take the 1-based number; after the call the page shows position current
    // - 1.
    int current = state_.currentRecord + 1;
    add_emulator_record(ctx_, current);
    show_record(current - 1);
}

void EmulatorPage::deleteClick() {
    // The page's edits are stored before the record list changes.
    copy_into_record(state_.currentRecord);
    int current = state_.currentRecord + 1;
    if (delete_emulator_record(ctx_, current)) {
        // The deletion is saved at once: even a Cancel must rescan.
        state_.emulatorChanged = true;
        // Outside read-only mode the files are written at once.
        if (!ctx_.flags.readonlymode) write_registry_gameinfo_files(ctx_);
    }
    // show_record clamps the position, so a position past the end of the shortened list shows the
    // new last record.
    show_record(current - 1);
}

void EmulatorPage::makeGameinfoClick() {
    // There is nothing to build from without a loaded, non-empty game table.
    if (!ctx_.table || ctx_.table->is_empty()) return;
    copy_into_record(state_.currentRecord);
    // Only this record's file is wanted; the creation writes it, asking
    // before it replaces one.
    save_other_emu_settings(ctx_);
    // The description as stored, which the creation looks up.
    const auto& records = ctx_.registry.emurecarray;
    // The position is checked against the list before indexing; without a callback nothing is
    // started.
    if (actions_.makeGameinfo && state_.currentRecord < static_cast<int>(records.size()))
        actions_.makeGameinfo(records[static_cast<std::size_t>(state_.currentRecord)].description);
}

// --- status and the field check ---

void EmulatorPage::statusChanged() {
    // During filling, or while the page is not live, a change only updates the Gameinfo button.
    if (!editing()) {
        follow_status();
        return;
    }
    // Either way the record's games come or go at the next scan.
    state_.emulatorChanged = true;
    // Only a switch to Active is checked. If may_activate refuses, the combo goes back to Inactive
    // without re-entering this handler.
    if (status_->currentIndex() == kActive && !may_activate(ctx_, fields())) {
        set_active(false);
        take_back_activation();
    }
    follow_status();
}

// A message window that closes leaves no window active unless a window
// manager hands the activation back; the user's cursor must not be lost.
void EmulatorPage::take_back_activation() {
    if (isVisible() && !window()->isActiveWindow()) window()->activateWindow();
}

void EmulatorPage::run_field_check() {
    // checking_ keeps a focus-out that happens while this check shows its messages from starting a
    // second check.
    if (checking_ || !editing()) return;
    checking_ = true;
    EmulatorPageFields page = fields();
    // The check may change its own copy of the fields; the page acts only on the outcome's two
    // flags.
    const FieldCheckOutcome outcome = emulator_field_check(ctx_, page, state_.currentRecord + 1);
    if (outcome.deactivated) {
        state_.emulatorChanged = true;
        set_active(false);
    }
    // The cursor goes back to the description so the user can correct it.
    if (outcome.refocusDescription) description_->setFocus(Qt::OtherFocusReason);
    if (outcome.refocusDescription || outcome.deactivated) take_back_activation();
    follow_status();
    checking_ = false;
}

bool EmulatorPage::eventFilter(QObject* watched, QEvent* event) {
    // While ignoreNextKey_ is set, this filter is installed on the whole application and sees
    // every key. Only the first key press aimed at this page's window is swallowed, and the filter
    // is then removed. Keys for other windows pass through.
    if (event->type() == QEvent::KeyPress && ignoreNextKey_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window()) {
            ignoreNextKey_ = false;
            qApp->removeEventFilter(this);
            return true;
        }
    }
    // Focus-out is handled only for the six fields that got this filter in the constructor; the
    // application-wide filter also passes other widgets' events through here.
    const bool checkedField = watched == description_ || watched == programFile_ ||
                              watched == programFolder_ || watched == gameFolders_ ||
                              watched == extensions_ || watched == excludedFiles_;
    if (event->type() == QEvent::FocusOut && checkedField) {
        // A combo box's own list and another window taking the focus are
        // not the user leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            run_field_check();
    }
    // The base returns false, so each event still reaches its target.
    return QWidget::eventFilter(watched, event);
}

// The key that closed the folder list dialog may repeat into this window.
void EmulatorPage::ignore_next_key() {
    // A pending ignore already has the filter installed.
    if (ignoreNextKey_) return;
    ignoreNextKey_ = true;
    qApp->installEventFilter(this);
}

// A key typed after the page was closed or left belongs to something else.
void EmulatorPage::hideEvent(QHideEvent* event) {
    // Removing the application-wide filter here keeps it from outliving the page's showing.
    if (ignoreNextKey_) {
        ignoreNextKey_ = false;
        qApp->removeEventFilter(this);
    }
    QWidget::hideEvent(event);
}

// --- folders ---

void EmulatorPage::edit_folder_list(FolderListMode mode, QComboBox* box) {
    // The dialog gets the combo's current entries and the program folder as typed, which may not
    // be stored yet.
    TfolderselForm form(ctx_, mode, items(box), from_qstring(programFolder_->text()), this);
    const auto list = form.edit();
    // Called whether the list was applied or cancelled, since either one closes the dialog by a
    // key.
    ignore_next_key();
    if (!list) return;
    // Only an applied list marks the record changed and replaces the combo's items, selecting the
    // first.
    state_.emulatorChanged = true;
    set_items(box, *list);
    run_field_check();
}

void EmulatorPage::gameFoldersClick() {
    edit_folder_list(FolderListMode::EmulatorGameFolders, gameFolders_);
}

void EmulatorPage::screenshotFoldersClick() {
    edit_folder_list(FolderListMode::ScreenshotFolders, screenshotFolders_);
}

void EmulatorPage::pick_folder(QLineEdit* field, const std::string& title,
                               const std::string& fallback) {
    // The start folder is the field's text, else the fallback, else the program folder. A given
    // path is resolved, made absolute and ended with a separator.
    std::string start = trim(from_qstring(field->text()));
    if (start.empty()) start = fallback;
    start = start.empty() ? ctx_.programFolder
                          : with_separator(absolute_path(resolve_path(ctx_, start)));
    const auto chosen = ctx_.dialogs.pick_folder(title, start);
    // A cancelled or blank choice leaves the field unchanged.
    if (!chosen || trim(*chosen).empty()) return;
    // The chosen folder is stored relative to ctx_.programFolder, ending with a separator.
    field->setText(to_qstring(program_relative_path(with_separator(*chosen), ctx_.programFolder)));
    // Only the program folder is read by the game scan; a new batch folder does not force a
    // rescan.
    if (editing() && field == programFolder_) state_.emulatorChanged = true;
}

void EmulatorPage::programFolderClick() {
    pick_folder(programFolder_, "Select the EMU Program Folder", {});
    // The check runs whether or not a folder was picked.
    run_field_check();
}

void EmulatorPage::batchFolderClick() {
    // An empty batch folder starts the picker at the typed program folder.
    pick_folder(batchFolder_, "Select the Game Batch File Folder",
                trim(from_qstring(programFolder_->text())));
}

}  // namespace tav::ui
