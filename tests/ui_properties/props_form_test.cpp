/*
 * Tests the read-only game properties dialog and how the main window opens it. TpropsForm is built
 * from a GameProperties value. The tests check that each label line becomes a label and a
 * read-only value field, that the note and information text show, and that OK accepts while Escape
 * rejects. The last test builds a real emulator folder and opens the dialog from the game context
 * menu. A when_shown callback reads the dialog and closes it, so the blocking exec returns.
 */
#include "ui/props_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "config/registry.h"
#include "support/qt_test_support.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// Shared fixture with a raw one-byte character in the caption and name, a Not Available entry, and
// an empty middle information line, which must survive as a blank line when the lines are joined
// with newlines.
GameProperties sample() {
    GameProperties p;
    p.caption = "Properties for caf\xe9.zip";
    p.lines = {{kGameNameLabel, "caf\xe9.zip"},
               {kSizeLabel, "1.50 Kb, = 1536 bytes"},
               {kBatchFileLabel, kNotAvailable}};
    p.note = "Note: All folders above are relative to /games/.";
    p.information = {"first line", "", "third line"};
    return p;
}

TEST(PropsFormTest, ShowsEveryLabelAndValueReadOnly) {
    TpropsForm form(sample());
    // The game table's names are one byte a character.
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Properties for café.zip"));
    ASSERT_EQ(form.labels().size(), 3u);
    ASSERT_EQ(form.values().size(), 3u);
    EXPECT_EQ(form.labels()[0]->text(), "Game/Rom Name:");
    EXPECT_EQ(form.values()[0]->text(), QString::fromUtf8("café.zip"));
    EXPECT_EQ(form.labels()[1]->text(), "Size:");
    EXPECT_EQ(form.values()[1]->text(), "1.50 Kb, = 1536 bytes");
    EXPECT_EQ(form.labels()[2]->text(), "Batch (.bat) Filename:");
    EXPECT_EQ(form.values()[2]->text(), "<Not Available>");
    // Every value field, not just the first, must reject edits.
    for (QLineEdit* value : form.values()) EXPECT_TRUE(value->isReadOnly());
    EXPECT_EQ(form.note()->text(), "Note: All folders above are relative to /games/.");
    EXPECT_TRUE(form.information()->isReadOnly());
    EXPECT_EQ(form.information()->toPlainText(), "first line\n\nthird line");
    EXPECT_EQ(form.okButton()->text(), "OK");
}

TEST(PropsFormTest, OkAndEscapeAnywhereClose) {
    {
        TpropsForm form(sample());
        // The callback is registered before exec, because exec blocks in its own event loop until
        // the dialog closes.
        when_shown<TpropsForm>([](TpropsForm* f) { f->okButton()->click(); });
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    // Target 0 focuses the multi-line information box and target 1 a value field; Escape must
    // reject from both, so neither widget may consume the key.
    for (int target = 0; target < 2; ++target) {
        TpropsForm form(sample());
        when_shown<TpropsForm>([target](TpropsForm* f) {
            QWidget* w = target == 0 ? static_cast<QWidget*>(f->information()) : f->values()[1];
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(form.exec(), QDialog::Rejected) << target;
    }
}

using MainWindowPropertiesTest = test::ProgramTest;

TEST_F(MainWindowPropertiesTest, GamePropertiesFromTheContextMenu) {
    folder.write("emu/gens/gens.exe", "exe");
    // 1536 bytes is 1536/1024 = 1.50 Kb, the size text checked below.
    folder.write("emu/gens/roms/sonic.zip", std::string(1536, 'z'));
    folder.write("emu/gens/snap/sonic.png", "not really a picture");
    ctx->registry.emurecarray = {test::make_emulator("Gens", "emu/gens/", "gens.exe")
                                     .games({"emu/gens/roms/"}, "*.zip")
                                     .pictures({"emu/gens/snap/"})};
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    TmainForm w(*ctx);
    w.show();
    // Wait until loading ends, then require Ready rather than any other end state.
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    ASSERT_EQ(w.state(), TmainForm::State::Ready);
    w.select_game(0);
    // Waiting for the picture folder ensures the screenshot fields have values when the dialog
    // opens.
    ASSERT_TRUE(wait_for([&] { return !w.current_picture_folder().empty(); }));

    std::map<QString, QString> shown;
    QString caption;
    // Labels and values are paired by index, so the two lists must have equal length.
    when_shown<TpropsForm>([&](TpropsForm* f) {
        caption = f->windowTitle();
        for (std::size_t i = 0; i < f->labels().size(); ++i)
            shown[f->labels()[i]->text()] = f->values()[i]->text();
        f->okButton()->click();
    });
    auto menu = w.make_game_context_menu();
    bool found = false;
    // Every action with this text is triggered; found only records that at least one exists.
    for (QAction* a : menu->actions())
        if (a->text() == "Game Properties") {
            found = true;
            a->trigger();
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(caption, "Properties for sonic.zip");
    EXPECT_EQ(shown["Game/Rom Folder:"], "emu/gens/roms/");
    EXPECT_EQ(shown["Size:"], "1.50 Kb, = 1536 bytes");
    // The screenshot display's folder and the picture in it.
    EXPECT_EQ(shown["Screenshot Folder:"], "emu/gens/snap/");
    EXPECT_EQ(shown["Screenshot Filename:"], "sonic.PNG");
    // No batch file was written for this emulator.
    EXPECT_EQ(shown["Batch File Folder:"], "<Not Available>");
    w.close();
}

}  // namespace
}  // namespace tav::ui
