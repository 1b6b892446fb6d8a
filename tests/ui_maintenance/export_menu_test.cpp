// The main window's "Export Game Display Grid Data or Game Info Files"
// entries: the save dialog's type and name, what the grid shows written, and
// the gameinfo.dat of the selected game's emulator.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMenu>

#include "catalogue/builtin_data.h"
#include "config/registry.h"
#include "support/qt_test_support.h"
#include "ui/game_grid.h"
#include "ui/main_window.h"

namespace tav::ui {
namespace {

using test::wait_for;
using test::when_shown;

// Three Zinc games and an "out" folder for exports, with the window shown and fully loaded in
// SetUp. TearDown checks `window` because a failed ASSERT in SetUp returns before the window is
// made.
class MainWindowExportTest : public test::ProgramTest {
protected:
    void SetUp() override {
        folder.write("emu/zinc/zinc.exe", "exe");
        for (const char* game : {"sfex.zip", "rv1.zip", "sfexp.zip"})
            folder.write(std::string("emu/zinc/roms/") + game, "zip");
        ctx->registry.emurecarray = {test::make_emulator("Zinc", "emu/zinc/", "zinc.exe")
                                         .games({"emu/zinc/roms/"}, "*.zip")};
        folder.mkdir("TAVCFG");
        folder.mkdir("out");
        ASSERT_TRUE(save_other_emu_settings(*ctx));
        window = std::make_unique<TmainForm>(*ctx);
        window->show();
        ASSERT_TRUE(wait_for([&] { return window->state() != TmainForm::State::Loading; }));
        ASSERT_EQ(window->state(), TmainForm::State::Ready);
    }
    void TearDown() override {
        if (window) window->close();
    }
    // Looks only inside submenus, where the export entries sit; top-level entries without a
    // submenu are passed over.
    void trigger(const QString& caption) {
        auto menu = window->make_game_context_menu();
        for (QAction* a : menu->actions())
            if (a->menu())
                for (QAction* sub : a->menu()->actions())
                    if (sub->text() == caption) sub->trigger();
    }
    std::unique_ptr<TmainForm> window;
};

// Only romname and description stay shown, with romname moved first and sorted descending. The
// filter "SFEX" matches sfex.zip and sfexp.zip but not rv1.zip, whatever their case. The file
// holds only the shown columns, in shown order, with sfexp.zip first. The chosen type's ending
// ".CSV" is added even though the typed name already ends in ".csv", which gives games.csv.CSV.
TEST_F(MainWindowExportTest, TheGridAsShownIsWrittenWithTheChosenTypesEnding) {
    GameGrid* grid = window->grid();
    grid->set_column_shown(GridColumn::emuname, false);
    grid->set_column_shown(GridColumn::year, false);
    grid->set_column_shown(GridColumn::manufacturer, false);
    grid->move_column(GridColumn::romname, 0);
    grid->sort_by(GridColumn::romname, Qt::DescendingOrder);
    grid->set_filter_text("SFEX");  // the descriptions are the file names here

    const std::string chosen = folder.path() + "out/games.csv";
    when_shown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Text File (*.txt)", "Comma Separated Values (*.csv)",
                               "HTML (*.htm)", "XML (*.xml)", "Excel Spreadsheet (*.xls)"}));
        dialog->selectNameFilter("Comma Separated Values (*.csv)");
        test::type_file_name(dialog, chosen);
        static_cast<QDialog*>(dialog)->accept();
    });
    trigger("Export Game Display Grid data to text, csv, Excel, HTML or XML file");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Game data successfully dumped to file \"" + chosen + ".CSV\".");
    EXPECT_EQ(
        folder.read("out/games.csv.CSV"),
        test::crlf({"Game Filename,Game Description", "sfexp.zip,sfexp.zip", "sfex.zip,sfex.zip"}));
}

// A rejected save dialog leads to no message at all, not even the success text.
TEST_F(MainWindowExportTest, CancellingTheSaveDialogWritesNothing) {
    when_shown<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    trigger("Export Game Display Grid data to text, csv, Excel, HTML or XML file");
    EXPECT_TRUE(dialogs.shown.empty());
}

// With no answer queued, the replace question is not accepted and the user's file stays. Once Ok
// is queued, the built-in text for zinc.exe plus CRLF replaces it. The second recorded message is
// the success text, which names the file by its relative path.
TEST_F(MainWindowExportTest, CreateGameinfoAsksBeforeReplacing) {
    // Saving the registry already wrote the built-in text; the user's replaces it.
    folder.write("emu/zinc/gameinfo.dat", "mine\r\n");
    window->select_game(0);
    trigger("Create gameinfo.dat game info file for this emulator");
    EXPECT_EQ(folder.read("emu/zinc/gameinfo.dat"), "mine\r\n");
    dialogs.shown.clear();
    dialogs.answers = {Answer::Ok};
    trigger("Create gameinfo.dat game info file for this emulator");
    EXPECT_EQ(folder.read("emu/zinc/gameinfo.dat"), *builtin_gameinfo_text("zinc.exe") + "\r\n");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              "emu/zinc/gameinfo.dat file created successfully from internal game data list.");
}

}  // namespace
}  // namespace tav::ui
