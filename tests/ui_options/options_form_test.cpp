/*
 * Tests the options dialog against a RecordingHost, which stands in for the program around the
 * dialog and records column changes, rescans and form looks. The dialog opens on the page that
 * fits its target, keeps separate default and per-game M.A.M.E option sets, and asks before
 * abandoning edits when a tab or page is left. Apply writes TAVCFG files whose "number,value"
 * lines the tests find between CRLFs. Cancel takes back what the program page showed at once. The
 * last fixture drives the same dialog from the main window and checks the window's look, columns
 * and game count.
 */
#include "ui/options_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "config/mame_options.h"
#include "config/registry.h"
#include "config/settings.h"
#include "frontend/grid_columns.h"
#include "support/qt_test_support.h"
#include "ui/access_widgets.h"
#include "ui/folder_sel_form.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::make_emulator;
using test::wait_for;
using test::when_shown;

// Records what the dialog does to the program around it.
class RecordingHost : public OptionsFormHost {
public:
    // Hands the dialog the fixed two-row column list below.
    std::vector<GridColumnRow> grid_columns() override { return columns; }
    void set_grid_columns(const std::vector<bool>& shown) override { applied = shown; }
    void scan_for_games() override { ++scans; }
    void show_form_look(bool transparent, int colour) override {
        looks.emplace_back(transparent, colour);
    }

    // Description shown and Year hidden; the grid column list test expects exactly these two rows.
    std::vector<GridColumnRow> columns{{"Description", true}, {"Year", false}};
    // The last ticks passed to set_grid_columns, one bool per column in list order.
    std::vector<bool> applied;
    // Incremented on each rescan request, so a test can count how many Apply or Cancel caused.
    int scans = 0;
    // Each (transparent, colour) pair in call order; back() is the latest look shown.
    std::vector<std::pair<bool, int>> looks;
};

// The first control of type W under `root` whose text is `text`.
template <typename W>
W* control(QWidget* root, const char* text) {
    // findChildren gives the first match in its own order, and the text is compared after
    // conversion from Latin-1. When nothing matches, a failure is recorded and null is returned,
    // so callers that dereference it would crash.
    for (W* w : root->findChildren<W*>())
        if (w->text() == QString::fromLatin1(text)) return w;
    ADD_FAILURE() << "no control " << text;
    return nullptr;
}

// The control beside the label `caption` on its page.
QWidget* row_of(QWidget* root, const char* caption) {
    // Looks through every QFormLayout under root. Rows lacking a QLabel label or a field item are
    // skipped. When no row matches, a failure is recorded and null is returned.
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
            QLayoutItem* beside = form->itemAt(r, QFormLayout::FieldRole);
            auto* text = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            if (text && beside && text->text() == QString::fromLatin1(caption))
                return beside->widget();
        }
    ADD_FAILURE() << "no row " << caption;
    return nullptr;
}

// The row's field may be the line edit itself or a container, such as an edit with its browse
// button, in which case the first QLineEdit inside is used. A missing row gives null.
QLineEdit* field(QWidget* root, const char* caption) {
    QWidget* row = row_of(root, caption);
    if (auto* edit = qobject_cast<QLineEdit*>(row)) return edit;
    return row ? row->findChild<QLineEdit*>() : nullptr;
}

// Clicks a tab as the user does.
void click_tab(QTabWidget* tabs, int index) {
    // The click lands at the centre of the tab's rectangle on the bar. The abandon-question test
    // relies on this path, where answering No leaves the current tab in place.
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A program folder with two emulators of other systems (inactive, so that
// opening asks nothing) and the user's settings.
class OptionsFormTest : public test::ProgramTest {
protected:
    // settings.txt and emus.txt are both written before each test, so every form opens over known
    // files in TAVCFG.
    OptionsFormTest() {
        folder.mkdir("TAVCFG");
        ctx->registry.emurecarray = {
            make_emulator("Gens", "gens/", "gens").games({"gens/roms/"}, "*.zip").inactive(),
            make_emulator("Nestopia", "nes/", "nes").games({"nes/roms/"}, "*.nes").inactive()};
        EXPECT_TRUE(save_other_emu_settings(*ctx));
        EXPECT_TRUE(save_settings(*ctx));
    }

    // The returned pointer owns the form, which is shown so that visibility checks and tab clicks
    // behave as they do on screen.
    std::unique_ptr<ToptionsForm> open(const OptionsTarget& target) {
        auto form = std::make_unique<ToptionsForm>(*ctx, host, target);
        form->show();
        return form;
    }

    // The game's own option set, with the volume it was given.
    void write_game_options(const std::string& name, int volume) {
        // usedefault false marks the set as the game's own, and saving writes TAVCFG/<name>.txt.
        // loadedKey is then set to "?", so it no longer names the set just saved.
        ooptionsrec own;
        own.usedefault = false;
        own.volume = volume;
        ctx->mameOptions.options = own;
        ASSERT_TRUE(save_mame_game_settings(*ctx, name));
        ctx->mameOptions.loadedKey = "?";
    }

    // The CRLFs on both sides make the match a whole line, so "18,Y" cannot match inside "118,Y".
    // A match on the file's first line is missed, because no CRLF comes before it.
    bool has_line(const std::string& rel, const std::string& line) {
        return folder.read(rel).find("\r\n" + line + "\r\n") != std::string::npos;
    }

    RecordingHost host;
    // Emulator MAME, the file pacman.zip, and 0 as the third value.
    const OptionsTarget pacman{"MAME", "pacman.zip", 0};
};

// Three targets. An empty one opens page 0. A MAME game opens page 1 on its own tab and its
// Display options. A game of another emulator opens page 2 with the current record set to 1,
// Nestopia's place in the registry. The Folder Settings tab is hidden in all three, and no message
// box is shown.
TEST_F(OptionsFormTest, OpensOnThePageThatFitsTheGame) {
    struct Case {
        const char* name;
        OptionsTarget target;
        int page;
        const char* caption;
        bool gameTab;
        bool restoreShown;
        bool boxShown;
    };
    const std::vector<Case> cases = {
        {"empty table", {}, 0, "Tavrin : Set Game Options", false, false, false},
        {"MAME game", pacman, 1, "Tavrin.exe: M.A.M.E Settings For pacman.zip", true, false, true},
        {"game of another emulator",
         {"Nestopia", "smb.nes", 2},
         2,
         "Tavrin.exe: Emulator Settings",
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open(c.target);
        EXPECT_EQ(form->pages()->currentIndex(), c.page);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->mameTabs()->isTabVisible(1), c.gameTab);
        EXPECT_EQ(form->restoreButton()->isVisible(), c.restoreShown);
        EXPECT_EQ(form->useDefaultBox()->isVisible(), c.boxShown);
        EXPECT_FALSE(form->optionPages()->isTabVisible(0));  // "Folder Settings"
        if (c.gameTab) {
            EXPECT_EQ(form->mameTabs()->currentIndex(), 1);
            EXPECT_EQ(form->mameTabs()->tabText(1), "M.A.M.E Options For pacman.zip");
            EXPECT_EQ(form->useDefaultBox()->text(), "Use default settings for pacman.zip");
            EXPECT_TRUE(form->useDefaultBox()->isChecked());  // no file of its own
            EXPECT_EQ(form->optionPages()->tabText(form->optionPages()->currentIndex()), "Display");
        }
        if (c.page == 2) {
            EXPECT_EQ(form->state().currentRecord, 1);
        }
        EXPECT_TRUE(form->state().emulatorPageLive == (c.page == 2));
        form->reject();
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OptionsFormTest, UseDefaultBoxLeavesTheGamesFileUntilApply) {
    // The game's own file holds volume -10. Ticking the use-default box shows the default values
    // at once, yet Cancel or Escape leaves the file unchanged byte for byte. Only Apply deletes it
    // and writes default.txt with the line "51,Y".
    write_game_options("pacman", -10);
    const std::string own = folder.read("TAVCFG/pacman.txt");
    const std::vector<std::pair<const char*, std::function<void(ToptionsForm&)>>> endings = {
        {"Cancel", [](ToptionsForm& f) { f.cancelButton()->click(); }},
        {"Escape", [](ToptionsForm& f) { QTest::keyClick(f.useDefaultBox(), Qt::Key_Escape); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        auto form = open(pacman);
        EXPECT_EQ(form->volumeBox()->value(), -10);
        EXPECT_FALSE(form->useDefaultBox()->isChecked());
        // A real mouse click, 4 pixels in from the box's left edge and halfway down, rather than
        // click(), so that the box goes through the same input path as the user's pointer.
        QTest::mouseClick(form->useDefaultBox(), Qt::LeftButton, {},
                          QPoint(4, form->useDefaultBox()->height() / 2));
        EXPECT_TRUE(form->useDefaultBox()->isChecked());
        EXPECT_EQ(form->volumeBox()->value(), 0);  // the default set: factory values here
        end(*form);
        EXPECT_FALSE(form->isVisible());
        ASSERT_TRUE(folder.exists("TAVCFG/pacman.txt"));
        EXPECT_EQ(folder.read("TAVCFG/pacman.txt"), own);
    }

    auto form = open(pacman);
    form->useDefaultBox()->click();
    form->applyButton()->click();
    EXPECT_FALSE(folder.exists("TAVCFG/pacman.txt"));
    EXPECT_TRUE(has_line("TAVCFG/default.txt", "51,Y"));
}

// Editing any option unticks the use-default box and marks the edit as game options. Apply then
// writes only pacman.txt, with "12,Y" and "51,N", leaves default.txt unwritten, and does not
// rescan.
TEST_F(OptionsFormTest, AnOptionEditUnticksTheBoxAndApplyWritesTheGamesFile) {
    auto form = open(pacman);
    ASSERT_TRUE(form->useDefaultBox()->isChecked());
    control<QCheckBox>(form.get(), "Scanlines")->click();
    EXPECT_FALSE(form->useDefaultBox()->isChecked());
    EXPECT_EQ(form->edited(), OptionsEdited::GameOptions);
    form->applyButton()->click();
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(folder.exists("TAVCFG/pacman.txt"));
    EXPECT_TRUE(has_line("TAVCFG/pacman.txt", "12,Y"));
    EXPECT_TRUE(has_line("TAVCFG/pacman.txt", "51,N"));
    EXPECT_FALSE(folder.exists("TAVCFG/default.txt"));
    EXPECT_EQ(host.scans, 0);
}

// Answering No keeps the game tab and the edit. Answering Yes switches to the default tab and
// shows the default set, so Scanlines is unticked; that tab shows the restore button and hides the
// use-default box. By the time the page is left, dialogs.shown holds three entries: the No, the
// Yes, and now the question about the default settings.
TEST_F(OptionsFormTest, LeavingEditedOptionsAsksTheAbandonQuestion) {
    auto form = open(pacman);
    QCheckBox* scanlines = control<QCheckBox>(form.get(), "Scanlines");
    scanlines->click();

    dialogs.answers = {Answer::No};
    click_tab(form->mameTabs(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Is it OK to abandon the changes that you have just made to the M.A.M.E Settings "
              "for pacman.zip?");
    EXPECT_EQ(dialogs.shown[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(form->mameTabs()->currentIndex(), 1);
    EXPECT_TRUE(scanlines->isChecked());

    dialogs.answers = {Answer::Yes};
    click_tab(form->mameTabs(), 0);
    EXPECT_EQ(form->mameTabs()->currentIndex(), 0);
    EXPECT_EQ(form->windowTitle(), "Tavrin.exe: Default M.A.M.E Settings");
    EXPECT_FALSE(scanlines->isChecked());  // the default set
    EXPECT_TRUE(form->restoreButton()->isVisible());
    EXPECT_FALSE(form->useDefaultBox()->isVisible());

    // On the default tab, leaving the page asks about the default settings.
    scanlines->click();
    dialogs.answers = {Answer::No};
    click_tab(form->pages(), 0);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].text,
              "Is it OK to abandon the changes that you have just made to the Default M.A.M.E "
              "settings?");
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    form->reject();
    EXPECT_FALSE(folder.exists("TAVCFG/default.txt"));
}

// Each case resets hideclones to false and saves it, so every case starts from the same
// settings.txt. The clone box alone causes one rescan and "18,Y". On the third options tab of page
// 1, three Left presses move the volume slider from 0 to -3, and typing -5 into the box moves the
// slider too; this writes "44,-5" and causes no rescan. Apply with no change still writes "18,N".
TEST_F(OptionsFormTest, OnlyACloneFilterOrAnEmulatorChangeRescans) {
    struct Case {
        const char* name;
        std::function<void(ToptionsForm&)> act;
        int scans;
        const char* file;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"Show cloned M.A.M.E games?",
         [](ToptionsForm& f) { control<QCheckBox>(&f, "Show cloned M.A.M.E games?")->click(); }, 1,
         "TAVCFG/settings.txt", "18,Y"},
        {"the volume",
         [](ToptionsForm& f) {
             click_tab(f.pages(), 1);
             click_tab(f.optionPages(), 2);
             for (int i = 0; i < 3; ++i) QTest::keyClick(f.volumeSlider(), Qt::Key_Left);
             EXPECT_EQ(f.volumeBox()->value(), -3);
             f.volumeBox()->setFocus();
             f.volumeBox()->selectAll();
             QTest::keyClicks(f.volumeBox(), "-5");
             EXPECT_EQ(f.volumeSlider()->value(), -5);
         },
         0, "TAVCFG/default.txt", "44,-5"},
        {"nothing", [](ToptionsForm&) {}, 0, "TAVCFG/settings.txt", "18,N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->settings.hideclones = false;
        save_settings(*ctx);
        host.scans = 0;
        auto form = open({});
        c.act(*form);
        form->applyButton()->click();
        EXPECT_EQ(host.scans, c.scans);
        EXPECT_TRUE(has_line(c.file, c.line));
    }
}

// After a Yes, the delete button removes Nestopia from the registry at once. Escape on Cancel then
// closes the form and has the games scanned again, once, and only when something was deleted. The
// final check shows that emus.txt lost Nestopia even though the form was cancelled.
TEST_F(OptionsFormTest, CancelRescansOnlyAfterAnEmulatorWasDeleted) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleted" : "nothing deleted");
        host.scans = 0;
        auto form = open({"Nestopia", "smb.nes", 2});
        if (deleting) {
            dialogs.answers = {Answer::Yes};
            QTest::mouseClick(form->emulatorPage()->deleteButton(), Qt::LeftButton);
        }
        QTest::keyClick(form->cancelButton(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(host.scans, deleting ? 1 : 0);
        EXPECT_EQ(ctx->registry.emurecarray.size(), deleting ? 1u : 2u);
    }
    EXPECT_EQ(folder.read("TAVCFG/emus.txt").find("Nestopia"), std::string::npos);
}

TEST_F(OptionsFormTest, InputDevicesExcludeEachOther) {
    auto form = open({});
    click_tab(form->pages(), 1);
    EXPECT_TRUE(control<QRadioButton>(form.get(), "Use Keyboard")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(form.get(), "Use Hotrod Joystick")->isVisible());
    control<QRadioButton>(form.get(), "Use Mouse")->click();
    control<QRadioButton>(form.get(), "Use Lightgun")->click();
    EXPECT_FALSE(control<QRadioButton>(form.get(), "Use Mouse")->isChecked());
    form->applyButton()->click();
    for (const char* line : {"37,N", "38,N", "39,N", "40,N", "56,Y"})
        EXPECT_TRUE(has_line("TAVCFG/default.txt", line)) << line;

    auto again = open({});
    EXPECT_TRUE(control<QRadioButton>(again.get(), "Use Lightgun")->isChecked());
    again->reject();
}

// The saved default set holds volume -9 and one extra parameter. Restore brings back the factory
// values and ticks the use-default box. After Apply, default.txt has "44,0" and no "53," line,
// because the parameter list is empty.
TEST_F(OptionsFormTest, RestoreOriginalDefaultSettings) {
    ooptionsrec own;
    own.volume = -9;
    own.additionalparameters = {"-nosound"};
    ctx->mameOptions.options = own;
    ASSERT_TRUE(save_mame_game_settings(*ctx, "default"));
    auto form = open({});
    click_tab(form->pages(), 1);
    EXPECT_EQ(form->volumeBox()->value(), -9);
    EXPECT_EQ(form->parameterBox()->toPlainText(), "-nosound");
    form->restoreButton()->click();
    EXPECT_EQ(form->volumeBox()->value(), 0);
    EXPECT_EQ(form->parameterBox()->toPlainText(), "");
    EXPECT_TRUE(form->useDefaultBox()->isChecked());
    form->applyButton()->click();
    EXPECT_TRUE(has_line("TAVCFG/default.txt", "44,0"));
    EXPECT_EQ(folder.read("TAVCFG/default.txt").find("\r\n53,"), std::string::npos);
}

// Typed parameter lines are trimmed, the blank line is dropped, and each remaining line is written
// as its own "53," line. The CR LF pasted into the effect field does not start a line of its own.
// Reloading, with loadedKey reset so the file is read again, gives exactly "-a" and "-b".
TEST_F(OptionsFormTest, NothingTypedBreaksAnOptionsFileLine) {
    auto form = open({});
    click_tab(form->pages(), 1);
    click_tab(form->optionPages(), 4);
    QPlainTextEdit* box = form->parameterBox();
    box->setFocus();
    QTest::keyClicks(box, "  -a ");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "-b");
    // A pasted line break in a one-line field.
    click_tab(form->optionPages(), 1);
    QLineEdit* effect = field(form.get(), "Apply Effect");
    ASSERT_NE(effect, nullptr);
    effect->setText("scan75\r\n53,-evil");
    form->applyButton()->click();

    const std::string text = folder.read("TAVCFG/default.txt");
    EXPECT_NE(text.find("\r\n53,-a\r\n53,-b\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n53,-evil"), std::string::npos) << text;
    ctx->mameOptions.loadedKey = "?";
    load_mame_game_settings(*ctx, "default");
    EXPECT_EQ(ctx->mameOptions.options.additionalparameters,
              (std::vector<std::string>{"-a", "-b"}));
}

TEST_F(OptionsFormTest, MameRomFolderListAppliesAndRebuildsWithTheDialogOpen) {
    folder.mkdir("newroms");
    dialogs.folders = {folder.path() + "newroms/"};
    auto form = open({});
    when_shown<TfolderselForm>([](TfolderselForm* f) {
        f->addButton()->click();
        f->applyButton()->click();
    });
    form->romFolderButton()->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(host.scans, 1);
    ASSERT_EQ(form->romFolderList()->count(), 1);
    EXPECT_EQ(form->romFolderList()->item(0)->text(), "newroms/");
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "2,newroms/"));
    EXPECT_FALSE(form->state().emulatorChanged);
    // The key that closed the folder list may repeat here: the next one is dropped.
    QTest::keyClick(form->cancelButton(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->cancelButton(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(host.scans, 1);  // the change is applied: Cancel has nothing to scan for
}

// Transparent forms start on, so the colour button is disabled. Unticking the box calls
// show_form_look(false, 0) at once. The colour is packed as red | green << 8 | blue << 16, so (1,
// 2, 3) gives 1 + 512 + 196608 = 197121. Display style 1 sets its rules on the dialog's own style
// sheet only, never on the application's.
TEST_F(OptionsFormTest, ProgramPageTakesEffectAtOnceAndCancelTakesItBack) {
    auto form = open({});
    EXPECT_FALSE(form->colourButton()->isEnabled());  // transparent forms are on
    control<QCheckBox>(form.get(), "Enable transparent forms?")->click();
    EXPECT_TRUE(form->colourButton()->isEnabled());
    ASSERT_FALSE(host.looks.empty());
    EXPECT_EQ(host.looks.back(), std::make_pair(false, 0));

    when_shown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    form->colourButton()->click();
    const int colour = 1 | 2 << 8 | 3 << 16;
    EXPECT_EQ(host.looks.back(), std::make_pair(false, colour));

    // The style's rules go on the dialogs, open ones at once, the main
    // window's widgets keep Qt's own style.
    QDialog earlier;  // made and laid out before the change, shown after it
    earlier.ensurePolished();
    form->displayStyleBox()->setCurrentIndex(1);
    EXPECT_TRUE(form->styleSheet().contains("QDialog QPushButton"));
    EXPECT_FALSE(form->styleSheet().contains("border: none"));
    EXPECT_FALSE(qApp->styleSheet().contains("QDialog"));
    form->cancelButton()->click();
    EXPECT_EQ(host.looks.back(), std::make_pair(true, 0));
    QDialog later;  // a dialog shown after the change gets the style too
    later.ensurePolished();
    EXPECT_TRUE(later.styleSheet().contains("border: none"));  // Ultra Flat again
    earlier.show();
    EXPECT_TRUE(earlier.styleSheet().contains("border: none"));
    earlier.hide();
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "46,Y"));

    // The second form turns transparency off and picks style 0, which removes the QDialog rules.
    // Apply writes "46,N" and "48,0".
    auto again = open({});
    control<QCheckBox>(again.get(), "Enable transparent forms?")->click();
    again->displayStyleBox()->setCurrentIndex(0);
    EXPECT_FALSE(again->styleSheet().contains("QDialog"));
    later.show();  // hidden during the change: it takes the style as it shows
    EXPECT_FALSE(later.styleSheet().contains("QDialog"));
    later.hide();
    again->applyButton()->click();
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "46,N"));
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "48,0"));
}

// With no password set, focusing the password field shows the confirmation field, and Escape there
// closes the whole form.
TEST_F(OptionsFormTest, EscapeInThePasswordFieldsCancels) {
    auto form = open({});
    ui::PasswordFields* fields = form->findChild<ui::PasswordFields*>();
    ASSERT_NE(fields, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    fields->passwordField()->setFocus();  // no password set: editing starts
    ASSERT_TRUE(fields->confirmationField()->isVisibleTo(form.get()));
    QTest::keyClick(fields->confirmationField(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// The list shows the host's two columns with their ticks. After the ticks are swapped, Apply
// passes {false, true} to set_grid_columns.
TEST_F(OptionsFormTest, GridColumnListAppliesTheTicks) {
    auto form = open({});
    QTreeWidget* list = form->gridColumnList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Column");
    EXPECT_EQ(list->headerItem()->text(1), "Visible");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Year");
    EXPECT_EQ(list->topLevelItem(1)->checkState(1), Qt::Unchecked);
    list->topLevelItem(1)->setCheckState(1, Qt::Checked);
    list->topLevelItem(0)->setCheckState(1, Qt::Unchecked);
    form->applyButton()->click();
    EXPECT_EQ(host.applied, (std::vector<bool>{false, true}));
}

TEST_F(OptionsFormTest, FolderAndFileButtonsFillTheirFields) {
    folder.write("dats/history.dat", "history");
    auto form = open({});
    QLineEdit* hiscore = field(form.get(), "High Score Folder");
    QLineEdit* history = field(form.get(), "History File");
    ASSERT_TRUE(hiscore && history);
    QPushButton* folderButton = row_of(form.get(), "High Score Folder")->findChild<QPushButton*>();
    dialogs.folders = {folder.path() + "scores", std::nullopt};
    folderButton->click();
    EXPECT_EQ(hiscore->text(), "scores/");
    folderButton->click();  // cancelled: the field keeps its folder
    EXPECT_EQ(hiscore->text(), "scores/");

    QString title;
    when_shown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        test::type_file_name(d, folder.path() + "dats/history.dat");
        static_cast<QDialog*>(d)->accept();
    });
    row_of(form.get(), "History File")->findChild<QPushButton*>()->click();
    EXPECT_EQ(title, "Select the History File");
    EXPECT_EQ(history->text().toStdString(), folder.path() + "dats/history.dat");

    form->applyButton()->click();
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "5,scores/"));
    EXPECT_TRUE(has_line("TAVCFG/settings.txt", "13,dats/history.dat"));
}

// Through the main window: its menu entry and its game options button.
class MainWindowOptionsTest : public test::ProgramTest {
protected:
    // A catalogue of one Gens game, and the window started over it.
    void start(TmainForm& w) {
        w.show();
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }
    // One Gens game on disk; TAVCFG is created before the registry is saved into it.
    void write_catalogue() {
        folder.write("emu/gens/gens.exe", "exe");
        folder.write("emu/gens/roms/sonic.zip", "zip");
        ctx->registry.emurecarray = {
            make_emulator("Gens", "emu/gens/", "gens.exe").games({"emu/gens/roms/"}, "*.zip")};
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(save_other_emu_settings(*ctx));
    }
    // The grid columns entry opens the options dialog, and the tests below use it as the way into
    // that dialog from the window.
    void open_from_menu(TmainForm& w) {
        auto menu = w.make_game_context_menu();
        for (QAction* a : menu->actions())
            if (a->text() == "Edit Game Display Grid Columns") a->trigger();
    }
};

// With transparent forms on, the window shape is cut smaller than its rectangle. Turning them off
// with a chosen colour and applying sets the window's background and a full rectangular shape, and
// writes "46,N". The second round turns transparency on and then cancels, so the shape stays full.
// The third applies it, so the shape is cut again and "46,Y" is written.
TEST_F(MainWindowOptionsTest, TheFormLookTakesEffectOnTheMainWindow) {
    write_catalogue();
    TmainForm w(*ctx);
    start(w);
    ASSERT_TRUE(ctx->settings.transparentforms);
    ASSERT_NE(w.window_shape(), QRegion(w.rect()));  // cut to the skin's picture

    when_shown<ToptionsForm>([](ToptionsForm* f) {
        control<QCheckBox>(f, "Enable transparent forms?")->click();
        when_shown<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(10, 20, 30));
            d->accept();
        });
        f->colourButton()->click();
        f->applyButton()->click();
    });
    open_from_menu(w);
    EXPECT_EQ(w.background_colour(), QColor(10, 20, 30));
    EXPECT_EQ(w.window_shape(), QRegion(w.rect()));
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n46,N\r\n"), std::string::npos);

    // Cancel takes back what the program page showed at once.
    when_shown<ToptionsForm>([](ToptionsForm* f) {
        control<QCheckBox>(f, "Enable transparent forms?")->click();
        QTest::keyClick(f->cancelButton(), Qt::Key_Escape);
    });
    open_from_menu(w);
    EXPECT_EQ(w.window_shape(), QRegion(w.rect()));

    when_shown<ToptionsForm>([](ToptionsForm* f) {
        control<QCheckBox>(f, "Enable transparent forms?")->click();
        f->applyButton()->click();
    });
    open_from_menu(w);
    EXPECT_NE(w.window_shape(), QRegion(w.rect()));
    EXPECT_NE(folder.read("TAVCFG/settings.txt").find("\r\n46,Y\r\n"), std::string::npos);
    w.close();
}

// The menu entry opens on page 0, and unticking Year there hides that column without changing the
// game count. After a new zip appears, a clone-filter change applied through the game options
// button rescans and finds two games. With a Gens game selected, that button opens the emulator
// settings, not the M.A.M.E ones.
TEST_F(MainWindowOptionsTest, GridColumnsEntryAndGameOptionsOpenTheDialog) {
    write_catalogue();
    TmainForm w(*ctx);
    start(w);
    ASSERT_TRUE(w.grid()->column_shown(GridColumn::year));

    const QString year = QString::fromLatin1(grid_column_info(GridColumn::year).caption);
    int page = -1;
    when_shown<ToptionsForm>([&](ToptionsForm* f) {
        page = f->pages()->currentIndex();
        for (int i = 0; i < f->gridColumnList()->topLevelItemCount(); ++i)
            if (f->gridColumnList()->topLevelItem(i)->text(0) == year)
                f->gridColumnList()->topLevelItem(i)->setCheckState(1, Qt::Unchecked);
        f->applyButton()->click();
    });
    open_from_menu(w);
    EXPECT_EQ(page, 0);
    EXPECT_FALSE(w.grid()->column_shown(GridColumn::year));
    EXPECT_EQ(w.gameCountText(), "1 Games");

    // A clone filter changed: Apply has the games scanned again at once.
    folder.write("emu/gens/roms/columns.zip", "zip");
    when_shown<ToptionsForm>([](ToptionsForm* f) {
        control<QCheckBox>(f, "Show cloned M.A.M.E games?")->click();
        f->applyButton()->click();
    });
    w.gameOptionsClick();
    EXPECT_EQ(w.gameCountText(), "2 Games");

    w.select_game(0);
    QString caption;
    when_shown<ToptionsForm>([&](ToptionsForm* f) {
        caption = f->windowTitle();
        QTest::keyClick(f->cancelButton(), Qt::Key_Escape);
    });
    w.gameOptionsClick();
    EXPECT_EQ(caption, "Tavrin.exe: Emulator Settings");
    EXPECT_TRUE(dialogs.shown.empty());
    w.close();
}

// A new user's road from "0 Games" to a playable catalogue: the scan found
// the emulator but no game folder; the page's folder list adds one.
TEST_F(MainWindowOptionsTest, AGameFolderAddedOnTheEmulatorPageFillsTheGrid) {
    folder.write("emu/gens/gens.exe", "exe");
    folder.write("emu/gens/roms/sonic.zip", "zip");
    folder.write("emu/gens/roms/columns.zip", "zip");
    // Inactive and with no game folders, so the first scan finds the emulator but shows "0 Games".
    // The extensions are set by hand instead.
    eemurec gens = make_emulator("Gens", "emu/gens/", "gens.exe").inactive();
    gens.extensions = "*.zip";
    ctx->registry.emurecarray = {gens};
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    TmainForm w(*ctx);
    start(w);
    ASSERT_EQ(w.gameCountText(), "0 Games");

    // Queued without a trailing slash; the registry later holds "emu/gens/roms/", relative and
    // ending in a slash.
    dialogs.folders.push_back(folder.path() + "emu/gens/roms");
    when_shown<ToptionsForm>([](ToptionsForm* f) {
        click_tab(f->pages(), 2);
        EmulatorPage* page = f->emulatorPage();
        when_shown<TfolderselForm>([](TfolderselForm* list) {
            QTest::mouseClick(list->addButton(), Qt::LeftButton);
            QTest::mouseClick(list->applyButton(), Qt::LeftButton);
        });
        QTest::mouseClick(page->gameFoldersButton(), Qt::LeftButton);
        // The status is set to Active before Apply, so that the new folder's games are counted in
        // the rescan.
        page->status()->setCurrentText("Active");
        f->applyButton()->click();
    });
    open_from_menu(w);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(w.gameCountText(), "2 Games");
    EXPECT_EQ(ctx->registry.emurecarray.front().gamefolders,
              std::vector<std::string>{"emu/gens/roms/"});
    EXPECT_NE(folder.read("TAVCFG/emus.txt").find("emu/gens/roms/"), std::string::npos);
    w.close();
}

}  // namespace
}  // namespace tav::ui
