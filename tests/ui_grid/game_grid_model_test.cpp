// The game grid's model and proxy over a real game table in a temporary
// program folder.
#include "ui/game_grid_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/game_grid_proxy.h"

namespace tav::test {
namespace {

// More rows than the table's row cache holds, so reads go back to the file.
constexpr int kRows = 600;

// Builds game n with every field derived from n, so a row's expected cells can be worked out. For
// n = 600 the emulator is MAME (600 % 3 == 0), the day is 600 % 28 + 1 = 13 and the size is 600 *
// 37 % 1000 = 200.
GameRow game(int n) {
    GameRow g;
    g.emuname = n % 3 == 0 ? "MAME" : "Nestopia";
    g.emurecno = n % 3;
    g.romname = "game" + std::to_string(n) + ".zip";
    // Mixed letter case and a spread of first letters.
    const char first = static_cast<char>((n * 7) % 26 + (n % 2 ? 'a' : 'A'));
    g.romdesc = std::string(1, first) + " Game " + std::to_string(n);
    g.year = "19" + std::to_string(80 + n % 20);
    g.manufacturer = n % 5 == 0 ? "Atari" : "Namco";
    // Days below 10 get a leading zero so every date text has the same width, e.g. "2001-02-02"
    // for n = 1.
    g.date = "2001-02-" + std::string(n % 28 + 1 < 10 ? "0" : "") + std::to_string(n % 28 + 1);
    g.clone = n % 4 == 0 ? 'Y' : 'N';
    g.working = 'Y';
    g.thefilesize = (n * 37) % 1000;  // 9, 10, 100... sort as numbers, not texts
    g.therompath = "/roms/";
    return g;
}

// Every test starts from a game table holding games 1 to 600, opened through ProgramTest's ctx.
// The destructor closes the table through the same context.
class GameGridModelTest : public ProgramTest {
protected:
    std::unique_ptr<GameTable> table;

    GameGridModelTest() {
        table = open_game_table(*ctx);
        // All 600 inserts happen inside one Batch, which lasts until the constructor ends.
        GameTable::Batch batch(table.get());
        for (int n = 1; n <= kRows; ++n) table->insert(n, game(n));
    }
    ~GameGridModelTest() override { close_game_table(*ctx, table); }

    // Reads the shown text of one column, row by row, from any item model. Tests use it on both
    // the model and the proxy to compare the proxy's order with values read from the model.
    static std::vector<QString> column_texts(const QAbstractItemModel& m, GridColumn c) {
        std::vector<QString> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.index(r, static_cast<int>(c)).data().toString());
        return out;
    }
};

// The first five columns are shown, with fixed widths. The other fifteen are hidden and only their
// header captions are checked.
TEST_F(GameGridModelTest, ColumnsHaveTheirCaptionsWidthsAndDesignVisibility) {
    GameGridModel model(table.get());
    ASSERT_EQ(model.columnCount(), 20);
    struct Shown {
        GridColumn column;
        const char* caption;
        int width;
    };
    const Shown shown[] = {
        {GridColumn::romdesc, "Game Description", 244},  {GridColumn::emuname, "Emulator", 104},
        {GridColumn::romname, "Game Filename", 99},      {GridColumn::year, "Year", 47},
        {GridColumn::manufacturer, "Manufacturer", 259},
    };
    for (int i = 0; i < 5; ++i) {
        const auto& info = grid_column_info(shown[i].column);
        // Column i is enum value i, so the table above lists the shown columns in column order.
        EXPECT_EQ(static_cast<int>(shown[i].column), i);
        EXPECT_TRUE(info.shown) << shown[i].caption;
        EXPECT_EQ(info.width, shown[i].width) << shown[i].caption;
        EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), shown[i].caption);
    }
    const char* hidden[] = {"File Date", "File Size",      "Parent ROM",    "Game File Path",
                            "Working?",  "Clone?",         "Record Number", "Genre",
                            "Category",  "Driver",         "Resolution",    "Version Added",
                            "BIOS",      "Adult Content?", "ROM Set"};
    for (int i = 5; i < 20; ++i) {
        EXPECT_FALSE(grid_column_info(static_cast<GridColumn>(i)).shown) << hidden[i - 5];
        EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), hidden[i - 5]);
    }
    EXPECT_EQ(kDefaultSortColumn, GridColumn::romname);
}

// In Fatal mode either tester stops the test at the first broken rule of the item model contract.
// This covers the model and the proxy through every change made below.
TEST_F(GameGridModelTest, PassesTheModelTesterAndShowsTheRowsAsTheGridDoes) {
    GameGridModel model(table.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    GameGridProxy proxy;
    proxy.set_source(&model);
    QAbstractItemModelTester proxyTester(&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), kRows);
    // Row 599 is game 600: far from the first rows in the table's cache.
    const auto cell = [&](int row, GridColumn c) {
        return model.index(row, static_cast<int>(c)).data().toString();
    };
    // Row 599 holds game 600, and its cells follow from game(600): day 13, size 200, and record
    // number 600 as inserted.
    EXPECT_EQ(cell(599, GridColumn::romname), "game600.zip");
    EXPECT_EQ(cell(599, GridColumn::date), "2001-02-13");
    EXPECT_EQ(cell(599, GridColumn::thefilesize), QString::number(600 * 37 % 1000));
    EXPECT_EQ(cell(599, GridColumn::uniquenumber), "600");
    EXPECT_EQ(cell(0, GridColumn::romname), "game1.zip");
    // The grid is read-only: cells lack the editable flag and setData refuses a change.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "changed"));

    // A change of the table resets the model (and the testers check it).
    {
        // The row counts are checked only after this Batch's scope has ended.
        GameTable::Batch batch(table.get());
        table->insert(kRows + 1, game(kRows + 1));
    }
    EXPECT_EQ(model.rowCount(), kRows + 1);
    EXPECT_EQ(proxy.rowCount(), kRows + 1);
    // Emptying the table leaves both the model and the proxy with zero rows.
    table->empty_table();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(GameGridModelTest, SortsDescriptionsIgnoringCaseAndSizesAsNumbers) {
    GameGridModel model(table.get());
    GameGridProxy proxy;
    proxy.set_source(&model);

    proxy.sort(static_cast<int>(GridColumn::romdesc));
    // The expected order is the model's own row order put through a stable, case-insensitive sort.
    // This is the order the proxy must reproduce.
    auto expected = column_texts(model, GridColumn::romdesc);
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(column_texts(proxy, GridColumn::romdesc), expected);

    // Sizes compare as numbers. The largest size game() can give is 999, reached by game 27 (27 *
    // 37 = 999), so it comes first.
    proxy.sort(static_cast<int>(GridColumn::thefilesize), Qt::DescendingOrder);
    std::vector<int> sizes;
    for (const auto& t : column_texts(proxy, GridColumn::thefilesize)) sizes.push_back(t.toInt());
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
    EXPECT_EQ(sizes.front(), 999);

    // The sort stays right after the rows change: a new row with the
    // largest size comes first at once.
    GameRow big = game(kRows + 1);
    // 5000 is above every size game() gives, so the new row must become proxy row 0 right after
    // the insert, without another sort call.
    big.thefilesize = 5000;
    {
        GameTable::Batch batch(table.get());
        table->insert(kRows + 1, big);
    }
    EXPECT_EQ(proxy.index(0, static_cast<int>(GridColumn::thefilesize)).data().toString(), "5000");
    sizes.clear();
    for (const auto& t : column_texts(proxy, GridColumn::thefilesize)) sizes.push_back(t.toInt());
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
}

TEST_F(GameGridModelTest, SortsDatesAndRecordNumbersByValue) {
    GameGridModel model(table.get());
    GameGridProxy proxy;
    proxy.set_source(&model);
    // Record numbers sort as numbers, so in descending order game 600 comes first.
    proxy.sort(static_cast<int>(GridColumn::uniquenumber), Qt::DescendingOrder);
    EXPECT_EQ(proxy.index(0, static_cast<int>(GridColumn::uniquenumber)).data().toString(),
              QString::number(kRows));
    proxy.sort(static_cast<int>(GridColumn::date));
    const auto dates = column_texts(proxy, GridColumn::date);
    // Fixed-width ISO texts sort in the same order as the dates. Game 1, the first table row, has
    // day 1 % 28 + 1 = 2, which gives the serial of 2001-02-02 checked below.
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
    // Dates are compared as their serial numbers.
    EXPECT_EQ(table->column_numbers(GameField::date).front(), date_serial({2001, 2, 2}));
}

TEST_F(GameGridModelTest, FiltersDescriptionsIgnoringCaseAndKeepsTheSort) {
    GameGridModel model(table.get());
    GameGridProxy proxy;
    proxy.set_source(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.sort(static_cast<int>(GridColumn::uniquenumber), Qt::DescendingOrder);
    // The filter is a case-insensitive substring match. "GAME 12" appears only in game 12 and
    // games 120 to 129, since no game reaches 1200, giving 11 rows. Descending record numbers put
    // 129 first and 12 last.
    proxy.set_filter_text("GAME 12");
    // "Game 12", "Game 120".."Game 129", newest record first.
    ASSERT_EQ(proxy.rowCount(), 11);
    for (const auto& t : column_texts(proxy, GridColumn::romdesc))
        EXPECT_TRUE(t.contains("game 12", Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_EQ(proxy.index(0, static_cast<int>(GridColumn::uniquenumber)).data().toString(), "129");
    EXPECT_EQ(proxy.index(10, static_cast<int>(GridColumn::uniquenumber)).data().toString(), "12");

    proxy.set_filter_text("no such game");
    EXPECT_EQ(proxy.rowCount(), 0);
    // Clearing the filter brings back all rows and keeps the descending sort, so 600 is first
    // again.
    proxy.set_filter_text("");
    EXPECT_EQ(proxy.rowCount(), kRows);
    EXPECT_EQ(proxy.index(0, static_cast<int>(GridColumn::uniquenumber)).data().toString(),
              QString::number(kRows));

    // Another column, and a new row that matches shows at once.
    proxy.set_filter_column(static_cast<int>(GridColumn::manufacturer));
    proxy.set_filter_text("aTaRi");
    // Every fifth game is Atari, giving 600 / 5 = 120 rows. Game 605 is also a multiple of 5, so
    // it joins the filtered rows as soon as it is inserted.
    EXPECT_EQ(proxy.rowCount(), kRows / 5);
    {
        GameTable::Batch batch(table.get());
        table->insert(kRows + 5, game(kRows + 5));
    }
    EXPECT_EQ(proxy.rowCount(), kRows / 5 + 1);
}

TEST_F(GameGridModelTest, ADetachedOrEmptyTableGivesNoRows) {
    // A model made without a table has no rows and gives invalid data. set_table attaches and
    // detaches a table, and the row count follows.
    GameGridModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    model.set_table(table.get());
    EXPECT_EQ(model.rowCount(), kRows);
    model.set_table(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // The detached table no longer calls the model.
    table->empty_table();
}

}  // namespace
}  // namespace tav::test
