// Layout on a window: measuring and fitting, visible blocks, and the scrolled
// layout against plain running sums.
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

// Texts from elsewhere, as a subclass may supply them.
class SuppliedTextGrid : public CGridCtrl {
public:
    // Text that GetCellText reports for cell (1, 1); changing it alters what fitting measures
    // while the grid's stored text stays the same.
    CString supplied = u"iiii";
    // Only cell (1, 1) answers from `supplied`; every other cell falls back to the base class's
    // text.
    CString GetCellText(int row, int column) override {
        return row == 1 && column == 1 ? supplied : CGridCtrl::GetCellText(row, column);
    }
};

TEST_F(GridWindow, MeasuringAndFitting) {
    ASSERT_GT(grid.cellMargin, 0) << "the window's font gives the margin";
    // The margin is added once on each side, so an empty heading measures exactly 2 * m wide.
    const int m = grid.cellMargin;
    EXPECT_EQ(grid.MeasureHeading(u"", TRUE).cx, 2 * m);
    EXPECT_GT(grid.MeasureHeading(u"", TRUE).cy, 2 * m) << "an empty text is one line high";
    const CSize normal = grid.MeasureHeading(u"Expiring Time", FALSE);
    const CSize semibold = grid.MeasureHeading(u"Expiring Time", TRUE);
    EXPECT_GT(semibold.cx, normal.cx);

    // The heading of a fixed row is measured semibold, the same text below it not.
    grid.SetCellText(0, 2, u"Expiring Time");
    grid.SetCellText(3, 2, u"Expiring Time");
    CDC* dc = grid.GetDC();
    ASSERT_NE(dc, nullptr);
    // Row 0 is the fixture's fixed row, so its heading is measured semibold while row 3 uses the
    // normal weight.
    const CSize heading = grid.MeasureCell(0, 2, dc);
    const CSize cell = grid.MeasureCell(3, 2, dc);
    EXPECT_EQ(heading.cx, semibold.cx + 2 * m);
    EXPECT_EQ(cell.cx, normal.cx + 2 * m);
    EXPECT_EQ(cell.cy, normal.cy);
    grid.ReleaseDC(dc);

    ASSERT_TRUE(grid.FitColumn(2));
    // The semibold heading is the widest cell in column 2, so the fitted width equals its measure.
    EXPECT_EQ(grid.ColumnPixels(2), heading.cx);
    // A longer text after a fit must be measured afresh.
    grid.SetCellText(4, 2, u"Expiring Time, and much more text after it");
    ASSERT_TRUE(grid.FitColumn(2));
    EXPECT_GT(grid.ColumnPixels(2), heading.cx);
    // Clearing the long text and fitting again must shrink the column back, so a fit is not only
    // allowed to grow.
    grid.SetCellText(4, 2, u"");
    grid.FitColumn(2);
    EXPECT_EQ(grid.ColumnPixels(2), heading.cx);
    // Index 4 is one past the fixture's last column, and -1 is below row 0; both fits report
    // failure.
    EXPECT_FALSE(grid.FitColumn(4));
    EXPECT_FALSE(grid.FitRow(-1));

    // FitRow takes the tallest cell of the row.
    grid.SetRowPixels(3, 1);
    // The row was first squeezed to 1 pixel, so a correct height cannot be left over from before
    // the fit.
    ASSERT_TRUE(grid.FitRow(3));
    EXPECT_EQ(grid.RowPixels(3), cell.cy);

    // Without a window there is no context to measure in: 0 x 0, as a row
    // added then gets no height.
    grid.DestroyWindow();
    // With the window destroyed, both weights measure 0 x 0, and a row added now gets height 0.
    EXPECT_EQ(grid.MeasureHeading(u"Expiring Time", TRUE), CSize(0, 0));
    EXPECT_EQ(grid.MeasureHeading(u"Expiring Time", FALSE), CSize(0, 0));
    EXPECT_EQ(grid.RowPixels(grid.AddRow(u"late")), 0);
    EXPECT_FALSE(grid.FitColumn(2));
}

// Fitting everything at once must give what fitting each column, then each
// row, one by one gives.
TEST_F(GridWindow, FittingAllMatchesFittingEachInTurn) {
    // Index (r * 3 + c) % 6 spreads the six texts, including the empty one, over the grid; for
    // example, r = 1, c = 2 gives 5, which is "x".
    const CString texts[] = {u"", u"W", u"wide WWW", u"a rather longer text", u"mid", u"x"};
    for (int r = 0; r < grid.rowCount; ++r)
        for (int c = 0; c < grid.columnCount; ++c) grid.SetCellText(r, c, texts[(r * 3 + c) % 6]);
    grid.SetCellText(0, 2, u"Expiring Time");   // a semibold heading
    // A larger font in cell (3, 1) must make row 3 taller than row 2 (checked at the end of the
    // test).
    LOGFONT big = grid.logFont;
    big.lfHeight = -24;
    grid.SetCellFont(3, 1, &big);
    grid.FitAllColumns();
    grid.FitAllRows();
    std::vector<int> widths, heights;
    for (int c = 0; c < grid.columnCount; ++c) widths.push_back(grid.ColumnPixels(c));
    for (int r = 0; r < grid.rowCount; ++r) heights.push_back(grid.RowPixels(r));
    // The scroll ranges are kept as well, so fitting one item at a time must also leave the same
    // scroll limits.
    const int vertMax = grid.vertScrollMax, horzMax = grid.horzScrollMax;

    // Every size is set to 1 first, so each single fit has to recompute its result rather than
    // keep the bulk result.
    for (int c = 0; c < grid.columnCount; ++c) grid.SetColumnPixels(c, 1);
    for (int r = 0; r < grid.rowCount; ++r) grid.SetRowPixels(r, 1);
    for (int c = 0; c < grid.columnCount; ++c) ASSERT_TRUE(grid.FitColumn(c));
    for (int r = 0; r < grid.rowCount; ++r) ASSERT_TRUE(grid.FitRow(r));
    for (int c = 0; c < grid.columnCount; ++c) EXPECT_EQ(grid.ColumnPixels(c), widths[c]) << c;
    for (int r = 0; r < grid.rowCount; ++r) EXPECT_EQ(grid.RowPixels(r), heights[r]) << r;
    EXPECT_EQ(grid.vertScrollMax, vertMax);
    EXPECT_EQ(grid.horzScrollMax, horzMax);
    EXPECT_GT(heights[3], heights[2]) << "the row with the big font is taller";
}

TEST_F(GridWindow, CellsWithImagesMeasureWider) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    ASSERT_EQ(images.Add(Surface(16, 16, 0xFF0000)), 0);
    grid.SetCellText(2, 2, u"abc");
    CDC* dc = grid.GetDC();
    const CSize plain = grid.MeasureCell(2, 2, dc);
    GridItemInfo info;
    info.row = 2;
    info.column = 2;
    info.mask = MaskImage;
    info.image = 0;
    grid.SetCellInfo(&info);
    // An image index without an image list changes nothing in the measure.
    EXPECT_EQ(grid.MeasureCell(2, 2, dc), plain) << "no image list yet";
    grid.imageList = &images;
    // The expected growth is 17: the 16-pixel image plus one pixel. The height becomes at least
    // 17.
    EXPECT_EQ(grid.MeasureCell(2, 2, dc).cx, plain.cx + 17);
    EXPECT_EQ(grid.MeasureCell(2, 2, dc).cy, std::max(plain.cy, 17));
    grid.ReleaseDC(dc);
    CRect text, bounds;
    ASSERT_TRUE(grid.CellTextBounds(2, 2, &text));
    ASSERT_TRUE(grid.CellBounds(2, 2, &bounds));
    // The text area begins after the left margin and the same 17 pixels.
    EXPECT_EQ(text.left, bounds.left + grid.cellMargin + 17);
    // `images` is destroyed when the test body ends while the fixture's grid outlives it, so the
    // pointer is cleared first.
    grid.imageList = nullptr;
}

TEST(GridSuppliedTexts, FittingFollowsTextsASubclassSupplies) {
    GridOnScreen<SuppliedTextGrid> on;
    ASSERT_TRUE(on.created);
    SuppliedTextGrid& grid = on.grid;
    grid.SetRows(3);
    grid.SetColumns(3);
    // The first fit measures the supplied "iiii".
    ASSERT_TRUE(grid.FitColumn(1));
    const int narrow = grid.ColumnPixels(1);
    grid.supplied = u"WWWW";   // same length, wider: the stored text never changed
    ASSERT_TRUE(grid.FitColumn(1));
    EXPECT_GT(grid.ColumnPixels(1), narrow);
}

TEST_F(GridWindow, FontChangeReachesEveryCell) {
    LOGFONT own = grid.logFont;
    // A bold weight on one cell shows whether WM_SETFONT overwrites fonts that were set cell by
    // cell.
    own.lfWeight = 700;
    grid.SetCellFont(2, 2, &own);
    EXPECT_EQ(grid.GetCellFont(2, 2)->lfWeight, 700);
    LOGFONT big = grid.logFont;
    big.lfHeight = -20;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&big));
    const int oldHeight = grid.defaultRowHeight;
    grid.SendMessage(WM_SETFONT, WPARAM(font.GetSafeHandle()), 0);
    EXPECT_EQ(grid.logFont.lfHeight, -20);
    for (int r = 0; r < grid.rowCount; ++r)
        for (int c = 0; c < grid.columnCount; ++c) EXPECT_EQ(grid.GetCellFont(r, c)->lfHeight, -20);
    EXPECT_NE(grid.GetCellFont(2, 2)->lfWeight, 700) << "cell fonts set before are replaced too";
    EXPECT_GT(grid.defaultRowHeight, oldHeight);
    // Row 1 keeps the fixture's 20 pixels even though the default row height grew.
    EXPECT_EQ(grid.RowPixels(1), 20) << "existing rows keep their sizes";
    // A row added now is as high as its heading in the new font.
    const int added = grid.AddRow(u"7");
    CDC* dc = grid.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(grid.RowPixels(added), grid.MeasureCell(added, 0, dc).cy);
    EXPECT_GT(grid.RowPixels(added), oldHeight);
    grid.ReleaseDC(dc);
    LOGFONT back;
    // WM_GETFONT returns a font handle; GetObject reads its LOGFONT back to confirm the new
    // height.
    ASSERT_TRUE(GetObject(reinterpret_cast<HGDIOBJ>(grid.SendMessage(WM_GETFONT)), sizeof back, &back));
    EXPECT_EQ(back.lfHeight, -20);
}

TEST_F(GridWindow, VisibleBlocksAtTheirBoundaries) {
    // Rows of 20 from y = 20 (one fixed row): client height 200.
    struct Case { int lastRowHeight; int rows; int visibleLast; int fullyLast; int areaBottom; };
    // Worked case {21, 10}: the fixed row covers 0..19 and rows 1..8 end at 180. Row 9 then runs
    // from 180 to 201, past the 200 bottom, so it is visible but not fully visible.
    const Case cases[] = {
        {20, 6, 5, 5, 120},     // shorter than the window: the area ends with the cells
        {20, 10, 9, 9, 200},    // ten rows of 20 end exactly at the client bottom
        {21, 10, 9, 8, 200},    // the last row cut by one pixel is only partly visible
        {20, 12, 9, 9, 200},    // taller than the window: clipped to the client bottom
    };
    for (const Case& c : cases) {
        grid.SetRows(c.rows);
        for (int r = 0; r < c.rows; ++r) grid.SetRowPixels(r, 20);
        // The last row's height is set after the loop and overrides the 20 it was just given.
        grid.SetRowPixels(c.rows - 1, c.lastRowHeight);
        CRect area;
        const CellBlock v = grid.VisibleBlock(&area);
        EXPECT_EQ(v.maxRow, c.visibleLast) << c.lastRowHeight;
        EXPECT_EQ(area.bottom, c.areaBottom) << c.lastRowHeight;
        EXPECT_EQ(grid.FullyVisibleBlock().maxRow, c.fullyLast) << c.lastRowHeight;
    }
}

// The layout answers as the plain running sums over the sizes give them,
// written out here the long way, one step per row or column.
struct PlainLayout {
    // Sizes as read back from the grid, indexed like its rows and columns.
    std::vector<int> heights, widths;
    int fixedRows = 0, fixedColumns = 0;
    // Scroll positions in the same pixel units as the sizes they are compared with.
    int vertPos = 0, horzPos = 0;
    CRect client;

    // Sums the half-open range [from, to).
    static int Sum(const std::vector<int>& v, int from, int to) {
        int s = 0;
        for (int i = from; i < to; ++i) s += v[i];
        return s;
    }
    // Returns the first scrolled index whose start is at or past `position`, so a partly
    // scrolled-off row is skipped. With fixed = 1 and rows of 20, position 20 gives 2, position 25
    // gives 3, and position 0 gives 1. The `size - 1` bound stops the walk at the last index.
    static int First(const std::vector<int>& v, int fixed, int position) {
        int i = fixed, sum = 0;
        while (position > sum && i < int(v.size()) - 1) sum += v[i++];
        return i;
    }
    CellCoord FirstScrolled() const { return {First(heights, fixedRows, vertPos), First(widths, fixedColumns, horzPos)}; }
    // Last index shown from `first` on and the unclipped end; `reached` when the edge was met.
    static void Run(const std::vector<int>& v, int first, int start, int edge, int* last, int* end, bool* reached) {
        *last = int(v.size()) - 1;
        *end = start;
        *reached = false;
        // The running end starts at `start` (the fixed band). When no index reaches the edge,
        // `last` stays the final index and `end` is the total extent.
        for (int i = first; i < int(v.size()); ++i) {
            *end += v[i];
            // The test uses >=, so a row that ends exactly at the edge counts as reaching it.
            if (*end >= edge) {
                *last = i;
                *reached = true;
                return;
            }
        }
    }
    // The area spans the whole client side when the edge was reached; otherwise it stops where the
    // cells end, for example at 120 for six rows of 20.
    CellBlock Visible(CRect* area) const {
        const CellCoord f = FirstScrolled();
        int lr, lc, er, ec;
        bool rr, rc;
        Run(heights, f.row, Sum(heights, 0, fixedRows), client.bottom, &lr, &er, &rr);
        Run(widths, f.col, Sum(widths, 0, fixedColumns), client.right, &lc, &ec, &rc);
        *area = CRect(0, 0, rc ? client.right : ec, rr ? client.bottom : er);
        return {f.row, f.col, lr, lc};
    }
    CellBlock FullyVisible() const {
        const CellCoord f = FirstScrolled();
        int lr, lc, er, ec;
        bool rr, rc;
        Run(heights, f.row, Sum(heights, 0, fixedRows), client.bottom, &lr, &er, &rr);
        Run(widths, f.col, Sum(widths, 0, fixedColumns), client.right, &lc, &ec, &rc);
        // The last index is dropped only if it overshoots the edge; one ending exactly on the edge
        // stays fully visible. The `> 0` guard keeps the index from falling below 0.
        if (lr > 0 && er > client.bottom) --lr;
        if (lc > 0 && ec > client.right) --lc;
        return {f.row, f.col, lr, lc};
    }
    // A fixed index sums the fixed sizes before it. A scrolled index adds the whole fixed band,
    // then the sizes from `first` up to it. For example, with fixed = 1, first = 3, sizes of 20
    // and i = 5, the result is 20 + 40 = 60.
    static int Origin(const std::vector<int>& v, int fixed, int first, int i) {
        return i < fixed ? Sum(v, 0, i) : Sum(v, 0, fixed) + Sum(v, first, i);
    }
    bool TopLeft(int row, int col, CPoint* p) const {
        if (row < 0 || row >= int(heights.size()) || col < 0 || col >= int(widths.size())) return false;
        const CellCoord f = FirstScrolled();
        // Cells scrolled off between the fixed band and `first` have no top-left; cells beyond the
        // window still do.
        if ((row >= fixedRows && row < f.row) || (col >= fixedColumns && col < f.col)) return false;
        *p = CPoint(Origin(widths, fixedColumns, f.col, col), Origin(heights, fixedRows, f.row, row));
        return true;
    }
    // Returns the first index whose running end exceeds x, or -1. A point in the fixed band counts
    // only when `includeFixed` is set.
    static int Hit(const std::vector<int>& v, int fixed, int first, int x, bool includeFixed) {
        if (x < 0) return -1;
        int sum = 0;
        if (x < Sum(v, 0, fixed)) {
            if (!includeFixed) return -1;
            for (int i = 0; i < fixed; ++i)
                if ((sum += v[i]) > x) return i;
            return -1;
        }
        sum = Sum(v, 0, fixed);
        // Example: fixed band 20, first = 3, sizes of 20, x = 45. The sum reaches 40 at index 3,
        // which is not past 45, then 60 at index 4, so the hit is 4.
        for (int i = first; i < int(v.size()); ++i)
            if ((sum += v[i]) > x) return i;
        return -1;
    }
    // The row and column are found independently, so either can be -1 on its own.
    CellCoord AtPoint(CPoint p, bool includeFixed) const {
        const CellCoord f = FirstScrolled();
        return {Hit(heights, fixedRows, f.row, p.y, includeFixed), Hit(widths, fixedColumns, f.col, p.x, includeFixed)};
    }
    static bool InView(const std::vector<int>& v, int fixed, int first, int i, int edge) {
        if (i >= fixed && i < first) return false;
        int sum = i < fixed ? 0 : Sum(v, 0, fixed);
        // Each index from the start of its band up to i must begin before the edge; a cell
        // starting exactly on the edge is out of view.
        for (int k = i < fixed ? 0 : first; k <= i; ++k) {
            if (sum >= edge) return false;
            sum += v[k];
        }
        return true;
    }
    bool IsInView(int row, int col) const {
        const CellCoord f = FirstScrolled();
        return InView(widths, fixedColumns, f.col, col, client.right) && InView(heights, fixedRows, f.row, row, client.bottom);
    }
};

bool SameBlock(const CellBlock& a, const CellBlock& b) {
    return a.minRow == b.minRow && a.minCol == b.minCol && a.maxRow == b.maxRow && a.maxCol == b.maxCol;
}

// Random grids, with sizes of 0 among them, scrolled to random positions
// (inside rows and columns too) in windows of several sizes.
TEST_F(GridWindow, ScrolledLayoutMatchesThePlainSums) {
    // The parent is made 400 x 300 so that grid windows of up to 380 x 280 fit inside it.
    top.MoveWindow(0, 0, 400, 300);
    // A fixed seed makes every run draw the same grids.
    std::mt19937 rng(11);
    // Both ends are inclusive; for example, pick(0, 5) yields 0 through 5.
    auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    // About one size in six is 0; the rest fall in 1..most.
    auto size = [&](int most) { return pick(0, 5) == 0 ? 0 : pick(1, most); };
    int scrolledRounds = 0;
    for (int round = 0; round < 60; ++round) {
        PlainLayout plain;
        // Zero rows or zero columns can be drawn too.
        const int rows = pick(0, 40), cols = pick(0, 12);
        grid.redrawEnabled = FALSE;
        grid.SetRows(rows);
        grid.SetColumns(cols);
        // The fixed count is capped at the row or column count.
        grid.SetFixedRows(std::min(rows, pick(0, 2)));
        grid.SetFixedColumns(std::min(cols, pick(0, 2)));
        plain.fixedRows = grid.fixedRowCount;
        plain.fixedColumns = grid.fixedColumnCount;
        // The model records what RowPixels and ColumnPixels report, not the random values that
        // were requested.
        for (int r = 0; r < rows; ++r) grid.SetRowPixels(r, size(30)), plain.heights.push_back(grid.RowPixels(r));
        for (int c = 0; c < cols; ++c) grid.SetColumnPixels(c, size(90)), plain.widths.push_back(grid.ColumnPixels(c));
        grid.redrawEnabled = TRUE;
        grid.MoveWindow(0, 0, pick(40, 380), pick(30, 280));
        // The scroll bars are updated and pending messages drained before scroll limits are read.
        grid.UpdateScrollBars();
        screen.RunUntilIdle();
        // A range of 0 leaves the position at 0, where pick would otherwise be given a valid but
        // pointless span.
        grid.SetScrollPosition(SB_VERT, grid.vertScrollMax ? pick(0, grid.vertScrollMax) : 0);
        grid.SetScrollPosition(SB_HORZ, grid.horzScrollMax ? pick(0, grid.horzScrollMax) : 0);
        // The model takes the positions the grid actually holds.
        plain.vertPos = grid.ScrollPosition(SB_VERT);
        plain.horzPos = grid.ScrollPosition(SB_HORZ);
        grid.GetClientRect(&plain.client);
        // This counts rounds scrolled both ways; the final check requires more than ten of them.
        scrolledRounds += plain.vertPos > 0 && plain.horzPos > 0;
        const std::string where = "round " + std::to_string(round);

        ASSERT_EQ(grid.FirstScrolledCell(), plain.FirstScrolled()) << where;
        CRect area, plainArea;
        ASSERT_TRUE(SameBlock(grid.VisibleBlock(&area), plain.Visible(&plainArea))) << where;
        ASSERT_EQ(area, plainArea) << where;
        ASSERT_TRUE(SameBlock(grid.FullyVisibleBlock(), plain.FullyVisible())) << where;
        // Row and column indices run one past each end, so CellTopLeft must also fail for invalid
        // cells.
        for (int r = -1; r <= rows; ++r)
            for (int c = -1; c <= cols; ++c) {
                CPoint got, want;
                const bool ok = plain.TopLeft(r, c, &want);
                ASSERT_EQ(bool(grid.CellTopLeft(r, c, &got)), ok) << where << " cell " << r << "," << c;
                if (ok) {
                    ASSERT_EQ(got, want) << where << " cell " << r << "," << c;
                }
                // IsCellInView is compared only for valid cells.
                if (grid.IsValidCell(r, c)) {
                    ASSERT_EQ(bool(grid.IsCellInView(r, c)), plain.IsInView(r, c)) << where << " cell " << r << "," << c;
                }
            }
        for (int k = 0; k < 200; ++k) {
            // Points range from just left of and above the client area to 40 pixels past its right
            // and bottom edges.
            const CPoint p(pick(-2, plain.client.right + 40), pick(-2, plain.client.bottom + 40));
            // The checks alternate between counting the fixed band and ignoring it.
            const bool fixed = k % 2 == 0;
            ASSERT_EQ(grid.CellAtPoint(p, fixed), plain.AtPoint(p, fixed)) << where << " point " << p.x << "," << p.y;
        }
    }
    EXPECT_GT(scrolledRounds, 10) << "most rounds scroll both ways";
}

}  // namespace
