// Focus, selection and the notifications the grid sends its owner.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "grid/gridctrl.h"

LRESULT CGridCtrl::SendCellNotify(int row, int column, int code) {
    if (!GetSafeHwnd()) return 0;
    GridCellNotify n;
    n.hdr.hwndFrom = GetSafeHwnd();
    n.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    n.hdr.code = UINT(code);
    n.row = row;
    n.column = column;
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (!target) return 0;
    return target->SendMessage(WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// The headings beside a cell: the fixed-row cells of its column when the
// column changed, the fixed-column cells of its row when the row changed.
void CGridCtrl::RepaintHeadings(CellCoord cell, bool rowChanged, bool columnChanged) {
    if (columnChanged)
        for (int r = 0; r < fixedRowCount; ++r) RepaintCell(r, cell.col);
    if (rowChanged)
        for (int c = 0; c < fixedColumnCount; ++c) RepaintCell(cell.row, c);
}

CellCoord CGridCtrl::ChangeFocusCell(int row, int column) {
    const CellCoord next(row, column);
    if (next == focusCell) return focusCell;
    const CellCoord old = focusCell;
    focusCell = next;
    const bool rowChanged = old.row != next.row;
    const bool columnChanged = old.col != next.col;
    if (IsValidCell(old)) {
        SendCellNotify(old.row, old.col, GVN_FOCUSLEAVING);
        SetCellState(old.row, old.col, GetCellState(old.row, old.col) & ~UINT(StateFocused));
        RepaintCell(old);
        RepaintHeadings(old, rowChanged, columnChanged);
    }
    if (IsValidCell(next)) {
        SetCellState(next.row, next.col, GetCellState(next.row, next.col) | StateFocused);
        RepaintCell(next);
        RepaintHeadings(next, rowChanged, columnChanged);
        SendCellNotify(next.row, next.col, GVN_FOCUSARRIVED);
    }
    return old;
}

void CGridCtrl::SelectRange(int minRow, int minColumn, int maxRow, int maxColumn, BOOL redrawNow) {
    if (!selectionEnabled) return;
    const CellBlock block{minRow, minColumn, maxRow, maxColumn};
    const bool valid = IsValidBlock(block);
    CDC* dc = redrawNow && GetSafeHwnd() ? GetDC() : nullptr;
    // Invalidating cell by cell stops once more cells changed than the view
    // holds: one invalidation of the window then covers them all, so
    // selecting every row of a long grid costs no geometry per cell. The view
    // is found only when a cell needs redrawing: clearing an empty selection
    // (every row added or removed does) needs no geometry at all.
    std::optional<size_t> inView;
    size_t invalidated = 0;
    auto redraw = [&](int r, int c) {
        if (redrawNow) {
            RepaintCell(r, c, dc);
            return;
        }
        if (!inView) {
            const CellBlock view = VisibleBlock();
            inView = size_t(view.maxRow - view.minRow + 1) * size_t(view.maxCol - view.minCol + 1);
        }
        if (invalidated++ < *inView) InvalidateCell(CellCoord(r, c));
    };

    // The cells' bits change here and the sets change as wholes: what a
    // SetCellState per cell would give, without an entry per cell, so that
    // selecting every row of a long grid stays one block.
    for (const auto& entry : selectedCells) {
        const CellCoord cell = entry.second;
        if (CCellData* data = CellAt(cell.row, cell.col)) data->state &= ~UINT(StateSelected);
        if (!valid || !block.Contains(cell.row, cell.col)) redraw(cell.row, cell.col);
    }
    // An entry whose cell had lost its bit (state written through SetCellInfo)
    // would otherwise stay for good and name a cell nobody selected.
    selectedCells.clear();
    if (!singleRowSelection && !savedSelection.empty()) {
        std::vector<CellCoord> gone;   // saved cells whose cell object is missing
        for (const auto& entry : savedSelection) {
            const CellCoord cell = entry.second;
            CCellData* data = CellAt(cell.row, cell.col);
            if (!data) {
                gone.push_back(cell);
                continue;
            }
            data->state |= StateSelected;
            redraw(cell.row, cell.col);
        }
        selectedCells = savedSelection;
        for (const CellCoord& cell : gone) selectedCells.erase(cell);
    }
    if (valid) {
        std::vector<CellCoord> gone;
        for (int r = minRow; r <= maxRow; ++r) {
            const CCellRow* row = rows[size_t(r)];
            for (int c = minColumn; c <= maxColumn; ++c) {
                CCellData* data = CellInRow(row, c);
                if (!data) {
                    gone.push_back(CellCoord(r, c));
                    continue;
                }
                if (data->state & StateSelected) continue;
                data->state |= StateSelected;
                redraw(r, c);
            }
        }
        selectedCells.InsertBlock(block);
        for (const CellCoord& cell : gone) selectedCells.erase(cell);
    }
    if (dc) ReleaseDC(dc);
    if (inView && invalidated > *inView && GetSafeHwnd()) Invalidate(TRUE);
}

void CGridCtrl::SelectEveryCell() {
    if (!selectionEnabled) return;
    SelectRange(fixedRowCount, fixedColumnCount, rowCount - 1, columnCount - 1, FALSE);
}

void CGridCtrl::ExtendSelection(CellCoord cell) {
    if (!selectionEnabled) return;
    const CellCoord a = selectionStartCell;
    switch (mouseMode) {
    case ModeSelectAll:
        SelectEveryCell();
        break;
    case ModeSelectColumns:
        if (!IsValidCell(cell) || cell.col < fixedColumnCount) return;
        SelectRange(fixedRowCount, std::min(a.col, cell.col), rowCount - 1, std::max(a.col, cell.col), FALSE);
        break;
    case ModeSelectRows: {
        if (!IsValidCell(cell) || cell.row < fixedRowCount) return;
        const bool single = listMode && singleRowSelection;
        const int lo = single ? cell.row : std::min(a.row, cell.row);
        const int hi = single ? cell.row : std::max(a.row, cell.row);
        SelectRange(lo, fixedColumnCount, hi, columnCount - 1, FALSE);
        break;
    }
    case ModeSelectCells:
        if (!IsValidCell(cell) || cell.row < fixedRowCount || cell.col < fixedColumnCount) return;
        SelectRange(std::min(a.row, cell.row), std::min(a.col, cell.col), std::max(a.row, cell.row),
                    std::max(a.col, cell.col), FALSE);
        break;
    default:
        break;
    }
}

CellBlock CGridCtrl::GetSelectionBounds() const {
    CellBlock b;
    if (selectedCells.Bounds(&b)) return b;
    return CellBlock{rowCount, columnCount, -1, -1};
}

// Selection entries name cells by position. When rows or columns are
// inserted, removed or reordered the cells move, so their entries move with
// them; otherwise the diary's Delete would act on records nobody selected.
void CGridCtrl::ShiftSelection(bool byRow, int at, int delta) {
    selectedCells.Shift(byRow, at, delta);
    savedSelection.Shift(byRow, at, delta);
}

void CGridCtrl::RemapSelection(const std::function<void(CellCoord&)>& move) {
    auto keep = [&](CellCoord& cell) {
        move(cell);
        return true;
    };
    selectedCells.Remap(keep);
    savedSelection.Remap(keep);
}

void CGridCtrl::ClearSelection() {
    SelectRange(-1, -1, -1, -1, FALSE);
    ChangeFocusCell(-1, -1);
}
