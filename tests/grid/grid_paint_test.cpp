// Painting read back as screen pixels: the rules for cells, headings, lines,
// focus and selection, single-cell repaints, images and the off-screen context.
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

TEST_F(GridWindow, PaintingRules) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    grid.outsideBackColor = RGB(0, 128, 0);
    grid.ChangeFocusCell(2, 2);
    grid.SelectRange(3, 1, 3, 2, FALSE);
    Repaint();
    // Cells end at x = 200 and y = 120: the rest is the outside colour.
    EXPECT_EQ(At(250, 50), RGB(0, 128, 0));
    EXPECT_EQ(At(100, 150), RGB(0, 128, 0));
    // Focus cell (2, 2) spans x 100..149, y 40..59: black frame on its outer
    // edge, window colour inside.
    EXPECT_EQ(At(100, 45), RGB(0, 0, 0));
    EXPECT_EQ(At(120, 40), RGB(0, 0, 0));
    EXPECT_EQ(At(148, 45), RGB(0, 0, 0));
    EXPECT_EQ(At(140, 55), window);
    // Selected cells in row 3 in the highlight colour.
    EXPECT_EQ(At(60, 62), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(At(140, 62), GetSysColor(COLOR_HIGHLIGHT));
    // Grid lines on the last pixel column and row of scrolled cells only.
    EXPECT_EQ(At(199, 90), COLORREF(0xC0C0C0));
    EXPECT_EQ(At(175, 99), COLORREF(0xC0C0C0));
    EXPECT_EQ(At(175, 98), window);
    // Headings: (0, 3) is raised (light top-left, dark right-bottom); (0, 2)
    // is in the focus column and sunken (dark top-left).
    EXPECT_EQ(At(160, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(199, 10), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(At(170, 10), face);
    EXPECT_NE(At(120, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A cell's own back colour and the default changing.
    grid.SetCellBackColor(4, 3, RGB(200, 0, 0));
    grid.textBackColor = RGB(0, 0, 200);
    Repaint();
    EXPECT_EQ(At(170, 85), RGB(200, 0, 0));
    EXPECT_EQ(At(120, 85), RGB(0, 0, 200));
}

// The focus cell's text sits one pixel further right and down than the same
// text in a plain cell, inside the frame.
TEST_F(GridWindow, FocusCellTextIsInsetByItsFrame) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    grid.SetCellText(2, 2, u"H");
    grid.SetCellText(3, 2, u"H");
    grid.ChangeFocusCell(2, 2);
    Repaint();
    // First inked column and row inside a cell's box; the focus frame (the
    // box's outer pixels) and the grid lines are left out.
    auto inkOrigin = [&](int left, int top) {
        CPoint first(1000, 1000);
        for (int y = top + 1; y < top + 18; ++y)
            for (int x = left + 1; x < left + 48; ++x)
                if (At(x, y) != window) {
                    first.x = std::min(first.x, x - left);
                    first.y = std::min(first.y, y - top);
                }
        return first;
    };
    const CPoint focused = inkOrigin(100, 40);
    const CPoint plain = inkOrigin(100, 60);
    ASSERT_LT(plain.x, 1000) << "the plain cell shows its text";
    EXPECT_EQ(focused.x, plain.x + 1);
    EXPECT_EQ(focused.y, plain.y + 1);
}

TEST_F(GridWindow, HorizontalLinesOnlyAndRedrawOff) {
    grid.gridLines = LinesHorizontal;
    Repaint();
    EXPECT_EQ(At(99, 90), GetSysColor(COLOR_WINDOW)) << "no vertical line";
    EXPECT_EQ(At(120, 99), COLORREF(0xC0C0C0));
    grid.redrawEnabled = FALSE;
    EXPECT_FALSE(grid.RepaintCell(2, 2));
    EXPECT_FALSE(grid.InvalidateCell(CellCoord(2, 2)));
    grid.redrawEnabled = TRUE;
    EXPECT_TRUE(grid.RepaintCell(2, 2));
}

TEST_F(GridWindow, DropTargetFrameAndPaintingWithRedrawOff) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Cell (3, 2) spans x 100..149, y 60..79: a black frame on its box.
    grid.SetCellState(3, 2, StateDropTarget);
    Repaint();
    EXPECT_EQ(At(100, 70), RGB(0, 0, 0));
    EXPECT_EQ(At(120, 60), RGB(0, 0, 0));
    EXPECT_EQ(At(120, 70), window);
    EXPECT_EQ(At(100, 90), window) << "the cell below has no frame";
    grid.SetCellState(3, 2, 0);

    // With redraw off a paint still lays the background and the lines, and
    // the cells draw nothing of their own.
    grid.SetCellBackColor(4, 3, RGB(200, 0, 0));
    grid.outsideBackColor = RGB(0, 128, 0);
    grid.redrawEnabled = FALSE;
    Repaint();
    EXPECT_NE(At(170, 85), RGB(200, 0, 0));
    EXPECT_EQ(At(199, 90), COLORREF(0xC0C0C0));
    EXPECT_EQ(At(250, 50), RGB(0, 128, 0));
    EXPECT_EQ(At(100, 70), window) << "the old frame is painted over";
    grid.redrawEnabled = TRUE;
    Repaint();
    EXPECT_EQ(At(170, 85), RGB(200, 0, 0));
}

TEST_F(GridWindow, PrinterContextDrawsNoBackgroundsFramesOrHighlights) {
    Surface page(300, 200, 0xFFFFFF);
    CDC printer(&page, CPoint(0, 0), page.bounds());
    printer.SetPrinting(TRUE);
    grid.ChangeFocusCell(2, 2);
    grid.SetCellState(3, 2, grid.GetCellState(3, 2) | StateSelected | StateDropTarget);
    grid.SetCellBackColor(4, 2, RGB(200, 0, 0));
    CRect r;
    for (CellCoord c : {CellCoord(2, 2), CellCoord(3, 2), CellCoord(4, 2)}) {
        ASSERT_TRUE(grid.CellBounds(c, &r));
        EXPECT_TRUE(grid.PaintCell(&printer, c.row, c.col, r, FALSE));
    }
    ASSERT_TRUE(grid.CellBounds(0, 2, &r));
    EXPECT_TRUE(grid.PaintFixedCell(&printer, 0, 2, r, FALSE));
    for (int y = 40; y < 100; ++y)
        for (int x = 100; x < 150; ++x) ASSERT_EQ(page.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    // The heading's edge is drawn (it is in the focus column: sunken).
    bool edge = false;
    for (int x = 100; x < 150; ++x) edge |= page.GetPixel(x, 0) != RGB(255, 255, 255);
    EXPECT_TRUE(edge);
}

TEST_F(GridWindow, HeadingInTheFocusColumnIsSemibold) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int c = 1; c < 4; ++c) grid.SetCellText(0, c, u"Heading");
    grid.SetCellText(3, 0, u"Heading");
    // Ink inside a heading cell's edge; the cells are 50 x 20.
    auto ink = [&](int left, int top = 0) {
        int n = 0;
        for (int y = top + 2; y < top + 18; ++y)
            for (int x = left + 2; x < left + 48; ++x) n += At(x, y) != face;
        return n;
    };
    Repaint();
    const int plain2 = ink(100), plain3 = ink(150), plainRow3 = ink(0, 60);
    EXPECT_GT(plain2, 0) << "the heading text is drawn";
    EXPECT_EQ(plain2, plain3) << "with no focus cell every heading looks alike";
    EXPECT_EQ(plainRow3, plain3);
    grid.ChangeFocusCell(3, 2);
    Repaint();
    EXPECT_GT(ink(100), plain2) << "semibold in the focus column";
    EXPECT_EQ(ink(150), plain3) << "normal weight elsewhere";
    EXPECT_GT(ink(0, 60), plainRow3) << "semibold in the focus row";

    // A focus cell outside the grid sinks no heading, yet the heading of the
    // row it names is drawn semibold: the weight asks only for the row or
    // the column to match.
    grid.ChangeFocusCell(-1, -1);
    grid.ChangeFocusCell(3, 99);
    Repaint();
    EXPECT_GT(ink(0, 60), plainRow3);
    EXPECT_EQ(ink(100), plain2);
    EXPECT_EQ(At(20, 60), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised: light top edge";
}

// The off-screen context draws in the target's own coordinates and lands only
// inside the paint area, in one copy when it goes; on a printer it draws
// straight through.
TEST(OffscreenDC, DrawsInTheTargetsCoordinatesInsideTheArea) {
    for (const bool printing : {false, true}) {
        Surface surface(120, 100, 0xFFFFFF);
        CDC target(&surface, CPoint(0, 0), CRect(40, 30, 100, 80));
        target.SetPrinting(printing);
        {
            COffscreenDC dc(&target);
            EXPECT_EQ(dc.IntoMemory(), !printing);
            EXPECT_EQ(dc.Area(), CRect(40, 30, 100, 80));
            EXPECT_EQ(bool(dc.IsPrinting()), printing);
            dc.FillSolidRect(CRect(0, 0, 120, 100), RGB(0, 0, 255));
            dc.FillSolidRect(CRect(50, 40, 51, 41), RGB(255, 0, 0));
            if (!printing) {
                EXPECT_EQ(surface.GetPixel(50, 40), RGB(255, 255, 255)) << "nothing shows before the copy";
            }
        }
        EXPECT_EQ(surface.GetPixel(50, 40), RGB(255, 0, 0)) << printing;
        EXPECT_EQ(surface.GetPixel(40, 30), RGB(0, 0, 255)) << printing;
        EXPECT_EQ(surface.GetPixel(99, 79), RGB(0, 0, 255)) << printing;
        EXPECT_EQ(surface.GetPixel(39, 50), RGB(255, 255, 255)) << printing;
        EXPECT_EQ(surface.GetPixel(100, 50), RGB(255, 255, 255)) << printing;
        EXPECT_EQ(surface.GetPixel(60, 80), RGB(255, 255, 255)) << printing;
    }
}

// A change repainted through RepaintCell alone must leave the screen as a
// full repaint leaves it: the cell, its own grid lines, the heading's edge.
TEST_F(GridWindow, RepaintCellShowsWhatAFullRepaintShows) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) grid.SetCellText(r, c, u"cell");
    Repaint();
    struct Case { const char* what; GridLineMode lines; int row, column; std::function<void()> change; };
    const Case cases[] = {
        {"own back colour", LinesBoth, 3, 2, [&] { grid.SetCellBackColor(3, 2, RGB(200, 0, 0)); }},
        {"selected", LinesBoth, 2, 3, [&] { grid.SetCellState(2, 3, StateSelected); }},
        {"focused", LinesBoth, 4, 1, [&] { grid.SetCellState(4, 1, StateFocused); }},
        {"text, vertical lines", LinesVertical, 1, 2, [&] { grid.SetCellText(1, 2, u"WWWWWWWWWWWW"); }},
        {"back colour, horizontal lines", LinesHorizontal, 5, 3, [&] { grid.SetCellBackColor(5, 3, RGB(0, 90, 0)); }},
        {"heading text", LinesBoth, 0, 2, [&] { grid.SetCellText(0, 2, u"Title"); }},
        {"row heading colour", LinesBoth, 3, 0, [&] { grid.SetCellBackColor(3, 0, RGB(0, 0, 120)); }},
    };
    for (const Case& c : cases) {
        grid.gridLines = c.lines;
        Repaint();
        c.change();
        ASSERT_TRUE(grid.RepaintCell(c.row, c.column)) << c.what;
        screen.RunUntilIdle();
        const std::vector<COLORREF> repainted = ClientPixels(screen, grid);
        Repaint();
        EXPECT_TRUE(repainted == ClientPixels(screen, grid)) << c.what;
    }
}

// A cell's image sits at the top-left of its text area (inside the margin,
// and inside the edge of a heading); the text starts past it.
TEST_F(GridWindow, ImagesSitAtTheTopLeftOfTheTextArea) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    ASSERT_EQ(images.Add(Surface(16, 16, 0xFF0000)), 0);   // surface pixels are 0xRRGGBB: red
    grid.imageList = &images;
    const int m = grid.cellMargin;
    struct Case { int row, column; int inset; const char* what; };
    const Case cases[] = {
        {3, 2, 0, "a normal cell"},
        {0, 2, 1, "a heading, inside its edge"},
    };
    for (const Case& c : cases) {
        GridItemInfo info;
        info.row = c.row;
        info.column = c.column;
        info.mask = MaskImage;
        info.image = 0;
        ASSERT_TRUE(grid.SetCellInfo(&info));
        Repaint();
        CRect cell;
        ASSERT_TRUE(grid.CellBounds(c.row, c.column, &cell));
        const CPoint at(cell.left + c.inset + m, cell.top + c.inset);
        EXPECT_EQ(At(at.x, at.y), RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(At(at.x + 15, at.y + 15), RGB(255, 0, 0)) << c.what;
        EXPECT_NE(At(at.x - 1, at.y + 8), RGB(255, 0, 0)) << c.what;
        EXPECT_NE(At(at.x + 16, at.y + 8), RGB(255, 0, 0)) << c.what;
    }
    // The text of a cell with an image begins past the image and a margin.
    grid.SetCellText(3, 2, u"H");
    Repaint();
    CRect cell;
    ASSERT_TRUE(grid.CellBounds(3, 2, &cell));
    int firstInk = 1000;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (At(x, y) != GetSysColor(COLOR_WINDOW) && At(x, y) != RGB(255, 0, 0))
                firstInk = std::min(firstInk, x - cell.left);
    ASSERT_LT(firstInk, 1000) << "the text is drawn";
    EXPECT_GE(firstInk, m + 16 + 1 + m);
    grid.imageList = nullptr;
}

}  // namespace
