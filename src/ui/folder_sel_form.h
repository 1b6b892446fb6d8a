// The ROM folder list dialog: edits one folder list (MAME ROM folders, an
// emulator's game or screenshot folders, the scan's non-game folders). The
// caller reads applied() and entries() after it closes.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "discovery/folder_list.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tav::ui {

class TfolderselForm : public QDialog {
    Q_OBJECT

public:
    // `entries` is the mode's list; `emulatorProgramFolder` is where the
    // folder picker opens for an emulator's lists.
    TfolderselForm(Context& ctx, FolderListMode mode, const std::vector<std::string>& entries,
                   const std::string& emulatorProgramFolder = {}, QWidget* parent = nullptr);

    // True when Apply closed the dialog; entries() is then the new list.
    bool applied() const { return applied_; }
    // The list as applied, or the list given when nothing was applied.
    const std::vector<std::string>& entries() const { return entries_; }
    // Shows the dialog modally; the new list when Apply closed it.
    std::optional<std::vector<std::string>> edit();

    // The buttons' actions.
    void addNewPathClick();
    void deletePathClick();
    void applyClick();

    QTableWidget* grid() const { return grid_; }
    QLabel* note() const { return note_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill_grid(int currentRow);
    void fit_column();

    Context& ctx_;
    FolderList list_;
    std::string pickerStart_;
    std::vector<std::string> entries_;
    bool applied_ = false;

    QTableWidget* grid_;
    QLabel* note_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

}  // namespace tav::ui
