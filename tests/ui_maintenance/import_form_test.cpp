/*
 * Tests the import dialog, which opens with an empty file field and with its emulator list and
 * Start disabled. Typing the path of an existing file fills the list with the from-file entry
 * followed by the registry's emulators, and enables both. request() reports the file and the
 * chosen emulator's name, which is empty for the first entry. ask() returns that request after
 * Start and nothing after Cancel or Escape. The last test runs an import through the main window's
 * context menu and checks the updated row.
 */
#include "ui/import_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "maintenance/game_data_import.h"
#include "support/qt_test_support.h"
#include "ui/game_grid.h"
#include "ui/image_button.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// Two emulators in registry order; the list shows them after its first entry.
class ImportFormTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ctx->registry.emurecarray = {test::make_emulator("MAME", "MAME/", "mame.exe"),
                                     test::make_emulator("Gens", "GENS/", "gens.exe")};
    }
    // The combo box's texts in list order, so that a whole list can be compared in one check.
    QStringList entries(const TImportForm& form) const {
        QStringList out;
        for (int i = 0; i < form.emulatorList()->count(); ++i)
            out << form.emulatorList()->itemText(i);
        return out;
    }
};

// A path to a missing file (the same path plus "x") empties the list again and disables Start.
TEST_F(ImportFormTest, OpensEmptyAndFollowsTheFileField) {
    TImportForm form(*ctx);
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe: Import Game Details");
    EXPECT_TRUE(form.helpText()->isReadOnly());
    EXPECT_TRUE(form.helpText()->toPlainText().contains("[MATURE]"));
    EXPECT_EQ(form.startButton()->text(), "&Start Import");
    EXPECT_EQ(form.cancelButton()->text(), "&Cancel");
    EXPECT_TRUE(form.fileEdit()->text().isEmpty());
    EXPECT_EQ(form.emulatorList()->count(), 0);
    EXPECT_FALSE(form.emulatorList()->isEnabled());
    EXPECT_FALSE(form.startButton()->isEnabled());

    const std::string file = folder.write("genres.dat", "[Genre]\r\n");
    form.fileEdit()->setText(QString::fromStdString(file));
    EXPECT_EQ(entries(form), (QStringList{kEmulatorFromFileEntry, "MAME", "Gens"}));
    EXPECT_EQ(form.emulatorList()->currentIndex(), 0);
    EXPECT_TRUE(form.emulatorList()->isEnabled());
    EXPECT_TRUE(form.startButton()->isEnabled());
    // The first entry is no emulator chosen.
    EXPECT_EQ(form.request().file, file);
    EXPECT_EQ(form.request().emulator, "");
    form.emulatorList()->setCurrentIndex(2);
    EXPECT_EQ(form.request().emulator, "Gens");

    form.fileEdit()->setText(QString::fromStdString(file + "x"));
    EXPECT_EQ(form.emulatorList()->count(), 0);
    EXPECT_FALSE(form.startButton()->isEnabled());
}

// chooseFile is replaced so that no real file dialog opens. A path to a missing file is ignored,
// and an existing one fills the field, which in turn enables Start.
TEST_F(ImportFormTest, BrowseTakesOnlyAnExistingFile) {
    TImportForm form(*ctx);
    QString answer = QString::fromStdString(folder.path() + "missing.dat");
    form.chooseFile = [&] { return answer; };
    form.browseButton()->click();
    EXPECT_TRUE(form.fileEdit()->text().isEmpty());
    answer = QString::fromStdString(folder.write("a.dat", "x"));
    form.browseButton()->click();
    EXPECT_EQ(form.fileEdit()->text(), answer);
    EXPECT_TRUE(form.startButton()->isEnabled());
}

// Index 1 is MAME, the first emulator after the from-file entry. Escape counts as a cancel whether
// the focus is in the list or in the file field.
TEST_F(ImportFormTest, EachWayOutGivesItsAnswer) {
    const QString file = QString::fromStdString(folder.write("a.dat", "x"));
    struct Case {
        const char* name;
        std::function<void(TImportForm*)> act;
        bool imports;
    };
    const Case cases[] = {
        {"start", [](TImportForm* f) { f->startButton()->click(); }, true},
        {"cancel", [](TImportForm* f) { f->cancelButton()->click(); }, false},
        {"Escape in the list",
         [](TImportForm* f) { QTest::keyClick(f->emulatorList(), Qt::Key_Escape); }, false},
        {"Escape in the file field",
         [](TImportForm* f) { QTest::keyClick(f->fileEdit(), Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImportForm form(*ctx);
        form.fileEdit()->setText(file);
        form.emulatorList()->setCurrentIndex(1);
        when_shown<TImportForm>(c.act);
        const auto answer = form.ask();
        ASSERT_EQ(answer.has_value(), c.imports);
        if (answer) {
            EXPECT_EQ(answer->file, file.toStdString());
            EXPECT_EQ(answer->emulator, "MAME");
        }
    }
}

// The context menu's entries open the dialogs and apply what they give.
class MainWindowMaintenanceTest : public test::ProgramTest {
protected:
    // Two games, so the table holds two rows before and after the import.
    void SetUp() override {
        folder.write("emu/gens/gens.exe", "exe");
        folder.write("emu/gens/roms/sonic.zip", "zip");
        folder.write("emu/gens/roms/ecco.zip", "zip");
        ctx->registry.emurecarray = {test::make_emulator("Gens", "emu/gens/", "gens.exe")
                                         .games({"emu/gens/roms/"}, "*.zip")};
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(save_other_emu_settings(*ctx));
    }
    void start(TmainForm& w) {
        w.show();
        ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
        ASSERT_EQ(w.state(), TmainForm::State::Ready);
    }
    // Unlike the other fixtures' trigger, this one stops at the first matching entry and records a
    // failure when no entry has the caption.
    static void trigger(TmainForm& w, const char* caption) {
        auto menu = w.make_game_context_menu();
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a->trigger();
        ADD_FAILURE() << "no entry " << caption;
    }
};

// The import file names gens.exe in its emulator line and gives sonic a genre. The completion
// message counts one game. sonic.zip sits in row 1, and the grid and the refresh button are
// enabled once the import is done.
TEST_F(MainWindowMaintenanceTest, ImportFromTheContextMenu) {
    TmainForm w(*ctx);
    start(w);
    const std::string file =
        folder.write("genres.dat", "[emulator=gens.exe]\r\n[Genre]\r\nsonic=Platform\r\n");
    when_shown<TImportForm>([&](TImportForm* f) {
        f->fileEdit()->setText(QString::fromStdString(file));
        f->startButton()->click();
    });
    trigger(w, "Import Additional Game Data");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, import_completion_message(1));
    const GameTable* table = w.frontend().table();
    ASSERT_EQ(table->row_count(), 2);
    EXPECT_EQ(table->row_at(1).game.romname.str(), "sonic.zip");
    EXPECT_EQ(table->row_at(1).game.Genre.str(), "Platform");
    EXPECT_TRUE(w.grid()->isEnabled());
    EXPECT_TRUE(w.refreshButton()->isEnabled());
    w.close();
}

}  // namespace
}  // namespace tav::ui
