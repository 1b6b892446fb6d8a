// The options dialog's "Emulator Settings" page: one emulator record at a
// time, moved through, added, deleted and edited, with the checks that decide
// whether it may be active. The dialog owns the state it shares with the page
// and supplies the actions that reach beyond the page.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "config/emulator_page_rules.h"
#include "core/context.h"
#include "discovery/folder_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tav::ui {

// The options dialog's state that the emulator page reads and sets.
struct OptionsDialogState {
    int currentRecord = 0;          // position in emurecarray (0 is record 1)
    bool emulatorChanged = false;   // Apply or Cancel must rescan the games
    bool emulatorPageLive = false;  // the page shows a record: edits count
    bool loading = false;           // controls are being filled: handlers do nothing
};

// What the page starts outside itself.
struct EmulatorPageActions {
    // The gameinfo.dat creation for the emulator `description`.
    std::function<void(const std::string& description)> makeGameinfo;
    // The MAME tools on the record `emulator` (1-based).
    std::function<void(int emulator)> createMameGameList;
    std::function<void(int emulator)> verifyMameRoms;
};

class EmulatorPage : public QWidget {
    Q_OBJECT

public:
    EmulatorPage(Context& ctx, OptionsDialogState& state, EmulatorPageActions actions,
                 QWidget* parent = nullptr);

    // Fills every field from the record at `position` and sets the label.
    void show_record(int position);
    // Copies the page into the record at `position` (trimmed, cut, folders
    // program-relative).
    void copy_into_record(int position);

    // What the fields hold now.
    EmulatorPageFields fields() const;

    // The buttons' actions.
    void addClick();
    void deleteClick();
    void firstClick();
    void previousClick();
    void nextClick();
    void lastClick();
    void makeGameinfoClick();
    void gameFoldersClick();
    void screenshotFoldersClick();
    void programFolderClick();
    void batchFolderClick();

    // The controls, for the dialog's focus order and for tests.
    QLabel* descriptionLabel() const { return descriptionLabel_; }
    QLineEdit* description() const { return description_; }
    QLineEdit* programFile() const { return programFile_; }
    QLineEdit* programFolder() const { return programFolder_; }
    QToolButton* programFolderButton() const { return programFolderButton_; }
    QComboBox* gameFolders() const { return gameFolders_; }
    QToolButton* gameFoldersButton() const { return gameFoldersButton_; }
    QComboBox* screenshotFolders() const { return screenshotFolders_; }
    QToolButton* screenshotFoldersButton() const { return screenshotFoldersButton_; }
    QLineEdit* extensions() const { return extensions_; }
    QLineEdit* excludedFiles() const { return excludedFiles_; }
    QLineEdit* batchFolder() const { return batchFolder_; }
    QToolButton* batchFolderButton() const { return batchFolderButton_; }
    QCheckBox* overrideBatchFiles() const { return overrideBatchFiles_; }
    QComboBox* status() const { return status_; }
    QLabel* parameterLabel() const { return parameterLabel_; }
    QPlainTextEdit* parameters() const { return parameters_; }
    QPushButton* createMameGameListButton() const { return createMameGameList_; }
    QPushButton* verifyMameRomsButton() const { return verifyMameRoms_; }
    QLabel* folderNote() const { return folderNote_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* firstButton() const { return first_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* lastButton() const { return last_; }
    QPushButton* makeGameinfoButton() const { return makeGameinfo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill(const EmulatorPageFields& page);
    void set_active(bool active);
    bool editing() const;
    void move_to(int position);
    void statusChanged();
    void run_field_check();
    void take_back_activation();
    void edit_folder_list(FolderListMode mode, QComboBox* box);
    void pick_folder(QLineEdit* field, const std::string& title, const std::string& fallback);
    void ignore_next_key();
    void follow_status();

    Context& ctx_;
    OptionsDialogState& state_;
    EmulatorPageActions actions_;
    bool checking_ = false;       // a field check is showing its messages
    bool ignoreNextKey_ = false;  // the folder list dialog has just closed

    QLabel* descriptionLabel_;
    QLineEdit* description_;
    QLineEdit* programFile_;
    QLineEdit* programFolder_;
    QToolButton* programFolderButton_;
    QComboBox* gameFolders_;
    QToolButton* gameFoldersButton_;
    QComboBox* screenshotFolders_;
    QToolButton* screenshotFoldersButton_;
    QLineEdit* extensions_;
    QLineEdit* excludedFiles_;
    QLineEdit* batchFolder_;
    QToolButton* batchFolderButton_;
    QCheckBox* overrideBatchFiles_;
    QComboBox* status_;
    QLabel* parameterLabel_;
    QPlainTextEdit* parameters_;
    QPushButton* createMameGameList_;
    QPushButton* verifyMameRoms_;
    QLabel* mameNote1_;
    QLabel* mameNote2_;
    QLabel* folderNote_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* first_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* last_;
    QPushButton* makeGameinfo_;
};

}  // namespace tav::ui
