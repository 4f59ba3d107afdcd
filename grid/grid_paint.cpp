// Painting: WM_PAINT through the off-screen context, the background areas,
// fixed and normal cells, grid lines, and single-cell repaints.
#include <algorithm>

#include "grid/grid_cellwalk.h"
#include "grid/gridctrl.h"
#include "grid/offscreendc.h"
#include "platform/gfx/syscolors.h"

// Without double buffering the grid paints straight onto the paint context. Otherwise the
// off-screen context is first filled with the paint context's background colour and the grid is
// drawn into it, so its every pixel is set before PaintGrid adds anything.
void CGridCtrl::OnPaint() {
    CPaintDC paint(this);
    if (!doubleBuffered) {
        PaintGrid(&paint);
        return;
    }
    COffscreenDC dc(&paint);
    dc.FillSolidRect(dc.Area(), paint.GetBkColor());
    PaintGrid(&dc);
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;   // every paint covers its whole area
}

// Fills up to five areas, each cut to the clip box: the fixed-column strip, the fixed-row strip,
// the scrolled cell area, and the outside areas right of and below the cells. Example: W=40, H=20,
// area (0,0,300,200), clip (0,0,400,250) gives (0,0,40,200), (39,0,300,20), (40,20,300,200),
// (300,0,400,250) and (0,200,300,250).
void CGridCtrl::PaintBackground(CDC* dc) {
    CRect clip;
    if (dc->GetClipBox(&clip) == RGN_ERROR) return;
    CRect area;
    VisibleBlock(&area);
    const int W = FixedColumnsWidth();
    const int H = FixedRowsHeight();
    if (clip.left < W && clip.top < area.bottom)
        dc->FillSolidRect(CRect(clip.left, clip.top, W, area.bottom), fixedBackColor);
    if (clip.top < H && clip.right > W && clip.left < area.right)
        dc->FillSolidRect(CRect(W - 1, clip.top, area.right, H), fixedBackColor);
    CRect cells = area.intersected(clip);
    if (!cells.IsRectEmpty()) {
        // The scrolled cells start right of and below the fixed ones, so the clip part over the
        // headings is trimmed off before the text background is filled.
        cells.left = std::max(cells.left, W);
        cells.top = std::max(cells.top, H);
        if (!cells.IsRectEmpty()) dc->FillSolidRect(cells, textBackColor);
    }
    if (area.right < clip.right)
        dc->FillSolidRect(CRect(area.right, clip.top, clip.right, clip.bottom), outsideBackColor);
    if (area.bottom < clip.bottom && clip.left < area.right)
        dc->FillSolidRect(CRect(clip.left, area.bottom, area.right, clip.bottom), outsideBackColor);
}

void CGridCtrl::PaintGrid(CDC* dc) {
    CRect clip;
    // PaintBackground reads the clip box too; this early return only skips the cell walks when the
    // box can't be read.
    if (dc->GetClipBox(&clip) == RGN_ERROR) return;
    PaintBackground(dc);

    const int W = FixedColumnsWidth();
    const int H = FixedRowsHeight();
    const CellCoord first = FirstScrolledCell();
    CRect area;
    const CellBlock block = VisibleBlock(&area);

    auto fixedCell = [&](int row, int col, const CRect& r) { PaintFixedCell(dc, row, col, r, FALSE); };
    // The corner has no clip test: sizes accumulate from (0, 0).
    WalkCellRects(*this, 0, fixedRowCount - 1, 0, 0, fixedColumnCount - 1, 0, nullptr, fixedCell);
    // Fixed columns of the scrolled rows: y starts at H, under the fixed rows, and the rows run
    // from the first scrolled row to the last visible one.
    WalkCellRects(*this, first.row, block.maxRow, H, 0, fixedColumnCount - 1, 0, &clip, fixedCell);
    // Fixed rows of the scrolled columns: x starts at W, right of the fixed columns.
    WalkCellRects(*this, 0, fixedRowCount - 1, 0, first.col, block.maxCol, W, &clip, fixedCell);
    WalkCellRects(*this, first.row, block.maxRow, H, first.col, block.maxCol, W, &clip,
                  [&](int row, int col, const CRect& r) { PaintCell(dc, row, col, r, FALSE); });

    // Grid lines are drawn only over the scrolled cells, after all the cells, so no cell fill
    // covers them.
    DrawGridLines(dc, CRect(W, H, area.right, area.bottom), first, CellCoord(block.maxRow, block.maxCol));
}

// The lines right of each column and below each row from `first` to `last`;
// `span` starts at the first cell's top-left, and the lines run across it.
void CGridCtrl::DrawGridLines(CDC* dc, const CRect& span, CellCoord first, CellCoord last) {
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, gridLineColor)) return;
    CPen* old = dc->SelectObject(&pen);
    if (gridLines == LinesBoth || gridLines == LinesVertical) {
        int x = span.left;
        for (int col = first.col; col <= last.col; ++col) {
            // x is the running right edge; each line goes on the last pixel of its column.
            // Example: span.left 40, widths 50 and 60 give lines at x 89 and 149.
            x += ColumnPixels(col);
            dc->MoveTo(x - 1, span.top);
            dc->LineTo(x - 1, span.bottom);
        }
    }
    if (gridLines == LinesBoth || gridLines == LinesHorizontal) {
        int y = span.top;
        for (int row = first.row; row <= last.row; ++row) {
            y += RowPixels(row);
            dc->MoveTo(span.left, y - 1);
            dc->LineTo(span.right, y - 1);
        }
    }
    // The previous pen is put back before DeleteObject, so the pen is no longer selected when it
    // is deleted.
    if (old) dc->SelectObject(old);
    pen.DeleteObject();
}

// What every cell shows inside its frame: the image at the top-left, then the
// text, a margin in from each side. Painting, single-cell repaints, printing
// and title tips all draw a cell's content this way.
void CGridCtrl::DrawCellContent(CDC* dc, const GridItemInfo& info, CRect rect) {
    // Example: margin 2, a 16-pixel image and rect.left 40: the image is drawn at 42, and the text
    // starts at 42 + 2 + 16 + 1 = 61.
    rect.DeflateRect(cellMargin, 0);
    IMAGEINFO ii;
    if (imageList && info.image >= 0 && imageList->GetImageInfo(info.image, &ii)) {
        imageList->Draw(dc, info.image, rect.TopLeft(), ILD_NORMAL);
        rect.left += cellMargin + (ii.rcImage.right - ii.rcImage.left) + 1;
    }
    dc->DrawText(info.text.c_str(), -1, &rect, info.format);
}

// Returns FALSE, drawing nothing, while redraw is off or GetCellInfo fails. The last argument is
// not used.
BOOL CGridCtrl::PaintFixedCell(CDC* dc, int row, int column, CRect rect, BOOL) {
    if (!redrawEnabled) return FALSE;
    GridItemInfo info;
    info.row = row;
    info.column = column;
    info.mask = MaskText | MaskImage | MaskBackColor | MaskTextColor | MaskFormat;
    if (!GetCellInfo(&info)) return FALSE;

    // CLR_DEFAULT in the cell's colours means the grid's fixed colours are used.
    if (!dc->IsPrinting())
        dc->FillSolidRect(rect, info.backColor == CLR_DEFAULT ? fixedBackColor : info.backColor);
    dc->SetTextColor(info.textColor == CLR_DEFAULT ? fixedTextColor : info.textColor);
    CDCStateScope state(*dc);

    // Semibold asks only that the row or the column match the focus cell's;
    // the sunken edge wants a focus cell that exists.
    const bool inFocusLine = row == focusCell.row || column == focusCell.col;
    CFont* font = m_fonts.Get(*GetCellFont(row, column), inFocusLine);
    if (font) dc->SelectObject(font);

    // Raised look: highlight along the top and left, dark shadow along the right and bottom; the
    // content then goes one pixel inside.
    if (!IsValidCell(focusCell) || !inFocusLine) {
        CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        CPen* oldPen = dc->SelectObject(&light);
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.left, rect.top);
        dc->LineTo(rect.left, rect.bottom);
        dc->SelectObject(&dark);
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom);
        dc->LineTo(rect.left, rect.bottom);
        if (oldPen) dc->SelectObject(oldPen);
        rect.DeflateRect(1, 1);
    } else {
        // The rect grows one pixel right and down before DrawEdge draws the sunken edge.
        rect.right += 1;
        rect.bottom += 1;
        dc->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
        rect.DeflateRect(1, 1);
    }

    dc->SetBkMode(TRANSPARENT);
    DrawCellContent(dc, info, rect);
    return TRUE;
}

BOOL CGridCtrl::PaintCell(CDC* dc, int row, int column, CRect rect, BOOL) {
    if (!redrawEnabled) return FALSE;
    GridItemInfo info;
    info.row = row;
    info.column = column;
    info.mask = MaskText | MaskImage | MaskState | MaskBackColor | MaskTextColor | MaskFormat;
    if (!GetCellInfo(&info)) return FALSE;
    const COLORREF back = info.backColor == CLR_DEFAULT ? textBackColor : info.backColor;
    const COLORREF text = info.textColor == CLR_DEFAULT ? textColor : info.textColor;

    CDCStateScope state(*dc);
    dc->SetBkMode(TRANSPARENT);
    const bool printing = dc->IsPrinting();
    const CRect enlarged(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    // Precedence is focused, then selected, then plain; the drop-target frame goes on top of any
    // of them. The fill uses the rect enlarged by one pixel so it covers the cell's right and
    // bottom pixel.
    if ((info.state & StateFocused) && !printing) {
        dc->FillSolidRect(enlarged, back);
        // The focus frame is drawn with a black pen and a null brush, so the fill stays visible
        // inside it.
        dc->SelectStockObject(BLACK_PEN);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(rect);
        dc->SetTextColor(text);
        rect.DeflateRect(1, 1);
    } else if ((info.state & StateSelected) && !printing) {
        // A selected cell takes the system highlight colours; its own colours are not used.
        dc->FillSolidRect(enlarged, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        // A printer context gets no background fills.
        if (!printing) dc->FillSolidRect(enlarged, back);
        dc->SetTextColor(text);
    }
    if ((info.state & StateDropTarget) && !printing) {
        dc->SelectStockObject(BLACK_PEN);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(rect);
    }
    if (CFont* font = m_fonts.Get(*GetCellFont(row, column), false)) dc->SelectObject(font);
    DrawCellContent(dc, info, rect);
    return TRUE;
}

BOOL CGridCtrl::RepaintCell(int row, int column, CDC* dc) {
    // Draws at once, outside WM_PAINT, on dc or, when dc is null, on a context of its own.
    if (!redrawEnabled || !IsCellInView(row, column)) return FALSE;
    CRect rect;
    if (!CellBounds(row, column, &rect)) return FALSE;
    CDC* own = nullptr;
    if (!dc) {
        own = GetDC();
        // When no context can be had, the cell, grown one pixel right and down, is left for the
        // next WM_PAINT, and the call still reports TRUE.
        if (!own) {
            CRect r(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
            InvalidateRect(&r, TRUE);
            return TRUE;
        }
        dc = own;
    }
    BOOL result;
    if (row < fixedRowCount || column < fixedColumnCount) {
        result = PaintFixedCell(dc, row, column, rect, TRUE);
    } else {
        result = PaintCell(dc, row, column, rect, TRUE);
        // A normal cell's fill covers its own grid lines, so they are drawn again over just this
        // one cell.
        DrawGridLines(dc, CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1), CellCoord(row, column),
                      CellCoord(row, column));
    }
    // Only a context fetched here is released; a context the caller passed stays the caller's.
    if (own) ReleaseDC(own);
    return result;
}

BOOL CGridCtrl::InvalidateCell(CellCoord cell) {
    // Returns FALSE, with nothing invalidated, when there is no window, redraw is off, or the cell
    // is out of view.
    if (!GetSafeHwnd() || !redrawEnabled || !IsCellInView(cell.row, cell.col)) return FALSE;
    CRect rect;
    if (!CellBounds(cell, &rect)) return FALSE;
    // Grown one pixel right and down to match the enlarged fill that PaintCell paints.
    CRect r(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    InvalidateRect(&r, TRUE);
    return TRUE;
}
