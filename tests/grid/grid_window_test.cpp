// The grid as a window: system colours and resizing.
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

TEST_F(GridWindow, SystemColourBroadcastAndResize) {
    grid.fixedBackColor = RGB(10, 20, 30);
    const int index[] = {COLOR_WINDOW, COLOR_BTNFACE};
    const COLORREF colours[] = {RGB(250, 240, 230), RGB(1, 2, 3)};
    // Two system colours change at once, and running the screen until idle lets the colour-change
    // broadcast reach the grid.
    ASSERT_TRUE(SetSysColors(2, index, colours));
    screen.RunUntilIdle();
    EXPECT_EQ(grid.textBackColor, RGB(250, 240, 230)) << "the message reached the grid";
    // The fixed colour was set away from its system value, so the change leaves it alone.
    EXPECT_EQ(grid.fixedBackColor, RGB(10, 20, 30));
    Repaint();
    EXPECT_EQ(At(120, 85), RGB(250, 240, 230));
    // Later tests expect the default system colours.
    ResetSysColors();

    // A smaller window: the rows overflow and the vertical range appears.
    EXPECT_EQ(grid.vertScrollMax, 0);
    // A 100-pixel-high window is too short for the rows, so a vertical scroll range appears.
    grid.MoveWindow(0, 0, 300, 100);
    screen.RunUntilIdle();
    EXPECT_EQ(grid.vertScrollMax, 99) << "five scrolled rows of 20 against a shorter page";
}

}  // namespace
