// The title tip on the headless screen: shown only for cut-off text, laid
// over the cell's text area, never taking the focus, and handing a move,
// press or key on to the grid beneath it; hidden by scrolling.
//
// The fixture's grid: one fixed row and column, cells 50 x 20, so cell (2, 2)
// spans x 100..149 and y 40..59 of the grid's client area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/syscolors.h"
#include "tests/grid/grid_fixture.h"

using namespace gridtest;

namespace {

const char16_t kLong[] = u"A text far too long for its cell";

class TitleTip : public GridWindow {
protected:
    TitleTip() {
        grid.SetCellText(2, 2, kLong);
        grid.SetCellText(3, 2, kLong);
        grid.SetCellText(2, 1, u"ok");
        grid.SetFocus();
        Repaint();
    }
    bool Shown() { return grid.titleTip.IsTipShown(); }
    CRect TipRect() {
        CRect r;
        grid.titleTip.GetWindowRect(&r);
        return r;
    }
    // The width of " text " in the grid's font with its overhang.
    int PaddedWidth(const CString& text) {
        CClientDC dc(&grid);
        CFont* old = dc.SelectObject(&grid.gridFont);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        const int width = dc.GetTextExtent(u" " + text + u" ").cx + tm.tmOverhang;
        dc.SelectObject(old);
        return width;
    }
};

TEST_F(TitleTip, ShowsOnlyForCutOffTextOverTheCellsTextArea) {
    Hover(75, 50);   // "ok" fits its cell
    EXPECT_FALSE(Shown());
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(grid.titleTip.TipText(), CString(u" ") + kLong + u" ");
    // At the cell's text rectangle, as wide as the padded text, as high as
    // the rectangle's bottom less its top.
    const CRect tip = TipRect();
    EXPECT_EQ(tip.TopLeft(), OnScreen(100, 40));
    EXPECT_EQ(tip.Width(), PaddedWidth(kLong));
    EXPECT_EQ(tip.Height(), 19);
    // The pointer may wander inside the cell.
    Hover(148, 58);
    EXPECT_TRUE(Shown());
}

TEST_F(TitleTip, ShowsExactlyWhenThePaddedTextIsWiderThanTheRectangle) {
    const int width = PaddedWidth(u"edge");
    struct Case {
        int right;
        bool shown;
    };
    for (const Case c : {Case{100 + width, false}, Case{100 + width - 1, true}}) {
        grid.titleTip.HideTip();
        grid.titleTip.ShowTip(CRect(100, 40, c.right, 59), u"edge", 0, nullptr, nullptr);
        EXPECT_EQ(Shown(), c.shown) << c.right - 100;
    }
    grid.titleTip.HideTip();
    grid.titleTip.ShowTip(CRect(100, 40, 100, 59), u"edge", 0, nullptr, nullptr);   // empty rectangle
    EXPECT_FALSE(Shown());
}

TEST_F(TitleTip, PaintsTheTextOnTheTooltipColourWithoutTakingTheFocus) {
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    screen.RunUntilIdle();
    EXPECT_EQ(CWnd::GetFocus(), &grid);
    EXPECT_EQ(CWnd::GetActiveWindow(), &top);
    EXPECT_EQ(GetCapture(), grid.titleTip.GetSafeHwnd());
    const CRect tip = TipRect();
    EXPECT_EQ(screen.Pixel(tip.right - 3, tip.top + 2), GetSysColor(COLOR_INFOBK));
    // Dark text pixels beyond the cell's right edge: the whole text shows.
    int dark = 0;
    for (int x = OnScreen(160, 0).x; x < tip.right - 2; ++x)
        for (int y = tip.top + 1; y < tip.bottom - 1; ++y) dark += GetRValue(screen.Pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    if (const char* dir = std::getenv("GRID_SHOTS")) screen.Screenshot(std::string(dir) + "/titletip.png");
}

TEST_F(TitleTip, LeavingTheCellHidesItAndTheGridGetsTheMove) {
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    Hover(75, 50);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(grid.mouse.lastMousePoint, CPoint(75, 50));
    EXPECT_EQ(GetCapture(), nullptr);
    // Back onto the long text: it shows again.
    Hover(120, 70);
    EXPECT_TRUE(Shown());
}

TEST_F(TitleTip, APressOnTheTipIsAPressOnTheCellBeneath) {
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    ClickAt(120, 50);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(grid.mouse.lastClickedCell, CellCoord(2, 2));
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
    EXPECT_EQ(grid.GetSelectionBounds(), CellBlock(2, 2, 2, 2));
    EXPECT_EQ(grid.mouseMode, ModeIdle);   // the release reached the grid too
}

// The second press of a double click finds the tip gone and lands on the
// grid: it is still the grid's double click (the diary opens its record so).
TEST_F(TitleTip, ADoubleClickOnTheTipIsADoubleClickOnTheCell) {
    struct Owner : IGridOwnerDiary {
        int modifies = 0;
        void OnModify() override { ++modifies; }
    } owner;
    grid.mouse.ownerDiary = &owner;
    grid.mouse.notifyDiaryOnDoubleClick = 1;
    grid.editingEnabled = FALSE;
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    ClickAt(120, 50);
    ClickAt(120, 50);
    screen.RunUntilIdle();
    EXPECT_EQ(owner.modifies, 1);
    EXPECT_EQ(grid.mouse.lastClickedCell, CellCoord(2, 2));
}

TEST_F(TitleTip, APressDispatchedStraightToTheTipStillReachesTheGrid) {
    // A message loop without pre-translation hands the press to the tip's
    // window procedure.
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    CPoint p = OnScreen(130, 50);
    grid.titleTip.ScreenToClient(&p);
    grid.titleTip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    screen.RunUntilIdle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(grid.mouse.lastClickedCell, CellCoord(2, 2));
    EXPECT_EQ(grid.focusCell, CellCoord(2, 2));
}

TEST_F(TitleTip, AKeyHidesItAndStillMovesTheFocus) {
    grid.ChangeFocusCell(2, 2);
    Hover(120, 70);
    ASSERT_TRUE(Shown());
    screen.Key(VK_DOWN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(grid.focusCell, CellCoord(3, 2));
}

TEST_F(TitleTip, AKeyAddressedToTheTipGoesToTheGrid) {
    grid.ChangeFocusCell(2, 2);
    Hover(120, 70);
    ASSERT_TRUE(Shown());
    grid.titleTip.PostMessage(WM_KEYDOWN, VK_UP, 1);
    screen.RunUntilIdle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(grid.focusCell, CellCoord(1, 2));
}

TEST_F(TitleTip, ScrollingHidesIt) {
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(Shown());
    Hover(120, 50);
    ASSERT_TRUE(Shown());
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_FALSE(Shown());
}

TEST_F(TitleTip, NoTipWithoutTheFocusOrWithTipsOff) {
    ::SetFocus(nullptr);
    Hover(120, 50);
    EXPECT_FALSE(Shown());
    grid.SetFocus();
    grid.titleTipsEnabled = FALSE;
    Hover(75, 50);
    Hover(120, 50);
    EXPECT_FALSE(Shown());
}

TEST_F(TitleTip, ItsWindowIsAToolPopupOfItsOwnClass) {
    EXPECT_EQ(grid.titleTip.GetClassName(), u"ZTitleTip");
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), u"ZTitleTip", &wc));
    EXPECT_EQ(wc.style, CS_SAVEBITS);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(wc.hbrBackground), 25);
    EXPECT_EQ(wc.hCursor, nullptr);
    EXPECT_TRUE(grid.titleTip.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(grid.titleTip.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(grid.titleTip.GetParent(), nullptr);
    EXPECT_FALSE(grid.titleTip.IsWindowVisible());
    // It goes with the grid's window.
    grid.DestroyWindow();
    EXPECT_EQ(grid.titleTip.GetSafeHwnd(), nullptr);
}

}  // namespace
