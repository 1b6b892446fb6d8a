/*
 * Exercises the folder list dialog TfolderselForm through its accessors: the texts each
 * FolderListMode gives, how Add, Delete, Apply, Cancel and Escape change the grid and what edit()
 * returns, and how non-game folders come back in upper case. Folder pickers are answered in order
 * from the queued dialogs.folders entries. Each action on the modal form is registered with
 * when_shown before the call that shows it, so it runs once from that dialog's event loop.
 */
#include "ui/folder_sel_form.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/text.h"
#include "support/qt_test_support.h"
#include "ui/qt_dialogs.h"

namespace tav::ui {
namespace {

using test::when_shown;
using Rows = std::vector<std::string>;

// Reads the column 0 text of every grid row; a row with no item gives an empty string, which is
// how the blank row of an empty list shows up.
Rows grid_rows(const TfolderselForm& form) {
    Rows rows;
    for (int i = 0; i < form.grid()->rowCount(); ++i) {
        const QTableWidgetItem* item = form.grid()->item(i, 0);
        rows.push_back(item ? from_qstring(item->text()) : "");
    }
    return rows;
}

class FolderSelFormTest : public test::ProgramTest {};

TEST_F(FolderSelFormTest, ShowsTheModesListWithItsTexts) {
    // The empty middle entry is expected not to become a row, so only ROMS/ and ../more/ are
    // listed.
    TfolderselForm form(*ctx, FolderListMode::MameRomFolders, {"ROMS/", "", "../more/"});
    EXPECT_EQ(form.windowTitle(), "Select MAME ROM Folders");
    EXPECT_EQ(form.grid()->horizontalHeaderItem(0)->text(), "Current MAME ROM Folder List");
    EXPECT_EQ(from_qstring(form.note()->text()),
              "Note: All folders above are relative to " + ctx->programFolder + ".");
    EXPECT_EQ(grid_rows(form), (Rows{"ROMS/", "../more/"}));
    EXPECT_EQ(form.addButton()->toolTip(), "Select a new ROM folder and add it to the list.");
    EXPECT_EQ(form.deleteButton()->toolTip(), "Delete the selected ROM folder from the list.");
    EXPECT_EQ(form.applyButton()->toolTip(), "Apply any changes made to the ROM folder list.");
    EXPECT_EQ(form.cancelButton()->toolTip(),
              "Cancel any changes made to the ROM folder list and close this form.");
    form.show();
    // Checked only after show(), once the grid is laid out: the first column is expected to fill
    // the grid's width less 4 pixels.
    EXPECT_EQ(form.grid()->columnWidth(0), form.grid()->width() - 4);
    form.reject();

    // An empty list under another mode: the note label is expected to stay blank.
    TfolderselForm empty(*ctx, FolderListMode::NonGameFolders, {});
    EXPECT_EQ(empty.note()->text(), "");
    EXPECT_EQ(grid_rows(empty), Rows{""});  // the heading and one row
}

TEST_F(FolderSelFormTest, AddDeleteAndApply) {
    const std::string& p = ctx->programFolder;
    // Picker answers, taken one per Add click in order; the test ends by expecting none left.
    dialogs.folders = {p + "roms/", p + "New", std::nullopt};
    TfolderselForm form(*ctx, FolderListMode::MameRomFolders, {"ROMS/", "snap/"});
    // The lambda is registered before edit() shows the form, and runs once when the form becomes
    // visible.
    when_shown<TfolderselForm>([&](TfolderselForm* f) {
        f->addButton()->click();  // the same folder, absolute: not added
        f->addButton()->click();  // added relative, with its '/'
        f->addButton()->click();  // the picker cancelled
        EXPECT_EQ(grid_rows(*f), (Rows{"ROMS/", "snap/", "New/"}));
        // Selects the snap/ row so that Delete removes it.
        f->grid()->setCurrentCell(1, 0);
        f->deleteButton()->click();
        EXPECT_EQ(grid_rows(*f), (Rows{"ROMS/", "New/"}));
        f->applyButton()->click();
    });
    // edit() returns only after the form closes; it gives the applied list, or nullopt when
    // nothing was applied.
    const auto applied = form.edit();
    ASSERT_TRUE(applied.has_value());
    EXPECT_TRUE(form.applied());
    EXPECT_EQ(*applied, (Rows{"ROMS/", "New/"}));
    EXPECT_TRUE(dialogs.folders.empty());
}

TEST_F(FolderSelFormTest, EscapeAndCancelLeaveTheListAsItWas) {
    // Runs the same edits twice, ending once with Escape in the grid and once with Cancel.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        dialogs.folders = {std::string("/somewhere/")};
        TfolderselForm form(*ctx, FolderListMode::EmulatorGameFolders, {"games/"});
        when_shown<TfolderselForm>([&](TfolderselForm* f) {
            // Adds /somewhere/ and deletes the first row, so the list has really changed before it
            // is abandoned.
            f->addButton()->click();
            f->grid()->setCurrentCell(0, 0);
            f->deleteButton()->click();
            if (escape)
                QTest::keyClick(f->grid(), Qt::Key_Escape);
            else
                f->cancelButton()->click();
        });
        EXPECT_EQ(form.edit(), std::nullopt);
        EXPECT_FALSE(form.applied());
        // entries() is expected to still hold the list passed in, not the edited grid.
        EXPECT_EQ(form.entries(), Rows{"games/"});
    }
}

TEST_F(FolderSelFormTest, NonGameFoldersApplyInUpperCase) {
    // junk is created on disk and given a trailing '/', as the grid shows folders.
    const std::string junk = folder.mkdir("Junk") + "/";
    dialogs.folders = {junk};
    TfolderselForm form(*ctx, FolderListMode::NonGameFolders, {"/no/such/folder/"});
    when_shown<TfolderselForm>([&](TfolderselForm* f) {
        // The missing folder is not listed; the picked one takes the blank row.
        f->addButton()->click();
        // The grid keeps the picked case; only the list returned by edit() is upper-cased.
        EXPECT_EQ(grid_rows(*f), Rows{junk});
        f->applyButton()->click();
    });
    EXPECT_EQ(form.edit(), Rows{upper(junk)});
}

}  // namespace
}  // namespace tav::ui
