// The grid's mouse: hot zones on the heading borders, cursors, pressing,
// dragging and releasing, border resizing, column moves, double-click
// fitting, the wheel, auto-scrolling and clicks on the fixed cells.
//
// Feedback while a border or a column is dragged is a 2-pixel band inverted
// straight on the window (inverting again erases it), so a drag never
// repaints the grid; the grid repaints once on release.
#include <algorithm>

#include "grid/gridctrl.h"
#include "platform/controls/waitcursor.h"
#include "platform/win/user.h"

namespace {

void SetCursorShape(int id) { SetCursor(LoadCursor(nullptr, id)); }

// The format of a moved column's heading: centred on one line.
constexpr UINT kMovedHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

}  // namespace

// ---------------------------------------------------------------- hot zones
BOOL CGridCtrl::IsOnColumnBorder(CPoint p) const {
    if (p.y >= FixedRowsHeight()) return FALSE;
    const CellCoord cell = CellAtPoint(p, TRUE);
    CPoint origin;
    if (!CellTopLeft(cell, &origin)) return FALSE;
    const int range = resizeCaptureRange;
    // The left edge of column 0 is the grid's own edge, not a border.
    return (p.x - origin.x <= range && cell.col != 0) || origin.x + ColumnPixels(cell.col) - p.x <= range;
}

BOOL CGridCtrl::IsOnRowBorder(CPoint p) const {
    if (p.x >= FixedColumnsWidth()) return FALSE;
    const CellCoord cell = CellAtPoint(p, TRUE);
    CPoint origin;
    if (!CellTopLeft(cell, &origin)) return FALSE;
    const int range = resizeCaptureRange;
    return (p.y - origin.y <= range && cell.row != 0) || origin.y + RowPixels(cell.row) - p.y <= range;
}

BOOL CGridCtrl::IsInHeaderBand(CPoint p) const {
    return p.y < FixedRowsHeight() && !IsOnColumnBorder(p);
}

// The mode the hot zones give P; the cursor changes only with the mode.
void CGridCtrl::ModeFromHotZones(CPoint p) {
    GridMouseMode next = ModeIdle;
    int cursor = IDC_ARROW;
    if (allowColumnResize && IsOnColumnBorder(p)) {
        next = ModeOverColumnBorder;
        cursor = IDC_SIZEWE;
    } else if (allowRowResize && IsOnRowBorder(p)) {
        next = ModeOverRowBorder;
        cursor = IDC_SIZENS;
    } else if (allowColumnMove && IsInHeaderBand(p)) {
        next = ModeOverHeader;
    } else if (mouseMode == ModeIdle) {
        return;
    }
    if (next == mouseMode) return;
    mouseMode = next;
    SetCursorShape(cursor);
}

// ---------------------------------------------------------------- the bands
void CGridCtrl::InvertBand(const CRect& band) {
    if (!GetSafeHwnd()) return;
    CDC* dc = GetDC();
    if (!dc) return;   // no feedback; the drag still completes on release
    dc->InvertRect(band);
    ReleaseDC(dc);
}

void CGridCtrl::InvertColumnBand(int x) {
    CRect client;
    GetClientRect(&client);
    InvertBand(CRect(x, client.top, x + 2, client.bottom));
}

void CGridCtrl::InvertRowBand(int y) {
    CRect client;
    GetClientRect(&client);
    InvertBand(CRect(client.left, y, client.right, y + 2));
}

// The marker of a column move: on the right edge of the column under P.
BOOL CGridCtrl::InvertMoveMarker(CPoint p) {
    const CellCoord cell = CellAtPoint(p, TRUE);
    CPoint origin;
    if (!CellTopLeft(0, cell.col, &origin)) return FALSE;
    const int edge = origin.x + ColumnPixels(cell.col);
    CRect client;
    GetClientRect(&client);
    InvertBand(CRect(edge - 1, client.top, edge + 1, client.bottom));
    return TRUE;
}

// Keeps the pointer in the client area right of (below) `from`, so a
// dragged width (height) is never negative.
void CGridCtrl::ConfineCursor(int fromX, int fromY) {
    CRect client;
    GetClientRect(&client);
    client.left = std::max(client.left, fromX);
    client.top = std::max(client.top, fromY);
    ClientToScreen(&client);
    ClipCursor(&client);
}

// ---------------------------------------------------------------- pressing
void CGridCtrl::OnLButtonDown(UINT flags, CPoint p) {
    const bool hadFocus = GetFocus() == this;
    mouse.buttonDownPoint = p;
    mouse.buttonDownCell = CellAtPoint(p, TRUE);
    const CellCoord down = mouse.buttonDownCell;
    if (!IsValidCell(down)) return;

    mouse.lastClickedCell = down;
    selectionStartCell = (flags & MK_SHIFT) ? focusCell : down;
    SetFocus();
    if (down == focusCell) {
        mouseMode = ModeEditPending;
        return;
    }
    if (mouseMode != ModeOverColumnBorder && mouseMode != ModeOverRowBorder && mouseMode != ModeOverHeader) {
        ChangeFocusCell(-1, -1);
        ChangeFocusCell(std::max(down.row, fixedRowCount), std::max(down.col, fixedColumnCount));
    }
    if (dragDropEnabled && hadFocus && (GetCellState(down.row, down.col) & StateSelected)) {
        mouseMode = ModeDragPending;
        return;
    }
    SetCapture();
    if (mouseMode == ModeIdle) ModeFromHotZones(p);

    switch (mouseMode) {
    case ModeOverColumnBorder:
        if (!StartColumnResize(p)) return;
        break;
    case ModeOverRowBorder:
        if (!StartRowResize(p)) return;
        break;
    case ModeOverHeader:
        StartColumnMove(p);
        break;
    default:
        StartSelection(flags);
        break;
    }
    mouse.lastMousePoint = p;
}

BOOL CGridCtrl::StartColumnResize(CPoint p) {
    CellCoord& down = mouse.buttonDownCell;
    CPoint origin;
    if (!CellTopLeft(0, down.col, &origin)) return FALSE;
    mouseMode = ModeSizingColumn;
    InvertColumnBand(p.x);
    if (p.x - origin.x <= resizeCaptureRange) {   // the left border: the column to the left resizes
        --down.col;
        if (!CellTopLeft(0, down.col, &origin)) return FALSE;
    }
    ConfineCursor(origin.x, INT_MIN);
    return TRUE;
}

BOOL CGridCtrl::StartRowResize(CPoint p) {
    CellCoord& down = mouse.buttonDownCell;
    CPoint origin;
    if (!CellTopLeft(down, &origin)) return FALSE;
    mouseMode = ModeSizingRow;
    InvertRowBand(p.y);
    if (p.y - origin.y <= resizeCaptureRange) {   // the top border: the row above resizes
        --down.row;
        if (!CellTopLeft(down.row, 0, &origin)) return FALSE;
    }
    ConfineCursor(INT_MIN, origin.y);
    return TRUE;
}

void CGridCtrl::StartColumnMove(CPoint p) {
    mouseMode = ModeMovingColumn;
    // Column 0 never moves: no marker, and the moves that follow draw none
    // while the last point stays over it.
    if (CellAtPoint(p, TRUE).col == 0) return;
    InvertMoveMarker(p);
    ConfineCursor(INT_MIN, INT_MIN);
}

void CGridCtrl::StartSelection(UINT flags) {
    const CellCoord down = mouse.buttonDownCell;
    savedSelection.clear();
    if (flags & MK_CONTROL) savedSelection = selectedCells;
    if (down.row < fixedRowCount) {
        ClickFixedRow(down);
    } else if (down.col < fixedColumnCount) {
        ClickFixedColumn(down);
    } else {
        mouseMode = listMode ? ModeSelectRows : ModeSelectCells;
        ExtendSelection(down);
    }
    if (GetSafeHwnd()) mouse.autoScrollTimer = SetTimer(kAutoScrollTimerId, UINT(autoScrollInterval));
}

// ---------------------------------------------------------------- moving
void CGridCtrl::OnMouseMove(UINT flags, CPoint p) {
    CRect client;
    GetClientRect(&client);
    if (mouseMode != ModeDragging && !client.PtInRect(p)) return;
    if (!(flags & MK_LBUTTON) || mouseMode == ModeIdle) {
        ModeFromHotZones(p);
        OfferTitleTip(p);
        mouse.lastMousePoint = p;
        return;
    }
    if (IsValidCell(mouse.buttonDownCell) && !DragTo(p)) return;
    mouse.lastMousePoint = p;
}

// The tip lies over the cell's text area and may stay while the pointer is
// anywhere in the cell; it shows only when the text does not fit.
void CGridCtrl::OfferTitleTip(CPoint p) {
    if (mouseMode != ModeIdle || !titleTipsEnabled) return;
    const CellCoord cell = CellAtPoint(p, TRUE);
    CRect text, bounds;
    if (!CellTextBounds(cell.row, cell.col, &text) || !CellBounds(cell, &bounds)) return;
    titleTip.ShowTip(text, GetCellText(cell.row, cell.col), 0, &bounds, GetCellFont(cell.row, cell.col));
}

// One step of a drag with the button held; false keeps lastMousePoint.
BOOL CGridCtrl::DragTo(CPoint p) {
    switch (mouseMode) {
    case ModeSelectColumns:
    case ModeSelectRows:
    case ModeSelectCells: {
        const CellCoord cell = CellAtPoint(p, TRUE);
        if (!IsValidCell(cell)) return FALSE;
        if (cell != focusCell) {
            ExtendSelection(cell);
            if (cell.row >= fixedRowCount && cell.col >= fixedColumnCount) ChangeFocusCell(cell);
        }
        return TRUE;
    }
    case ModeSizingColumn:
        InvertColumnBand(mouse.lastMousePoint.x);
        InvertColumnBand(p.x);
        return TRUE;
    case ModeSizingRow:
        InvertRowBand(mouse.lastMousePoint.y);
        InvertRowBand(p.y);
        return TRUE;
    case ModeMovingColumn: {
        if (CellAtPoint(mouse.lastMousePoint, TRUE).col == 0) return FALSE;
        CPoint origin;
        if (!CellTopLeft(0, CellAtPoint(p, TRUE).col, &origin) ||
            !CellTopLeft(0, CellAtPoint(mouse.lastMousePoint, TRUE).col, &origin))
            return FALSE;
        InvertMoveMarker(p);
        InvertMoveMarker(mouse.lastMousePoint);
        return TRUE;
    }
    case ModeDragPending:
        StartDrag();
        return TRUE;
    default:
        return TRUE;
    }
}

// ---------------------------------------------------------------- releasing
void CGridCtrl::OnLButtonUp(UINT, CPoint p) {
    Default();
    ClipCursor(nullptr);
    if (GetCapture() == this) {
        ReleaseCapture();
        StopAutoScroll();
    }
    if (FinishDrag(p)) {
        UpdateScrollBars();
        Invalidate(TRUE);
    }
    mouseMode = ModeIdle;
    SetCursorShape(IDC_ARROW);
    if (IsValidCell(mouse.buttonDownCell)) {
        CWnd* target = GetOwner();
        if (!target) target = GetParent();
        if (target) target->PostMessage(WM_COMMAND, WPARAM(GetDlgCtrlID() & 0xFFFF), LPARAM(GetSafeHwnd()));
    }
}

// The release's own work by mode; true when the grid changed size or order.
BOOL CGridCtrl::FinishDrag(CPoint p) {
    const CellCoord down = mouse.buttonDownCell;
    CPoint origin;
    switch (mouseMode) {
    case ModeEditPending:
        EditCell(focusCell.row, focusCell.col, 1);
        return FALSE;
    case ModeDragPending:
        ClearSelection();
        return FALSE;
    case ModeSizingColumn:
        InvertColumnBand(mouse.lastMousePoint.x);
        if (p == mouse.buttonDownPoint || !CellTopLeft(down, &origin)) return FALSE;
        // The pointer is kept right of the column's edge; should it get past
        // anyway, the column closes rather than keeping its old width.
        SetColumnPixels(down.col, std::max(0, p.x - origin.x));
        return TRUE;
    case ModeSizingRow:
        InvertRowBand(mouse.lastMousePoint.y);
        if (p == mouse.buttonDownPoint || !CellTopLeft(down, &origin)) return FALSE;
        SetRowPixels(down.row, std::max(0, p.y - origin.y));
        return TRUE;
    case ModeMovingColumn:
        if (down.col != 0 && !InvertMoveMarker(mouse.lastMousePoint)) return FALSE;
        MoveColumnOnRelease(CellAtPoint(p, TRUE).col);
        return TRUE;
    default:
        return FALSE;
    }
}

// S = the pressed column, T = the column under the release (-1 right of the
// last): S lands just right of T; released on itself it is a header click.
void CGridCtrl::MoveColumnOnRelease(int target) {
    const int source = mouse.buttonDownCell.col;
    if (target == source) {
        ClickFixedRow(mouse.buttonDownCell);
    } else if (target == -1 || target == columnCount - 1) {
        if (source != 0) CopyColumnTo(source, -1);
    } else if (target < source || source != 0) {
        CopyColumnTo(source, target + 1);
    }
}

// Rebuilds column `source` at `index` (-1: at the end) and removes the old
// one; the copy is read-only and its body right-aligned.
void CGridCtrl::CopyColumnTo(int source, int index) {
    const int at = AddColumn(GetCellText(0, source), kMovedHeadingFormat, index);
    if (at < 0) return;
    if (at <= source) ++source;
    for (int r = -kLeadIn; r < rowCount; ++r) {
        PrefetchColumnAhead(source, r, 0, rowCount, false);
        PrefetchColumnAhead(at, r, 0, rowCount, false);
        if (r < 0) continue;
        CCellData* from = CellAt(r, source);
        CCellData* to = CellAt(r, at);
        if (!from || !to) continue;
        // The source cell goes right after this loop, so its text is handed
        // over rather than copied: a hundred thousand rows need not touch
        // every text's characters twice.
        to->text.swap(from->text);
        to->backColor = from->backColor;
        to->textColor = from->textColor;
        to->font = from->font;
        to->ForgetMeasure();
        if (r >= 1) to->format = DT_RIGHT;
        SetCellState(r, at, StateReadOnly);
    }
    SetColumnPixels(at, ColumnPixels(source));
    RemoveColumn(source);
}

// ---------------------------------------------------------------- double clicks
void CGridCtrl::OnLButtonDblClk(UINT, CPoint p) {
    // The first click's release left the mode idle, and no move need come
    // between the clicks: the hot zones decide again where this one landed.
    if (mouseMode == ModeIdle) ModeFromHotZones(p);
    if (!DoubleClickAt(p)) return;
    mouse.lastClickedCell = mouse.buttonDownCell;
    Default();
    if (mouse.notifyDiaryOnDoubleClick == 1 && mouse.ownerDiary) mouse.ownerDiary->OnModify();
}

// What a double click does by mode; false when it stops short of the hook.
BOOL CGridCtrl::DoubleClickAt(CPoint p) {
    const CellCoord cell = CellAtPoint(p, TRUE);
    CPoint origin;
    switch (mouseMode) {
    case ModeOverColumnBorder: {
        if (!CellTopLeft(0, cell.col, &origin)) return FALSE;
        const int column = p.x - origin.x <= resizeCaptureRange ? cell.col - 1 : cell.col;
        FitColumn(column);
        Invalidate(TRUE);
        return TRUE;
    }
    case ModeOverRowBorder: {
        if (!CellTopLeft(cell, &origin)) return FALSE;
        const int row = p.y - origin.y <= resizeCaptureRange ? cell.row - 1 : cell.row;
        FitRow(row);
        Invalidate(TRUE);
        return TRUE;
    }
    case ModeIdle: {
        const CellCoord down = mouse.buttonDownCell;
        if (IsValidCell(down) && down.row >= fixedRowCount && down.col >= fixedColumnCount) {
            EditCell(focusCell.row, focusCell.col, 1);
        } else if (listMode) {
            if (!IsValidCell(cell)) return FALSE;
            if (cell.row >= fixedRowCount && cell.col < fixedColumnCount) EditCell(cell.row, cell.col, 1);
        }
        return TRUE;
    }
    default:
        return TRUE;
    }
}

// ---------------------------------------------------------------- wheel, cursor, capture, timer
void CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    int n;
    UINT up, down;
    if (wheelScrollLines == -1) {
        n = delta / 120;
        up = SB_PAGEUP;
        down = SB_PAGEDOWN;
    } else {
        n = int(delta) * wheelScrollLines / 120;
        up = SB_LINEUP;
        down = SB_LINEDOWN;
    }
    for (int i = 0; i < std::abs(n); ++i) PostMessage(WM_VSCROLL, n > 0 ? up : down, 0);
    Default();
}

BOOL CGridCtrl::OnSetCursor(CWnd*, UINT hitTest, UINT) {
    if (hitTest != HTCLIENT) return BOOL(Default());
    switch (mouseMode) {
    case ModeOverRowBorder:
        SetCursorShape(IDC_SIZENS);
        break;
    case ModeOverColumnBorder:
        SetCursorShape(IDC_SIZEWE);
        break;
    case ModeDragging:
        break;
    default:
        SetCursorShape(IDC_ARROW);
        break;
    }
    return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd*) {
    StopAutoScroll();
    if (mouseMode == ModeDragging) mouseMode = ModeIdle;
}

void CGridCtrl::StopAutoScroll() {
    if (!mouse.autoScrollTimer) return;
    KillTimer(mouse.autoScrollTimer);
    mouse.autoScrollTimer = 0;
}

// While the button is held outside the cells, each tick moves the focus one
// row or column on with the arrow keys and extends the selection to the
// edge cell the pointer points past.
void CGridCtrl::OnTimer(UINT_PTR id) {
    if (id == kDropRefusedTimerId) return TellRefusedDrop();
    if (id != kAutoScrollTimerId) return;
    CPoint p;
    if (!GetCursorPos(&p)) return;
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const int fixedHeight = FixedRowsHeight();
    const int fixedWidth = FixedColumnsWidth();
    const int x = std::clamp(p.x, client.left, client.right);
    const int y = std::clamp(p.y, client.top, client.bottom);
    if (p.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        ExtendSelection(CellAtPoint(CPoint(x, client.bottom), TRUE));
    } else if (p.y < fixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        ExtendSelection(CellAtPoint(CPoint(x, fixedHeight + 1), TRUE));
    }
    if (p.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        ExtendSelection(CellAtPoint(CPoint(client.right, y), TRUE));
    } else if (p.x < fixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        ExtendSelection(CellAtPoint(CPoint(fixedWidth + 1, y), TRUE));
    }
}

// ---------------------------------------------------------------- fixed-cell clicks
void CGridCtrl::ClickFixedRow(CellCoord cell) {
    if (!IsValidCell(cell)) return;
    if (listMode) {
        if (!sortOnHeaderClick) return;
        CWaitCursor wait;
        NextSortOrder(cell.col);
        SortByColumn(sorting.sortColumn, sorting.sortAscending);
        Invalidate(TRUE);
        return;
    }
    mouseMode = cell.col < fixedColumnCount ? ModeSelectAll : ModeSelectColumns;
    ExtendSelection(cell);
}

void CGridCtrl::ClickFixedColumn(CellCoord cell) {
    if (!IsValidCell(cell)) return;
    mouseMode = cell.row < fixedRowCount ? ModeSelectAll : ModeSelectRows;
    ExtendSelection(cell);
}
