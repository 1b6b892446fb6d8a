/*
 * Runs the modal folder-list editor. A one-column grid shows list_'s rows, built from the given
 * entries, and Add and Delete change list_ and redraw the grid. entries_ keeps the starting
 * entries until Apply replaces them with list_.applied_list() and sets applied_. edit() returns
 * that list after exec(), or nullopt when the dialog closed any other way. The single column is
 * refitted to the grid's width on each show and resize.
 */
#include "ui/folder_sel_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/qt_dialogs.h"

namespace tav::ui {

TfolderselForm::TfolderselForm(Context& ctx, FolderListMode mode,
                               const std::vector<std::string>& entries,
                               const std::string& emulatorProgramFolder, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      list_(ctx, mode, entries),
      pickerStart_(folder_picker_start(ctx, mode, emulatorProgramFolder)),
      entries_(entries),
      grid_(new QTableWidget(this)),
      note_(new QLabel(this)),
      add_(new QPushButton("Add New Path", this)),
      delete_(new QPushButton("Delete Path", this)),
      apply_(new QPushButton("Apply", this)),
      cancel_(new QPushButton("Cancel", this)) {
    setWindowTitle(to_qstring(folder_list_caption(mode)));
    setModal(true);

    grid_->setColumnCount(1);
    grid_->setHorizontalHeaderLabels({to_qstring(folder_list_heading(mode))});
    grid_->verticalHeader()->hide();
    // fit_column sets the column's width instead of stretching it.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);

    note_->setTextFormat(Qt::PlainText);
    note_->setText(to_qstring(folder_list_note(ctx, mode)));

    add_->setToolTip(kAddPathHint);
    delete_->setToolTip(kDeletePathHint);
    apply_->setToolTip(kApplyHint);
    cancel_->setToolTip(kCancelHint);
    // Enter on the grid must not apply by surprise.
    for (QPushButton* b : {add_, delete_, apply_, cancel_}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(note_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(add_, &QPushButton::clicked, this, &TfolderselForm::addNewPathClick);
    connect(delete_, &QPushButton::clicked, this, &TfolderselForm::deletePathClick);
    connect(apply_, &QPushButton::clicked, this, &TfolderselForm::applyClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The first row starts as the current row.
    fill_grid(0);
}

std::optional<std::vector<std::string>> TfolderselForm::edit() {
    exec();
    if (!applied_) return std::nullopt;
    return entries_;
}

void TfolderselForm::fill_grid(int currentRow) {
    const auto& rows = list_.rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        grid_->setItem(i, 0, new QTableWidgetItem(to_qstring(rows[static_cast<std::size_t>(i)])));
    // After the last row is deleted, the row above becomes current: with 3 rows, deleting row 2
    // leaves 2 rows and row 1 current. An empty grid gets -1, so no row is current.
    if (currentRow >= grid_->rowCount()) currentRow = grid_->rowCount() - 1;
    grid_->setCurrentCell(currentRow, 0);
}

void TfolderselForm::fit_column() {
    // Four pixels narrower than the grid, and never negative for a grid that is not yet laid out.
    grid_->setColumnWidth(0, std::max(0, grid_->width() - 4));
}

void TfolderselForm::addNewPathClick() {
    const auto chosen = ctx_.dialogs.pick_folder(folder_list_caption(list_.mode()), pickerStart_);
    if (!chosen || chosen->empty()) return;
    std::string folder = *chosen;
    // A trailing slash is added so list_ always gets folders in one form.
    if (folder.back() != '/') folder += '/';
    // When list_.add refuses the folder the grid stays as it is; otherwise the new last row
    // becomes current.
    if (list_.add(folder)) fill_grid(static_cast<int>(list_.rows().size()) - 1);
}

void TfolderselForm::deletePathClick() {
    const int row = grid_->currentRow();
    // With no current row nothing is deleted.
    if (row < 0) return;
    list_.remove(row);
    fill_grid(row);
}

void TfolderselForm::applyClick() {
    entries_ = list_.applied_list();
    applied_ = true;
    accept();
}

void TfolderselForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape clears applied_ and rejects, so edit() returns nullopt.
        applied_ = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfolderselForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fit_column();
}

void TfolderselForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show made by the program, rather than by the window system, clears applied_, so an earlier
    // Apply is not returned again.
    if (!event->spontaneous()) applied_ = false;
    fit_column();
}

}  // namespace tav::ui
