// The options dialog: the program's settings, the MAME option sets (the
// default set and the set of the game it was opened for) and the emulator
// registry, on three pages. Its rules are frontend/options_dialog; what it
// does to the program around it goes through OptionsFormHost.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "frontend/options_dialog.h"
#include "launch/launch_host.h"
#include "ui/emulator_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace tav::ui {

class PasswordFields;

// What the dialog does to the program around it. Every verb does nothing by
// default.
class OptionsFormHost {
public:
    virtual ~OptionsFormHost() = default;
    // The main grid's columns in the order shown: caption and visibility.
    struct GridColumnRow {
        std::string caption;
        bool shown = true;
    };
    virtual std::vector<GridColumnRow> grid_columns() { return {}; }
    // Apply: each column's visibility, in the order grid_columns gave.
    virtual void set_grid_columns(const std::vector<bool>& /*shown*/) {}
    // The game scan, run directly (no refresh dialog, no password).
    virtual void scan_for_games() {}
    // The main window takes the forms' shaping and background colour now.
    virtual void show_form_look(bool /*transparent*/, int /*backgroundColour*/) {}
    // The emulator page's actions.
    virtual void make_gameinfo(const std::string& /*description*/) {}
    virtual void create_mame_game_list(int /*emulator*/) {}
    virtual void verify_mame_roms(int /*emulator*/) {}
};

class ToptionsForm : public QDialog {
    Q_OBJECT

public:
    // Opens on the page that fits `target` (the game the dialog is for),
    // from the stored settings, registry and option sets.
    ToptionsForm(Context& ctx, OptionsFormHost& host, const OptionsTarget& target,
                 QWidget* parent = nullptr);
    ~ToptionsForm() override;

    // Apply; the dialog closes unless `closing` is false (the MAME ROM
    // folder list applies with the dialog kept open).
    void applyClick(bool closing = true);
    // Cancel, "&Cancel" or Escape: nothing is written.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

public:
    // --- for tests ---
    QTabWidget* pages() const { return pages_; }
    QTabWidget* mameTabs() const { return mameTabs_; }
    QTabWidget* optionPages() const { return optionPages_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* restoreButton() const { return restore_; }
    QCheckBox* useDefaultBox() const { return useDefault_; }
    QTreeWidget* gridColumnList() const { return gridColumns_; }
    QPushButton* colourButton() const { return colour_; }
    QComboBox* displayStyleBox() const { return displayStyle_; }
    QSpinBox* volumeBox() const { return volume_; }
    QSlider* volumeSlider() const { return volumeSlider_; }
    QPlainTextEdit* parameterBox() const { return parameters_; }
    QListWidget* romFolderList() const { return romFolders_; }
    QPushButton* romFolderButton() const { return romFoldersButton_; }
    EmulatorPage* emulatorPage() const { return emulatorPage_; }
    OptionsDialogState& state() { return state_; }
    const std::string& romName() const { return romName_; }
    OptionsEdited edited() const { return edited_; }

private:
    void build_program_page(QWidget* page);
    void build_option_pages();
    QWidget* build_folder_page();
    QWidget* build_display_page();
    QWidget* build_sound_page();
    QWidget* build_input_page();
    QWidget* build_misc_page();
    QWidget* build_bottom_bar();

    // Option controls bound to one ooptionsrec field each.
    QCheckBox* flag(QWidget* parent, const char* caption, bool ooptionsrec::*field);
    QSpinBox* number(QWidget* parent, const char* caption, int ooptionsrec::*field, int lowest,
                     int highest);
    QLineEdit* text(QWidget* parent, const char* caption, std::string ooptionsrec::*field);
    void real(QWidget* parent, const char* caption, double ooptionsrec::*field);
    QLineEdit* folder_field(QWidget* parent, const char* caption, bool isFile,
                            const char* fileTitle = nullptr);

    void fill_program_page();
    void fill_folder_page();
    void fill_options();
    ooptionsrec read_options() const;
    OptionsFolderPage read_folder_page() const;
    OptionsProgramPage read_program_page() const;
    void option_changed();
    void use_default_clicked(bool ticked);
    void restore_defaults_click();
    void pick_folder(QLineEdit* field);
    void pick_file(QLineEdit* field, const QString& title);
    void rom_folders_click();
    void ignore_next_key();
    void stop_ignoring_keys();
    void colour_click();
    void transparent_toggled(bool on);

    // Page and MAME tab changes, with the abandon question.
    void page_changed(int index);
    void mame_tab_changed(int index);
    bool may_leave_options();
    void show_page(OptionsPage page);
    void show_mame_tab(bool gameTab);
    bool on_game_tab() const;
    void set_caption(const std::string& caption);

    Context& ctx_;
    OptionsFormHost& host_;
    OptionsTarget target_;
    OptionsDialogState state_;
    std::string romName_;
    OptionsEdited edited_ = OptionsEdited::None;
    int shownPage_ = 0;
    int shownMameTab_ = 0;
    bool switching_ = false;  // a refused change is being undone
    bool closed_ = false;
    bool ignoreNextKey_ = false;  // the key that closed the folder list dialog
    // The look at opening, back again after Cancel.
    bool openedTransparent_ = true;
    int openedColour_ = 0;
    int openedStyle_ = 2;

    // Fill and read every bound option control.
    std::vector<std::function<void(const ooptionsrec&)>> fills_;
    std::vector<std::function<void(ooptionsrec&)>> reads_;

    QTabWidget* pages_ = nullptr;
    QTabWidget* mameTabs_ = nullptr;
    QWidget* defaultTab_ = nullptr;
    QWidget* gameTab_ = nullptr;
    QTabWidget* optionPages_ = nullptr;
    int displayPageIndex_ = 1;
    EmulatorPage* emulatorPage_ = nullptr;

    QCheckBox* startupSounds_ = nullptr;
    QCheckBox* showClones_ = nullptr;
    QCheckBox* showMergedClones_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QPushButton* colour_ = nullptr;
    QComboBox* displayStyle_ = nullptr;
    PasswordFields* password_ = nullptr;
    QTreeWidget* gridColumns_ = nullptr;

    QLineEdit* mameProgram_ = nullptr;
    QLineEdit* mameFolder_ = nullptr;
    QListWidget* romFolders_ = nullptr;
    QPushButton* romFoldersButton_ = nullptr;
    QLineEdit* romPathSwitch_ = nullptr;
    QListWidget* screenshotFolders_ = nullptr;
    std::vector<QLineEdit*> sideFolders_;  // keys 5 to 12, in key order
    QLineEdit* historyFile_ = nullptr;
    QLineEdit* mameinfoFile_ = nullptr;
    QLineEdit* cheatFile_ = nullptr;

    QSpinBox* volume_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
    QPlainTextEdit* parameters_ = nullptr;

    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* restore_ = nullptr;
    QCheckBox* useDefault_ = nullptr;
};

}  // namespace tav::ui
