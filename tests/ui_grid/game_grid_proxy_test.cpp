// The grid's view model: stable sorting ignoring letter case, numbers and
// dates by value, filtering, grouping and the search by typed beginnings,
// over a real game table.
#include "ui/game_grid_proxy.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "grid_test_support.h"

namespace tav::test {
namespace {

class GameGridProxyTest : public GridTableTest {
protected:
    // The model starts without a table and gets it only after the eight games are filled in. The
    // proxy tester in Fatal mode checks every change each test makes.
    GameGridModel model{nullptr};
    GameGridProxy proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};

    GameGridProxyTest() {
        fill(arcade_games());
        model.set_table(table.get());
        proxy.set_source(&model);
    }

    // Table positions of the flat list, top to bottom.
    std::vector<int> shown() const {
        // In grouped mode the top-level rows are groups, whose table position is -1, so this
        // helper is meant for the flat list.
        std::vector<int> out;
        for (int r = 0; r < proxy.rowCount(); ++r)
            out.push_back(proxy.table_position(proxy.index(r, 0)));
        return out;
    }
    // Turns a column enum into the column number that the proxy calls take.
    static int col(GridColumn c) { return static_cast<int>(c); }
};

TEST_F(GameGridProxyTest, SortsStablyIgnoringCaseWithNumbersAndDatesByValue) {
    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<int> positions;
    };
    // Each case sets a sort and gives the table positions expected from top to bottom; column -1
    // removes the sort. Ties show up as pairs that keep table order in both directions: 0 and 2 by
    // description, 5 and 6 by description and by size, and 1 and 3 by size (both 9).
    const Case cases[] = {
        // "pac-man" and "PAC-MAN" tie and keep table order both ways; the
        // accented capital folds to its small letter and sorts after z.
        {col(GridColumn::romdesc), Qt::AscendingOrder, {3, 1, 7, 0, 2, 4, 5, 6}},
        {col(GridColumn::romdesc), Qt::DescendingOrder, {5, 6, 4, 0, 2, 7, 1, 3}},
        // 9 < 20 < 50 < 100 < 1000 as numbers, not as texts.
        {col(GridColumn::thefilesize), Qt::AscendingOrder, {1, 3, 5, 6, 4, 0, 7, 2}},
        {col(GridColumn::thefilesize), Qt::DescendingOrder, {2, 7, 0, 4, 5, 6, 1, 3}},
        {col(GridColumn::date), Qt::AscendingOrder, {7, 3, 5, 6, 1, 4, 0, 2}},
        {col(GridColumn::manufacturer), Qt::AscendingOrder, {6, 2, 3, 0, 1, 7, 4, 5}},
        {col(GridColumn::uniquenumber), Qt::DescendingOrder, {7, 6, 5, 4, 3, 2, 1, 0}},
        {-1, Qt::AscendingOrder, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        proxy.sort(c.column, c.order);
        // sort_column reports the column last given, including -1.
        EXPECT_EQ(proxy.sort_column(), c.column);
        EXPECT_EQ(shown(), c.positions);
    }
}

// Rows stay in the description sort set here while each case changes the filter column and text.
// When ungrouped, game_count equals the number of shown rows.
TEST_F(GameGridProxyTest, FiltersIgnoringCaseAndKeepsTheSort) {
    proxy.sort(col(GridColumn::romdesc));
    struct Case {
        QString text;
        int column;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"PAC", col(GridColumn::romdesc), {7, 0, 2}},
        {"c-m", col(GridColumn::romdesc), {0, 2}},
        {QString(QChar(0xC9)), col(GridColumn::romdesc), {5, 6}},  // "É" finds "é" too
        {QString(QChar(0x20AC)), col(GridColumn::romdesc), {}},    // no table text has "€"
        {"no such game", col(GridColumn::romdesc), {}},
        {"", col(GridColumn::romdesc), {3, 1, 7, 0, 2, 4, 5, 6}},
        {"NAMCO", col(GridColumn::manufacturer), {1, 7, 0}},
        {"2000-01", col(GridColumn::date), {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        proxy.set_filter_column(c.column);
        proxy.set_filter_text(c.text);
        EXPECT_EQ(shown(), c.positions);
        EXPECT_EQ(proxy.game_count(), static_cast<int>(c.positions.size()));
    }
    // A new sort applies to the filtered rows.
    proxy.set_filter_column(col(GridColumn::romdesc));
    // Every description contains "a", so the descending size sort shows all eight, the same as the
    // unfiltered case above. "aXX" then leaves only position 4 and keeps that sort.
    proxy.set_filter_text("a");
    proxy.sort(col(GridColumn::thefilesize), Qt::DescendingOrder);
    EXPECT_EQ(shown(), (std::vector<int>{2, 7, 0, 4, 5, 6, 1, 3}));
    proxy.set_filter_text("aXX");
    EXPECT_EQ(shown(), (std::vector<int>{4}));
}

// The filter reads a column's texts without their order; a later sort or
// grouping by that column still finds them in order.
TEST_F(GameGridProxyTest, ASortOrGroupingAfterAFilterOnItsColumnIsInOrder) {
    // Every game contains "a", so before any sort all eight show in table order.
    proxy.set_filter_text("a");
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    proxy.sort(col(GridColumn::romdesc));
    EXPECT_EQ(shown(), (std::vector<int>{3, 1, 7, 0, 2, 4, 5, 6}));
    proxy.sort(col(GridColumn::romdesc), Qt::DescendingOrder);
    EXPECT_EQ(shown(), (std::vector<int>{5, 6, 4, 0, 2, 7, 1, 3}));

    // A new proxy, so that grouping by the description column is the first ordering it makes after
    // the filter.
    GameGridProxy fresh;
    fresh.set_source(&model);
    fresh.set_filter_text("a");
    // Grouping folds letter case: eight games with two pairs equal but for case give 6 groups.
    fresh.set_group_column(col(GridColumn::romdesc));
    // Eight games, two pairs of descriptions equal but for letter case.
    EXPECT_EQ(fresh.group_count(), 6);
}

// Persistent indexes stay on their game across a sort and keep their column. A filter that hides
// the game makes its index invalid.
TEST_F(GameGridProxyTest, RowsKeptInViewFollowSortsAndFiltersOrGoInvalid) {
    proxy.sort(col(GridColumn::romdesc));
    // In ascending description order {3, 1, 7, 0, 2, 4, ...}, row 1 is table position 1 and row 5
    // is position 4.
    const QPersistentModelIndex galaga(proxy.index(1, col(GridColumn::year)));
    const QPersistentModelIndex zaxxon(proxy.index(5, 0));
    ASSERT_EQ(proxy.table_position(galaga), 1);
    // Position 1 shares the smallest size, 9, with position 3 and comes first in table order, so
    // it moves to row 0.
    proxy.sort(col(GridColumn::thefilesize));
    EXPECT_EQ(galaga.row(), 0);
    EXPECT_EQ(galaga.column(), col(GridColumn::year));
    EXPECT_EQ(proxy.table_position(zaxxon), 4);
    proxy.set_filter_text("ga");
    EXPECT_EQ(proxy.table_position(galaga), 1);
    EXPECT_FALSE(zaxxon.isValid());
}

TEST_F(GameGridProxyTest, GroupsByAColumnWithCountsAndTheSortInsideEachGroup) {
    proxy.sort(col(GridColumn::romdesc));
    // Grouped, the top-level rows carry captions of the form "caption: value (count)" and each
    // group's children are its games in the current sort. Groups run in ascending value order
    // ignoring case, with the empty value first.
    proxy.set_group_column(col(GridColumn::manufacturer));
    ASSERT_TRUE(proxy.grouped());
    // Collects each group's caption and the table positions of its children. It also checks that
    // each top-level row is a group row with no table position.
    const auto groups = [&] {
        std::vector<std::pair<QString, std::vector<int>>> out;
        for (int g = 0; g < proxy.rowCount(); ++g) {
            const QModelIndex group = proxy.index(g, 0);
            EXPECT_TRUE(proxy.is_group(group));
            EXPECT_TRUE(group.data(GameGridProxy::GroupRowRole).toBool());
            EXPECT_EQ(proxy.table_position(group), -1);
            std::vector<int> rows;
            for (int r = 0; r < proxy.rowCount(group); ++r)
                rows.push_back(proxy.table_position(proxy.index(r, 0, group)));
            out.emplace_back(group.data().toString(), rows);
        }
        return out;
    };
    using Groups = std::vector<std::pair<QString, std::vector<int>>>;
    // "Namco" and "namco" are one group, shown as its first row has it.
    EXPECT_EQ(groups(), (Groups{{"Manufacturer:  (1)", {6}},
                                {"Manufacturer: Atari (2)", {3, 2}},
                                {"Manufacturer: namco (3)", {1, 7, 0}},
                                {"Manufacturer: Sega (2)", {4, 5}}}));
    // The flattened order lists the groups' games one group after another. Position 7 is fifth, so
    // its view order is 4.
    EXPECT_EQ(proxy.positions_in_view_order(), (std::vector<int>{6, 3, 2, 1, 7, 0, 4, 5}));
    EXPECT_EQ(proxy.view_order(proxy.index_of_position(7)), 4);
    EXPECT_FALSE(proxy.index(1, 2).data().isValid());  // the caption is in the first column

    // Sorting by the grouped column turns the groups round.
    proxy.sort(col(GridColumn::manufacturer), Qt::DescendingOrder);
    EXPECT_EQ(groups(), (Groups{{"Manufacturer: Sega (2)", {4, 5}},
                                {"Manufacturer: Namco (3)", {0, 1, 7}},
                                {"Manufacturer: Atari (2)", {2, 3}},
                                {"Manufacturer:  (1)", {6}}}));
    // The filter counts only the rows it shows; empty groups go.
    proxy.sort(col(GridColumn::thefilesize));
    proxy.set_filter_text("an");
    EXPECT_EQ(groups(),
              (Groups{{"Manufacturer: Atari (1)", {2}}, {"Manufacturer: Namco (2)", {0, 7}}}));
    // Group column -1 ungroups; the flat list keeps the size sort and the filter.
    proxy.set_group_column(-1);
    EXPECT_FALSE(proxy.grouped());
    EXPECT_EQ(shown(), (std::vector<int>{0, 7, 2}));
}

TEST_F(GameGridProxyTest, GroupsByNumbersAndDatesByValue) {
    // Group values compare as numbers: eight games have six sizes, with 9 first and 1000 last.
    // Dates group by value too, the earliest being 1985-06-30.
    proxy.set_group_column(col(GridColumn::thefilesize));
    ASSERT_EQ(proxy.rowCount(), 6);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "File Size: 9 (2)");
    EXPECT_EQ(proxy.index(5, 0).data().toString(), "File Size: 1000 (1)");
    proxy.set_group_column(col(GridColumn::date));
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "File Date: 1985-06-30 (1)");
}

TEST_F(GameGridProxyTest, FindsTheFirstRowInViewOrderStartingWithTheTypedText) {
    struct Case {
        int sortColumn;
        Qt::SortOrder order;
        int groupColumn;
        QString typed;
        int position;  // -1: no row
    };
    // find_prefix returns the first row in view order whose text in the sort column begins with
    // the typed text, ignoring case; unsorted, it looks at descriptions. The hit is checked as a
    // table position, with -1 meaning no row. For example, in descending description order {5, 6,
    // 4, 0, 2, 7, 1, 3}, position 0 is the first match for "pac".
    const int desc = col(GridColumn::romdesc);
    const Case cases[] = {
        {desc, Qt::AscendingOrder, -1, "pac-m", 0},
        {desc, Qt::AscendingOrder, -1, "PAC", 7},
        {desc, Qt::AscendingOrder, -1, "a", 3},
        {desc, Qt::AscendingOrder, -1, QString(QChar(0xE9)), 5},
        {desc, Qt::AscendingOrder, -1, "q", -1},
        {desc, Qt::AscendingOrder, -1, "zaxxonx", -1},
        {desc, Qt::DescendingOrder, -1, "pac", 0},
        {desc, Qt::DescendingOrder, -1, "pac-l", 7},
        {desc, Qt::DescendingOrder, -1, "b", -1},
        // Sizes are not in the order of their texts: 100 comes before 1000.
        {col(GridColumn::thefilesize), Qt::AscendingOrder, -1, "1", 0},
        {col(GridColumn::thefilesize), Qt::DescendingOrder, -1, "1", 2},
        {col(GridColumn::thefilesize), Qt::AscendingOrder, -1, "20", 5},
        // Unsorted: the descriptions in table order.
        {-1, Qt::AscendingOrder, -1, "p", 0},
        // Grouped: the first group's rows come first.
        {desc, Qt::AscendingOrder, col(GridColumn::manufacturer), "pac", 2},
        {col(GridColumn::manufacturer), Qt::DescendingOrder, col(GridColumn::manufacturer), "a", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " sorted by " + std::to_string(c.sortColumn));
        // Each case sets grouping before the sort, replacing both settings left by the previous
        // case.
        proxy.set_group_column(c.groupColumn);
        proxy.sort(c.sortColumn, c.order);
        const QModelIndex hit = proxy.find_prefix(c.typed);
        EXPECT_EQ(proxy.table_position(hit), c.position);
    }
    // Empty text, or text found at the start of no row, gives an invalid index.
    EXPECT_FALSE(proxy.find_prefix("").isValid());
    EXPECT_FALSE(proxy.find_prefix(QString(QChar(0x20AC))).isValid());
}

// The binary search agrees with a walk through the rows for every one- and
// two-letter beginning, both ways round, filtered or not.
TEST_F(GridTableTest, SearchByTypingAgreesWithAWalkThroughTheRows) {
    // 700 descriptions of 1 to 6 letters drawn from a to d in either case; the fixed seed makes
    // every run the same.
    std::mt19937 rng(7);
    std::vector<GameRow> games;
    for (int i = 0; i < 700; ++i) {
        std::string d;
        const int len = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < len; ++k)
            d += static_cast<char>((rng() % 2 ? 'a' : 'A') + static_cast<int>(rng() % 4));
        games.push_back(arcade_game(d.c_str(), "M", i, "2000-01-01", "MAME", "x.zip"));
    }
    fill(games);
    GameGridModel model(table.get());
    GameGridProxy proxy;
    proxy.set_source(&model);
    // The reference answer: a linear pass over the rows in view order that returns the first
    // description starting with the typed text, ignoring case.
    const auto walk = [&](const std::string& typed) {
        for (int r = 0; r < proxy.rowCount(); ++r) {
            const QString t = proxy.index(r, 0).data().toString();
            if (t.startsWith(QString::fromStdString(typed), Qt::CaseInsensitive))
                return proxy.table_position(proxy.index(r, 0));
        }
        return -1;
    };
    // Every letter a to e alone and followed by each of A to E. No description contains e or E, so
    // those texts must find no row.
    std::vector<std::string> typed;
    for (char a = 'a'; a <= 'e'; ++a) {
        typed.push_back(std::string(1, a));
        for (char b = 'A'; b <= 'E'; ++b) typed.push_back({a, b});
    }
    // Each filter is tried with each sort direction; the "b" filter checks the search over a
    // filtered subset of rows.
    for (const QString filter : {"", "b"}) {
        proxy.set_filter_text(filter);
        for (const auto order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            proxy.sort(static_cast<int>(GridColumn::romdesc), order);
            for (const std::string& t : typed)
                EXPECT_EQ(proxy.table_position(proxy.find_prefix(QString::fromStdString(t))),
                          walk(t))
                    << t << " order " << order << " filter " << filter.toStdString();
        }
    }
}

TEST_F(GameGridProxyTest, FollowsTheTableAndGivesNothingWithoutOne) {
    // Grouped by emulator there are three groups. The inserted game's emulator is new and sorts
    // first, and game_count counts 9 games, not group rows.
    proxy.sort(col(GridColumn::romdesc));
    proxy.set_group_column(col(GridColumn::emuname));
    ASSERT_EQ(proxy.rowCount(), 3);  // MAME, Nes, Snes
    {
        GameTable::Batch batch(table.get());
        table->insert(9, arcade_game("Amidar", "Konami", 5, "1981-01-01", "Atari800", "a.zip"));
    }
    ASSERT_EQ(proxy.rowCount(), 4);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "Emulator: Atari800 (1)");
    EXPECT_EQ(proxy.game_count(), 9);

    // After emptying the table there are no rows, and both the prefix search and the position
    // lookup give invalid indexes.
    table->empty_table();
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_FALSE(proxy.find_prefix("a").isValid());
    EXPECT_FALSE(proxy.index_of_position(0).isValid());

    // With the model detached, filtering and sorting still run and count zero games.
    model.set_table(nullptr);
    EXPECT_EQ(proxy.rowCount(), 0);
    proxy.set_filter_text("x");
    proxy.sort(col(GridColumn::year));
    EXPECT_EQ(proxy.game_count(), 0);
}

}  // namespace
}  // namespace tav::test
