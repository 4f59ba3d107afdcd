// The keyboard: moving the focus cell with the arrows, paging, Home, End and
// Tab, extending the selection with Shift, Delete, typing into a cell, the
// Ctrl shortcuts and the four edit commands. The auto-scroll timer of the
// mouse (and later the cell editor) send the same key presses, so a key here
// behaves the same whoever sends it.
//
// Index: the key's next cell · key down · characters and the dialog code ·
// the edit commands.
#include <algorithm>

#include "grid/grid_keys.h"
#include "grid/gridctrl.h"
#include "platform/shell/clipboard.h"
#include "platform/win/user.h"

void CGridCtrl::SelectAllCommand() { SelectEveryCell(); }

namespace {

bool Held(int vk) { return GetKeyState(vk) < 0; }

// ---------------------------------------------------------------- the key's next cell
// Where a key takes the focus cell. `known` is false for keys the grid
// leaves to default processing; `wrapped` tells that Tab went on to
// another row.
struct KeyStep {
    CellCoord next;
    bool wrapped = false;
    bool known = true;
};

// The top row in view before and after a page scroll gives how far the
// focus moves; a view that cannot scroll sends it to the last (first) row.
int PagedRow(CGridCtrl& grid, UINT code, int row) {
    const int before = grid.FirstScrolledCell().row;
    grid.SendMessage(WM_VSCROLL, code, 0);
    const int moved = grid.FirstScrolledCell().row - before;
    if (code == SB_PAGEDOWN) return moved == 0 ? grid.rowCount - 1 : std::min(row + moved, grid.rowCount - 1);
    return moved == 0 ? grid.fixedRowCount : std::max(row + moved, grid.fixedRowCount);
}

KeyStep TabStep(const CGridCtrl& grid, CellCoord next, bool back) {
    KeyStep step{next};
    const int lastRow = grid.rowCount - 1, lastCol = grid.columnCount - 1;
    if (!back) {
        if (next.col < lastCol) {
            ++step.next.col;
        } else if (next.col == lastCol && next.row < lastRow) {
            ++step.next.row;
            step.next.col = grid.fixedColumnCount;
            step.wrapped = true;
        } else {
            step.known = false;
        }
    } else {
        if (next.col > grid.fixedColumnCount) {
            --step.next.col;
        } else if (next.col == grid.fixedColumnCount && next.row > grid.fixedRowCount) {
            --step.next.row;
            step.next.col = lastCol;
            step.wrapped = true;
        } else {
            step.known = false;
        }
    }
    return step;
}

KeyStep StepForKey(CGridCtrl& grid, UINT key) {
    KeyStep step{grid.focusCell};
    CellCoord& next = step.next;
    switch (key) {
    case VK_TAB:
        return TabStep(grid, next, Held(VK_SHIFT));
    case VK_DOWN:
        if (next.row < grid.rowCount - 1) ++next.row;
        break;
    case VK_UP:
        if (next.row > grid.fixedRowCount) --next.row;
        break;
    case VK_RIGHT:
        if (next.col < grid.columnCount - 1) ++next.col;
        break;
    case VK_LEFT:
        if (next.col > grid.fixedColumnCount) --next.col;
        break;
    case VK_NEXT:
        next.row = PagedRow(grid, SB_PAGEDOWN, next.row);
        break;
    case VK_PRIOR:
        next.row = PagedRow(grid, SB_PAGEUP, next.row);
        break;
    case VK_HOME:
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = grid.fixedRowCount;
        break;
    case VK_END:
        grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = grid.rowCount - 1;
        break;
    default:
        step.known = false;
        break;
    }
    return step;
}

// After a cell was scrolled into view, one step more in the key's direction,
// so the new cell does not sit on the very edge. A wrapped Tab shows the
// start of its new row, a wrapped Shift+Tab the end.
void ScrollOneStepMore(CGridCtrl& grid, UINT key, bool wrapped) {
    switch (key) {
    case VK_TAB:
        if (!Held(VK_SHIFT)) {
            if (!wrapped) {
                grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
                break;
            }
            grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
            grid.SetScrollPosition(SB_HORZ, 0);
        } else {
            if (!wrapped) {
                grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
                break;
            }
            grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            grid.SetScrollPosition(SB_HORZ, grid.horzScrollMax);
        }
        break;
    case VK_LEFT:
        grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        break;
    case VK_UP:
        grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        break;
    case VK_RIGHT:
        grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        break;
    case VK_DOWN:
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    default:
        break;   // paging, Home and End scrolled already
    }
}

void RunCtrlShortcut(CGridCtrl& grid, UINT key) {
    switch (key) {
    case 'A': grid.SelectAllCommand(); break;
    case 'C': grid.CopySelection(); break;
    case 'V': grid.PasteAtFocus(); break;
    case 'X': grid.CutSelection(); break;
    default: break;
    }
}

// Delete empties an editable focus cell, telling the owner before and after.
void ClearFocusCell(CGridCtrl& grid) {
    const CellCoord cell = grid.focusCell;
    if (!grid.CanEditCell(cell)) return;
    grid.SendCellNotify(cell.row, cell.col, GVN_BEGINEDIT);
    grid.SetCellText(cell.row, cell.col, CString());
    grid.MarkModified(TRUE, cell.row, cell.col);
    grid.SendCellNotify(cell.row, cell.col, GVN_ENDEDIT);
    grid.RepaintCell(cell);
}

}  // namespace

// ---------------------------------------------------------------- key down
void CGridCtrl::OnKeyDown(UINT key, UINT, UINT) {
    titleTip.HideTip();
    if (!IsValidCell(focusCell)) {
        Default();
        return;
    }
    // The letters then fall under "any other key" below.
    if (Held(VK_CONTROL)) RunCtrlShortcut(*this, key);
    if (key == VK_DELETE) {
        ClearFocusCell(*this);
        return;
    }
    const KeyStep step = StepForKey(*this, key);
    if (!step.known) {
        Default();
        return;
    }
    const CellCoord next = step.next;
    // A grid whose rows (columns) are all fixed has no cell for Home, Page
    // Up or a wrapped Tab to go to: the focus stays.
    if (next == focusCell || !IsValidCell(next)) return;
    // While a mouse mode is active (the auto-scroll timer sends arrows) the
    // mouse owns the selection.
    if (mouseMode == ModeIdle) {
        savedSelection.clear();
        mouseMode = listMode ? ModeSelectRows : ModeSelectCells;
        if (!Held(VK_SHIFT) || key == VK_TAB) selectionStartCell = next;
        ExtendSelection(next);
        mouseMode = ModeIdle;
    }
    ChangeFocusCell(next);
    if (IsCellInView(next.row, next.col)) return;
    ScrollCellIntoView(next.row, next.col);
    ScrollOneStepMore(*this, key, step.wrapped);
    Invalidate(TRUE);
}

void CGridCtrl::OnSysKeyDown(UINT, UINT, UINT) {
    titleTip.HideTip();
    Default();
}

// ---------------------------------------------------------------- characters and the dialog code
// A typed character opens the cell editor on the focus cell; a Tab does not
// while the grid handles the Tab key itself.
void CGridCtrl::OnChar(UINT ch, UINT, UINT) {
    if (!Held(VK_CONTROL) && mouseMode == ModeIdle && !(handleTabKey && ch == '\t'))
        EditCell(focusCell.row, focusCell.col, ch);
    Default();
}

UINT CGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Ctrl+Tab stays the dialog's.
    if (handleTabKey && !Held(VK_CONTROL)) code |= DLGC_WANTTAB;
    return code;
}

// ---------------------------------------------------------------- the edit commands
BOOL CGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ID_EDIT_CUT: CutSelection(); return TRUE;
    case ID_EDIT_COPY: CopySelection(); return TRUE;
    case ID_EDIT_PASTE: PasteAtFocus(); return TRUE;
    case ID_EDIT_SELECT_ALL: SelectAllCommand(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

BOOL CGridCtrl::OnUpdateEditCommand(UINT id) {
    switch (id) {
    case ID_EDIT_CUT: return editingEnabled && IsValidBlock(GetSelectionBounds());
    case ID_EDIT_COPY: return IsValidBlock(GetSelectionBounds());
    case ID_EDIT_PASTE: return IsValidCell(focusCell) && CanEditCell(focusCell) && GetClipboard().HasText();
    case ID_EDIT_SELECT_ALL: return selectionEnabled;
    default: return FALSE;
    }
}
