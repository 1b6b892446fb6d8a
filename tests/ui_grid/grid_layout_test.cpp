// The grid layout file: what it keeps, and that a damaged file is not used.
#include "frontend/grid_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace tav::test {
namespace {

// A layout unlike the design one in every respect.
GridLayout changed_layout() {
    // Starts from the design layout and changes its order, a width, a shown flag, the sort and the
    // grouping.
    GridLayout l = design_grid_layout();
    std::swap(l.columns[0], l.columns[3]);  // Year first, Game Description fourth
    l.columns[1].width = 150;               // Emulator
    l.columns[2].shown = false;             // Game Filename
    // Puts Genre at index 12, shown and 77 wide.
    l.columns[12] = {GridColumn::Genre, 77, true};
    l.sortColumn = GridColumn::thefilesize;
    l.sortDescending = true;
    l.groupColumn = GridColumn::emuname;
    return l;
}

TEST(GridLayoutFile, WritesEveryColumnSortAndGroupingAndReadsThemBack) {
    const GridLayout layout = changed_layout();
    const std::string text = grid_layout_file_text("", "squirrel", layout);
    // The first line is the header on its own.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), kGridLayoutHeader);
    // Columns are written in layout order as "Column,name,width,flag", with Y for shown and N for
    // hidden.
    EXPECT_NE(text.find("\r\nView,squirrel\r\nColumn,year,47,Y\r\nColumn,emuname,150,Y\r\n"
                        "Column,romname,99,N\r\nColumn,romdesc,244,Y\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nColumn,Genre,77,Y\r\n"), std::string::npos);
    // Descending order is written as D, followed by the Group line.
    EXPECT_NE(text.find("\r\nSort,thefilesize,D\r\nGroup,emuname\r\n"), std::string::npos);
    // CR LF lines only.
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        EXPECT_EQ(text[i - 1], '\r');
    // Reading back gives an equal layout, while asking for a view the file lacks gives none.
    EXPECT_EQ(parse_grid_layout(text, "squirrel"), layout);
    EXPECT_EQ(parse_grid_layout(text, "other"), std::nullopt);

    GridLayout unsorted = design_grid_layout();
    // A layout with no sort column also comes back with none.
    unsorted.sortColumn.reset();
    EXPECT_EQ(parse_grid_layout(grid_layout_file_text("", "squirrel", unsorted), "squirrel"),
              unsorted);
}

TEST(GridLayoutFile, KeepsTheOtherViewsOfTheFile) {
    const std::string first = grid_layout_file_text("", "other", changed_layout());
    // Passing the old text in as the first argument adds "squirrel" and keeps the view already
    // there.
    const std::string both = grid_layout_file_text(first, "squirrel", design_grid_layout());
    EXPECT_EQ(parse_grid_layout(both, "other"), changed_layout());
    EXPECT_EQ(parse_grid_layout(both, "squirrel"), design_grid_layout());
    // Storing a view again replaces it in place.
    const std::string again = grid_layout_file_text(both, "other", design_grid_layout());
    // Writing "other" again puts its block at the same offset instead of moving it.
    EXPECT_EQ(again.find("View,other"), first.find("View,other"));
    EXPECT_EQ(parse_grid_layout(again, "other"), design_grid_layout());
    // A damaged file is not carried over.
    const std::string fresh = grid_layout_file_text("garbage\r\n", "squirrel", changed_layout());
    EXPECT_EQ(fresh, grid_layout_file_text("", "squirrel", changed_layout()));
}

TEST(GridLayoutFile, ColumnsItDoesNotNameFollowInDesignOrderAndUnknownOnesAreSkipped) {
    const std::string text = std::string(kGridLayoutHeader) +
                             "\r\nView,squirrel\r\n"
                             "Column,manufacturer,120,Y\r\n"
                             "Column,Flavour,50,Y\r\n"  // a column of another version
                             "Column,ROMNAME,80,n\r\n"  // names and flags ignore case
                             "Sort,Colour,D\r\n"        // unknown: the design sort stays
                             "Group,Colour\r\n";
    const auto layout = parse_grid_layout(text, "squirrel");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->columns.size(), static_cast<std::size_t>(kGridColumnCount));
    // Columns the file names come first, in file order.
    EXPECT_EQ(layout->columns[0], (GridLayoutColumn{GridColumn::manufacturer, 120, true}));
    EXPECT_EQ(layout->columns[1], (GridLayoutColumn{GridColumn::romname, 80, false}));
    // The rest follow in design order (romdesc, emuname, year, date), keeping their design widths.
    EXPECT_EQ(layout->columns[2], (GridLayoutColumn{GridColumn::romdesc, 244, true}));
    EXPECT_EQ(layout->columns[3].column, GridColumn::emuname);
    EXPECT_EQ(layout->columns[4].column, GridColumn::year);
    EXPECT_EQ(layout->columns[5].column, GridColumn::date);
    // An unknown Sort name leaves the design sort, romname ascending, and an unknown Group name
    // leaves no grouping.
    EXPECT_EQ(layout->sortColumn, GridColumn::romname);
    EXPECT_FALSE(layout->sortDescending);
    EXPECT_EQ(layout->groupColumn, std::nullopt);
    // Lines ended by LF alone and blank lines read as well.
    EXPECT_TRUE(parse_grid_layout(std::string(kGridLayoutHeader) + "\n\nView,squirrel\nGroup,\n",
                                  "squirrel"));
}

TEST(GridLayoutFile, AnyMalformedLineMakesTheFileUnusable) {
    const std::string good = grid_layout_file_text("", "squirrel", changed_layout());
    ASSERT_TRUE(parse_grid_layout(good, "squirrel"));
    // The EXPECT flags a missing target, so a typo cannot quietly turn a case into the good text.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? good : t.replace(at, from.size(), to);
    };
    // Changes every Y flag to N, so no column is shown at all.
    std::string allHidden = good;
    for (auto at = allHidden.find(",Y\r\n"); at != std::string::npos; at = allHidden.find(",Y\r\n"))
        allHidden.replace(at, 4, ",N\r\n");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"other header", replaced(kGridLayoutHeader, "Tavrin grid layout")},
        {"width not a number", replaced("emuname,150,", "emuname,wide,")},
        {"width zero", replaced("emuname,150,", "emuname,0,")},
        {"width negative", replaced("emuname,150,", "emuname,-150,")},
        {"width too large", replaced("emuname,150,", "emuname,99999,")},
        {"flag not Y or N", replaced("romname,99,N", "romname,99,X")},
        {"missing field", replaced("romname,99,N", "romname,99")},
        {"extra field", replaced("romname,99,N", "romname,99,N,1")},
        {"column named twice", replaced("Column,romname,99,N", "Column,year,99,N")},
        {"unknown line", replaced("Group,emuname", "Colour,emuname")},
        {"sort order unknown", replaced("Sort,thefilesize,D", "Sort,thefilesize,Up")},
        {"two sort lines", replaced("Group,emuname", "Sort,year,A\r\nGroup,emuname")},
        {"two group lines", replaced("Group,emuname", "Group,emuname\r\nGroup,year")},
        {"view without a name", replaced("View,squirrel", "View,")},
        {"line before any view", replaced("View,squirrel", "Group,\r\nView,squirrel")},
        {"view named twice", good + "View,squirrel\r\n"},
        {"another view damaged", good + "View,other\r\nColumn,year,x,Y\r\n"},
        {"no column shown", allHidden},
        {"binary", std::string("\x00\xff\x01\r\n\x7f", 6)},
    };
    // Each case must be rejected whole; "another view damaged" shows that a bad view spoils the
    // file even when the squirrel view is intact.
    for (const auto& c : cases)
        EXPECT_EQ(parse_grid_layout(c.text, "squirrel"), std::nullopt) << c.what;
}

TEST(GridLayoutFile, SavesThroughTheFileAndFindsItWhateverItsLetterCase) {
    TempFolder folder;
    const std::string path = folder.path() + "gridstatus1.TXT";
    // A missing file gives no layout.
    EXPECT_EQ(load_grid_layout(path, "squirrel"), std::nullopt);  // missing
    ASSERT_TRUE(save_grid_layout(path, "squirrel", changed_layout()));
    EXPECT_EQ(load_grid_layout(folder.path() + "GRIDSTATUS1.txt", "squirrel"), changed_layout());
    // Saving again under another spelling replaces the same file.
    ASSERT_TRUE(
        save_grid_layout(folder.path() + "GridStatus1.txt", "squirrel", design_grid_layout()));
    EXPECT_TRUE(folder.exists("gridstatus1.TXT"));
    EXPECT_FALSE(folder.exists("GridStatus1.txt"));
    EXPECT_EQ(load_grid_layout(path, "squirrel"), design_grid_layout());
    // A view name of blanks alone cannot be saved.
    EXPECT_FALSE(save_grid_layout(path, "  ", design_grid_layout()));
    // A file too large to be a layout is not read.
    folder.write("big.txt", std::string(kGridLayoutHeader) + "\r\n" + std::string(2 << 20, '\n'));
    EXPECT_EQ(load_grid_layout(folder.path() + "big.txt", "squirrel"), std::nullopt);
}

}  // namespace
}  // namespace tav::test
