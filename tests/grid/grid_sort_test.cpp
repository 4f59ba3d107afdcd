// Sorting rows by a column's texts: the order, what travels with a row, and
// the header clicks that choose the direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "grid/gridctrl.h"

namespace {

// A grid with one fixed row and column; column 1 holds `texts`, column 0
// each row's original index, so the order after a sort can be read back.
struct SortGrid {
    explicit SortGrid(const std::vector<CString>& texts) : grid(int(texts.size()) + 1, 3, 1, 1) {
        grid.SetCellText(0, 1, u"heading");
        for (int i = 0; i < int(texts.size()); ++i) {
            grid.SetCellText(i + 1, 0, ToU16(i));
            grid.SetCellText(i + 1, 1, texts[i]);
        }
    }
    std::vector<CString> Column(int c) {
        std::vector<CString> out;
        for (int r = 1; r < grid.GetRowCount(); ++r) out.push_back(grid.GetCellText(r, c));
        return out;
    }
    CGridCtrl grid;
};

TEST(GridSort, OrderByCodeUnitsBothWaysAndStable) {
    struct Case {
        std::vector<CString> texts;
        BOOL ascending;
        std::vector<CString> order;   // the original indices, in sorted order
    };
    const Case cases[] = {
        // Upper case before lower case; digits compare as characters.
        {{u"b", u"B", u"9", u"10", u"a"}, TRUE, {u"3", u"2", u"1", u"4", u"0"}},
        {{u"b", u"B", u"9", u"10", u"a"}, FALSE, {u"0", u"4", u"1", u"2", u"3"}},
        // Equal texts keep their order, either way.
        {{u"x", u"y", u"x", u"y", u"x"}, TRUE, {u"0", u"2", u"4", u"1", u"3"}},
        {{u"x", u"y", u"x", u"y", u"x"}, FALSE, {u"1", u"3", u"0", u"2", u"4"}},
        // Empty text first; a longer text after its own beginning; beyond Latin-1.
        {{u"ab", u"", u"a", u"\u00e9", u"\u4e2d"}, TRUE, {u"1", u"2", u"0", u"3", u"4"}},
        // Equal first eight units: the rest decides, still stable both ways.
        {{u"abcdefghZ", u"abcdefgh", u"abcdefghA", u"abcdefghZ"}, TRUE, {u"1", u"2", u"0", u"3"}},
        {{u"abcdefghZ", u"abcdefgh", u"abcdefghA", u"abcdefghZ"}, FALSE, {u"0", u"3", u"2", u"1"}},
        // A zero unit still sorts after the text's end; 0xFFFF after every other unit.
        {{CString(u"ab\0", 3), u"ab", u"abcdefg\uffff", u"abcdefgz"}, TRUE, {u"1", u"0", u"3", u"2"}},
        {{CString(u"ab\0", 3), u"ab", u"abcdefg\uffff", u"abcdefgz"}, FALSE, {u"2", u"3", u"0", u"1"}},
        // One byte per unit throughout, and the same texts with one unit
        // past 0xFF among them: the same order either way.
        {{u"\u00e9", u"z", u"\u00ff", u"A", u"\u00e9t\u00e9"}, TRUE, {u"3", u"1", u"0", u"4", u"2"}},
        {{u"\u00e9", u"z", u"\u00ff", u"A", u"\u00e9t\u00e9"}, FALSE, {u"2", u"4", u"0", u"1", u"3"}},
        {{u"\u00e9", u"z", u"\u00ff", u"A", u"\u00e9t\u00e9", u"\u0100"}, TRUE, {u"3", u"1", u"0", u"4", u"2", u"5"}},
        {{u"\u00e9", u"z", u"\u00ff", u"A", u"\u00e9t\u00e9", u"\u0100"}, FALSE, {u"5", u"2", u"4", u"0", u"1", u"3"}},
        // One byte per unit in the first eight only: the rest still decides.
        {{u"abcdefgh\u0100", u"abcdefghz", u"abcdefgh"}, TRUE, {u"2", u"1", u"0"}},
        {{u"abcdefgh\u0100", u"abcdefghz", u"abcdefgh"}, FALSE, {u"0", u"1", u"2"}},
        // Already sorted, and sorted the other way.
        {{u"a", u"b", u"c"}, TRUE, {u"0", u"1", u"2"}},
        {{u"a", u"b", u"c"}, FALSE, {u"2", u"1", u"0"}},
    };
    for (const Case& c : cases) {
        SortGrid g(c.texts);
        EXPECT_TRUE(g.grid.SortByColumn(1, c.ascending));
        EXPECT_EQ(g.Column(0), c.order);
        EXPECT_EQ(g.grid.GetCellText(0, 1), u"heading");   // the fixed row stays
    }
}

// Thousands of rows, so that the keys are split into buckets level by level
// rather than only sorted by insertion: few letters make many texts share
// their first units, or all eight of them, and some are empty. The order
// must be a stable sort by code units, both ways.
TEST(GridSort, ManyRowsMatchAStableSortByCodeUnits) {
    struct Case {
        const char* name;
        std::u16string letters;
        CString prefix;   // shared by every non-empty text
    };
    const Case cases[] = {
        {"one byte per unit", u"aAb\u00e9", u""},
        {"a unit past 0xFF", u"aAb\u0101", u""},
        {"the first five alike", u"aAb\u00e9", u"abcde"},
        {"the first eight alike", u"ab", u"abcdefgh"},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::vector<CString> texts(3000);
        for (CString& text : texts) {
            const size_t length = random() % 13;
            if (length) text = c.prefix;
            for (size_t i = 0; i < length; ++i) text += c.letters[random() % c.letters.size()];
        }
        for (BOOL ascending : {TRUE, FALSE}) {
            std::vector<int> expected(texts.size());
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return ascending ? texts[size_t(a)] < texts[size_t(b)] : texts[size_t(b)] < texts[size_t(a)];
            });
            SortGrid g(texts);
            ASSERT_TRUE(g.grid.SortByColumn(1, ascending));
            std::vector<CString> order;
            for (int i : expected) order.push_back(ToU16(i));
            EXPECT_EQ(g.Column(0), order) << c.name << (ascending ? ", ascending" : ", descending");
        }
    }
}

TEST(GridSort, NothingToSortReportsFalse) {
    for (int dataRows : {0, 1}) {
        CGridCtrl g(1 + dataRows, 2, 1, 0);
        if (dataRows) g.SetCellText(1, 0, u"only");
        EXPECT_FALSE(g.SortByColumn(0, TRUE)) << dataRows;
        if (dataRows) {
            EXPECT_EQ(g.GetCellText(1, 0), u"only");
        }
    }
    SortGrid g({u"b", u"a"});
    EXPECT_FALSE(g.grid.SortByColumn(3, TRUE));   // no such column
    EXPECT_FALSE(g.grid.SortRowRange(1, TRUE, 2, 2));
    EXPECT_FALSE(g.grid.SortRowRange(1, TRUE, 2, 1));
    EXPECT_EQ(g.Column(1), (std::vector<CString>{u"b", u"a"}));
}

TEST(GridSort, WholeRowsTravelWithTheirHeights) {
    SortGrid g({u"b", u"a", u"c"});
    CGridCtrl& grid = g.grid;
    grid.SetCellBackColor(1, 2, RGB(1, 2, 3));
    grid.SetCellTextColor(1, 2, RGB(4, 5, 6));
    grid.SetCellFormat(1, 2, 0x25);
    GridItemInfo info;
    info.row = 1;
    info.column = 2;
    info.mask = MaskData;
    info.lParam = 77;
    grid.SetCellInfo(&info);
    for (int r = 0; r < 4; ++r) grid.SetRowPixels(r, 10 + r);

    ASSERT_TRUE(grid.SortByColumn(1, TRUE));   // "b" moves from row 1 to row 2
    EXPECT_EQ(grid.GetCellBackColor(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(grid.GetCellTextColor(2, 2), RGB(4, 5, 6));
    EXPECT_EQ(grid.GetCellFormat(2, 2), 0x25u);
    info.row = 2;
    info.lParam = 0;
    grid.GetCellInfo(&info);
    EXPECT_EQ(info.lParam, 77);
    EXPECT_EQ((std::vector<int>{grid.RowPixels(0), grid.RowPixels(1), grid.RowPixels(2), grid.RowPixels(3)}),
              (std::vector<int>{10, 12, 11, 13}));
}

TEST(GridSort, SortByColumnEmptiesSelectionAndFocus) {
    SortGrid g({u"b", u"a", u"c"});
    g.grid.ChangeFocusCell(2, 1);
    g.grid.SelectRange(1, 1, 2, 2, FALSE);
    ASSERT_TRUE(g.grid.SortByColumn(1, TRUE));
    EXPECT_EQ(g.grid.focusCell, CellCoord());
    EXPECT_TRUE(g.grid.SelectedCells().empty());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g.grid.GetCellState(r, c) & (StateSelected | StateFocused), 0u);
}

// A range sort on its own keeps the selection: its entries, the Ctrl-saved
// cells and the focus follow the rows, so each entry still names a cell
// whose bit is set.
TEST(GridSort, RangeSortKeepsSelectionEntriesWithTheirCells) {
    SortGrid g({u"c", u"a", u"b"});
    CGridCtrl& grid = g.grid;
    grid.ChangeFocusCell(1, 1);
    grid.SelectRange(1, 1, 1, 2, FALSE);                     // row "c"
    grid.savedSelection = grid.selectedCells;                 // as a Ctrl-press keeps it
    ASSERT_TRUE(grid.SortRowRange(1, TRUE, 1, -1));           // "c" goes to row 3
    EXPECT_EQ(grid.focusCell, CellCoord(3, 1));
    EXPECT_EQ(grid.GetCellState(3, 1) & StateFocused, UINT(StateFocused));
    ASSERT_EQ(grid.SelectedCells().size(), 2u);
    for (const auto& entry : grid.SelectedCells()) {
        EXPECT_EQ(entry.second.row, 3);
        EXPECT_EQ(entry.first, MakeCellKey(entry.second.row, entry.second.col));
        EXPECT_TRUE(grid.GetCellState(entry.second.row, entry.second.col) & StateSelected);
    }
    ASSERT_EQ(grid.savedSelection.size(), 2u);
    for (const auto& entry : grid.savedSelection) EXPECT_EQ(entry.second.row, 3);
    // Clearing now restores the saved cells where their row went.
    grid.ClearSelection();
    EXPECT_TRUE(grid.GetCellState(3, 2) & StateSelected);
    EXPECT_FALSE(grid.GetCellState(1, 2) & StateSelected);
}

TEST(GridSort, HeaderClicksChooseTheDirection) {
    SortGrid g({u"b", u"c", u"a"});
    CGridCtrl& grid = g.grid;
    grid.listMode = TRUE;
    grid.SetCellText(1, 2, u"2");
    grid.SetCellText(2, 2, u"1");
    grid.SetCellText(3, 2, u"3");
    struct Click {
        int column;
        int sortColumn;
        BOOL ascending;
        std::vector<CString> column1;
    };
    const Click clicks[] = {
        {1, 1, TRUE, {u"a", u"b", u"c"}},
        {1, 1, FALSE, {u"c", u"b", u"a"}},
        {2, 2, TRUE, {u"c", u"b", u"a"}},   // "1", "2", "3" in column 2
        {1, 1, TRUE, {u"a", u"b", u"c"}},
    };
    for (const Click& c : clicks) {
        grid.ClickFixedRow(CellCoord(0, c.column));
        EXPECT_EQ(grid.sorting.sortColumn, c.sortColumn);
        EXPECT_EQ(grid.sorting.sortAscending, c.ascending);
        EXPECT_EQ(g.Column(1), c.column1);
    }
    grid.sortOnHeaderClick = FALSE;
    grid.ClickFixedRow(CellCoord(0, 1));
    EXPECT_EQ(grid.sorting.sortAscending, TRUE);
    EXPECT_EQ(g.Column(1), (std::vector<CString>{u"a", u"b", u"c"}));
}

}  // namespace
