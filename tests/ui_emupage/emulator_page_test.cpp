/*
 * Tests EmulatorPage, which edits one record of ctx->registry.emurecarray at a time, placed in a
 * plain window with a line edit after it as the Tab target. The fixture's PageDialogs record every
 * message and folder picker, and the action callbacks record the record numbers or descriptions
 * the page hands to Make Gameinfo, Create MAME Game List and Verify ROMs. OptionsDialogState
 * carries the current record, the changed flag and the loading flag the page reads. Tests type,
 * tab and click as a user does, then check the fields, the status, the messages and the saved
 * emus.txt.
 */
#include "ui/emulator_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "catalogue/game_table.h"
#include "config/emulator_page_rules.h"
#include "config/registry.h"
#include "support/qt_test_support.h"
#include "ui/folder_sel_form.h"
#include "ui/qt_dialogs.h"

namespace tav::ui {
namespace {

// The recording dialogs, also noting where each folder picker opened.
struct PageDialogs : test::RecordingDialogs {
    // Records the title and start folder of each picker, then leaves the answer to the base class.
    std::optional<std::string> pick_folder(const std::string& title,
                                           const std::string& initialFolder) override {
        pickers.push_back({title, initialFolder});
        return RecordingDialogs::pick_folder(title, initialFolder);
    }
    std::vector<std::pair<std::string, std::string>> pickers;  // title, start folder
};

// A program folder with one working emulator on disk (EMUS/NES/fceu.exe and
// a game in EMUS/NES/ROMS/), and the page in a plain window of its own with
// a field after it to Tab into, live as the options dialog makes it.
class EmulatorPageTest : public test::ProgramTest {
protected:
    // Two empty files are enough for the emulator: fceu.exe in its folder and one game in ROMS/.
    // The context is rebuilt on pageDialogs, so the page's messages and pickers are recorded here.
    EmulatorPageTest() {
        folder.write("EMUS/NES/fceu.exe", "");
        folder.write("EMUS/NES/ROMS/mario.nes", "");
        folder.mkdir("TAVCFG");
        ctx = std::make_unique<Context>(folder.path(), pageDialogs, progress);
        // Each callback only records its argument, so tests check what the page asked for without
        // running it.
        actions.makeGameinfo = [this](const std::string& d) { gameinfoFor.push_back(d); };
        actions.createMameGameList = [this](int n) { mameListFor.push_back(n); };
        actions.verifyMameRoms = [this](int n) { verifyFor.push_back(n); };
    }
    // Closes the game table through close_game_table when a test opened one.
    ~EmulatorPageTest() override {
        if (table) close_game_table(*ctx, table);
    }

    // A record the page shows as Active; the description can be changed to tell two records apart.
    static eemurec nes(const std::string& description = "NES") {
        return test::make_emulator(description, "EMUS/NES/", "fceu.exe")
            .games({"EMUS/NES/ROMS/"}, "*.nes");
    }

    // Replaces the registry records, shows the one at position, and waits for the window to be
    // active so that key clicks reach its fields.
    void open(std::vector<eemurec> records, int position = 0) {
        ctx->registry.emurecarray = std::move(records);
        state.currentRecord = position;
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        page = new EmulatorPage(*ctx, state, actions, window.get());
        layout->addWidget(page);
        after = new QLineEdit(window.get());
        layout->addWidget(after);
        page->show_record(position);
        state.emulatorPageLive = true;
        window->show();
        window->activateWindow();
        // Key input only reaches an active window, so a test fails here rather than typing into
        // nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Puts the cursor into a field and replaces its text, as a user does.
    static void retype(QLineEdit* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        // An empty text becomes Backspace over the selection, because keyClicks with an empty
        // string sends no key.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    // Tab moves the focus on, which is when the tests expect the page to check the field left
    // behind.
    static void leave(QWidget* field) { QTest::keyClick(field, Qt::Key_Tab); }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : pageDialogs.shown) out.push_back(s.text);
        return out;
    }
    std::vector<eemurec>& records() { return ctx->registry.emurecarray; }

    // A game table holding one row: "Make Gameinfo File" does nothing without one.
    void open_table_with_a_game() {
        table = open_game_table(*ctx);
        ASSERT_TRUE(table);
        GameRow row;
        row.emuname = "NES";
        row.romname = "mario.nes";
        ASSERT_TRUE(table->insert(1, row));
    }

    PageDialogs pageDialogs;
    OptionsDialogState state;
    EmulatorPageActions actions;
    std::vector<std::string> gameinfoFor;
    std::vector<int> mameListFor;
    std::vector<int> verifyFor;
    std::unique_ptr<QWidget> window;
    EmulatorPage* page = nullptr;
    QLineEdit* after = nullptr;
    std::unique_ptr<GameTable> table;
};

TEST_F(EmulatorPageTest, ShowsTheRecordWithItsLabelAndNote) {
    eemurec rec = nes();
    // An absolute screenshot folder, expected to be shown relative to the program folder.
    rec.screenshotfolders = {ctx->programFolder + "SNAPS/NES/"};
    rec.parameters = {"-fs", "<gamename>"};
    rec.overridebatchfiles = "Y";
    // Opens at the second record, so the label reads 2 of 2.
    open({nes("SNES"), rec}, 1);

    EXPECT_EQ(page->descriptionLabel()->text(), "EMU (2 of 2) Description");
    EXPECT_EQ(page->description()->text(), "NES");
    EXPECT_EQ(page->programFolder()->text(), "EMUS/NES/");
    EXPECT_EQ(page->gameFolders()->currentText(), "EMUS/NES/ROMS/");
    EXPECT_EQ(page->screenshotFolders()->currentText(), "SNAPS/NES/");
    // The parameters are shown one per line.
    EXPECT_EQ(page->parameters()->toPlainText(), "-fs\n<gamename>");
    EXPECT_TRUE(page->overrideBatchFiles()->isChecked());
    EXPECT_EQ(page->status()->currentText(), "Active");
    EXPECT_TRUE(page->makeGameinfoButton()->isEnabled());
    EXPECT_EQ(page->folderNote()->text().toStdString(),
              "Note: All folders above are relative to " + ctx->programFolder + ".");
    EXPECT_TRUE(texts().empty());
}

TEST_F(EmulatorPageTest, ActiveOnABlankRecordExplainsEveryProblemAndStaysInactive) {
    // A default record: no description, no program file, no game folders.
    open({eemurec{}});
    EXPECT_FALSE(page->makeGameinfoButton()->isEnabled());

    page->status()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(page->status(), Qt::Key_Up);  // "Active", the entry above

    EXPECT_EQ(texts(),
              std::vector<std::string>{
                  "Unable to set this Emulator to \"Active\" for the following reasons: -\n"
                  "\n"
                  "* EMU Description is blank - this is required for game selection\n"
                  "* EMU Program File Name is blank\n"
                  "* No Game Folders defined\n"
                  "\n"
                  "Please correct these errors and try again."});
    // The refusal leaves the status at Inactive.
    EXPECT_EQ(page->status()->currentText(), "Inactive");
    EXPECT_FALSE(page->makeGameinfoButton()->isEnabled());
}

TEST_F(EmulatorPageTest, ActiveOnAValidRecordEnablesMakeGameinfo) {
    eemurec rec = nes();
    rec.status = "N";
    open({rec});
    EXPECT_FALSE(page->makeGameinfoButton()->isEnabled());

    page->status()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(page->status(), Qt::Key_Up);

    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(page->status()->currentText(), "Active");
    EXPECT_TRUE(page->makeGameinfoButton()->isEnabled());
    // Becoming active counts as an edit.
    EXPECT_TRUE(state.emulatorChanged);
}

TEST_F(EmulatorPageTest, TheReservedDescriptionKeepsTheFocus) {
    open({nes()});
    // Typed in lower case; the message quotes it upper-cased, so the reserved check ignores case.
    retype(page->description(), "mame");
    leave(page->description());

    EXPECT_EQ(texts(),
              std::vector<std::string>{"The Emulator Description \"MAME\" is reserved by the "
                                       "program for it's own purposes,\nplease use a different "
                                       "description."});
    // The focus stays in the field instead of moving on with the Tab.
    EXPECT_TRUE(page->description()->hasFocus());
}

// Real message windows take the activation while they are open; when one
// closes, the cursor is where the page put it: back in a refused
// description, or in the field the user moved to.
TEST_F(EmulatorPageTest, AfterAMessageWindowTheCursorIsWhereThePagePutIt) {
    // Real message windows through QtDialogs; the context is rebuilt on them for this test only.
    QtDialogs windows;
    ctx = std::make_unique<Context>(folder.path(), windows, progress);
    open({nes()});
    std::vector<std::string> boxes;
    // Records each box's text and presses Return on it, which closes it.
    auto answer = [&boxes](QMessageBox* box) {
        boxes.push_back(box->text().toStdString());
        QTest::keyClick(box, Qt::Key_Return);
    };

    // Registered before the action that opens the box; when_shown acts only once, so each message
    // needs its own registration.
    test::when_shown<QMessageBox>(answer);
    retype(page->description(), "Mame");
    leave(page->description());
    // Waits, because the focus only comes back after the box has closed and the window is active
    // again.
    EXPECT_TRUE(test::wait_for([&] { return page->description()->hasFocus(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{reserved_description_message()});

    test::when_shown<QMessageBox>(answer);
    retype(page->description(), "NES");
    retype(page->programFile(), "");
    leave(page->programFile());
    // The program folder is where the Tab out of the program file led, and the cursor is expected
    // there after the box.
    EXPECT_TRUE(test::wait_for([&] { return page->programFolder()->hasFocus(); }));
    EXPECT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes.back(), deactivation_message());

    test::when_shown<QMessageBox>(answer);
    page->status()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(page->status(), Qt::Key_Up);
    EXPECT_TRUE(test::wait_for([&] { return page->status()->hasFocus(); }));
    EXPECT_EQ(boxes.size(), 3U);
    EXPECT_EQ(page->status()->currentText(), "Inactive");
    // The page goes here, while the QtDialogs it was built on still exists.
    window.reset();
}

TEST_F(EmulatorPageTest, AnotherRecordsDescriptionIsRefusedTheRecordsOwnIsNot) {
    open({nes(), nes("SNES")}, 1);
    // A leading space and lower case still match the first record's NES.
    retype(page->description(), " nes");
    leave(page->description());
    EXPECT_EQ(texts(),
              std::vector<std::string>{
                  "This Emulator description already exists, please use a different one."});
    EXPECT_TRUE(page->description()->hasFocus());

    // Back to its own description: leaving the field says nothing.
    pageDialogs.shown.clear();
    // The record's own description is accepted.
    retype(page->description(), "SNES");
    leave(page->description());
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(page->description()->hasFocus());
}

TEST_F(EmulatorPageTest, EmptyingTheProgramNameOfAnActiveRecordMakesItInactive) {
    open({nes()});
    retype(page->programFile(), "");
    leave(page->programFile());

    EXPECT_EQ(texts(), std::vector<std::string>{
                           "The change you have just made has caused this Emulator to become "
                           "\"Inactive\",\nif you try to set it back to \"Active\" you will see an "
                           "explanaton for this."});
    EXPECT_EQ(page->status()->currentText(), "Inactive");
    EXPECT_FALSE(page->makeGameinfoButton()->isEnabled());
    EXPECT_TRUE(state.emulatorChanged);

    // Leaving the next field finds it inactive already: nothing more to say.
    leave(QApplication::focusWidget());
    EXPECT_EQ(pageDialogs.shown.size(), 1U);
}

TEST_F(EmulatorPageTest, MovingToTheNextRecordAndBackKeepsTheEdits) {
    open({nes(), nes("SNES")});
    // Edits on record 0, the parameters box included, before moving away; moving copies them into
    // the record.
    retype(page->extensions(), "*.nes;*.zip");
    retype(page->description(), "Nintendo");
    page->parameters()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(page->parameters(), "-fs");

    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_EQ(page->descriptionLabel()->text(), "EMU (2 of 2) Description");
    EXPECT_EQ(page->description()->text(), "SNES");
    // The description reached the registry when the page moved to the second record.
    EXPECT_EQ(records()[0].description, "Nintendo");
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);  // stops at the last
    EXPECT_EQ(state.currentRecord, 1);

    QTest::mouseClick(page->previousButton(), Qt::LeftButton);
    EXPECT_EQ(page->descriptionLabel()->text(), "EMU (1 of 2) Description");
    EXPECT_EQ(page->description()->text(), "Nintendo");
    EXPECT_EQ(page->extensions()->text(), "*.nes;*.zip");
    EXPECT_EQ(page->parameters()->toPlainText(), "-fs");
    QTest::mouseClick(page->previousButton(), Qt::LeftButton);  // stops at the first
    EXPECT_EQ(state.currentRecord, 0);

    QTest::mouseClick(page->lastButton(), Qt::LeftButton);
    EXPECT_EQ(state.currentRecord, 1);
    QTest::mouseClick(page->firstButton(), Qt::LeftButton);
    EXPECT_EQ(state.currentRecord, 0);
    EXPECT_TRUE(state.emulatorPageLive);
    EXPECT_TRUE(texts().empty());
}

TEST_F(EmulatorPageTest, EditsOfWhatTheScanReadsAskForARescan) {
    open({nes()});
    EXPECT_FALSE(state.emulatorChanged);  // showing a record is no edit
    // Batch folder and override batch files are expected not to flag a change; extensions do.
    retype(page->batchFolder(), "BAT");
    page->overrideBatchFiles()->click();
    EXPECT_FALSE(state.emulatorChanged);
    retype(page->extensions(), "*.nes;*.zip");
    EXPECT_TRUE(state.emulatorChanged);

    // While the dialog fills the controls nothing counts.
    state.emulatorChanged = false;
    // With loading set, the edit and the Tab raise neither the change flag nor a message.
    state.loading = true;
    retype(page->programFile(), "other.exe");
    leave(page->programFile());
    state.loading = false;
    EXPECT_FALSE(state.emulatorChanged);
    EXPECT_TRUE(texts().empty());
}

TEST_F(EmulatorPageTest, FolderButtonsOpenAtTheFieldsFolderAndStoreItProgramRelative) {
    folder.mkdir("BAT");
    folder.write("EMUS/SNES/snes9x.exe", "");
    open({nes()});

    // The batch folder is empty: the picker opens at the program folder field's folder.
    pageDialogs.folders = {ctx->programFolder + "BAT"};
    QTest::mouseClick(page->batchFolderButton(), Qt::LeftButton);
    EXPECT_EQ(page->batchFolder()->text(), "BAT/");
    // A second click whose picker is cancelled.
    pageDialogs.folders = {std::nullopt};
    QTest::mouseClick(page->batchFolderButton(), Qt::LeftButton);
    EXPECT_EQ(page->batchFolder()->text(), "BAT/");  // cancelled: unchanged

    // A new program folder without the program in it: the record becomes inactive.
    pageDialogs.folders = {ctx->programFolder + "EMUS/SNES/"};
    QTest::mouseClick(page->programFolderButton(), Qt::LeftButton);
    EXPECT_EQ(page->programFolder()->text(), "EMUS/SNES/");
    // snes9x.exe is there but the record's program is fceu.exe, so the status drops with one
    // message.
    EXPECT_EQ(page->status()->currentText(), "Inactive");
    EXPECT_EQ(texts().size(), 1U);
    EXPECT_TRUE(state.emulatorChanged);

    // An empty field opens at the program folder.
    retype(page->programFolder(), "");
    pageDialogs.folders = {std::nullopt};
    QTest::mouseClick(page->programFolderButton(), Qt::LeftButton);

    // Four pickers were opened: two for the batch folder, two for the program folder.
    ASSERT_EQ(pageDialogs.pickers.size(), 4U);
    // The batch field was empty, so the first picker opened at the program folder field's folder.
    EXPECT_EQ(pageDialogs.pickers[0],
              std::make_pair(std::string("Select the Game Batch File Folder"),
                             ctx->programFolder + "EMUS/NES/"));
    // Once set, the batch field's own folder is where the picker opens.
    EXPECT_EQ(pageDialogs.pickers[1].second, ctx->programFolder + "BAT/");
    EXPECT_EQ(pageDialogs.pickers[2], std::make_pair(std::string("Select the EMU Program Folder"),
                                                     ctx->programFolder + "EMUS/NES/"));
    EXPECT_EQ(pageDialogs.pickers[3].second, ctx->programFolder);
}

TEST_F(EmulatorPageTest, AMameRecordShowsTheMameToolsInsteadOfTheParameters) {
    folder.write("MAME/mame.exe", "");
    // The second record is a MAME one; its description appears in the tool button texts.
    open({nes(), test::make_emulator("M.A.M.E", "MAME/", "mame.exe")});
    EXPECT_TRUE(page->parameters()->isVisible());
    EXPECT_TRUE(page->parameterLabel()->isVisible());
    EXPECT_FALSE(page->createMameGameListButton()->isVisible());
    EXPECT_FALSE(page->verifyMameRomsButton()->isVisible());

    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_FALSE(page->parameters()->isVisible());
    EXPECT_FALSE(page->parameterLabel()->isVisible());
    ASSERT_TRUE(page->createMameGameListButton()->isVisible());
    ASSERT_TRUE(page->verifyMameRomsButton()->isVisible());
    EXPECT_EQ(page->createMameGameListButton()->text(), "Create New M.A.M.E Game List");
    EXPECT_EQ(page->verifyMameRomsButton()->text(), "Verify M.A.M.E Roms");

    QTest::mouseClick(page->createMameGameListButton(), Qt::LeftButton);
    QTest::mouseClick(page->verifyMameRomsButton(), Qt::LeftButton);
    // Both tools get the 1-based record number, 2 for the second record.
    EXPECT_EQ(mameListFor, std::vector<int>{2});
    EXPECT_EQ(verifyFor, std::vector<int>{2});
}

TEST_F(EmulatorPageTest, MakeGameinfoFileSavesTheRecordFirstAndFollowsTheStatus) {
    eemurec rec = nes();
    rec.status = "N";
    open({rec});
    open_table_with_a_game();
    EXPECT_FALSE(page->makeGameinfoButton()->isEnabled());
    // Clicking the disabled button does nothing.
    QTest::mouseClick(page->makeGameinfoButton(), Qt::LeftButton);
    EXPECT_TRUE(gameinfoFor.empty());

    page->status()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(page->status(), Qt::Key_Up);
    // The spaces around the description are expected to be trimmed before the record is saved and
    // handed on.
    retype(page->description(), "  Nintendo ");
    QTest::mouseClick(page->makeGameinfoButton(), Qt::LeftButton);

    EXPECT_EQ(gameinfoFor, std::vector<std::string>{"Nintendo"});
    // Reloads emus.txt to show that the record was saved before the gameinfo call.
    load_other_emu_settings(*ctx);
    ASSERT_EQ(records().size(), 1U);
    EXPECT_EQ(records()[0].description, "Nintendo");
    EXPECT_EQ(records()[0].status, "Y");

    // A description past its capacity is looked up as it is stored.
    retype(page->description(), QString(kDescriptionCapacity + 10, 'N'));
    QTest::mouseClick(page->makeGameinfoButton(), Qt::LeftButton);
    ASSERT_EQ(gameinfoFor.size(), 2U);
    EXPECT_EQ(gameinfoFor[1], std::string(kDescriptionCapacity, 'N'));
    // find_emulator is expected to find the cut description as record 1, the only one.
    EXPECT_EQ(find_emulator(*ctx, gameinfoFor[1]), 1);
}

TEST_F(EmulatorPageTest, MakeGameinfoFileDoesNothingWithoutGames) {
    open({nes()});
    // The table has no game rows, so there is no gameinfo call and no save.
    table = open_game_table(*ctx);
    ASSERT_TRUE(table);
    QTest::mouseClick(page->makeGameinfoButton(), Qt::LeftButton);
    EXPECT_TRUE(gameinfoFor.empty());
    EXPECT_FALSE(folder.exists("TAVCFG/emus.txt"));
}

TEST_F(EmulatorPageTest, AGameFolderAddedThroughTheFolderListReachesTheRecord) {
    eemurec rec = nes();
    rec.gamefolders.clear();
    rec.status = "N";
    open({rec});
    // No trailing slash; the page is expected to store it relative, with one added.
    pageDialogs.folders.push_back(ctx->programFolder + "EMUS/NES/ROMS");
    std::string caption;
    test::when_shown<TfolderselForm>([&caption](TfolderselForm* form) {
        caption = form->windowTitle().toStdString();
        QTest::mouseClick(form->addButton(), Qt::LeftButton);
        QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    });
    QTest::mouseClick(page->gameFoldersButton(), Qt::LeftButton);

    EXPECT_EQ(caption, "Select EMU Game Folders");
    EXPECT_EQ(page->gameFolders()->currentText(), "EMUS/NES/ROMS/");
    EXPECT_TRUE(state.emulatorChanged);
    // The combo shows the folder, but the record only gets it from copy_into_record.
    EXPECT_TRUE(records()[0].gamefolders.empty());
    page->copy_into_record(0);
    EXPECT_EQ(records()[0].gamefolders, std::vector<std::string>{"EMUS/NES/ROMS/"});
    // Now it may be active (chosen with the mouse: the first key after the
    // folder list dialog is ignored).
    page->status()->setCurrentIndex(page->status()->findText("Active"));
    EXPECT_EQ(page->status()->currentText(), "Active");
    EXPECT_TRUE(texts().empty());
}

TEST_F(EmulatorPageTest, TheKeyAfterTheFolderListIsIgnored) {
    open({nes()});
    test::when_shown<TfolderselForm>(
        [](TfolderselForm* form) { QTest::mouseClick(form->cancelButton(), Qt::LeftButton); });
    QTest::mouseClick(page->screenshotFoldersButton(), Qt::LeftButton);
    EXPECT_FALSE(state.emulatorChanged);  // nothing applied

    page->description()->setFocus(Qt::MouseFocusReason);
    page->description()->end(false);
    // Of the keys typed after the folder list closed, the first is dropped, so NES gets only the
    // y.
    QTest::keyClicks(page->description(), "xy");
    EXPECT_EQ(page->description()->text(), "NESy");
    QTest::keyClicks(page->description(), "z");
    EXPECT_EQ(page->description()->text(), "NESyz");
}

TEST_F(EmulatorPageTest, AClosedPageIgnoresNoKeyWhenItShowsAgain) {
    open({nes()});
    test::when_shown<TfolderselForm>(
        [](TfolderselForm* form) { QTest::mouseClick(form->cancelButton(), Qt::LeftButton); });
    QTest::mouseClick(page->gameFoldersButton(), Qt::LeftButton);
    // Hiding and showing the window again is expected to clear the pending skip, so no key is
    // lost.
    window->hide();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    page->description()->setFocus(Qt::MouseFocusReason);
    page->description()->end(false);
    QTest::keyClicks(page->description(), "xy");
    EXPECT_EQ(page->description()->text(), "NESxy");
}

TEST_F(EmulatorPageTest, AddAndDeleteFollowTheRegistryRules) {
    open({nes()});
    retype(page->extensions(), "*.zip;*.nes");
    // Add copies the current record before appending a blank one and showing it.
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    EXPECT_EQ(page->descriptionLabel()->text(), "EMU (2 of 2) Description");
    EXPECT_EQ(page->description()->text(), "");
    EXPECT_EQ(records()[0].extensions, "*.zip;*.nes");  // copied before adding

    // A second Add on the blank record is refused, and the count stays at 2.
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), std::vector<std::string>{"The current EMU record is blank, please fill in "
                                                "this one before adding another."});
    EXPECT_EQ(records().size(), 2U);

    pageDialogs.shown.clear();
    QTest::mouseClick(page->firstButton(), Qt::LeftButton);
    // The queued Yes answers the delete question.
    pageDialogs.answers = {Answer::Yes};
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Are you sure that you want to delete this Emulator's settings?"});
    EXPECT_TRUE(state.emulatorChanged);
    // After record 1 is deleted only the blank one is left and shown, and emus.txt is rewritten
    // empty.
    EXPECT_EQ(page->descriptionLabel()->text(), "EMU (1 of 1) Description");
    EXPECT_EQ(page->description()->text(), "");
    EXPECT_TRUE(folder.exists("TAVCFG/emus.txt"));
    EXPECT_EQ(folder.read("TAVCFG/emus.txt"), "");
}

TEST_F(EmulatorPageTest, ALineBreakPastedOrTypedCannotBreakEmusTxt) {
    open({nes()});
    QApplication::clipboard()->setText("Nintendo\nEntertainment System");
    page->description()->setFocus(Qt::MouseFocusReason);
    page->description()->selectAll();
    // Pastes text with a line break into the one-line description.
    QTest::keyClick(page->description(), Qt::Key_V, Qt::ControlModifier);
    page->parameters()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(page->parameters(), "-fs");
    // Two Returns leave an empty line between the parameters, which is expected to be dropped.
    QTest::keyClick(page->parameters(), Qt::Key_Return);
    QTest::keyClick(page->parameters(), Qt::Key_Return);
    QTest::keyClicks(page->parameters(), "<gamename>");

    page->copy_into_record(0);
    // The round trip through emus.txt shows that no line break survives the save.
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    load_other_emu_settings(*ctx);

    ASSERT_EQ(records().size(), 1U);
    EXPECT_EQ(records()[0].description.find('\n'), std::string::npos);
    EXPECT_NE(records()[0].description.find("Entertainment"), std::string::npos);
    EXPECT_EQ(records()[0].parameters, (std::vector<std::string>{"-fs", "<gamename>"}));
    EXPECT_EQ(records()[0].programfile, "fceu.exe");
    EXPECT_EQ(records()[0].status, "Y");
    EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace tav::ui
