// The copy and delete dialogs: their texts, the settings they show and
// store, their browse buttons and their results.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "platform/platform.h"
#include "support/qt_test_support.h"
#include "ui/access_widgets.h"
#include "ui/copy_form.h"
#include "ui/delete_form.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// Fixture with nothing of its own: the tests use the inherited ctx settings, the folder helper,
// and the dialogs record of folder-picker answers and shown messages.
class CopyDeleteForms : public test::ProgramTest {};

// The two stored settings start opposite to each other, so each box's tick can only have come from
// its own setting. Both boxes are then flipped before Start, so the values stored after ask() can
// only have come from the boxes.
TEST_F(CopyDeleteForms, TheCopyDialogShowsTheSettingsAndStoresThemOnStart) {
    ctx->settings.copyscreenshots = false;
    ctx->settings.copyconfirmation = true;
    // The folder goes into the edit exactly as passed; the edit is read-only, so only the browse
    // button can change it.
    TCopyForm form(*ctx, "/games/out/");
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe - Copy Games Options");
    EXPECT_EQ(form.folderEdit()->text(), "/games/out/");
    EXPECT_TRUE(form.folderEdit()->isReadOnly());
    EXPECT_EQ(form.screenshotsBox()->text(),
              "Include all Screenshot (+ Cabinet + Flyer etc) files and maintain relative folder "
              "structure?");
    EXPECT_EQ(form.confirmationBox()->text(), "Display copy confirmation message?");
    EXPECT_EQ(form.alwaysAskBox()->text(),
              "Always request password before copying games? (even if already given)");
    EXPECT_EQ(form.startButton()->text(), "&Start Copy");
    EXPECT_EQ(form.cancelButton()->text(), "&Cancel");
    EXPECT_FALSE(form.screenshotsBox()->isChecked());
    EXPECT_TRUE(form.confirmationBox()->isChecked());

    form.screenshotsBox()->setChecked(true);
    form.confirmationBox()->setChecked(false);
    // when_shown sets up the click for when the form appears, because ask() shows the form and
    // gives its result only once a button has closed it.
    when_shown<TCopyForm>([](TCopyForm* f) { f->startButton()->click(); });
    // Start makes ask() return the folder text; Cancel gives std::nullopt instead, as the next
    // test checks.
    EXPECT_EQ(form.ask(), "/games/out/");
    EXPECT_TRUE(ctx->settings.copyscreenshots);
    EXPECT_FALSE(ctx->settings.copyconfirmation);
}

// The box is flipped before `before` is read; the flip touches only the box, so `before` still
// holds the stored value that Cancel must leave alone.
TEST_F(CopyDeleteForms, CancellingTheCopyDialogStoresNothing) {
    TCopyForm form(*ctx, "/games/out/");
    form.screenshotsBox()->setChecked(!ctx->settings.copyscreenshots);
    const bool before = ctx->settings.copyscreenshots;
    when_shown<TCopyForm>([](TCopyForm* f) { f->cancelButton()->click(); });
    EXPECT_EQ(form.ask(), std::nullopt);
    EXPECT_EQ(ctx->settings.copyscreenshots, before);
}

// dialogs.folders holds the picker's answers in order. The first click gets `chosen` and the edit
// shows it with a trailing slash. The second click finds no answer left, and the edit keeps its
// text.
TEST_F(CopyDeleteForms, TheCopyBrowseButtonShowsTheChosenFolder) {
    const std::string chosen = folder.mkdir("Chosen");
    dialogs.folders = {chosen};
    TCopyForm form(*ctx, "/no/such/");
    form.browseButton()->click();
    EXPECT_EQ(form.folderEdit()->text().toStdString(), chosen + "/");
    // A cancelled picker leaves the folder.
    form.browseButton()->click();
    EXPECT_EQ(form.folderEdit()->text().toStdString(), chosen + "/");
}

// The four boxes are given mixed values and a relative folder, so each tick and the folder text
// can be traced back to its own setting.
TEST_F(CopyDeleteForms, TheDeleteDialogAsksAndStoresEverySetting) {
    Settings& s = ctx->settings;
    s.deletecopyfirst = true;
    s.deletereadonly = false;
    s.deleteconfirmation = true;
    s.deletescreenshots = false;
    s.deletedgamesfolder = "TAVCFG/Deleted_Games_Folder/";
    TDeleteForm form(*ctx, delete_dialog_text(3, "pacman.zip"));
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe : Delete Selected Games");
    EXPECT_EQ(form.firstLine()->text(),
              "Delete the 3 selected ROM/Game files and their associated screenshot and");
    EXPECT_EQ(form.secondLine()->text(), "configuration files (if they exist)?");
    EXPECT_EQ(form.deleteButton()->text(), "&Delete Games");
    EXPECT_EQ(form.copyFirstBox()->text(),
              "Copy game files prior to deletion into the \"Deleted Games Folder\" specified "
              "below ?");
    EXPECT_EQ(form.readOnlyBox()->text(), "Force deletion of read only game files?");
    EXPECT_EQ(form.confirmationBox()->text(), "Display deletion confirmation message?");
    EXPECT_EQ(form.screenshotsBox()->text(), "Delete associated Screenshot files?");
    EXPECT_EQ(form.alwaysAskBox()->text(),
              "Always request password before deleting games? (even if already given)");
    EXPECT_EQ(form.folderEdit()->text(), "TAVCFG/Deleted_Games_Folder/");
    EXPECT_TRUE(form.copyFirstBox()->isChecked());
    EXPECT_FALSE(form.readOnlyBox()->isChecked());
    EXPECT_FALSE(form.screenshotsBox()->isChecked());

    // Browsing here puts "Deleted_Games_Folder/" after the chosen folder and creates that
    // subfolder on disk, as the two checks that follow show.
    const std::string backup = folder.mkdir("Backup") + "/";
    dialogs.folders = {backup};
    form.browseButton()->click();
    EXPECT_EQ(form.folderEdit()->text().toStdString(), backup + "Deleted_Games_Folder/");
    EXPECT_TRUE(platform::folder_exists(backup + "Deleted_Games_Folder"));

    form.readOnlyBox()->setChecked(true);
    form.screenshotsBox()->setChecked(true);
    // Delete makes ask() true and stores the boxes and the browsed folder; the copy-first box was
    // left ticked and is not checked again.
    when_shown<TDeleteForm>([](TDeleteForm* f) { f->deleteButton()->click(); });
    EXPECT_TRUE(form.ask());
    EXPECT_TRUE(s.deletereadonly);
    EXPECT_TRUE(s.deletescreenshots);
    EXPECT_EQ(s.deletedgamesfolder, backup + "Deleted_Games_Folder/");
}

// With a count of 1, delete_dialog_text names the file in quotes and the button uses the singular
// caption. Compare the plural text for 3 in the test above.
TEST_F(CopyDeleteForms, OneGameIsNamedAndCancelStoresNothing) {
    TDeleteForm form(*ctx, delete_dialog_text(1, "pacman.zip"));
    EXPECT_EQ(form.firstLine()->text(),
              "Delete ROM/Game file \"pacman.zip\" and it's associated screenshot and");
    EXPECT_EQ(form.deleteButton()->text(), "&Delete Game");
    const bool before = ctx->settings.deletereadonly;
    form.readOnlyBox()->setChecked(!before);
    when_shown<TDeleteForm>([](TDeleteForm* f) { f->cancelButton()->click(); });
    EXPECT_FALSE(form.ask());
    EXPECT_EQ(ctx->settings.deletereadonly, before);
}

// One Gens emulator whose game folder holds two zip files. TAVCFG is created before the registry
// is saved, and the save's result is asserted so that a failed save stops the test in SetUp.
class MainWindowCopyDelete : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.write("emu/gens/gens.exe", "exe");
        folder.write("emu/gens/roms/sonic.zip", "sonic");
        folder.write("emu/gens/roms/tails.zip", "tails");
        ctx->registry.emurecarray = {test::make_emulator("Gens", "emu/gens/", "gens.exe")
                                         .games({"emu/gens/roms/"}, "*.zip")};
        folder.mkdir("TAVCFG");
        ASSERT_TRUE(save_other_emu_settings(*ctx));
    }
    // Builds a new context menu and triggers each action whose text matches the caption exactly. A
    // caption that matches nothing does nothing here, so only the later checks would catch a
    // renamed entry.
    static void trigger(TmainForm& w, const char* caption) {
        auto menu = w.make_game_context_menu();
        for (QAction* a : menu->actions())
            if (a->text() == caption) a->trigger();
    }
};

// Row 0 is sonic.zip, as the copy's result shows. Both confirmations are turned off, so the empty
// dialogs.shown at the end means neither the copy nor the delete showed a message. After the
// delete the table and the count label drop to one game.
TEST_F(MainWindowCopyDelete, TheMenuEntriesCopyAndDelete) {
    TmainForm w(*ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    ASSERT_EQ(w.state(), TmainForm::State::Ready);
    w.select_game(0);
    const std::string target = folder.mkdir("OUT") + "/";
    ctx->settings.copyconfirmation = false;
    when_shown<TCopyForm>([&](TCopyForm* f) {
        f->folderEdit()->setText(QString::fromStdString(target));
        f->screenshotsBox()->setChecked(false);
        f->startButton()->click();
    });
    trigger(w, "Copy Selected Games To Another Folder");
    EXPECT_EQ(folder.read("OUT/sonic.zip"), "sonic");

    ctx->settings.deleteconfirmation = false;
    when_shown<TDeleteForm>([](TDeleteForm* f) { f->deleteButton()->click(); });
    trigger(w, "Delete Selected Games");
    EXPECT_FALSE(folder.exists("emu/gens/roms/sonic.zip"));
    EXPECT_EQ(w.frontend().table()->row_count(), 1);
    EXPECT_EQ(w.frontend().game_count_label(), "1 Games");
    EXPECT_TRUE(dialogs.shown.empty());
    w.close();
}

// Row 1 is tails.zip. The Delete key, sent to the grid's view, opens the dialog naming that file.
// Cancelling leaves the file on disk and both rows in the table.
TEST_F(MainWindowCopyDelete, TheDeleteKeyOpensTheDeleteDialog) {
    TmainForm w(*ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    w.select_game(1);
    bool asked = false;
    when_shown<TDeleteForm>([&](TDeleteForm* f) {
        asked = f->firstLine()->text().contains("\"tails.zip\"");
        f->cancelButton()->click();
    });
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(folder.exists("emu/gens/roms/tails.zip"));
    EXPECT_EQ(w.frontend().table()->row_count(), 2);
    w.close();
}

}  // namespace
}  // namespace tav::ui
