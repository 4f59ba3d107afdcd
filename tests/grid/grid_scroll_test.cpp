// Scroll bars and scrolling: ranges and pages, line, page and thumb requests,
// and what the screen shows after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "grid/gridctrl.h"
#include "grid/offscreendc.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/headless_screen.h"
#include "tests/grid/grid_fixture.h"

using namespace gridtest;

namespace {

TEST_F(GridWindow, ScrollRangesAndLineScrolling) {
    // Six rows of 20 fit in 200: no vertical range.
    EXPECT_EQ(grid.vertScrollMax, 0);
    // 14 rows = 280 pixels; the scrolled part is 260 against a page of 180.
    grid.SetRows(14);
    for (int r = 6; r < 14; ++r) grid.SetRowPixels(r, 20);
    grid.UpdateScrollBars();
    EXPECT_EQ(grid.vertScrollMax, 259);
    SCROLLINFO si;
    ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &si, SIF_ALL));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 259);
    EXPECT_EQ(si.nPage, 180u);
    Repaint();

    grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);   // already at the top
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 0);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 20);
    EXPECT_EQ(grid.FirstScrolledCell(), CellCoord(2, 1));
    CRect update;
    ASSERT_TRUE(grid.GetUpdateRect(&update));
    EXPECT_EQ(update.top, 180) << "only the uncovered strip is invalid";
    screen.RunUntilIdle();

    // Thumb inside the row above the first shown row: nothing repaints.
    si.fMask = SIF_TRACKPOS;
    grid.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
    EXPECT_FALSE(grid.GetUpdateRect(&update));

    // Bringing a cell below the view into view scrolls line by line.
    grid.ScrollCellIntoView(13, 1);
    CRect cell, client;
    ASSERT_TRUE(grid.CellBounds(13, 1, &cell));
    grid.GetClientRect(&client);
    EXPECT_LE(cell.bottom, client.bottom);
    EXPECT_GE(grid.FirstScrolledCell().row, 5);
    EXPECT_LE(grid.ScrollPosition(SB_VERT), 260);
}

TEST_F(GridWindow, ScrollRequestsAtTheEnds) {
    grid.SetRows(11);
    for (int r = 6; r < 11; ++r) grid.SetRowPixels(r, 20);
    // 10 scrolled rows = 200 against a page of 180: 20 pixels to scroll.
    grid.SetRowPixels(10, 25);   // the last row overflows by 25
    grid.UpdateScrollBars();
    EXPECT_EQ(grid.vertScrollMax, 204);
    Repaint();
    CRect update;
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 25) << "the page limits the reachable position";
    screen.RunUntilIdle();
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 25);
    EXPECT_FALSE(grid.GetUpdateRect(&update)) << "a refused line-down repaints nothing";
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 0);
    screen.RunUntilIdle();
    // A position inside the first shown row's predecessor leaves the view as it is.
    grid.SetScrollPosition(SB_VERT, 5);
    EXPECT_EQ(grid.FirstScrolledCell().row, 2) << "a position inside a row shows the next one first";
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_VERT), 0);
    // Room for the fixed rows only: the bars stay as they were.
    grid.SetRowPixels(0, 500);
    const int before = grid.vertScrollMax;
    grid.UpdateScrollBars();
    EXPECT_EQ(grid.vertScrollMax, before);

    // The same through a resize that leaves room for the fixed row only.
    grid.SetRowPixels(0, 20);
    grid.UpdateScrollBars();
    SCROLLINFO was, now;
    ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &was, SIF_ALL));
    grid.MoveWindow(0, 0, 300, 18);
    screen.RunUntilIdle();
    ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &now, SIF_ALL));
    EXPECT_EQ(now.nMax, was.nMax);
    EXPECT_EQ(now.nPage, was.nPage);
    EXPECT_EQ(grid.vertScrollMax, 204);
}

// Counts the scroll messages that reach the grid.
class CountingGrid : public CGridCtrl {
public:
    int vertical = 0, horizontal = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_VSCROLL) ++vertical;
        if (message == WM_HSCROLL) ++horizontal;
        return CGridCtrl::WindowProc(message, wParam, lParam);
    }
};

TEST(GridScrollIntoView, LineMessagesPerRowOfDifference) {
    GridOnScreen<CountingGrid> on;
    ASSERT_TRUE(on.created);
    HeadlessScreen& screen = on.screen;
    CountingGrid& grid = on.grid;
    grid.SetRows(30);
    grid.SetColumns(4);   // narrow enough for no horizontal bar: the client stays 200 high
    grid.SetFixedRows(1);
    grid.SetFixedColumns(1);
    for (int r = 0; r < 30; ++r) grid.SetRowPixels(r, 20);
    for (int c = 0; c < 4; ++c) grid.SetColumnPixels(c, 50);
    grid.SetRowPixels(13, 25);
    grid.UpdateScrollBars();
    screen.RunUntilIdle();
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client.bottom, 200);
    ASSERT_EQ(grid.VisibleBlock().maxRow, 9);   // row 9 ends exactly at the bottom

    struct Case { int row; int messages; int firstRow; };
    const Case cases[] = {
        {12, 3, 4},   // three below the view, then wholly visible
        {13, 5, 6},   // four below, still cut by 5 pixels: one more
        {9, 0, 1},    // already in view
    };
    for (const Case& c : cases) {
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid.vertical = 0;
        grid.ScrollCellIntoView(c.row, 1);
        EXPECT_EQ(grid.vertical, c.messages) << c.row;
        EXPECT_EQ(grid.horizontal, 0);
        EXPECT_EQ(grid.FirstScrolledCell().row, c.firstRow) << c.row;
        CRect cell;
        ASSERT_TRUE(grid.CellBounds(c.row, 1, &cell));
        EXPECT_LT(cell.bottom, client.bottom) << c.row;
    }
    // Back up: one line-up per row of difference.
    grid.ScrollCellIntoView(13, 1);
    ASSERT_EQ(grid.FirstScrolledCell().row, 6);
    grid.vertical = 0;
    grid.ScrollCellIntoView(2, 1);
    EXPECT_EQ(grid.vertical, 4);
    EXPECT_EQ(grid.FirstScrolledCell().row, 2);
}

TEST(GridHorizontalScroll, LinesMoveByTheColumnBesideTheFixedOnes) {
    GridOnScreen<CGridCtrl> on;
    ASSERT_TRUE(on.created);
    HeadlessScreen& screen = on.screen;
    CGridCtrl& grid = on.grid;
    grid.SetRows(3);
    grid.SetColumns(10);
    grid.SetFixedColumns(1);
    for (int c = 0; c < 10; ++c) grid.SetColumnPixels(c, 40 + c);
    grid.UpdateScrollBars();
    screen.RunUntilIdle();
    EXPECT_EQ(grid.horzScrollMax, grid.TotalWidth() - grid.FixedColumnsWidth() - 1);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), 0);
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), 41);
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), 83);
    EXPECT_EQ(grid.FirstScrolledCell().col, 3);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), 41);
    grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    SCROLLINFO si;
    ASSERT_TRUE(grid.GetScrollInfo(SB_HORZ, &si, SIF_ALL));
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), si.nMax - int(si.nPage) + 1) << "the last column at the right edge";
    grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(grid.ScrollPosition(SB_HORZ), 0);
    // Inside the first non-fixed column: the second one shows first.
    grid.SetScrollPosition(SB_HORZ, 25);
    EXPECT_EQ(grid.FirstScrolledCell().col, 2);
    grid.SetScrollPosition(SB_HORZ, 0);
}

// A line scroll moves the pixels and repaints only the uncovered strip; what
// the screen then shows must be what a full repaint at the new position shows.
TEST_F(GridWindow, LineScrollShowsWhatAFullRepaintShows) {
    grid.SetRows(14);
    grid.SetColumns(8);
    for (int r = 0; r < 14; ++r) grid.SetRowPixels(r, 20 + r % 3);
    for (int c = 0; c < 8; ++c) grid.SetColumnPixels(c, 45 + 3 * c);
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 8; ++c) grid.SetCellText(r, c, FromUtf8(std::to_string(r) + ":" + std::to_string(c)));
    grid.ChangeFocusCell(4, 3);
    grid.UpdateScrollBars();
    Repaint();
    ASSERT_GT(grid.vertScrollMax, 0);
    ASSERT_GT(grid.horzScrollMax, 0);

    struct Step { UINT message; UINT code; };
    const Step steps[] = {
        {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEUP},
        {WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_LINERIGHT}, {WM_HSCROLL, SB_LINELEFT},
        {WM_VSCROLL, SB_PAGEDOWN}, {WM_HSCROLL, SB_PAGERIGHT}, {WM_VSCROLL, SB_LINEUP},
    };
    // Straight onto the screen too: the pixels must not depend on the way.
    std::vector<COLORREF> offscreen;
    for (const BOOL buffered : {TRUE, FALSE}) {
        grid.doubleBuffered = buffered;
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
        Repaint();
        if (buffered) offscreen = ClientPixels(screen, grid);
        else EXPECT_TRUE(offscreen == ClientPixels(screen, grid)) << "a paint without the off-screen bitmap";
        for (const Step& s : steps) {
            const int before = grid.ScrollPosition(s.message == WM_VSCROLL ? SB_VERT : SB_HORZ);
            grid.SendMessage(s.message, s.code, 0);
            ASSERT_NE(grid.ScrollPosition(s.message == WM_VSCROLL ? SB_VERT : SB_HORZ), before) << s.code;
            screen.RunUntilIdle();
            const std::vector<COLORREF> scrolled = ClientPixels(screen, grid);
            Repaint();
            EXPECT_TRUE(scrolled == ClientPixels(screen, grid))
                << "message " << s.message << " code " << s.code << " buffered " << buffered;
        }
    }
}

// When both bars come at once, each takes room from the other's area: the
// pages must be those of the client area that is left, however the bars came.
TEST_F(GridWindow, PagesFollowTheRoomLeftWhenBothBarsAppear) {
    auto expectPages = [&](const char* how) {
        CRect client;
        grid.GetClientRect(&client);
        ASSERT_LT(client.right, 300) << how << ": the vertical bar is shown";
        ASSERT_LT(client.bottom, 200) << how << ": the horizontal bar is shown";
        SCROLLINFO h, v;
        ASSERT_TRUE(grid.GetScrollInfo(SB_HORZ, &h, SIF_ALL));
        ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &v, SIF_ALL));
        EXPECT_EQ(int(h.nPage), client.right - grid.FixedColumnsWidth()) << how;
        EXPECT_EQ(int(v.nPage), client.bottom - grid.FixedRowsHeight()) << how;
        EXPECT_EQ(h.nMax, grid.TotalWidth() - grid.FixedColumnsWidth() - 1) << how;
        EXPECT_EQ(v.nMax, grid.TotalHeight() - grid.FixedRowsHeight() - 1) << how;
    };
    // One update finds the grid too wide and too high.
    grid.redrawEnabled = FALSE;
    grid.SetRows(14);
    grid.SetColumns(8);
    for (int r = 0; r < 14; ++r) grid.SetRowPixels(r, 20);
    for (int c = 0; c < 8; ++c) grid.SetColumnPixels(c, 50);
    grid.redrawEnabled = TRUE;
    grid.UpdateScrollBars();
    expectPages("one update");

    // A resize that makes both bars needed, from a window where neither was.
    grid.MoveWindow(0, 0, 420, 300);
    screen.RunUntilIdle();
    ASSERT_EQ(grid.vertScrollMax, 0);
    ASSERT_EQ(grid.horzScrollMax, 0);
    grid.MoveWindow(0, 0, 300, 200);
    screen.RunUntilIdle();
    expectPages("resize");
}

// Requests at the start, at the reachable end of a line, or with no row or
// column to step back to, move nothing and repaint nothing.
TEST_F(GridWindow, ScrollRequestsWithNothingToDoRepaintNothing) {
    grid.SetRows(14);
    grid.SetColumns(8);
    for (int r = 0; r < 14; ++r) grid.SetRowPixels(r, 20);
    for (int c = 0; c < 8; ++c) grid.SetColumnPixels(c, 50);
    grid.UpdateScrollBars();
    auto reachable = [&](int bar) {
        SCROLLINFO si;
        grid.GetScrollInfo(bar, &si, SIF_ALL);
        return si.nMax - int(si.nPage) + 1;
    };
    struct Case { UINT message; UINT code; int start; const char* what; };
    auto run = [&](const Case& c) {
        const int bar = c.message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        grid.SetScrollPosition(SB_VERT, 0);
        grid.SetScrollPosition(SB_HORZ, 0);
        grid.SetScrollPosition(bar, c.start);
        ASSERT_EQ(grid.ScrollPosition(bar), c.start) << c.what;
        screen.RunUntilIdle();
        grid.SendMessage(c.message, c.code, 0);
        EXPECT_EQ(grid.ScrollPosition(bar), c.start) << c.what;
        CRect update;
        EXPECT_FALSE(grid.GetUpdateRect(&update)) << c.what;
    };
    const Case atTheEnds[] = {
        {WM_VSCROLL, SB_LINEUP, 0, "line up at the top"},
        {WM_VSCROLL, SB_PAGEUP, 0, "page up at the top"},
        {WM_VSCROLL, SB_TOP, 0, "top at the top"},
        {WM_VSCROLL, SB_LINEDOWN, reachable(SB_VERT), "line down at the last reachable position"},
        {WM_VSCROLL, SB_ENDSCROLL, 40, "end of scrolling"},
        {WM_HSCROLL, SB_LINELEFT, 0, "line left at the left"},
        {WM_HSCROLL, SB_PAGELEFT, 0, "page left at the left"},
        {WM_HSCROLL, SB_LEFT, 0, "left at the left"},
        {WM_HSCROLL, SB_LINERIGHT, reachable(SB_HORZ), "line right at the last reachable position"},
        {WM_HSCROLL, SB_ENDSCROLL, 50, "end of scrolling"},
    };
    for (const Case& c : atTheEnds) run(c);

    // One non-fixed row and column, each larger than the view: the bars keep
    // the ranges they had, a position inside them shows that row and column
    // first, and there is none before it to step back to.
    grid.redrawEnabled = FALSE;
    grid.SetRows(2);
    grid.SetColumns(2);
    grid.SetRowPixels(1, 500);
    grid.SetColumnPixels(1, 400);
    grid.redrawEnabled = TRUE;
    grid.UpdateScrollBars();
    Repaint();
    ASSERT_GT(grid.vertScrollMax, 50);
    ASSERT_GT(grid.horzScrollMax, 50);
    run({WM_VSCROLL, SB_LINEUP, 50, "line up with no non-fixed row above the view"});
    run({WM_HSCROLL, SB_LINELEFT, 50, "line left with no non-fixed column left of the view"});
}

// Records what each thumb-tracking message did to the view.
class ThumbRecordingGrid : public CGridCtrl {
public:
    struct Track { int position; bool rowChanged; bool dirtyBefore; bool dirtyAfter; CRect update; };
    std::vector<Track> tracks;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_VSCROLL || LOWORD(wParam) != SB_THUMBTRACK) return CGridCtrl::WindowProc(message, wParam, lParam);
        Track t;
        CRect update;
        t.dirtyBefore = GetUpdateRect(&update);
        const int row = FirstScrolledCell().row;
        const LRESULT result = CGridCtrl::WindowProc(message, wParam, lParam);
        t.position = ScrollPosition(SB_VERT);
        t.rowChanged = FirstScrolledCell().row != row;
        t.dirtyAfter = GetUpdateRect(&t.update);
        tracks.push_back(t);
        return result;
    }
};
using ThumbWindow = GridWindowOf<ThumbRecordingGrid>;

// Dragging the thumb a pixel at a time: a position that keeps the first
// shown row repaints nothing, one that shows another row first repaints the
// whole area below the fixed rows.
TEST_F(ThumbWindow, TrackingRepaintsOnlyWhenTheFirstRowChanges) {
    grid.SetRows(14);
    for (int r = 0; r < 14; ++r) grid.SetRowPixels(r, 20);
    grid.UpdateScrollBars();
    Repaint();
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client.bottom, 200) << "no horizontal bar";
    ASSERT_LT(client.right, 300) << "a vertical bar";
    // The bar lies right of the client area; its thumb starts below the top arrow.
    const int x = kLeft + (client.right + 300) / 2;
    const int y = kTop + GetSystemMetrics(SM_CYVSCROLL) + 3;
    // The moves run inside the bar's own loop, each once the last one's
    // repaint is done.
    screen.Move(x, y);
    for (int dy = 1; dy <= 40; ++dy) screen.Step([&, dy] { screen.Move(x, y + dy); });
    screen.Step([&] { screen.Release(); });
    screen.Press();

    int kept = 0, changed = 0;
    for (const ThumbRecordingGrid::Track& t : grid.tracks) {
        if (t.dirtyBefore) continue;   // a repaint still pending says nothing
        EXPECT_EQ(t.dirtyAfter, t.rowChanged) << "position " << t.position;
        if (t.rowChanged) {
            EXPECT_EQ(t.update, CRect(0, grid.FixedRowsHeight(), client.right, client.bottom)) << t.position;
        }
        (t.rowChanged ? changed : kept) += 1;
    }
    EXPECT_GT(kept, 5) << "positions inside the rows above the first shown one";
    EXPECT_GT(changed, 1);
    EXPECT_GT(grid.ScrollPosition(SB_VERT), 20) << "the drag moved the view";
}

}  // namespace
