// The diary's grid: heading clicks that sort around the entry row, the
// double click that opens the record editor through the owner, and, with
// editing on, what a committed edit does to the rows.
#include <gtest/gtest.h>

#include <vector>

#include "diary/diarygrid.h"
#include "tests/grid/grid_fixture.h"

using namespace gridtest;

namespace {

constexpr COLORREF kFirstBack = RGB(200, 220, 240), kFirstText = RGB(10, 20, 30);
constexpr COLORREF kCellBack = RGB(250, 240, 230), kCellText = RGB(90, 0, 0);

// The diary's layout: heading row, record rows, the empty entry row last.
// Row 1's look is what the entry row copies.
void FillLikeTheDiary(CDiaryGrid& g, const std::vector<std::vector<CString>>& records) {
    g.SetRows(int(records.size()) + 2);
    g.SetColumns(3);
    g.SetFixedRows(1);
    g.listMode = TRUE;
    g.SetCellText(0, 0, u"Record No.");
    g.SetCellText(0, 1, u"Title");
    g.SetCellText(0, 2, u"State");
    for (int i = 0; i < int(records.size()); ++i)
        for (int c = 0; c < 3; ++c) g.SetCellText(i + 1, c, records[i][c]);
    LOGFONT bold = g.logFont;
    bold.lfWeight = 700;
    for (int r = 1; r <= int(records.size()); ++r) {
        g.SetCellBackColor(r, 0, kFirstBack);
        g.SetCellTextColor(r, 0, kFirstText);
        g.SetCellFont(r, 0, &bold);
        for (int c = 1; c < 3; ++c) {
            g.SetCellBackColor(r, c, kCellBack);
            g.SetCellTextColor(r, c, kCellText);
        }
    }
    g.FormatEntryRow();
}

std::vector<CString> Column(CGridCtrl& g, int c) {
    std::vector<CString> out;
    for (int r = 1; r < g.GetRowCount(); ++r) out.push_back(g.GetCellText(r, c));
    return out;
}

void ExpectEntryRowLast(CDiaryGrid& g) {
    const int last = g.GetRowCount() - 1;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.GetCellText(last, c), u"") << c;
    EXPECT_EQ(g.GetCellBackColor(last, 0), kFirstBack);
    EXPECT_EQ(g.GetCellTextColor(last, 0), kFirstText);
    EXPECT_EQ(g.GetCellFont(last, 0)->lfWeight, 700);
    EXPECT_EQ(g.GetCellState(last, 0), 0u);
    for (int c = 1; c < 3; ++c) {
        EXPECT_EQ(g.GetCellState(last, c), UINT(StateReadOnly)) << c;
        EXPECT_EQ(g.GetCellBackColor(last, c), kCellBack);
        EXPECT_EQ(g.GetCellTextColor(last, c), kCellText);
    }
}

TEST(DiaryGrid, ConstructedEmpty) {
    CDiaryGrid g;
    EXPECT_EQ(g.GetRowCount() + g.GetColumnCount() + g.GetFixedRowCount() + g.GetFixedColumnCount(), 0);
}

TEST(DiaryGrid, HeadingClicksSortAroundTheEntryRow) {
    CDiaryGrid g;
    FillLikeTheDiary(g, {{u"9", u"beta", u"s"}, {u"10", u"alpha", u"s"}, {u"2", u"Gamma", u"s"}});
    struct Click {
        int column;
        std::vector<CString> titles;   // the entry row's empty title last
    };
    const Click clicks[] = {
        {1, {u"Gamma", u"alpha", u"beta", u""}},
        {1, {u"beta", u"alpha", u"Gamma", u""}},
        {0, {u"alpha", u"Gamma", u"beta", u""}},   // "10" < "2" < "9"
    };
    for (const Click& c : clicks) {
        g.ClickFixedRow(CellCoord(0, c.column));
        EXPECT_EQ(Column(g, 1), c.titles);
        EXPECT_EQ(g.GetRowCount(), 5);
        ExpectEntryRowLast(g);
        EXPECT_FALSE(g.singleRowSelection);
        EXPECT_EQ(g.focusCell, CellCoord());
        EXPECT_TRUE(g.SelectedCells().empty());
    }
}

TEST(DiaryGrid, OnlyTheEntryRowLeftGetsItBack) {
    CDiaryGrid g;
    FillLikeTheDiary(g, {});
    g.ClickFixedRow(CellCoord(0, 1));
    EXPECT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetCellState(1, 1), UINT(StateReadOnly));
    g.ClickFixedRow(CellCoord(5, 1));   // not a cell: nothing
    EXPECT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.sorting.sortColumn, 1);
}

TEST(DiaryGrid, HeadingClickOutsideListModeSelectsTheColumnOnly) {
    CDiaryGrid g;
    FillLikeTheDiary(g, {{u"1", u"a", u"s"}, {u"2", u"b", u"s"}});
    g.listMode = FALSE;
    g.SelectRange(1, 2, 1, 2, FALSE);
    g.savedSelection = g.selectedCells;   // as a Ctrl-press keeps it
    g.selectionStartCell = CellCoord(0, 1);
    g.ClickFixedRow(CellCoord(0, 1));
    EXPECT_EQ(g.mouseMode, ModeSelectColumns);
    EXPECT_EQ(g.SelectedCells().size(), 3u);   // rows 1-3 of column 1, not (1, 2)
    EXPECT_FALSE(g.GetCellState(1, 2) & StateSelected);
    EXPECT_FALSE(g.singleRowSelection);
    EXPECT_EQ(Column(g, 1), (std::vector<CString>{u"a", u"b", u""}));   // not sorted
}

// The window that shows the records: counts its Modify commands and notes
// the row the grid's last click was on.
class RecordWindow : public IGridOwnerDiary {
public:
    explicit RecordWindow(CGridCtrl& grid) : m_grid(grid) {}
    void OnModify() override { rows.push_back(m_grid.mouse.lastClickedCell.row); }
    std::vector<int> rows;

private:
    CGridCtrl& m_grid;
};

using DiaryGridWindow = GridWindowOf<CDiaryGrid>;

TEST_F(DiaryGridWindow, DoubleClickOpensTheRecordThroughTheOwner) {
    RecordWindow owner(grid);
    grid.mouse.ownerDiary = &owner;
    grid.editingEnabled = FALSE;
    grid.listMode = TRUE;
    auto doubleClick = [&](int x, int y) {
        screen.Click(kLeft + x, kTop + y);
        screen.Click(kLeft + x, kTop + y);
        screen.RunUntilIdle();
    };
    doubleClick(75, 50);   // row 2
    EXPECT_TRUE(owner.rows.empty());   // the hook is off until the diary turns it on
    grid.mouse.notifyDiaryOnDoubleClick = 1;
    doubleClick(75, 50);
    doubleClick(125, 90);   // row 4
    EXPECT_EQ(owner.rows, (std::vector<int>{2, 4}));
    // A double click on a heading border fits the column and still reports
    // (the diary's Modify refuses row 0 itself).
    screen.Move(kLeft + 99, kTop + 10);
    screen.RunUntilIdle();
    doubleClick(99, 10);
    EXPECT_EQ(owner.rows.back(), 0);
}

// The diary's layout in a window with editing on: records 9 "beta" and 10
// "alpha" in rows 1 and 2, the entry row 3. Row 1 is taller, so a new entry
// row shows whether it copied row 1's height.
struct EditingDiary : GridScene<CDiaryGrid> {
    EditingDiary() {
        grid.SetFixedColumns(0);
        FillLikeTheDiary(grid, {{u"9", u"beta", u"s"}, {u"10", u"alpha", u"t"}});
        for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowPixels(r, r == 1 ? 24 : 20);
        grid.editingEnabled = TRUE;
        grid.SetFocus();
        screen.RunUntilIdle();
    }
    std::vector<CString> Row(int r) {
        std::vector<CString> out;
        for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(grid.GetCellText(r, c));
        return out;
    }
};

TEST(DiaryGridEditing, TextTypedIntoTheEntryRowIsStoredInCapitalsAndANewEntryRowTakesTheFocus) {
    EditingDiary d;
    CDiaryGrid& g = d.grid;
    g.ChangeFocusCell(3, 0);
    d.screen.Type(u"abc");
    d.screen.Key(VK_RETURN, u'\r');
    ASSERT_EQ(g.GetRowCount(), 5);
    EXPECT_EQ(d.Row(3), (std::vector<CString>{u"ABC", u"WAIT...", u""}));
    EXPECT_TRUE(g.gridModified);
    // The new entry row: empty, formatted like row 1, read-only from column 1.
    EXPECT_EQ(d.Row(4), (std::vector<CString>{u"", u"", u""}));
    EXPECT_EQ(g.RowPixels(4), 24);
    EXPECT_EQ(g.GetCellBackColor(4, 0), kFirstBack);
    EXPECT_EQ(g.GetCellFont(4, 0)->lfWeight, 700);
    EXPECT_FALSE(g.GetCellState(4, 0) & StateReadOnly);
    for (int c = 1; c < 3; ++c) {
        EXPECT_TRUE(g.GetCellState(4, c) & StateReadOnly) << c;
        EXPECT_EQ(g.GetCellTextColor(4, c), kCellText) << c;
    }
    EXPECT_EQ(g.focusCell, CellCoord(4, 0));
    EXPECT_EQ(g.GetSelectionBounds(), CellBlock(4, 0, 4, 2));
    EXPECT_EQ(g.SelectedCells().size(), 3u);
    // The next entry goes straight on in the new row.
    d.screen.Type(u"d");
    d.screen.Key(VK_RETURN, u'\r');
    EXPECT_EQ(d.Row(4), (std::vector<CString>{u"D", u"WAIT...", u""}));
    EXPECT_EQ(g.GetRowCount(), 6);
}

TEST(DiaryGridEditing, CommitsByRowAndText) {
    struct Case {
        const char* name;
        CellCoord focus;
        CString text;
        std::vector<std::vector<CString>> rows;   // rows 1 on afterwards
        bool modified;
    };
    const Case cases[] = {
        {"an empty text removes a data row", {1, 0}, u"",
         {{u"10", u"alpha", u"t"}, {u"", u"", u""}}, true},
        {"white space alone counts as empty", {2, 0}, u" \t ",
         {{u"9", u"beta", u"s"}, {u"", u"", u""}}, true},
        {"an empty entry row stays", {3, 0}, u"",
         {{u"9", u"beta", u"s"}, {u"10", u"alpha", u"t"}, {u"", u"", u""}}, false},
        {"an unchanged text marks nothing but the row still waits", {1, 0}, u"9",
         {{u"9", u"WAIT...", u""}, {u"10", u"alpha", u"t"}, {u"", u"", u""}}, false},
        {"letters beyond a to z are capitalised too", {2, 0}, u"été",
         {{u"9", u"beta", u"s"}, {u"ÉTÉ", u"WAIT...", u""}, {u"", u"", u""}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingDiary d;
        d.grid.ChangeFocusCell(c.focus);
        d.grid.CommitCellEdit(c.focus.row, c.focus.col, c.text);
        std::vector<std::vector<CString>> rows;
        for (int r = 1; r < d.grid.GetRowCount(); ++r) rows.push_back(d.Row(r));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(bool(d.grid.gridModified), c.modified);
    }
}

TEST(DiaryGridEditing, AnUnchangedCellIsNotMarkedAndAChangedOneIs) {
    EditingDiary d;
    d.grid.ChangeFocusCell(1, 2);
    d.grid.CommitCellEdit(1, 2, u"s");
    EXPECT_FALSE(d.grid.GetCellState(1, 2) & StateModified);
    d.grid.ChangeFocusCell(2, 2);
    d.grid.CommitCellEdit(2, 2, u"u");
    EXPECT_TRUE(d.grid.GetCellState(2, 2) & StateModified);
    EXPECT_EQ(d.Row(2), (std::vector<CString>{u"10", u"WAIT...", u""}));
}

}  // namespace
