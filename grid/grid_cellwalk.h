// Cell rectangles laid edge to edge from a starting corner, as painting and
// printing place them (right and bottom inclusive), so both draw a cell at
// the same spot.
#pragma once

#include "grid/gridctrl.h"

// Calls paint(row, col, rect) for rows [rowFrom, rowTo] from top y0 and
// columns [colFrom, colTo] from left x0. With a clip box, cells outside it
// are skipped and the walk stops past its right and bottom edges.
template <class Paint>
void WalkCellRects(const CGridCtrl& grid, int rowFrom, int rowTo, int y0, int colFrom, int colTo, int x0,
                   const CRect* clip, Paint&& paint) {
    CRect r;
    r.bottom = y0 - 1;
    for (int row = rowFrom; row <= rowTo; ++row) {
        r.top = r.bottom + 1;
        r.bottom = r.top + grid.RowPixels(row) - 1;
        if (clip && r.top > clip->bottom) break;
        if (clip && r.bottom < clip->top) continue;
        r.right = x0 - 1;
        for (int col = colFrom; col <= colTo; ++col) {
            r.left = r.right + 1;
            r.right = r.left + grid.ColumnPixels(col) - 1;
            if (clip && r.left > clip->right) break;
            if (clip && r.right < clip->left) continue;
            paint(row, col, r);
        }
    }
}
