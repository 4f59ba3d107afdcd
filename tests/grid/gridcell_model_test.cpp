// The cell model without a window: counts, insertion and removal, formats,
// state bits and the selection map, fonts, colours and settings.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/headless_screen.h"

namespace {

// The four counts, read straight from the grid's fields so that each case can compare all of them.
struct Counts { int rows, cols, fixedRows, fixedCols; };

Counts CountsOf(const CGridCtrl& g) {
    return {g.rowCount, g.columnCount, g.fixedRowCount, g.fixedColumnCount};
}

// Every row holds columnCount cells and every cell exists: the invariants.
void ExpectIntact(CGridCtrl& g) {
    // The last row has a non-negative height exactly when rows exist, and an index equal to the
    // count reads -1 for both rows and columns.
    EXPECT_EQ(g.RowPixels(g.rowCount - 1) >= 0, g.rowCount > 0);
    EXPECT_EQ(g.RowPixels(g.rowCount), -1);
    EXPECT_EQ(g.ColumnPixels(g.columnCount), -1);
    EXPECT_LE(g.fixedRowCount, g.rowCount);
    EXPECT_LE(g.fixedColumnCount, g.columnCount);
    for (int r = 0; r < g.rowCount; ++r)
        for (int c = 0; c < g.columnCount; ++c) ASSERT_NE(g.CellAt(r, c), nullptr) << r << "," << c;
}

TEST(GridCounts, ChangesKeepTheInvariants) {
    struct Case {
        const char* what;
        Counts start;
        std::function<void(CGridCtrl&)> change;
        Counts expected;
    };
    // Each case builds a fresh grid from its start counts {rows, columns, fixed rows, fixed
    // columns}. A count set below its fixed count drags the fixed count down, and a fixed count
    // set above the total grows the total.
    const Case cases[] = {
        {"SetRows(0) lowers the fixed rows", {4, 3, 2, 1}, [](CGridCtrl& g) { g.SetRows(0); }, {0, 3, 0, 1}},
        {"SetFixedRows(3) on one row grows the grid", {1, 2, 0, 0}, [](CGridCtrl& g) { g.SetFixedRows(3); }, {3, 2, 3, 0}},
        {"SetColumns below the fixed columns", {2, 5, 1, 3}, [](CGridCtrl& g) { g.SetColumns(2); }, {2, 2, 1, 2}},
        {"SetFixedColumns(4) grows the columns", {2, 1, 0, 0}, [](CGridCtrl& g) { g.SetFixedColumns(4); }, {2, 4, 0, 4}},
        {"AddColumn on a grid without rows makes one", {0, 0, 0, 0}, [](CGridCtrl& g) { g.AddColumn(u"Title", 0); }, {1, 1, 0, 0}},
        {"AddRow on a grid without columns makes one", {0, 0, 0, 0}, [](CGridCtrl& g) { g.AddRow(u"x"); }, {1, 1, 0, 0}},
        {"RemoveRow of a fixed row", {4, 2, 2, 0}, [](CGridCtrl& g) { EXPECT_TRUE(g.RemoveRow(0)); }, {3, 2, 1, 0}},
        {"RemoveColumn of a fixed column", {2, 4, 0, 2}, [](CGridCtrl& g) { EXPECT_TRUE(g.RemoveColumn(1)); }, {2, 3, 0, 1}},
        {"RemoveRow outside the grid", {2, 2, 0, 0}, [](CGridCtrl& g) { EXPECT_FALSE(g.RemoveRow(2)); EXPECT_FALSE(g.RemoveRow(-1)); }, {2, 2, 0, 0}},
        {"AddRow beyond the end", {2, 2, 0, 0}, [](CGridCtrl& g) { EXPECT_EQ(g.AddRow(u"", 2), -1); }, {2, 2, 0, 0}},
        {"AddColumn beyond the end", {2, 2, 0, 0}, [](CGridCtrl& g) { EXPECT_EQ(g.AddColumn(u"", 0, 5), -1); }, {2, 2, 0, 0}},
        {"RemoveAllCells", {5, 5, 1, 1}, [](CGridCtrl& g) { EXPECT_TRUE(g.RemoveAllCells()); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor takes the total rows and columns, then the fixed rows and columns.
        CGridCtrl g(c.start.rows, c.start.cols, c.start.fixedRows, c.start.fixedCols);
        c.change(g);
        const Counts got = CountsOf(g);
        EXPECT_EQ(got.rows, c.expected.rows);
        EXPECT_EQ(got.cols, c.expected.cols);
        EXPECT_EQ(got.fixedRows, c.expected.fixedRows);
        EXPECT_EQ(got.fixedCols, c.expected.fixedCols);
        ExpectIntact(g);
    }
}

TEST(GridCounts, RemovalsKeepTheRightCells) {
    // Each cell holds r * 10 + c, so a text read back names the place it started from.
    CGridCtrl g(5, 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) g.SetCellText(r, c, ToU16(r * 10 + c));
    g.RemoveRow(1);
    g.RemoveColumn(2);
    // After row 1 and column 2 go, row 1 holds the old row 2, column 2 the old column 3 ("23"),
    // and (3, 1) the old (4, 1) ("41").
    EXPECT_EQ(g.GetCellText(1, 0), u"20");
    EXPECT_EQ(g.GetCellText(1, 2), u"23");
    EXPECT_EQ(g.GetCellText(3, 1), u"41");
    // AddRow with an index inserts before that row, returns the index, and writes its text into
    // column 0, pushing the old row 1 down to row 2.
    EXPECT_EQ(g.AddRow(u"new", 1), 1);
    EXPECT_EQ(g.GetCellText(1, 0), u"new");
    EXPECT_EQ(g.GetCellText(2, 0), u"20");
    // AddColumn(text, format, index) inserts a column before index and writes its text into row 0,
    // so the old column 0 moves to column 1.
    EXPECT_EQ(g.AddColumn(u"col", 0, 0), 0);
    EXPECT_EQ(g.GetCellText(0, 0), u"col");
    EXPECT_EQ(g.GetCellText(0, 1), u"0");
    EXPECT_EQ(g.GetCellText(2, 1), u"20");
}

// A subclass's ClearCell sees every cell just before it goes, in row order,
// while the grid still holds it where it was, and never one already gone.
class ClearingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    // Cleared positions in call order, and the addresses of cells already passed to the base
    // ClearCell.
    std::vector<CellCoord> cleared;
    std::set<const CCellData*> gone;
    void ClearCell(CCellData* cell, int row, int column) override {
        // The cell must still be in its own place when it is cleared.
        EXPECT_EQ(CellAt(row, column), cell) << row << "," << column;
        // Scans the whole grid on every call, so a position still pointing at a cell cleared
        // earlier is caught at once.
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c)
                EXPECT_EQ(gone.count(CellAt(r, c)), 0u) << "a destroyed cell still at " << r << "," << c;
        cleared.push_back(CellCoord(row, column));
        // The base ClearCell runs before the address is recorded as gone, so the check above only
        // concerns cells cleared earlier.
        CGridCtrl::ClearCell(cell, row, column);
        gone.insert(cell);
    }
};

TEST(GridCounts, EveryDestroyedCellIsClearedFirstInRowOrder) {
    struct Case {
        const char* what;
        std::function<void(CGridCtrl&)> change;
        std::vector<CellCoord> expected;
    };
    // The grid is 4 x 3. SetColumns(1) clears columns 1 and 2 row by row, not column by column,
    // and RemoveAllCells clears all twelve cells in row order.
    const Case cases[] = {
        {"SetRows(2)", [](CGridCtrl& g) { g.SetRows(2); }, {{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
        {"SetColumns(1)", [](CGridCtrl& g) { g.SetColumns(1); },
         {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {"RemoveRow(1)", [](CGridCtrl& g) { g.RemoveRow(1); }, {{1, 0}, {1, 1}, {1, 2}}},
        {"RemoveColumn(1)", [](CGridCtrl& g) { g.RemoveColumn(1); }, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"RemoveAllCells", [](CGridCtrl& g) { g.RemoveAllCells(); },
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearingGrid g(4, 3);
        c.change(g);
        EXPECT_EQ(g.cleared.size(), c.expected.size());
        // Comparing up to the shorter list still reports the differing entries when the sizes
        // differ.
        for (size_t i = 0; i < std::min(g.cleared.size(), c.expected.size()); ++i)
            EXPECT_EQ(g.cleared[i], c.expected[i]) << i;
    }
}

// Cells and short texts share pools across grids; slots freed by one grid,
// and the fresh start the pools make once every cell is gone, must never
// reach texts another grid still holds.
TEST(GridCellMemory, TextsSurviveOtherGridsFillingAndEmptying) {
    // Cells where (r + c) % 5 == 0 get 600 extra units and the rest 0 to 39, so long and short
    // texts sit side by side; (2, 3) is long, and (1, 1) is "1:1y".
    auto text = [](int r, int c) {
        CString t = ToU16(r) + u":" + ToU16(c);
        return (r + c) % 5 == 0 ? t + CString(600, u'x') : t + CString(size_t(r % 40), u'y');
    };
    // Sets the counts first, then writes every cell, so a grid reused here is filled again in
    // place.
    auto fill = [&](CGridCtrl& g, int rows) {
        g.SetRows(rows);
        g.SetColumns(4);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c) g.SetCellText(r, c, text(r, c));
    };
    auto expectTexts = [&](CGridCtrl& g, const char* when) {
        for (int r = 0; r < g.rowCount; ++r)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(g.GetCellText(r, c), text(r, c)) << when << " " << r << "," << c;
    };
    {
        CGridCtrl kept;
        fill(kept, 300);
        CGridCtrl churn;
        for (int round = 0; round < 3; ++round) {
            fill(churn, 500);
            while (churn.rowCount > 2) churn.RemoveRow(1);
            churn.RemoveAllCells();
        }
        // kept was filled before churn's three rounds, so its texts must come through churn's
        // frees unchanged.
        expectTexts(kept, "beside another grid");
        fill(churn, 200);
        expectTexts(churn, "refilled");
    }
    // Every cell of this test is gone now; a new grid starts from the front.
    CGridCtrl fresh;
    // Filling, emptying and filling again after the fresh start must not hand out a slot twice.
    fill(fresh, 400);
    fresh.RemoveAllCells();
    fill(fresh, 400);
    expectTexts(fresh, "after a fresh start");
}

TEST(GridFormats, NewCellsInheritFromTheCellAbove) {
    // A grid built only from counts has format 0 in every cell of its first row.
    CGridCtrl g(1, 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.GetCellFormat(0, c), 0u) << "the first row has format 0";
    g.SetCellFormat(0, 0, DT_CENTER);
    g.SetCellFormat(0, 2, DT_RIGHT | DT_SINGLELINE);
    // Rows made by SetRows, by an appending AddRow and by an inserting AddRow all copy the format
    // of the cell above.
    g.SetRows(3);
    g.AddRow(u"appended");
    EXPECT_EQ(g.AddRow(u"inserted", 1), 1);
    for (int r = 0; r < g.rowCount; ++r) {
        EXPECT_EQ(g.GetCellFormat(r, 0), UINT(DT_CENTER)) << r;
        EXPECT_EQ(g.GetCellFormat(r, 1), 0u) << r;
        EXPECT_EQ(g.GetCellFormat(r, 2), UINT(DT_RIGHT | DT_SINGLELINE)) << r;
    }
    // With no index, AddColumn appends and returns the new column; its format goes to every row,
    // and its text to row 0.
    const int col = g.AddColumn(u"Title", DT_VCENTER);
    for (int r = 0; r < g.rowCount; ++r) EXPECT_EQ(g.GetCellFormat(r, col), UINT(DT_VCENTER));
    EXPECT_EQ(g.GetCellText(0, col), u"Title");
    // A new column gets no window to measure in, so its heading width is 0.
    EXPECT_EQ(g.ColumnPixels(col), 0);
}

TEST(GridState, SelectedCellsFollowTheStateBit) {
    CGridCtrl g(4, 4);
    // SetCellState writes the whole state. Setting the selected bit twice, once alongside
    // read-only, still leaves a single map entry, and a state without the bit removes it.
    EXPECT_TRUE(g.SetCellState(1, 2, StateSelected));
    EXPECT_TRUE(g.SetCellState(1, 2, StateSelected | StateReadOnly));
    ASSERT_EQ(g.selectedCells.size(), 1u);
    EXPECT_EQ(g.selectedCells.begin()->second, CellCoord(1, 2));
    g.SetCellState(1, 2, StateReadOnly);
    EXPECT_TRUE(g.selectedCells.empty());

    GridItemInfo info;
    // MaskState writes the state bits through the info path.
    info.row = 2;
    info.column = 3;
    info.mask = MaskState;
    info.state = StateSelected;
    EXPECT_TRUE(g.SetCellInfo(&info));
    EXPECT_EQ(g.GetCellState(2, 3), UINT(StateSelected));
    EXPECT_TRUE(g.selectedCells.empty()) << "MaskState stores the bits without the map";
    // Written away the same way, a selected cell's bit leaves its entry behind;
    // replacing the selection must not keep it.
    g.SetCellState(1, 1, StateSelected);
    info.row = info.column = 1;
    info.state = 0;
    g.SetCellInfo(&info);
    // The stale entry is still there, one entry with no bit behind it.
    EXPECT_EQ(g.selectedCells.size(), 1u);
    // Replacing the selection with FALSE must drop that stale entry along with the real ones.
    g.SelectRange(3, 0, 3, 0, FALSE);
    ASSERT_EQ(g.selectedCells.size(), 1u);
    EXPECT_EQ(g.selectedCells.begin()->second, CellCoord(3, 0));
    // Leaves the map empty before the shrink check below.
    g.SetCellState(3, 0, 0);

    g.SetCellState(3, 3, StateSelected);
    g.SetRows(3);   // shrinking below a selected cell clears it through ClearCell
    EXPECT_TRUE(g.selectedCells.empty());
    // Row 3 no longer exists after SetRows(3), so setting its state fails.
    EXPECT_FALSE(g.SetCellState(3, 3, StateSelected));
}

// Rows of 65536 and more must not share selection entries with low rows:
// in the diary, Delete removes the records the entries name.
TEST(GridState, SelectionKeysTellLargeRowNumbersApart) {
    // 131074 rows, so rows 65536, 65537 and 131073 exist. 65537 differs from 1 only above the low
    // 16 bits, so the key must keep the higher bits of the row.
    CGridCtrl g(65536 * 2 + 2, 2);
    const CellCoord cells[] = {{1, 1}, {65537, 1}, {131073, 1}, {65536, 0}, {0, 0}};
    for (const CellCoord& c : cells) g.SetCellState(c.row, c.col, StateSelected);
    ASSERT_EQ(g.selectedCells.size(), std::size(cells));
    for (const CellCoord& c : cells) {
        auto it = g.selectedCells.find(MakeCellKey(c.row, c.col));
        ASSERT_NE(it, g.selectedCells.end());
        EXPECT_EQ(it->second, c);
    }
    // Clearing (65537, 1) must not take the (1, 1) entry with it.
    g.SetCellState(65537, 1, 0);
    EXPECT_EQ(g.selectedCells.size(), std::size(cells) - 1);
    EXPECT_EQ(g.selectedCells.count(MakeCellKey(1, 1)), 1u);
    // The bounds span row 0 through 131073 and column 0 through 1.
    const CellBlock b = g.GetSelectionBounds();
    EXPECT_EQ(b, (CellBlock{0, 0, 131073, 1}));
}

TEST(GridState, MarkModified) {
    // Each step holds the MarkModified arguments, then the expected grid flag, the modified bit of
    // (1, 1), and the whole state of (2, 2).
    struct Step { BOOL modified; int row, col; bool gridModified; UINT cell11; UINT cell22; };
    // Each step applies to the state the previous one left.
    const Step steps[] = {
        {TRUE, 1, 1, true, StateModified, 0},
        {TRUE, 2, 2, true, StateModified, StateModified},
        {FALSE, 2, 2, true, StateModified, 0},          // gridModified stays
        {TRUE, 3, 0, true, StateModified, 0},           // a 0 index counts as the whole grid
        {FALSE, -1, -1, false, 0, 0},                   // clears every cell
        {TRUE, 0, 2, true, 0, 0},                       // only the grid flag
    };
    // In the steps, TRUE on a real cell sets its bit and the grid flag, and FALSE on one cell
    // leaves the grid flag up. FALSE with -1, -1 clears every cell and the flag, while TRUE with a
    // 0 index touches no cell.
    CGridCtrl g(4, 4);
    g.SetCellState(1, 1, StateReadOnly);
    for (const Step& s : steps) {
        g.MarkModified(s.modified, s.row, s.col);
        EXPECT_EQ(bool(g.gridModified), s.gridModified) << s.row << "," << s.col;
        EXPECT_EQ(g.GetCellState(1, 1) & StateModified, s.cell11) << s.row << "," << s.col;
        EXPECT_EQ(g.GetCellState(2, 2), s.cell22) << s.row << "," << s.col;
        EXPECT_TRUE(g.GetCellState(1, 1) & StateReadOnly);
    }
}

TEST(GridCells, BadCellsGiveTheStatedFailures) {
    CGridCtrl g(2, 2);
    // Negative indices and indices equal to the counts both count as outside the grid.
    const CellCoord bad[] = {{-1, -1}, {2, 0}, {0, 2}, {-1, 0}};
    for (const CellCoord& c : bad) {
        EXPECT_EQ(g.GetCellText(c.row, c.col), u"");
        EXPECT_EQ(g.GetCellImage(c.row, c.col), -1);
        EXPECT_EQ(g.GetCellState(c.row, c.col), 0u);
        EXPECT_EQ(g.GetCellFormat(c.row, c.col), 0u);
        EXPECT_EQ(g.GetCellBackColor(c.row, c.col), 0u) << "black, not CLR_DEFAULT";
        EXPECT_EQ(g.GetCellTextColor(c.row, c.col), 0u);
        EXPECT_EQ(g.GetCellFont(c.row, c.col), &g.logFont);
        EXPECT_FALSE(g.SetCellText(c.row, c.col, u"x"));
        EXPECT_FALSE(g.SetCellState(c.row, c.col, 1));
        // With state 0 there is no read-only bit, so CanEditCell answers TRUE even for a missing
        // cell.
        EXPECT_TRUE(g.CanEditCell(c.row, c.col)) << "state 0 counts as editable";
    }
    EXPECT_FALSE(g.GetCellInfo(nullptr));
    EXPECT_FALSE(g.SetCellInfo(nullptr));
    EXPECT_EQ(g.GetCellBackColor(0, 0), CLR_DEFAULT);
    g.SetCellState(0, 0, StateReadOnly);
    EXPECT_FALSE(g.CanEditCell(0, 0));
    // Switching editing off for the grid makes every cell non-editable, read-only or not.
    g.editingEnabled = FALSE;
    EXPECT_FALSE(g.CanEditCell(1, 1));
}

TEST(GridCells, InfoReadsAndWritesOnlyMaskedFields) {
    CGridCtrl g(2, 2);
    GridItemInfo in;
    in.row = 1;
    in.column = 1;
    // Every mask except the state bit, so one call writes text, image, data, both colours, format
    // and font.
    in.mask = MaskText | MaskImage | MaskData | MaskBackColor | MaskTextColor | MaskFormat | MaskFont;
    in.text = u"caf\u00e9 \u20ac";
    in.image = 3;
    in.lParam = 77;
    in.backColor = RGB(1, 2, 3);
    in.textColor = RGB(4, 5, 6);
    in.format = DT_CENTER;
    in.font = g.logFont;
    in.font.lfWeight = 700;
    ASSERT_TRUE(g.SetCellInfo(&in));

    GridItemInfo out;
    out.row = 1;
    out.column = 1;
    out.mask = MaskText | MaskFormat;
    // 99 is a marker that a read without MaskImage must leave in place.
    out.image = 99;
    ASSERT_TRUE(g.GetCellInfo(&out));
    EXPECT_EQ(out.text, in.text);
    EXPECT_EQ(out.format, UINT(DT_CENTER));
    EXPECT_EQ(out.image, 99) << "unmasked fields are left alone";
    // 0xFF covers every mask bit used here, so this read fills all fields.
    out.mask = 0xFF;
    ASSERT_TRUE(g.GetCellInfo(&out));
    EXPECT_EQ(out.image, 3);
    EXPECT_EQ(out.lParam, 77);
    EXPECT_EQ(out.backColor, RGB(1, 2, 3));
    EXPECT_EQ(out.textColor, RGB(4, 5, 6));
    EXPECT_EQ(out.font.lfWeight, 700);
    EXPECT_EQ(g.GetCellFont(1, 1)->lfWeight, 700);
    EXPECT_NE(g.GetCellFont(0, 0)->lfWeight, 700);
}

TEST(GridFocus, FocusAndSelectionThroughInsertionAndRemoval) {
    // The grid is 6 x 4 with one fixed row and column. ChangeFocusCell returns the previous focus,
    // which starts as the default CellCoord.
    CGridCtrl g(6, 4, 1, 1);
    EXPECT_EQ(g.ChangeFocusCell(2, 3), CellCoord());
    EXPECT_EQ(g.focusCell, CellCoord(2, 3));
    EXPECT_TRUE(g.GetCellState(2, 3) & StateFocused);
    EXPECT_EQ(g.ChangeFocusCell(4, 3), CellCoord(2, 3));
    // Moving the focus clears the old cell's focused bit and sets the new one's.
    EXPECT_FALSE(g.GetCellState(2, 3) & StateFocused);
    EXPECT_TRUE(g.GetCellState(4, 3) & StateFocused);

    // Removals go through ClearSelection, which also ends the focus.
    g.SelectRange(1, 1, 2, 2, FALSE);
    EXPECT_EQ(g.selectedCells.size(), 4u);
    // Row 5 lies outside the selection, yet its removal still empties the selection and ends the
    // focus.
    EXPECT_TRUE(g.RemoveRow(5));
    EXPECT_TRUE(g.selectedCells.empty()) << "insertions and removals clear the selection";
    EXPECT_EQ(g.focusCell, CellCoord());
    for (int r = 0; r < g.rowCount; ++r)
        for (int c = 0; c < g.columnCount; ++c) EXPECT_EQ(g.GetCellState(r, c) & (StateFocused | StateSelected), 0u);

    // Shrinking below the focus clears it; the cell's bit goes with the cell.
    g.ChangeFocusCell(4, 2);
    g.SetRows(4);
    EXPECT_EQ(g.focusCell, CellCoord());
    g.ChangeFocusCell(3, 3);
    g.SetColumns(3);
    EXPECT_EQ(g.focusCell, CellCoord());
    g.ChangeFocusCell(2, 2);
    // Three fixed rows make row 2, and the focus on it, part of the fixed area, so the focus is
    // dropped.
    g.SetFixedRows(3);   // the focus row became fixed
    EXPECT_EQ(g.focusCell, CellCoord());
}

TEST(GridSelection, RangesExtensionsAndBounds) {
    CGridCtrl g(6, 5, 1, 1);
    // An empty selection has inverted bounds, minimums at the counts (6, 5) and maximums -1, so
    // IsValidBlock rejects it.
    EXPECT_EQ(g.GetSelectionBounds(), (CellBlock{6, 5, -1, -1}));
    EXPECT_FALSE(g.IsValidBlock(g.GetSelectionBounds()));

    // Rows 2 and 3 by columns 2 to 4 make 2 x 3 = 6 cells.
    g.SelectRange(2, 2, 3, 4, FALSE);
    EXPECT_EQ(g.selectedCells.size(), 6u);
    EXPECT_EQ(g.GetSelectionBounds(), (CellBlock{2, 2, 3, 4}));

    struct Case { GridMouseMode mode; CellCoord anchor, target; BOOL list, single; CellBlock expected; };
    // ExtendSelection selects from selectionStartCell to the target according to mouseMode. Rows
    // span the first to the last scrolled column (1 to 4), or only the target row in list mode
    // with single-row selection. Columns span rows 1 to 5, and select-all the whole scrolled area.
    const Case cases[] = {
        {ModeSelectCells, {4, 3}, {2, 1}, FALSE, FALSE, {2, 1, 4, 3}},
        {ModeSelectRows, {4, 3}, {2, 1}, FALSE, FALSE, {2, 1, 4, 4}},
        {ModeSelectRows, {4, 3}, {2, 1}, TRUE, TRUE, {2, 1, 2, 4}},
        {ModeSelectColumns, {4, 3}, {2, 2}, FALSE, FALSE, {1, 2, 5, 3}},
        {ModeSelectAll, {4, 3}, {0, 0}, FALSE, FALSE, {1, 1, 5, 4}},
    };
    for (const Case& c : cases) {
        g.mouseMode = c.mode;
        g.selectionStartCell = c.anchor;
        g.listMode = c.list;
        g.singleRowSelection = c.single;
        g.ExtendSelection(c.target);
        const CellBlock b = c.expected;
        EXPECT_EQ(g.GetSelectionBounds(), b) << int(c.mode);
        // The count equals the block's area, so each block is filled completely and nothing is
        // left over from the previous case.
        EXPECT_EQ(g.selectedCells.size(), size_t((b.maxRow - b.minRow + 1) * (b.maxCol - b.minCol + 1)));
    }
    // Invalid targets and the fixed area change nothing.
    const CellBlock before = g.GetSelectionBounds();
    g.mouseMode = ModeSelectCells;
    // (0, 2) is in the fixed row and (9, 9) is outside the grid.
    g.ExtendSelection(CellCoord(0, 2));
    g.ExtendSelection(CellCoord(9, 9));
    EXPECT_EQ(g.GetSelectionBounds(), before);

    // With selection off, neither SelectRange nor SelectEveryCell changes anything.
    g.selectionEnabled = FALSE;
    g.SelectRange(1, 1, 1, 1, FALSE);
    g.SelectEveryCell();
    EXPECT_EQ(g.GetSelectionBounds(), before);
    g.selectionEnabled = TRUE;
}

// The texts of the selected cells, checking on the way that the selection
// map and the cells' bits agree: one entry, with the cell's coordinates, for
// every cell that has the bit, and no other entry.
std::multiset<CString> SelectedTexts(CGridCtrl& g) {
    std::multiset<CString> texts;
    size_t withBit = 0;
    for (int r = 0; r < g.rowCount; ++r) {
        for (int c = 0; c < g.columnCount; ++c) {
            if (!(g.GetCellState(r, c) & StateSelected)) continue;
            ++withBit;
            texts.insert(g.GetCellText(r, c));
            // Each cell with the bit must have an entry under its own key, naming its current
            // coordinates.
            auto it = g.selectedCells.find(MakeCellKey(r, c));
            EXPECT_TRUE(it != g.selectedCells.end() && it->second == CellCoord(r, c)) << r << "," << c;
        }
    }
    // More entries than set bits means some entry names a cell that is not selected.
    EXPECT_EQ(g.selectedCells.size(), withBit) << "entries that name no selected cell";
    return texts;
}

// Insertions and removals move cells; the selection (kept when selection is
// off, or brought back from the Ctrl-press cells) must move with them.
TEST(GridSelection, EntriesFollowTheirCellsThroughInsertionAndRemoval) {
    struct Case {
        const char* what;
        BOOL selectionEnabled;
        std::vector<CellCoord> selected, saved;
        std::function<void(CGridCtrl&)> change;
        // The texts of the cells that should be selected afterwards, written as the "r,c" of their
        // starting place.
        std::multiset<CString> expected;   // texts of the cells selected afterwards
    };
    // Entries move with their cells: removing row 1 drops (1, 1), and (3, 1) now at row 2 still
    // reads "3,1". Saved cells come back each time a removal clears the selection. Saved cells in
    // a removed row, cut off by SetRows, or freed by RemoveAllCells never come back, even when the
    // grid grows again.
    const Case cases[] = {
        {"selection off, a row removed above", FALSE, {{3, 1}, {4, 2}, {1, 1}}, {},
         [](CGridCtrl& g) { g.RemoveRow(1); }, {u"3,1", u"4,2"}},
        {"selection off, a row inserted above", FALSE, {{3, 1}, {4, 2}}, {},
         [](CGridCtrl& g) { g.AddRow(u"new", 2); }, {u"3,1", u"4,2"}},
        {"selection off, a column removed before", FALSE, {{3, 1}, {4, 2}, {2, 0}}, {},
         [](CGridCtrl& g) { g.RemoveColumn(0); }, {u"3,1", u"4,2"}},
        {"selection off, a column inserted before", FALSE, {{3, 1}, {4, 2}}, {},
         [](CGridCtrl& g) { g.AddColumn(u"h", 0, 1); }, {u"3,1", u"4,2"}},
        {"selection off, a row appended", FALSE, {{3, 1}}, {},
         [](CGridCtrl& g) { g.AddRow(u"new"); }, {u"3,1"}},
        // The diary removes row 1 again and again after a Ctrl+click; every
        // removal clears the selection and brings the saved cells back.
        {"Ctrl-press cells, row 1 removed twice", TRUE, {{5, 1}}, {{3, 1}, {3, 2}},
         [](CGridCtrl& g) { g.RemoveRow(1); g.RemoveRow(1); }, {u"3,1", u"3,2"}},
        {"Ctrl-press cells, rows inserted", TRUE, {}, {{3, 1}},
         [](CGridCtrl& g) { g.AddRow(u"a", 1); g.AddRow(u"b", 1); }, {u"3,1"}},
        {"Ctrl-press cells in a removed row", TRUE, {}, {{3, 1}},
         [](CGridCtrl& g) { g.RemoveRow(3); g.RemoveRow(1); }, {}},
        {"Ctrl-press cells cut off, then the grid grows", TRUE, {}, {{5, 1}},
         [](CGridCtrl& g) { g.SetRows(5); g.SetRows(7); g.ClearSelection(); }, {}},
        {"Ctrl-press cells, every cell removed, grid refilled", TRUE, {}, {{2, 2}},
         [](CGridCtrl& g) { g.RemoveAllCells(); g.SetRows(6); g.SetColumns(4); g.ClearSelection(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One fixed row and no fixed columns; every text is "r,c" of its starting place.
        CGridCtrl g(6, 4, 1, 0);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 4; ++col) g.SetCellText(r, col, ToU16(r) + u"," + ToU16(col));
        for (const CellCoord& cell : c.selected) g.SetCellState(cell.row, cell.col, StateSelected);
        // Written straight into the saved map, under MakeCellKey, as a Ctrl press leaves it.
        for (const CellCoord& cell : c.saved) g.savedSelection[MakeCellKey(cell.row, cell.col)] = cell;
        // Applied only after the cells are marked, so cases with selection off start from the same
        // bits.
        g.selectionEnabled = c.selectionEnabled;
        c.change(g);
        EXPECT_EQ(SelectedTexts(g), c.expected);
        // A later replacement of the selection leaves no trace of the old one.
        g.selectionEnabled = TRUE;
        g.savedSelection.clear();
        g.SelectRange(1, 0, 1, 0, FALSE);
        EXPECT_EQ(SelectedTexts(g).size(), 1u);
    }
}

// The same with selections large enough to be held as blocks: every record
// cell selected (Ctrl+A), often kept by a Ctrl-press, then the grid changes.
TEST(GridSelection, LargeSelectionsFollowTheirCellsAndKeepTheBitsInStep) {
    // Row 0 is fixed, so SelectEveryCell takes rows 1 to 39 across all 6 columns, 234 cells.
    constexpr int kRows = 40, kCols = 6;
    struct Case {
        const char* what;
        bool keptByCtrlPress;
        std::function<void(CGridCtrl&)> change;
        // Keyed by a cell's starting row and column, since the change may move it.
        std::function<bool(int, int)> stillSelected;   // by the cell's first place
    };
    auto records = [](int r, int) { return r >= 1; };
    // After sorting every record is still selected, wherever its row went. After ClearSelectedText
    // only row 7, made read-only, is still selected, with its texts unchanged. Clearing the four
    // corner cells leaves the rest of the block selected.
    const Case cases[] = {
        {"a row removed in the middle", true, [](CGridCtrl& g) { g.RemoveRow(10); },
         [](int r, int) { return r >= 1 && r != 10; }},
        {"a row inserted in the middle", true, [](CGridCtrl& g) { g.AddRow(u"new", 12); }, records},
        {"a column removed", true, [](CGridCtrl& g) { g.RemoveColumn(3); },
         [](int r, int c) { return r >= 1 && c != 3; }},
        {"a column inserted", true, [](CGridCtrl& g) { g.AddColumn(u"h", 0, 2); }, records},
        {"the grid cut short", true, [](CGridCtrl& g) { g.SetRows(20); }, [](int r, int) { return r >= 1 && r < 20; }},
        {"sorted descending", true, [](CGridCtrl& g) { g.SortByColumn(1, FALSE); }, records},
        {"a cut with a read-only row", false,
         [](CGridCtrl& g) {
             for (int c = 0; c < g.columnCount; ++c) g.SetCellState(7, c, g.GetCellState(7, c) | StateReadOnly);
             g.ClearSelectedText();
         },
         [](int r, int) { return r == 7; }},
        {"one cell deselected at each corner", false,
         [](CGridCtrl& g) {
             for (CellCoord c : {CellCoord(1, 0), CellCoord(1, 5), CellCoord(39, 0), CellCoord(39, 5)})
                 g.SetCellState(c.row, c.col, 0);
         },
         [](int r, int c) { return r >= 1 && !((r == 1 || r == 39) && (c == 0 || c == 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl g(kRows, kCols, 1, 0);
        std::multiset<CString> expected;
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col) {
                const CString text = ToU16(r) + u"," + ToU16(col);
                g.SetCellText(r, col, text);
                if (c.stillSelected(r, col)) expected.insert(text);
            }
        g.SelectEveryCell();
        ASSERT_EQ(g.selectedCells.size(), size_t((kRows - 1) * kCols));
        // The saved copy is what the clearing inside removals and insertions brings back.
        if (c.keptByCtrlPress) g.savedSelection = g.selectedCells;
        c.change(g);
        // SelectedTexts also checks that the map and the bits agree after the change.
        EXPECT_EQ(SelectedTexts(g), expected);
        g.savedSelection.clear();
        g.SelectRange(1, 0, 1, 0, FALSE);
        EXPECT_EQ(SelectedTexts(g).size(), 1u);
    }
}

TEST(GridSelection, SavedCellsComeBackUnlessSingleRow) {
    CGridCtrl g(5, 5, 1, 1);
    g.savedSelection[MakeCellKey(4, 4)] = CellCoord(4, 4);
    g.SelectRange(1, 1, 1, 2, FALSE);
    // Two cells from the range plus the saved (4, 4), so SelectRange itself adds the saved cells.
    EXPECT_EQ(g.selectedCells.size(), 3u);
    g.ClearSelection();   // goes through SelectRange, so the saved cell returns
    ASSERT_EQ(g.selectedCells.size(), 1u);
    EXPECT_EQ(g.selectedCells.begin()->second, CellCoord(4, 4));
    // With single-row selection the saved cells are not brought back.
    g.singleRowSelection = TRUE;
    g.ClearSelection();
    EXPECT_TRUE(g.selectedCells.empty());
}

TEST(GridColours, SystemColourChangeFollowsOnlyUntouchedSettings) {
    ResetSysColors();
    CGridCtrl g(2, 2);
    // A new grid takes its colours from the system colours, except the grid-line colour, which is
    // fixed at 0xC0C0C0.
    EXPECT_EQ(g.textBackColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(g.fixedBackColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(g.outsideBackColor, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(g.gridLineColor, 0xC0C0C0u);
    g.fixedBackColor = RGB(10, 20, 30);   // as the diary sets it
    SetSysColor(COLOR_WINDOW, RGB(250, 240, 230));
    SetSysColor(COLOR_BTNFACE, RGB(1, 1, 1));
    SetSysColor(COLOR_WINDOWTEXT, RGB(9, 9, 9));
    // Only settings still equal to their remembered system value follow the change; the hand-set
    // fixed colour stays. Both text colours take the new window-text colour.
    g.OnSysColorChange();
    EXPECT_EQ(g.textBackColor, RGB(250, 240, 230));
    EXPECT_EQ(g.fixedBackColor, RGB(10, 20, 30));
    EXPECT_EQ(g.textColor, RGB(9, 9, 9));
    EXPECT_EQ(g.fixedTextColor, RGB(9, 9, 9));
    EXPECT_EQ(g.rememberedSysColors[1], RGB(250, 240, 230));
    ResetSysColors();
    // textBackColor still matches the remembered value, so it follows the reset back.
    g.OnSysColorChange();
    EXPECT_EQ(g.textBackColor, GetSysColor(COLOR_WINDOW));
    // Leaves default system colours for the tests that follow.
    ResetSysColors();
}

TEST(GridSettings, DefaultsOfANewGrid) {
    CGridCtrl g;
    // Defaults checked field by field; the font matches the desktop message font in face and
    // height.
    EXPECT_EQ(g.defaultRowHeight, 10);
    EXPECT_EQ(g.defaultColumnWidth, 30);
    EXPECT_EQ(g.gridLines, LinesBoth);
    EXPECT_TRUE(g.editingEnabled && g.redrawEnabled && g.selectionEnabled && g.doubleBuffered);
    EXPECT_FALSE(g.listMode || g.singleRowSelection || g.dragDropEnabled);
    EXPECT_EQ(g.resizeCaptureRange, 3);
    EXPECT_EQ(g.focusCell, CellCoord());
    EXPECT_EQ(g.mouse.lastClickedCell, CellCoord());
    EXPECT_EQ(g.sorting.sortColumn, -1);
    const LOGFONT desktop = GetDesktopMessageFont();
    EXPECT_EQ(g.logFont.FaceName(), desktop.FaceName());
    EXPECT_EQ(g.logFont.lfHeight, desktop.lfHeight);
}

TEST(GridSettings, WheelScrollLinesFromTheStore) {
    // The process id in the name keeps concurrent runs from sharing one settings file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velmora-wheel-" + std::to_string(::getpid()))).string();
    setenv("VELMORA_SETTINGS_FILE", path.c_str(), 1);
    struct Case { const char* file; int expected; };
    // No file, or a file without the key, gives 3. Leading digits are read ("7 lines" gives 7), -1
    // is kept as it is, and the leading \v\f whitespace is skipped (12).
    const Case cases[] = {
        {nullptr, 3},
        {"[Control Panel\\Desktop]\nWheelScrollLines=10\n", 10},
        {"[Control Panel\\Desktop]\nOther=10\n", 3},
        {"[Control Panel\\Desktop]\nWheelScrollLines=7 lines\n", 7},
        {"[Control Panel\\Desktop]\nWheelScrollLines=-1\n", -1},
        {"[Control Panel\\Desktop]\nWheelScrollLines=\v\f12\n", 12},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        // The temporary stream is closed at the end of the statement, so the file is written out
        // before it is read.
        if (c.file) std::ofstream(path) << c.file;
        EXPECT_EQ(CGridCtrl::ReadWheelScrollLines(), c.expected) << (c.file ? c.file : "no file");
        // A new grid picks up the same value in its constructor.
        CGridCtrl g;
        EXPECT_EQ(g.wheelScrollLines, c.expected);
    }
    std::filesystem::remove(path);
    unsetenv("VELMORA_SETTINGS_FILE");
}

// A top-level window on the headless screen for grids to live in.
struct OnScreen {
    // A 400 x 300 screen holding a visible 300 x 200 popup as the parent.
    HeadlessScreen screen{CSize(400, 300)};
    CWnd top;
    OnScreen() { top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0); }
};

// A new column is as wide as its heading in the semibold grid font plus a
// margin on each side; a new row as high as its heading.
TEST(GridHeadings, NewColumnsAndRowsTakeTheirHeadingsSize) {
    OnScreen on;
    CGridCtrl g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 300, 200), &on.top, 200, WS_CHILD | WS_VISIBLE));
    // The margin only comes into play once the window exists.
    ASSERT_GT(g.cellMargin, 0);
    CDC* dc = g.GetDC();
    ASSERT_NE(dc, nullptr);
    // Measures text in the grid's font at a given weight on the grid's own DC.
    auto extent = [&](const CString& text, LONG weight) {
        LOGFONT lf = g.logFont;
        lf.lfWeight = weight;
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = dc->SelectObject(&font);
        const CSize size = dc->GetTextExtent(text);
        if (old) dc->SelectObject(old);
        return size;
    };
    const CSize semibold = extent(u"Title WWW", 600);
    // If both weights measured the same, the width check below could not tell a semibold
    // measurement from a normal one.
    ASSERT_GT(semibold.cx, extent(u"Title WWW", FW_NORMAL).cx) << "the font must tell the weights apart";
    const CSize tall = extent(u"Heading", 600);
    g.ReleaseDC(dc);

    EXPECT_EQ(g.AddColumn(u"Title WWW", DT_CENTER), 0);
    EXPECT_EQ(g.rowCount, 1) << "the heading needs a row";
    EXPECT_EQ(g.GetCellText(0, 0), u"Title WWW");
    // Width is the semibold extent plus a margin on each side; an extent of 60 with a margin of 2
    // gives 64.
    EXPECT_EQ(g.ColumnPixels(0), semibold.cx + 2 * g.cellMargin);
    const int row = g.AddRow(u"Heading");
    EXPECT_EQ(g.RowPixels(row), tall.cy + 2 * g.cellMargin);
}

// Count changes invalidate the window only when they change something and
// redraw is on; insertions and removals leave invalidating to their callers.
// A new font always repaints.
TEST(GridCounts, WindowRepaintsOnlyWhenItShould) {
    OnScreen on;
    HeadlessScreen& screen = on.screen;
    CWnd& top = on.top;
    struct Case {
        const char* what;
        BOOL redraw;
        std::function<void(CGridCtrl&)> change;
        bool repaints;
    };
    // Setting a count to its current value, or changing one with redraw off, leaves no update
    // region. AddRow and RemoveColumn leave none even with redraw on. WM_SETFONT, here given the
    // grid's own font back, repaints even with redraw off.
    const Case cases[] = {
        {"SetRows to the same count", TRUE, [](CGridCtrl& g) { g.SetRows(3); }, false},
        {"SetColumns to the same count", TRUE, [](CGridCtrl& g) { g.SetColumns(2); }, false},
        {"SetRows", TRUE, [](CGridCtrl& g) { g.SetRows(4); }, true},
        {"SetRows, redraw off", FALSE, [](CGridCtrl& g) { g.SetRows(2); }, false},
        {"SetColumns, redraw off", FALSE, [](CGridCtrl& g) { g.SetColumns(3); }, false},
        {"SetFixedColumns", TRUE, [](CGridCtrl& g) { g.SetFixedColumns(1); }, true},
        {"SetFixedRows, redraw off", FALSE, [](CGridCtrl& g) { g.SetFixedRows(2); }, false},
        {"AddRow", TRUE, [](CGridCtrl& g) { g.AddRow(u"x"); }, false},
        {"RemoveColumn", TRUE, [](CGridCtrl& g) { g.RemoveColumn(1); }, false},
        {"WM_SETFONT, redraw off", FALSE,
         [](CGridCtrl& g) { g.SendMessage(WM_SETFONT, g.SendMessage(WM_GETFONT), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl g(3, 2, 1, 0);
        ASSERT_TRUE(g.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE));
        // Painting everything first means any update region found afterwards comes from the change
        // alone.
        screen.RunUntilIdle();
        CRect dirty;
        ASSERT_FALSE(g.GetUpdateRect(&dirty));
        g.redrawEnabled = c.redraw;
        c.change(g);
        EXPECT_EQ(bool(g.GetUpdateRect(&dirty)), c.repaints);
    }
}

// Replacing the selection redraws the cells it leaves and the cells it
// takes: later through invalidation, or at once when asked.
TEST(GridSelection, ReplacingRedrawsLeftAndTakenCells) {
    OnScreen on;
    CGridCtrl g(6, 4, 1, 1);
    ASSERT_TRUE(g.Create(CRect(0, 0, 300, 200), &on.top, 200, WS_CHILD | WS_VISIBLE));
    // With 20-pixel rows and 50-pixel columns, cell (r, c) covers x c*50 to c*50+49 and y r*20 to
    // r*20+19; centre(1, 1) samples (75, 30).
    for (int r = 0; r < 6; ++r) g.SetRowPixels(r, 20);
    for (int c = 0; c < 4; ++c) g.SetColumnPixels(c, 50);
    g.Invalidate(TRUE);
    on.screen.RunUntilIdle();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto centre = [&](int row, int column) { return on.screen.Pixel(column * 50 + 25, row * 20 + 10); };

    g.SelectRange(1, 1, 1, 1, FALSE);
    CRect dirty;
    ASSERT_TRUE(g.GetUpdateRect(&dirty));
    EXPECT_EQ(dirty, CRect(50, 20, 100, 40)) << "only the taken cell";
    on.screen.RunUntilIdle();
    EXPECT_EQ(centre(1, 1), highlight);

    g.SelectRange(4, 3, 4, 3, FALSE);
    ASSERT_TRUE(g.GetUpdateRect(&dirty));
    // The union of cell (1, 1) at (50, 20) and cell (4, 3) reaching (200, 100).
    EXPECT_EQ(dirty, CRect(50, 20, 200, 100)) << "the cell left and the cell taken";
    on.screen.RunUntilIdle();
    EXPECT_NE(centre(1, 1), highlight);
    EXPECT_EQ(centre(4, 3), highlight);

    // With TRUE the cells are painted during the call, so no update region is left.
    g.SelectRange(2, 2, 2, 2, TRUE);
    EXPECT_FALSE(g.GetUpdateRect(&dirty)) << "painted at once, nothing left to paint";
    on.screen.RunUntilIdle();   // shows what was drawn; nothing was left to paint
    EXPECT_NE(centre(4, 3), highlight);
    EXPECT_EQ(centre(2, 2), highlight);
}

// Null cells are skipped by every operation: a subclass may make none for a
// position, and a grid whose allocation failed holds null there.
class GappedGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    CCellData* NewCell(int row, int column) override {
        // Only position (2, 1) gets no cell.
        return row == 2 && column == 1 ? nullptr : CGridCtrl::NewCell(row, column);
    }
};

// A row keeps its first cells inside itself and the rest elsewhere once
// there are more columns than that room: inserting, removing and resizing
// across the limit must keep every cell where it was.
TEST(GridCounts, ColumnChangesAcrossTheRowsInlineRoomKeepEveryCell) {
    // kInline is how many cells a row holds inside itself; the cases cross that limit in both
    // directions.
    constexpr int kRoom = int(CCellRow::kInline);
    constexpr int kRows = 3;
    enum Kind { Insert, Append, Remove, Resize };
    struct Op { Kind kind; int arg; };
    auto repeat = [](Op op, int times) { return std::vector<Op>(size_t(times), op); };
    auto concat = [](std::vector<Op> a, const std::vector<Op>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case { const char* what; int columns; std::vector<Op> ops; };
    const Case cases[] = {
        {"insert at the front of a full row", kRoom, {{Insert, 0}}},
        {"append to a row one short of full, then past it", kRoom - 1, {{Append, 0}, {Append, 0}}},
        {"remove from a row one past full", kRoom + 1, {{Remove, 5}, {Remove, 0}}},
        {"grow past the room at once", 2, {{Resize, kRoom + 5}}},
        {"shrink below the room, then grow back", kRoom + 3, {{Resize, 3}, {Resize, kRoom + 2}, {Insert, 1}}},
        {"many inserts in the middle, then removals from the front", kRoom - 2,
         concat(repeat({Insert, 4}, 3 * kRoom), repeat({Remove, 0}, 3 * kRoom))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl g(kRows, c.columns);
        // What each column should hold, row by row: the grid's changes done
        // again on plain vectors.
        std::vector<std::vector<CString>> model;
        // The model is indexed by column, then row, and every text is "r:c" of its starting place.
        for (int col = 0; col < c.columns; ++col) {
            model.emplace_back();
            for (int r = 0; r < kRows; ++r) {
                model.back().push_back(ToU16(r) + u":" + ToU16(col));
                g.SetCellText(r, col, model.back().back());
            }
        }
        for (const Op& op : c.ops) {
            const CString heading = u"h" + ToU16(int(model.size()));
            // A new column holds its heading in row 0 and empty text in every other row.
            std::vector<CString> added(kRows);
            added[0] = heading;
            switch (op.kind) {
            case Insert:
                ASSERT_EQ(g.AddColumn(heading, 0, op.arg), op.arg);
                model.insert(model.begin() + op.arg, added);
                break;
            case Append:
                ASSERT_EQ(g.AddColumn(heading, 0), int(model.size()));
                model.push_back(added);
                break;
            case Remove:
                ASSERT_TRUE(g.RemoveColumn(op.arg));
                model.erase(model.begin() + op.arg);
                break;
            case Resize:
                ASSERT_TRUE(g.SetColumns(op.arg));
                // Columns grown through SetColumns have empty text in every row, including row 0.
                model.resize(size_t(op.arg), std::vector<CString>(kRows));
                break;
            }
        }
        ASSERT_EQ(g.GetColumnCount(), int(model.size()));
        ExpectIntact(g);
        std::set<const CCellData*> cells;
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < g.GetColumnCount(); ++col) {
                EXPECT_EQ(g.GetCellText(r, col), model[size_t(col)][size_t(r)]) << r << "," << col;
                cells.insert(g.CellAt(r, col));
            }
        // A pointer held at two positions would make the set smaller than rows times columns.
        EXPECT_EQ(cells.size(), size_t(kRows * g.GetColumnCount())) << "a cell is held twice";
    }
}

TEST(GridCells, PositionsWithoutACellAreSkipped) {
    GappedGrid g;   // the constructor's cells come from the base NewCell
    // Cells made by SetRows and SetColumns go through the override, so the gap exists at (2, 1).
    g.SetRows(4);
    g.SetColumns(3);
    g.SetFixedRows(1);
    ASSERT_EQ(g.CellAt(2, 1), nullptr);
    EXPECT_FALSE(g.SetCellText(2, 1, u"x"));
    EXPECT_EQ(g.GetCellText(2, 1), u"");
    EXPECT_EQ(g.GetCellFont(2, 1), &g.logFont);
    GridItemInfo info;
    info.row = 2;
    info.column = 1;
    info.mask = 0xFF;
    EXPECT_FALSE(g.GetCellInfo(&info));
    EXPECT_FALSE(g.SetCellInfo(&info));

    g.SelectEveryCell();
    // With one fixed row, 3 rows x 3 columns make 9 scrolled cells; without the gap that leaves 8
    // entries.
    EXPECT_EQ(g.selectedCells.size(), 8u);
    EXPECT_EQ(g.selectedCells.count(MakeCellKey(2, 1)), 0u);
    // The focus may still rest on a position with no cell.
    g.ChangeFocusCell(2, 1);
    EXPECT_EQ(g.focusCell, CellCoord(2, 1));
    g.MarkModified(TRUE, 1, 1);
    // FALSE with a 0 index clears the bit in every cell, passing over the gap.
    g.MarkModified(FALSE, 0, 0);
    EXPECT_EQ(g.GetCellState(1, 1) & StateModified, 0u);
    // Inserting at column 1 shifts row 2's cells right, so the gap moves to (2, 2); the other rows
    // get a new DT_RIGHT cell in column 1.
    EXPECT_EQ(g.AddColumn(u"c", DT_RIGHT, 1), 1);
    EXPECT_EQ(g.CellAt(2, 2), nullptr) << "the gap moved with its row's cells";
    EXPECT_EQ(g.GetCellFormat(3, 1), UINT(DT_RIGHT));
    EXPECT_EQ(g.AddRow(u"r", 3), 3);
    EXPECT_TRUE(g.RemoveColumn(2));
    EXPECT_TRUE(g.RemoveRow(2));
    // Destroying cells down to one row and no columns, gap included, must leave the map empty.
    g.SetRows(1);
    g.SetColumns(0);
    EXPECT_TRUE(g.selectedCells.empty());
}

TEST(GridLayout, SizesAndHitTestingWithoutScrolling) {
    CGridCtrl g(4, 4, 1, 1);
    // Row 2 has height 0; the fixed sizes are row 0's 20 and column 0's 30, and the totals are
    // 20+10+0+15 = 45 and 30+40+50+60 = 180.
    const int heights[] = {20, 10, 0, 15};
    const int widths[] = {30, 40, 50, 60};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(g.SetRowPixels(i, heights[i]));
        ASSERT_TRUE(g.SetColumnPixels(i, widths[i]));
    }
    // A negative height and a column index equal to the count are both refused.
    EXPECT_FALSE(g.SetRowPixels(1, -1));
    EXPECT_FALSE(g.SetColumnPixels(4, 5));
    EXPECT_EQ(g.FixedRowsHeight(), 20);
    EXPECT_EQ(g.FixedColumnsWidth(), 30);
    EXPECT_EQ(g.TotalHeight(), 45);
    EXPECT_EQ(g.TotalWidth(), 180);
    EXPECT_EQ(g.FirstScrolledCell(), CellCoord(1, 1));

    CRect r;
    ASSERT_TRUE(g.CellBounds(3, 2, &r));
    // Right and bottom are inclusive: column 2 starts at 30 + 40 = 70 and is 50 wide, giving 70 to
    // 119, and row 3 starts at 20 + 10 + 0 = 30 and is 15 high, giving 30 to 44.
    EXPECT_EQ(r, CRect(70, 30, 119, 44));
    ASSERT_TRUE(g.CellBounds(0, 0, &r));
    EXPECT_EQ(r, CRect(0, 0, 29, 19));
    EXPECT_FALSE(g.CellBounds(4, 0, &r));

    struct Hit { CPoint p; BOOL fixed; CellCoord expected; };
    // With the second flag FALSE, a point in the fixed column or fixed row reports -1 for that
    // coordinate while the other stays real; (10, 25) gives (1, -1).
    const Hit hits[] = {
        {{0, 0}, TRUE, {0, 0}},
        {{29, 19}, TRUE, {0, 0}},         // last pixel of the corner cell
        {{30, 20}, TRUE, {1, 1}},         // first pixel of the next cell
        {{69, 29}, FALSE, {1, 1}},
        {{70, 30}, FALSE, {3, 2}},        // the zero-height row 2 is never hit
        {{10, 25}, FALSE, {1, -1}},       // fixed column without include-fixed
        {{40, 5}, FALSE, {-1, 1}},        // heading row: row -1, a real column
        {{179, 44}, TRUE, {3, 3}},
        {{180, 45}, TRUE, {-1, -1}},      // past the last column and row
        {{-1, -1}, TRUE, {-1, -1}},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(g.CellAtPoint(h.p, h.fixed), h.expected) << h.p.x << "," << h.p.y;
    // A grid with no window has nothing in view.
    EXPECT_FALSE(g.IsCellInView(1, 1)) << "no window, nothing is in view";
}

}  // namespace
