/*
 * Tests the game-details dialog, which is built from a GameRow and starts with its fields and
 * boxes filled and Apply disabled. Typing in a field or clicking either box enables Apply. ask()
 * returns the edited row only after Apply, with its texts cleaned, and returns nothing after
 * Cancel or Escape. Through the main window, the context menu's edit entry changes the grid row
 * and writes the emulator's game-names file.
 */
#include "ui/edit_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "catalogue/game_table.h"
#include "config/registry.h"
#include "support/qt_test_support.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// clone and Mature are single chars; the form shows 'Y' and 'N' as the ticks of its clone and
// adult boxes.
GameRow pacman() {
    GameRow g;
    g.romname = "pacman.zip";
    g.emuname = "MAME";
    g.romdesc = "Pac-Man";
    g.year = "1980";
    g.Genre = "Maze";
    g.clone = 'Y';
    g.Mature = 'N';
    return g;
}

// field(n) picks a text field by position: 0 is the description, 2 the year and 4 the genre, and
// the description field takes at most 65 characters.
TEST(EditFormTest, FilledFromTheGameWithApplyOff) {
    TeditForm form(pacman());
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe: Edit Game Details for pacman.zip (MAME)");
    EXPECT_EQ(form.field(0)->text(), "Pac-Man");
    EXPECT_EQ(form.field(2)->text(), "1980");
    EXPECT_EQ(form.field(4)->text(), "Maze");
    EXPECT_EQ(form.field(0)->maxLength(), 65);
    EXPECT_TRUE(form.cloneBox()->isChecked());
    EXPECT_FALSE(form.adultBox()->isChecked());
    EXPECT_EQ(form.cloneBox()->text(), "Clone?");
    EXPECT_EQ(form.adultBox()->text(), "Adult Content?");
    EXPECT_EQ(form.applyButton()->text(), "&Apply");
    EXPECT_FALSE(form.applyButton()->isEnabled());
}

// Each case builds a new form, so its single action is the only thing that could have enabled
// Apply.
TEST(EditFormTest, AnyChangeEnablesApply) {
    const std::vector<std::pair<const char*, std::function<void(TeditForm&)>>> cases = {
        {"typing", [](TeditForm& f) { QTest::keyClicks(f.field(6), "x"); }},
        {"clone box", [](TeditForm& f) { f.cloneBox()->click(); }},
        {"adult box", [](TeditForm& f) { f.adultBox()->click(); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        TeditForm form(pacman());
        act(form);
        EXPECT_TRUE(form.applyButton()->isEnabled());
    }
}

// Worked example of the cleaning. In " Pac-Man, 'Midway' version " the comma and apostrophes each
// become a space and the outer spaces go, giving "Pac-Man   Midway  version". "\"Namco\"" becomes
// " Namco ", keeping the spaces that replaced its quotes. The genre, which was left alone, stays
// "Maze".
TEST(EditFormTest, ApplyCleansTheTextsAndCancelChangesNothing) {
    TeditForm form(pacman());
    when_shown<TeditForm>([](TeditForm* f) {
        f->field(0)->selectAll();
        QTest::keyClicks(f->field(0), " Pac-Man, 'Midway' version ");
        QTest::keyClicks(f->field(1), "\"Namco\"");
        f->adultBox()->click();
        f->applyButton()->click();
    });
    const auto applied = form.ask();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->romdesc, "Pac-Man   Midway  version");
    EXPECT_EQ(applied->manufacturer, " Namco ");
    EXPECT_EQ(applied->Genre, "Maze");
    EXPECT_TRUE(applied->clone);
    EXPECT_TRUE(applied->adult);

    // Cancel and Escape from the fourth field are both tried after typing there, and ask() must
    // give nothing in either case.
    for (auto act :
         {std::function<void(TeditForm*)>([](TeditForm* f) { f->cancelButton()->click(); }),
          std::function<void(TeditForm*)>(
              [](TeditForm* f) { QTest::keyClick(f->field(3), Qt::Key_Escape); })}) {
        TeditForm other(pacman());
        when_shown<TeditForm>([act](TeditForm* f) {
            QTest::keyClicks(f->field(3), "x");
            act(f);
        });
        EXPECT_FALSE(other.ask());
    }
}

using MainWindowEditTest = test::ProgramTest;

// The one game, sonic.zip, is row 0. The genre is changed through the window's own context menu
// entry. Afterwards the row shows the new genre, tavrin_exe_gamenames.txt in the emulator's folder
// names the game, and no message box was shown.
TEST_F(MainWindowEditTest, EditFromTheContextMenuChangesTheRowAndTheNamesFile) {
    folder.write("emu/gens/gens.exe", "exe");
    folder.write("emu/gens/roms/sonic.zip", "zip");
    ctx->registry.emurecarray = {
        test::make_emulator("Gens", "emu/gens/", "gens.exe").games({"emu/gens/roms/"}, "*.zip")};
    folder.mkdir("TAVCFG");
    ASSERT_TRUE(save_other_emu_settings(*ctx));
    TmainForm w(*ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return w.state() != TmainForm::State::Loading; }));
    ASSERT_EQ(w.state(), TmainForm::State::Ready);
    w.select_game(0);
    when_shown<TeditForm>([](TeditForm* f) {
        f->field(4)->selectAll();
        QTest::keyClicks(f->field(4), "Platform");
        f->applyButton()->click();
    });
    auto menu = w.make_game_context_menu();
    for (QAction* a : menu->actions())
        if (a->text() == "Edit Game Details") a->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(w.frontend().table()->row_at(0).game.Genre.str(), "Platform");
    EXPECT_NE(folder.read("emu/gens/tavrin_exe_gamenames.txt").find("\"sonic.zip\""),
              std::string::npos);
    w.close();
}

}  // namespace
}  // namespace tav::ui
