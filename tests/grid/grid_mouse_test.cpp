// The grid's mouse, driven through the headless screen as a user would:
// hot zones, border drags, column moves, double clicks, the wheel, Shift and
// Ctrl presses, and auto-scrolling on the clock.
//
// The fixture's grid: one fixed row and column, cells 50 x 20, so column c
// spans x 50c..50c+49 and row r spans y 20r..20r+19 (client coordinates).
#include <gtest/gtest.h>

#include <vector>

#include "tests/grid/grid_fixture.h"

using namespace gridtest;

namespace {

CPoint Screen(int x, int y) { return GridScene<CGridCtrl>::OnScreen(x, y); }

using GridMouse = GridWindow;
using Scene = GridScene<CGridCtrl>;

void SetHeadings(CGridCtrl& grid, std::initializer_list<const char16_t*> texts) {
    int c = 0;
    for (const char16_t* t : texts) grid.SetCellText(0, c++, t);
}

std::vector<CString> HeadingRow(CGridCtrl& grid) {
    std::vector<CString> out;
    for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(grid.GetCellText(0, c));
    return out;
}

TEST_F(GridMouse, HotZonesAtTheirLimits) {
    struct Case {
        int x, y;
        bool columnBorder, rowBorder, header;
    };
    const Case cases[] = {
        {3, 10, false, false, true},    // the left edge of column 0 is no border
        {46, 10, false, false, true},   // 4 pixels from column 0's right edge
        {47, 10, true, false, false},   // 3 pixels
        {53, 10, true, false, false},   // 3 pixels into column 1: its left border
        {54, 10, false, false, true},
        {199, 10, true, false, false},  // the last column's right edge
        {230, 10, false, false, true},  // right of the last column: no cell, no border
        {75, 25, false, false, false},  // below the headings
        {10, 3, false, false, true},    // the top edge of row 0 is no border
        {10, 16, false, false, true},   // 4 pixels above row 0's bottom
        {10, 17, false, true, true},
        {10, 23, false, true, false},
        {10, 24, false, false, false},
        {60, 23, false, false, false},  // row borders only among the fixed columns
    };
    for (const Case& c : cases) {
        const CPoint p(c.x, c.y);
        EXPECT_EQ(bool(grid.IsOnColumnBorder(p)), c.columnBorder) << c.x << "," << c.y;
        EXPECT_EQ(bool(grid.IsOnRowBorder(p)), c.rowBorder) << c.x << "," << c.y;
        EXPECT_EQ(bool(grid.IsInHeaderBand(p)), c.header) << c.x << "," << c.y;
    }
}

TEST_F(GridMouse, HoverSetsModeAndCursor) {
    struct Case {
        int x, y;
        GridMouseMode mode;
        int cursor;
    };
    const Case cases[] = {
        {99, 10, ModeOverColumnBorder, IDC_SIZEWE},
        {10, 39, ModeOverRowBorder, IDC_SIZENS},
        {75, 10, ModeOverHeader, IDC_ARROW},
        {75, 50, ModeIdle, IDC_ARROW},
        {99, 10, ModeOverColumnBorder, IDC_SIZEWE},
    };
    for (const Case& c : cases) {
        Hover(c.x, c.y);
        EXPECT_EQ(grid.mouseMode, c.mode) << c.x << "," << c.y;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor)) << c.x << "," << c.y;
    }
    // With resizing and moving switched off the zones are plain headings.
    grid.allowColumnResize = grid.allowRowResize = grid.allowColumnMove = FALSE;
    Hover(99, 10);
    EXPECT_EQ(grid.mouseMode, ModeIdle);
    Hover(10, 39);
    EXPECT_EQ(grid.mouseMode, ModeIdle);
}

TEST(GridMouseDrags, BorderDragsResize) {
    struct Case {
        const char* what;
        int x, y, toX, toY;
        bool column;
        int index, size;
    };
    const Case cases[] = {
        {"right border of column 1", 99, 10, 129, 10, true, 1, 79},
        {"left border zone of column 2 sizes column 1", 102, 10, 121, 10, true, 1, 71},
        {"released at the press point", 99, 10, 99, 10, true, 1, 50},
        {"past the column's own left edge", 99, 10, 5, 10, true, 1, 0},
        {"bottom border of row 1", 10, 39, 10, 49, false, 1, 29},
        {"top border zone of row 2 sizes row 1", 10, 42, 10, 30, false, 1, 10},
        {"past the row's own top edge", 10, 39, 10, 2, false, 1, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.DragFrom(c.x, c.y, c.toX, c.toY);
        EXPECT_EQ(c.column ? s.grid.ColumnPixels(c.index) : s.grid.RowPixels(c.index), c.size) << c.what;
        EXPECT_EQ(s.grid.mouseMode, ModeIdle) << c.what;
        CRect clip;
        GetClipCursor(&clip);
        EXPECT_EQ(clip, CRect(0, 0, 400, 300)) << c.what;   // the pointer is free again
    }
}

TEST_F(GridMouse, BorderDragDrawsAnInvertedBandAndConfinesThePointer) {
    const COLORREF outside = At(140, 150);
    const COLORREF inverted = outside ^ 0xFFFFFF;
    Hover(99, 10);
    screen.Press();
    CRect clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    // The client area from column 1's left edge, on the screen.
    EXPECT_EQ(clip, CRect(kLeft + 50, kTop, kLeft + 300, kTop + 200))
        << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    screen.Move(Screen(139, 150));
    EXPECT_EQ(At(139, 150), inverted);
    EXPECT_EQ(At(140, 150), inverted);
    EXPECT_EQ(At(141, 150), outside);
    EXPECT_EQ(At(99, 150), outside);   // the band at the press point is erased
    screen.Move(Screen(160, 150));
    EXPECT_EQ(At(139, 150), outside);
    EXPECT_EQ(At(160, 150), inverted);
    screen.Release();
    EXPECT_EQ(grid.ColumnPixels(1), 110);
    EXPECT_EQ(At(160, 150), outside);
}

TEST_F(GridMouse, DoubleClickOnABorderFitsTheColumnLeftOrTheRowAbove) {
    grid.SetCellText(2, 1, u"a text much wider than fifty pixels");
    grid.SetCellText(2, 0, u"two\nlines");
    auto doubleClick = [&](int x, int y) {
        Hover(x, y);
        ClickAt(x, y);
        ClickAt(x, y);
    };
    doubleClick(102, 10);   // left zone of column 2: column 1 fits
    const int fitted = grid.ColumnPixels(1);
    EXPECT_GT(fitted, 100);
    EXPECT_EQ(grid.ColumnPixels(2), 50);
    grid.FitColumn(1);
    EXPECT_EQ(grid.ColumnPixels(1), fitted);   // what FitColumn gives

    grid.SetCellText(1, 0, u"one\ntwo\nthree");
    doubleClick(10, 42);   // top zone of row 2: row 1 fits
    const int rowFit = grid.RowPixels(1);
    EXPECT_GT(rowFit, 20);
    EXPECT_EQ(grid.RowPixels(2), 20);
    grid.FitRow(1);
    EXPECT_EQ(grid.RowPixels(1), rowFit);
}

TEST(GridMouseDrags, ColumnMovesByTheirHeadings) {
    struct Case {
        const char* what;
        int from, toX;   // press on this column's heading, release at x
        std::vector<CString> order;
        int moved;       // index of the rebuilt column, or -1
    };
    const Case cases[] = {
        {"right of the last column", 1, 260, {u"A", u"C", u"D", u"B"}, 3},
        {"over the last column", 1, 175, {u"A", u"C", u"D", u"B"}, 3},
        {"right of the pressed one", 1, 125, {u"A", u"C", u"B", u"D"}, 2},
        {"left of the pressed one", 2, 25, {u"A", u"C", u"B", u"D"}, 1},
        {"just left of the pressed one: in place, rebuilt", 2, 75, {u"A", u"B", u"C", u"D"}, 2},
        {"on the pressed one: a heading click", 1, 80, {u"A", u"B", u"C", u"D"}, -1},
        {"column 0 never moves", 0, 175, {u"A", u"B", u"C", u"D"}, -1},
        {"column 0 to the end neither", 0, 260, {u"A", u"B", u"C", u"D"}, -1},
    };
    for (const Case& c : cases) {
        Scene s;
        CGridCtrl& grid = s.grid;
        SetHeadings(grid, {u"A", u"B", u"C", u"D"});
        for (int r = 1; r < 6; ++r) grid.SetCellText(r, c.from, u"x");
        grid.SetColumnPixels(c.from, 40);   // its width goes with it
        grid.ChangeFocusCell(3, 3);
        grid.SelectRange(2, 2, 3, 3, FALSE);
        s.DragFrom(c.from * 50 + 20, 10, c.toX, 10);
        EXPECT_EQ(HeadingRow(grid), c.order) << c.what;
        if (c.moved < 0) {
            EXPECT_EQ(grid.GetCellState(2, c.from) & StateReadOnly, 0u) << c.what;
            continue;
        }
        const int m = c.moved;
        EXPECT_EQ(grid.ColumnPixels(m), 40) << c.what;
        EXPECT_EQ(grid.GetCellFormat(0, m), UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE)) << c.what;
        for (int r = 0; r < 6; ++r) EXPECT_EQ(grid.GetCellState(r, m), UINT(StateReadOnly)) << c.what << r;
        for (int r = 1; r < 6; ++r) {
            EXPECT_EQ(grid.GetCellFormat(r, m), UINT(DT_RIGHT)) << c.what << r;
            EXPECT_EQ(grid.GetCellText(r, m), u"x") << c.what << r;
        }
        EXPECT_EQ(grid.focusCell, CellCoord()) << c.what;
        EXPECT_TRUE(grid.SelectedCells().empty()) << c.what;
        EXPECT_EQ(grid.GetColumnCount(), 4) << c.what;
    }
}

TEST_F(GridMouse, HeadingPressSelectsColumnsOrAllAndFixedColumnPressSelectsRows) {
    struct Case {
        int x, y;
        GridMouseMode mode;
        size_t selected;
    };
    const Case cases[] = {
        {75, 10, ModeSelectColumns, 5},   // heading of column 1: its five cells
        {25, 10, ModeSelectAll, 15},      // the corner: every non-fixed cell
        {25, 50, ModeSelectRows, 3},      // row 2's heading: its three cells
    };
    grid.allowColumnMove = FALSE;   // a plain heading press, not a column move
    for (const Case& c : cases) {
        Hover(c.x, c.y);
        screen.Press();
        EXPECT_EQ(grid.mouseMode, c.mode) << c.x << "," << c.y;
        screen.Release();
        EXPECT_EQ(grid.SelectedCells().size(), c.selected) << c.x << "," << c.y;
        EXPECT_EQ(grid.mouseMode, ModeIdle);
    }
}

TEST_F(GridMouse, ShiftAndCtrlPresses) {
    ClickAt(75, 50);   // cell (2, 1)
    EXPECT_EQ(grid.focusCell, CellCoord(2, 1));
    EXPECT_EQ(grid.mouse.lastClickedCell, CellCoord(2, 1));
    EXPECT_EQ(grid.SelectedCells().size(), 1u);

    screen.KeyDown(VK_SHIFT);
    ClickAt(125, 90);   // cell (4, 2)
    screen.KeyUp(VK_SHIFT);
    EXPECT_EQ(grid.GetSelectionBounds(), (CellBlock{2, 1, 4, 2}));
    EXPECT_EQ(grid.SelectedCells().size(), 6u);
    EXPECT_EQ(grid.focusCell, CellCoord(4, 2));

    screen.KeyDown(VK_CONTROL);
    ClickAt(175, 30);   // cell (1, 3) joins
    screen.KeyUp(VK_CONTROL);
    EXPECT_EQ(grid.SelectedCells().size(), 7u);
    EXPECT_TRUE(grid.GetCellState(1, 3) & StateSelected);

    ClickAt(175, 110);   // a plain press starts afresh
    EXPECT_EQ(grid.SelectedCells().size(), 1u);

    // A press on the focus cell waits for an edit and holds no capture.
    screen.Advance(1000);   // no double click
    Hover(175, 110);
    screen.Press();
    EXPECT_EQ(grid.mouseMode, ModeEditPending);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    screen.Release();
}

TEST_F(GridMouse, DraggingExtendsTheSelectionAndMovesTheFocus) {
    screen.Drag(Screen(75, 30), Screen(175, 90));
    EXPECT_EQ(grid.GetSelectionBounds(), (CellBlock{1, 1, 4, 3}));
    EXPECT_EQ(grid.focusCell, CellCoord(4, 3));
    grid.listMode = TRUE;
    screen.Drag(Screen(125, 50), Screen(125, 70));
    EXPECT_EQ(grid.GetSelectionBounds(), (CellBlock{2, 1, 3, 3}));   // whole rows
}

// Records the scroll requests the wheel posts.
class ScrollRecordingGrid : public CGridCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_VSCROLL) codes.push_back(LOWORD(wParam));
        return CGridCtrl::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> codes;
};
using WheelWindow = GridWindowOf<ScrollRecordingGrid>;

TEST_F(WheelWindow, NotchesPostLinesOrPages) {
    struct Case {
        int lines;
        short delta;
        UINT code;
        size_t count;
    };
    const Case cases[] = {
        {3, 120, SB_LINEUP, 3},  {3, -240, SB_LINEDOWN, 6}, {3, 60, SB_LINEUP, 1}, {3, 30, SB_LINEUP, 0},
        {-1, 120, SB_PAGEUP, 1}, {-1, -240, SB_PAGEDOWN, 2}, {-1, 100, SB_PAGEUP, 0},
    };
    for (const Case& c : cases) {
        grid.wheelScrollLines = c.lines;
        grid.codes.clear();
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(c.delta)), MAKELPARAM(kLeft + 50, kTop + 50));
        screen.RunUntilIdle();
        EXPECT_EQ(grid.codes, std::vector<UINT>(c.count, c.code)) << c.lines << " " << c.delta;
    }
}

// Thirty rows of 20 pixels in a 200-pixel view: holding the button below
// the grid moves the focus one row per tick of the 25 ms timer.
TEST_F(GridMouse, HoldingBelowTheGridAdvancesOneRowPerTick) {
    grid.SetRows(30);
    for (int r = 0; r < 30; ++r) grid.SetRowPixels(r, 20);
    grid.UpdateScrollBars();
    Hover(75, 130);
    screen.Press();   // cell (6, 1)
    ASSERT_NE(grid.mouse.autoScrollTimer, 0u);
    screen.Move(Screen(75, 260));   // below the window
    EXPECT_EQ(grid.focusCell, CellCoord(6, 1));
    for (int tick = 1; tick <= 12; ++tick) {
        screen.Advance(24);
        EXPECT_EQ(grid.focusCell.row, 6 + tick - 1) << tick;   // not yet
        screen.Advance(1);
        EXPECT_EQ(grid.focusCell.row, 6 + tick) << tick;
        // The selection runs from the pressed row to the row at the bottom
        // edge, which is never above the focus.
        const CellBlock b = grid.GetSelectionBounds();
        EXPECT_EQ(b.minRow, 6) << tick;
        EXPECT_GE(b.maxRow, grid.focusCell.row) << tick;
        EXPECT_TRUE(grid.IsCellInView(grid.focusCell.row, 1)) << tick;
    }
    EXPECT_GT(grid.FirstScrolledCell().row, 1);   // the view followed
    screen.Release();
    EXPECT_EQ(grid.mouse.autoScrollTimer, 0u);
    const int row = grid.focusCell.row;
    screen.Advance(100);
    EXPECT_EQ(grid.focusCell.row, row);
}

TEST_F(GridMouse, CaptureLossStopsTheTimer) {
    grid.SetRows(30);
    grid.UpdateScrollBars();
    Hover(75, 130);
    screen.Press();
    ASSERT_NE(grid.mouse.autoScrollTimer, 0u);
    screen.Move(Screen(75, 260));
    top.SetCapture();   // another window takes the mouse
    EXPECT_EQ(grid.mouse.autoScrollTimer, 0u);
    const CellCoord focus = grid.focusCell;
    screen.Advance(200);
    EXPECT_EQ(grid.focusCell, focus);
    ReleaseCapture();
    screen.Release();
}

// The owner hears of every release over a cell, as a command from the grid.
class CommandListener : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

TEST(GridMouseOwner, ReleaseOverACellSendsACommand) {
    HeadlessScreen screen{CSize(400, 300)};
    CommandListener top;
    top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    CGridCtrl grid(4, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &top, 321, WS_CHILD | WS_VISIBLE));
    screen.RunUntilIdle();
    screen.Click(40, 40);
    ASSERT_EQ(top.commands.size(), 1u);
    EXPECT_EQ(top.commands[0].first, WPARAM(321));
    EXPECT_EQ(top.commands[0].second, LPARAM(grid.GetSafeHwnd()));
    screen.Click(290, 190);   // outside every cell
    EXPECT_EQ(top.commands.size(), 1u);
}

}  // namespace
