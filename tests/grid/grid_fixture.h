// The grid windows the grid's window tests share: a grid of a given class
// in a window on the headless screen.
#pragma once

#include <gtest/gtest.h>

#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/headless_screen.h"

namespace gridtest {

constexpr int kLeft = 10, kTop = 10;   // the top-level window on the screen

// A grid of the given class in a window on the headless screen.
template <class Grid>
class GridWindowOf : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(kLeft, kTop, kLeft + 300, kTop + 200), nullptr, 0);
        screen.RunUntilIdle();
        ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE));
        grid.SetRows(6);
        grid.SetColumns(4);
        grid.SetFixedRows(1);
        grid.SetFixedColumns(1);
        for (int r = 0; r < 6; ++r) grid.SetRowPixels(r, 20);
        for (int c = 0; c < 4; ++c) grid.SetColumnPixels(c, 50);
        grid.UpdateScrollBars();
        Repaint();
    }
    void Repaint() {
        grid.Invalidate(TRUE);
        screen.RunUntilIdle();
    }
    COLORREF At(int x, int y) { return screen.Pixel(kLeft + x, kTop + y); }

    HeadlessScreen screen{CSize(400, 300)};
    CWnd top;
    Grid grid;
};
using GridWindow = GridWindowOf<CGridCtrl>;

// A grid of the given class filling a 300 x 200 window at the screen's
// top-left, for tests that set up their own counts and sizes.
template <class Grid>
struct GridOnScreen {
    GridOnScreen() {
        top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        screen.RunUntilIdle();
        created = grid.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE);
    }
    HeadlessScreen screen{CSize(400, 300)};
    CWnd top;
    Grid grid;
    bool created = false;
};

}  // namespace gridtest
