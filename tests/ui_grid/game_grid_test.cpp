// The game grid widget over a real game table: its design layout, the
// selection it owns, search by typing, keys and clicks, the header menu and
// the layout file.
#include "ui/game_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <vector>

#include "grid_test_support.h"
#include "ui/game_grid_proxy.h"

namespace tav::test {
namespace {

int col(GridColumn c) {
    return static_cast<int>(c);
}

class GameGridTest : public GridTableTest {
protected:
    std::unique_ptr<GameGrid> grid;
    // Captured when the fixture is built, because the typing test changes this process-wide
    // setting and later tests must get their own interval back.
    int savedInterval = QApplication::keyboardInputInterval();

    // Every test starts on the arcade rows, which the counts below take to be eight, with a grid
    // already attached to that table.
    GameGridTest() {
        fill(arcade_games());
        grid = make_grid();
    }
    ~GameGridTest() override {
        // The grid is destroyed first, while the table owned by the base fixture still exists, and
        // only then is the interval put back.
        grid.reset();
        QApplication::setKeyboardInputInterval(savedInterval);
    }

    std::unique_ptr<GameGrid> make_grid() {
        auto g = std::make_unique<GameGrid>();
        // A fixed 900 by 400 size gives the width, stretch and scroll-bar checks the same viewport
        // on every run.
        g->resize(900, 400);
        g->set_table(table.get());
        return g;
    }
    // A failed ASSERT here returns only from this helper, so a test that calls it still goes on.
    void show() {
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    QTreeView* view() const { return grid->view(); }
    QWidget* viewport() const { return view()->viewport(); }
    // Tests speak in table positions, not view rows; the proxy maps a position to whatever row it
    // sits on after sorting, filtering or grouping.
    QModelIndex row_of(int position) const { return grid->proxy()->index_of_position(position); }
    QPoint centre_of(int position) const { return view()->visualRect(row_of(position)).center(); }
    void click(int position, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, centre_of(position));
    }
    // Each character is a separate key event, so the keyboard input interval decides whether they
    // join into one search text.
    void type(const char* text) { QTest::keyClicks(view(), text); }
};

TEST_F(GameGridTest, StartsWithTheDesignLayoutSortedByFileName) {
    std::vector<GridColumn> design;
    // The design order is the enum order, which is also why col() can be used as a header section
    // index.
    for (int c = 0; c < kGridColumnCount; ++c) design.push_back(static_cast<GridColumn>(c));
    EXPECT_EQ(grid->column_order(), design);
    const QHeaderView* header = view()->header();
    for (GridColumn c : design) {
        const GridColumnInfo& info = grid_column_info(c);
        SCOPED_TRACE(info.caption);
        EXPECT_EQ(grid->column_shown(c), info.shown);
        EXPECT_EQ(header->model()->headerData(col(c), Qt::Horizontal).toString(), info.caption);
        // The last shown column stretches to fill the grid.
        if (c != GridColumn::manufacturer) {
            EXPECT_EQ(grid->column_width(c), info.width);
            if (info.shown) {
                EXPECT_EQ(header->sectionSize(col(c)), info.width);
            }
        }
    }
    EXPECT_EQ(grid->sort_column(), GridColumn::romname);
    EXPECT_EQ(grid->sort_order(), Qt::AscendingOrder);
    EXPECT_EQ(header->sortIndicatorSection(), col(GridColumn::romname));
    EXPECT_EQ(grid->group_column(), std::nullopt);
    // asteroid, eclair, eclair2, galaga, pacland, pacman, pacmana, zaxxon
    EXPECT_EQ(grid->proxy()->positions_in_view_order(), (std::vector<int>{3, 5, 6, 1, 7, 0, 2, 4}));

    EXPECT_EQ(grid->filter_edit()->placeholderText(), "Filter descriptions");
    EXPECT_TRUE(grid->filter_edit()->isClearButtonEnabled());
    // Rows are picked whole, with Shift and Ctrl extending the selection, and cells never open an
    // editor.
    EXPECT_EQ(view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(view()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(view()->isSortingEnabled());
    EXPECT_TRUE(view()->uniformRowHeights());
    EXPECT_TRUE(header->stretchLastSection());
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_TRUE(header->sectionsClickable());
}

TEST_F(GameGridTest, ClickingAHeaderSortsByItAndAgainTurnsTheOrderRound) {
    show();
    QHeaderView* header = view()->header();
    // The click lands halfway down the header, so a header with almost no height would miss its
    // sections.
    ASSERT_GT(header->height(), 5);
    // Clicks 10 pixels right of the section's left edge in header viewport coordinates, so they
    // stay inside the section even after columns move.
    const auto click_header = [&](GridColumn c) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(col(c)) + 10, header->height() / 2));
    };
    click_header(GridColumn::romdesc);
    EXPECT_EQ(grid->sort_column(), GridColumn::romdesc);
    EXPECT_EQ(grid->sort_order(), Qt::AscendingOrder);
    // Rows 0 and 2, and rows 5 and 6, keep table order here and also when the order is reversed
    // below, so each pair compares as equal and ties keep table order both ways.
    EXPECT_EQ(grid->proxy()->positions_in_view_order(), (std::vector<int>{3, 1, 7, 0, 2, 4, 5, 6}));
    click_header(GridColumn::romdesc);
    EXPECT_EQ(grid->sort_order(), Qt::DescendingOrder);
    EXPECT_EQ(grid->proxy()->positions_in_view_order(), (std::vector<int>{5, 6, 4, 0, 2, 7, 1, 3}));
}

TEST_F(GameGridTest, TheCurrentRowIsTheSelectedGame) {
    show();
    // A new table starts on its first game.
    EXPECT_EQ(grid->current_table_position(), 0);

    QSignalSpy refresh(grid.get(), &GameGrid::selectionRefreshRequested);
    click(1);
    EXPECT_EQ(grid->current_table_position(), 1);
    // At least once, because a single click may announce the new row more than once.
    EXPECT_GE(refresh.count(), 1);

    // Down moves in view order (by file name: galaga, pacland).
    QTest::keyClick(view(), Qt::Key_Down);
    // Position 7 comes after 1 because the view is sorted by file name; the next line checks that
    // 7 is pacland.
    EXPECT_EQ(grid->current_table_position(), 7);
    EXPECT_EQ(table->row_at(7).game.romname.view(), "pacland.zip");

    // Setting the position by code also replaces the whole selection with that one row.
    grid->set_current_table_position(4);
    EXPECT_EQ(grid->current_table_position(), 4);
    EXPECT_EQ(grid->selected_table_positions(), std::vector<int>{4});
    // Eight rows means positions 0 to 7, so 8 and -1 are both out of range and ignored.
    grid->set_current_table_position(8);  // no such row
    grid->set_current_table_position(-1);
    EXPECT_EQ(grid->current_table_position(), 4);

    // A game the filter hides is shown by clearing the filter.
    grid->set_filter_text("gal");
    // Only galaga, position 1, matches "gal", so the current row moves from the hidden 4 to it.
    EXPECT_EQ(grid->current_table_position(), 1);  // the first row left
    // Asking for a game the filter hides clears both the stored filter text and the edit box.
    grid->set_current_table_position(0);
    EXPECT_EQ(grid->filter_text(), "");
    EXPECT_EQ(grid->filter_edit()->text(), "");
    EXPECT_EQ(grid->current_table_position(), 0);

    // After the table changes the grid keeps the selected position: the
    // selected game deleted, the next row takes its place.
    grid->set_current_table_position(1);
    // Deleting position 1 moves every later row up by one, so pacmana moves from 2 to 1 and the
    // grid stays on position 1.
    ASSERT_TRUE(table->move_to(1));
    ASSERT_TRUE(table->delete_current());
    ASSERT_EQ(table->row_at(1).game.romname.view(), "pacmana.zip");
    EXPECT_EQ(grid->proxy()->game_count(), 7);
    EXPECT_EQ(grid->current_table_position(), 1);
    // The last row deleted: the row before it.
    grid->set_current_table_position(6);
    // Seven rows are left, 0 to 6; once 6 is deleted there is nothing after it, so the grid falls
    // back to 5.
    ASSERT_TRUE(table->move_to(6));
    ASSERT_TRUE(table->delete_current());
    EXPECT_EQ(grid->proxy()->game_count(), 6);
    EXPECT_EQ(grid->current_table_position(), 5);
}

TEST_F(GameGridTest, AColumnShownFromTheMenuIsReadableAndStaysSoAfterARestart) {
    show();
    const std::vector<GridColumn> added = {GridColumn::date, GridColumn::thefilesize,
                                           GridColumn::therompath};
    // The argument is the header section under the mouse; the first kGridColumnCount actions
    // follow the enum order, so col(c) picks the action for c.
    std::unique_ptr<QMenu> menu(grid->make_header_menu(col(GridColumn::year)));
    // These three are hidden in the design, so each trigger shows one of them.
    for (GridColumn c : added) menu->actions()[col(c)]->trigger();

    const QHeaderView* header = view()->header();
    for (GridColumn c : added) {
        SCOPED_TRACE(grid_column_info(c).caption);
        EXPECT_TRUE(grid->column_shown(c));
        // At least the design width, because the last shown column may be stretched wider.
        EXPECT_GE(header->sectionSize(col(c)), grid_column_info(c).width);
    }
    // The column that stretched before has its own width back.
    EXPECT_EQ(header->sectionSize(col(GridColumn::manufacturer)), 259);
    // What does not fit in the grid is reached by scrolling.
    QApplication::processEvents();
    EXPECT_GT(header->length(), view()->viewport()->width());
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0);

    // The second grid is built on the same table and reads the layout back under the same view
    // name.
    ASSERT_TRUE(grid->save_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    auto other = make_grid();
    ASSERT_TRUE(other->restore_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    for (GridColumn c : added) {
        SCOPED_TRACE(grid_column_info(c).caption);
        EXPECT_TRUE(other->column_shown(c));
        EXPECT_GE(other->view()->header()->sectionSize(col(c)), grid_column_info(c).width);
    }

    // A layout saved with a squeezed column shows it readably.
    other->set_column_width(GridColumn::date, 3);
    EXPECT_EQ(other->column_width(GridColumn::date), GameGrid::kMinColumnWidth);
}

TEST_F(GameGridTest, SelectedGamesComeInViewOrderWithoutGroupRows) {
    show();
    grid->sort_by(GridColumn::romdesc, Qt::DescendingOrder);  // 5 6 4 0 2 7 1 3
    // Shift extends the selection in view order, from 4 through 0 and 2 to 7.
    click(4);
    click(7, Qt::ShiftModifier);
    EXPECT_EQ(grid->selected_table_positions(), (std::vector<int>{4, 0, 2, 7}));
    // Ctrl-click on 0 removes it and Ctrl-click on 5 adds it, and the result comes back in view
    // order, not click order.
    click(0, Qt::ControlModifier);
    click(5, Qt::ControlModifier);
    EXPECT_EQ(grid->selected_table_positions(), (std::vector<int>{5, 4, 2, 7}));

    // Groups "", Atari, namco, Sega: 6 | 2 3 | 0 7 1 | 5 4
    grid->group_by(GridColumn::manufacturer);
    // Expanding the groups puts the game rows on screen under their groups.
    view()->expandAll();
    QItemSelectionModel* selection = view()->selectionModel();
    selection->clearSelection();
    // The top row is the group for the blank manufacturer.
    const QModelIndex firstGroup = grid->proxy()->index(0, 0);
    ASSERT_TRUE(grid->proxy()->is_group(firstGroup));
    selection->select(firstGroup, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(row_of(5), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(row_of(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The group row adds nothing, and 3 (Atari) comes before 5 (Sega) in view order even though 5
    // was selected first.
    EXPECT_EQ(grid->selected_table_positions(), (std::vector<int>{3, 5}));
    view()->selectAll();
    // Select all also covers group rows, yet only games come back, in the same view order.
    EXPECT_EQ(grid->selected_table_positions(), grid->proxy()->positions_in_view_order());
}

TEST_F(GameGridTest, TypingJumpsToTheFirstRowStartingWithTheTypedText) {
    show();
    grid->sort_by(GridColumn::romdesc);  // asteroids Galaga Pac-Land pac-man PAC-MAN Zaxxon ...
    // A one-minute interval joins every key into one text, so "g" and "a" become "ga".
    QApplication::setKeyboardInputInterval(60000);
    // The match ignores case: "ga" finds Galaga at position 1.
    type("ga");
    EXPECT_EQ(grid->current_table_position(), 1);
    EXPECT_EQ(grid->selected_table_positions(), std::vector<int>{1});

    // A miss leaves the current row; the typed text keeps growing.
    type("x");
    EXPECT_EQ(grid->current_table_position(), 1);

    // Keys within the interval add up: "pac-m" is not "p" then "m".
    QApplication::setKeyboardInputInterval(30);
    // The wait is longer than the 30 ms interval, so the missed "gax" is dropped and "p" starts a
    // new text.
    QTest::qWait(80);
    type("p");
    EXPECT_EQ(grid->current_table_position(), 7);  // Pac-Land
    QApplication::setKeyboardInputInterval(60000);
    // Within the long interval this joins to "pAC-M"; Pac-Land does not start with it, so the
    // first match is pac-man at 0, ahead of PAC-MAN at 2.
    type("AC-M");
    EXPECT_EQ(grid->current_table_position(), 0);  // pac-man

    // After the interval the text starts afresh.
    QApplication::setKeyboardInputInterval(30);
    QTest::qWait(80);
    type("z");
    EXPECT_EQ(grid->current_table_position(), 4);
    QTest::qWait(80);
    type("a");
    EXPECT_EQ(grid->current_table_position(), 3);  // asteroids, not "za"

    // Sorted by size, the typed digits are looked for in the sizes.
    grid->sort_by(GridColumn::thefilesize);
    QTest::qWait(80);
    type("1");
    EXPECT_EQ(grid->current_table_position(), 0);  // 100 before 1000
}

TEST_F(GameGridTest, KeysAndClicksAskForWhatTheyMean) {
    show();
    QSignalSpy refresh(grid.get(), &GameGrid::selectionRefreshRequested);
    QSignalSpy play(grid.get(), &GameGrid::playRequested);
    QSignalSpy remove(grid.get(), &GameGrid::deleteRequested);
    QSignalSpy menu(grid.get(), &GameGrid::contextMenuRequested);

    // Delete only asks for removal; it neither plays nor announces a new selection.
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(remove.count(), 1);
    EXPECT_EQ(refresh.count(), 0);
    EXPECT_EQ(play.count(), 0);

    // Return and keypad Enter each ask to play once and each announce the selection once, giving
    // two of each.
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::keyClick(view(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(play.count(), 2);
    EXPECT_EQ(refresh.count(), 2);
    // A key that finds nothing still announces the selection, so the count goes to three.
    QTest::keyClick(view(), 'q');  // found nowhere: the row stays
    EXPECT_EQ(refresh.count(), 3);

    const QPoint at = centre_of(2);
    // The double click makes row 2 current and asks to play it.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(play.count(), 3);
    EXPECT_EQ(grid->current_table_position(), 2);
    // A double click below the rows plays nothing.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(20, viewport()->height() - 3));
    EXPECT_EQ(play.count(), 3);

    // The context menu event is sent straight to the viewport, and the grid passes on its global
    // position rather than opening a menu itself.
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
    QApplication::sendEvent(viewport(), &right);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), viewport()->mapToGlobal(at));

    // Return on a group row opens or closes it instead of playing.
    grid->group_by(GridColumn::emuname);
    // After grouping by emulator, the top row is a group header, not a game.
    const QModelIndex group = grid->proxy()->index(0, 0);
    view()->setCurrentIndex(group);
    const bool open = view()->isExpanded(group);
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_NE(view()->isExpanded(group), open);
    EXPECT_EQ(play.count(), 3);
}

TEST_F(GameGridTest, AnEmptyOrMissingTableShowsNothingAndPlaysNothing) {
    // A grid without a table counts as empty.
    grid->set_table(nullptr);
    EXPECT_TRUE(grid->is_empty());
    table->empty_table();
    grid->set_table(table.get());
    show();
    QSignalSpy play(grid.get(), &GameGrid::playRequested);
    EXPECT_TRUE(grid->is_empty());
    EXPECT_EQ(grid->current_table_position(), -1);
    EXPECT_TRUE(grid->selected_table_positions().empty());
    // None of these may play or pick a row: there is no row to jump to, set, group or filter.
    QTest::keyClick(view(), Qt::Key_Return);
    type("pac");
    grid->set_current_table_position(0);
    grid->group_by(GridColumn::year);
    grid->set_filter_text("x");
    EXPECT_EQ(play.count(), 0);
    EXPECT_EQ(grid->current_table_position(), -1);

    // Rows that arrive later are shown, the first game selected.
    grid->set_filter_text("");
    grid->ungroup();
    {
        // The rows go in inside one batch, and the checks come after the batch's scope ends.
        GameTable::Batch batch(table.get());
        for (const GameRow& g : arcade_games()) insert_row(*ctx, g);
    }
    EXPECT_FALSE(grid->is_empty());
    EXPECT_EQ(grid->proxy()->game_count(), 8);
    // The grid picks the first game by itself once rows appear.
    EXPECT_EQ(grid->current_table_position(), 0);
}

TEST_F(GameGridTest, TheHeaderMenuShowsAndHidesColumnsAndGroups) {
    std::unique_ptr<QMenu> menu(grid->make_header_menu(col(GridColumn::manufacturer)));
    const auto actions = menu->actions();
    // One checkable action per column in enum order, then a separator, group and ungroup.
    ASSERT_EQ(actions.size(), kGridColumnCount + 3);
    for (int c = 0; c < kGridColumnCount; ++c) {
        const auto& info = grid_column_info(static_cast<GridColumn>(c));
        EXPECT_EQ(actions[c]->text(), info.caption);
        EXPECT_TRUE(actions[c]->isCheckable());
        EXPECT_EQ(actions[c]->isChecked(), info.shown);
    }
    EXPECT_TRUE(actions[kGridColumnCount]->isSeparator());
    QAction* group = actions[kGridColumnCount + 1];
    QAction* ungroup = actions[kGridColumnCount + 2];
    EXPECT_EQ(group->text(), "Group by this column");
    EXPECT_EQ(ungroup->text(), "Ungroup");
    // Ungroup is disabled while the grid is not grouped.
    EXPECT_FALSE(ungroup->isEnabled());

    // Triggering an action flips that column: romdesc is shown in the design and goes off, while
    // Genre comes on.
    actions[col(GridColumn::romdesc)]->trigger();
    EXPECT_FALSE(grid->column_shown(GridColumn::romdesc));
    actions[col(GridColumn::Genre)]->trigger();
    EXPECT_TRUE(grid->column_shown(GridColumn::Genre));
    // Groups by the section the menu was opened on, manufacturer here.
    group->trigger();
    EXPECT_EQ(grid->group_column(), GridColumn::manufacturer);
    ASSERT_EQ(grid->proxy()->rowCount(), 4);
    // A group caption reads "caption: value (count)", so a blank manufacturer leaves two spaces
    // before its count of 1.
    EXPECT_EQ(grid->proxy()->index(0, 0).data().toString(), "Manufacturer:  (1)");
    EXPECT_EQ(grid->proxy()->index(2, 0).data().toString(), "Manufacturer: namco (3)");

    menu.reset(grid->make_header_menu(col(GridColumn::year)));
    // A menu opened on another column can still ungroup, because ungrouping does not depend on the
    // column.
    menu->actions()[kGridColumnCount + 2]->trigger();
    EXPECT_EQ(grid->group_column(), std::nullopt);
    EXPECT_EQ(grid->proxy()->rowCount(), 8);

    // The last shown column stays.
    for (int c = 0; c < kGridColumnCount; ++c)
        if (c != col(GridColumn::year)) grid->set_column_shown(static_cast<GridColumn>(c), false);
    // -1 means no section under the mouse.
    menu.reset(grid->make_header_menu(-1));
    // The only shown column's action is disabled, and set_column_shown below refuses to hide it as
    // well.
    EXPECT_FALSE(menu->actions()[col(GridColumn::year)]->isEnabled());
    EXPECT_FALSE(menu->actions()[kGridColumnCount + 1]->isEnabled());  // no column under the mouse
    grid->set_column_shown(GridColumn::year, false);
    EXPECT_TRUE(grid->column_shown(GridColumn::year));
}

TEST_F(GameGridTest, TheLayoutGoesToTheFileAndComesBack) {
    // Moves year to the first visual place.
    grid->move_column(GridColumn::year, 0);
    grid->set_column_width(GridColumn::emuname, 150);
    grid->set_column_shown(GridColumn::romname, false);
    grid->set_column_shown(GridColumn::Genre, true);
    grid->set_column_width(GridColumn::Genre, 77);
    grid->move_column(GridColumn::manufacturer, 19);
    grid->sort_by(GridColumn::thefilesize, Qt::DescendingOrder);
    grid->group_by(GridColumn::emuname);
    const GridLayout saved = grid->layout_state();
    // Each entry holds the column, its width and whether it is shown, in visual order; year keeps
    // its design width of 47.
    EXPECT_EQ(saved.columns[0], (GridLayoutColumn{GridColumn::year, 47, true}));
    EXPECT_EQ(saved.columns[2], (GridLayoutColumn{GridColumn::emuname, 150, true}));
    // A hidden column keeps its width, 99 for romname.
    EXPECT_EQ(saved.columns[3], (GridLayoutColumn{GridColumn::romname, 99, false}));

    const std::string path = tavcfg() + "gridstatus1.TXT";
    ASSERT_TRUE(grid->save_layout(path, "squirrel"));
    const std::string text = folder.read("TAVCFG/gridstatus1.TXT");
    // rfind at 0 tests a prefix: the file opens with the header line, CR LF, and the view line.
    EXPECT_EQ(text.rfind(std::string(kGridLayoutHeader) + "\r\nView,squirrel\r\n", 0), 0u);

    auto other = make_grid();
    // A path spelled in different letter case still finds the file just saved.
    ASSERT_TRUE(other->restore_layout(tavcfg() + "GRIDSTATUS1.txt", "squirrel"));
    const GridLayout restored = other->layout_state();
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(other->column_order(), grid->column_order());
    EXPECT_EQ(other->view()->header()->sortIndicatorSection(), col(GridColumn::thefilesize));
    EXPECT_EQ(other->view()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Grouped by emulator, the view has three top-level group rows.
    EXPECT_EQ(other->proxy()->rowCount(), 3);  // MAME, Nes, Snes
    // A hidden column shows again at the width it had.
    other->set_column_shown(GridColumn::romname, true);
    EXPECT_EQ(other->view()->header()->sectionSize(col(GridColumn::romname)), 99);
}

TEST_F(GameGridTest, AMissingOrDamagedLayoutFileLeavesTheLayoutAlone) {
    const GridLayout design = grid->layout_state();
    EXPECT_EQ(design, design_grid_layout());
    // With no file, restore fails and the design layout stays as it was.
    EXPECT_FALSE(grid->restore_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    EXPECT_EQ(grid->layout_state(), design);

    GridLayout changed = design_grid_layout();
    changed.groupColumn = GridColumn::year;
    std::string text = grid_layout_file_text("", "squirrel", changed);
    // "Column,year,47,Y" is 16 characters; swapping Y for "Maybe" makes that one flag invalid.
    text.replace(text.find("Column,year,47,Y"), 16, "Column,year,47,Maybe");
    folder.write("TAVCFG/gridstatus1.TXT", text);
    // One bad line rejects the whole file, so even its valid Group line is not applied.
    EXPECT_FALSE(grid->restore_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    EXPECT_EQ(grid->layout_state(), design);
    EXPECT_FALSE(grid->proxy()->grouped());

    // Another view's layout is not this one's.
    folder.write("TAVCFG/gridstatus1.TXT", grid_layout_file_text("", "other", changed));
    EXPECT_FALSE(grid->restore_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    EXPECT_EQ(grid->layout_state(), design);
    // Saving keeps it.
    ASSERT_TRUE(grid->save_layout(tavcfg() + "gridstatus1.TXT", "squirrel"));
    EXPECT_EQ(load_grid_layout(tavcfg() + "gridstatus1.TXT", "other"), changed);
}

TEST_F(GameGridTest, ItsPartsCallItNoMoreWhileItIsDestroyed) {
    show();
    grid->set_current_table_position(3);
    // The model goes after the grid's own part: the reset it sets off in the
    // proxy must find no slot of the grid left to run, nor may any other part.
    QObject* dying = grid.get();
    // QPointer turns null for any child already deleted, so only live parts are checked.
    std::vector<QPointer<QObject>> parts;
    for (QObject* part : grid->findChildren<QObject*>()) parts.emplace_back(part);
    // Stays at -1 if the model is never destroyed, which fails the check as well.
    int stillConnected = -1;
    QObject::connect(grid->proxy()->source(), &QObject::destroyed, [&] {
        stillConnected = 0;
        for (const QPointer<QObject>& part : parts)
            if (part && QObject::disconnect(part, nullptr, dying, nullptr)) ++stillConnected;
    });
    grid.reset();
    EXPECT_EQ(stillConnected, 0);
}

}  // namespace
}  // namespace tav::test
