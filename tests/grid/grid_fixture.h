// The grid windows the grid's window tests share: a grid of a given class
// in a window on the headless screen.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/headless_screen.h"

namespace gridtest {

constexpr int kLeft = 10, kTop = 10;   // the top-level window on the screen

// A grid of the given class in a window on the headless screen: one fixed
// row and column, six rows of 20 pixels, four columns of 50.
template <class Grid>
struct GridScene {
    GridScene() {
        ResetSysColors();
        top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(kLeft, kTop, kLeft + 300, kTop + 200), nullptr, 0);
        screen.RunUntilIdle();
        EXPECT_TRUE(grid.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE));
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
    // A client point of the grid on the screen.
    static CPoint OnScreen(int x, int y) { return CPoint(kLeft + x, kTop + y); }
    // The pointer arrives, as a user's always does before it presses.
    void Hover(int x, int y) { screen.Move(OnScreen(x, y)); }
    void DragFrom(int x, int y, int toX, int toY) {
        Hover(x, y);
        screen.Drag(OnScreen(x, y), OnScreen(toX, toY));
    }
    void ClickAt(int x, int y) { screen.Click(OnScreen(x, y).x, OnScreen(x, y).y); }

    HeadlessScreen screen{CSize(400, 300)};
    CWnd top;
    Grid grid;
};

template <class Grid>
class GridWindowOf : public ::testing::Test, public GridScene<Grid> {
protected:
    using GridScene<Grid>::screen;
    using GridScene<Grid>::top;
    using GridScene<Grid>::grid;
    using GridScene<Grid>::At;
    using GridScene<Grid>::Repaint;
    using GridScene<Grid>::Hover;
    using GridScene<Grid>::DragFrom;
    using GridScene<Grid>::ClickAt;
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

// The client area's pixels, row by row.
inline std::vector<COLORREF> ClientPixels(HeadlessScreen& screen, CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    wnd.ClientToScreen(&client);
    std::vector<COLORREF> pixels;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) pixels.push_back(screen.Pixel(x, y));
    return pixels;
}

}  // namespace gridtest
