// The keyboard: moving the focus cell with the arrow keys, which the
// auto-scroll timer of the mouse also sends while a selection is dragged
// past the window's edge.
//
// FIXME: Tab, paging, Home, End, Delete, the Ctrl shortcuts, typing into a
// cell and the edit commands come with the keyboard work.
#include "grid/gridctrl.h"
#include "platform/win/user.h"

void CGridCtrl::SelectAllCommand() { SelectEveryCell(); }

void CGridCtrl::OnKeyDown(UINT key, UINT, UINT) {
    if (!IsValidCell(focusCell)) {
        Default();
        return;
    }
    CellCoord next = focusCell;
    int dRow = 0, dCol = 0;
    switch (key) {
    case VK_DOWN:
        if (next.row < rowCount - 1) ++next.row;
        dRow = 1;
        break;
    case VK_UP:
        if (next.row > fixedRowCount) --next.row;
        dRow = -1;
        break;
    case VK_RIGHT:
        if (next.col < columnCount - 1) ++next.col;
        dCol = 1;
        break;
    case VK_LEFT:
        if (next.col > fixedColumnCount) --next.col;
        dCol = -1;
        break;
    default:
        Default();
        return;
    }
    if (next == focusCell) return;
    // While a mouse mode is active the mouse owns the selection.
    if (mouseMode == ModeIdle) {
        savedSelection.clear();
        mouseMode = listMode ? ModeSelectRows : ModeSelectCells;
        if (GetKeyState(VK_SHIFT) >= 0) selectionStartCell = next;
        ExtendSelection(next);
        mouseMode = ModeIdle;
    }
    ChangeFocusCell(next);
    if (IsCellInView(next.row, next.col)) return;
    ScrollCellIntoView(next.row, next.col);
    // One step further, so the new cell is not left on the very edge.
    if (dRow) SendMessage(WM_VSCROLL, dRow > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    if (dCol) SendMessage(WM_HSCROLL, dCol > 0 ? SB_LINERIGHT : SB_LINELEFT, 0);
    Invalidate(TRUE);
}
