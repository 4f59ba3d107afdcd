// The grid's cell model: the cell pool, counts, insertion and removal, and
// the cell accessors.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "grid/bigblocks.h"
#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/shell/settings.h"
#include "platform/win/user.h"

// ---------------------------------------------------------------- cell pool
// Cells of the grid's own type come from fixed-size slots; freed slots are
// reused. When the last cell goes, the slots are handed out again in address
// order, so a grid filled anew walks its memory in order rather than in the
// order the old cells were freed. Single UI thread, so no locking. Subclasses
// of other sizes use the ordinary heap.
namespace {

struct CellPool {
    struct Slot { Slot* next; };
    Slot* free = nullptr;
    size_t freeListSlots = 0;
    size_t slotSize = 0;
    size_t live = 0;
    std::vector<char*> blocks;
    size_t bumpBlock = 0;   // slots before (bumpBlock, bumpIndex) have been handed out
    size_t bumpIndex = 0;

    void* take(size_t size) {
        ++live;
        if (free) {
            Slot* s = free;
            free = s->next;
            if (free) __builtin_prefetch(free);   // its link is read at the next take
            --freeListSlots;
            return s;
        }
        slotSize = size;
        if (bumpIndex == PerBlock()) {
            ++bumpBlock;
            bumpIndex = 0;
        }
        if (bumpBlock == blocks.size()) blocks.push_back(static_cast<char*>(gridmem::AllocateBigBlock()));
        return blocks[bumpBlock] + bumpIndex++ * size;
    }
    void give(void* p) {
        if (--live == 0) {
            free = nullptr;
            freeListSlots = 0;
            bumpBlock = bumpIndex = 0;
            return;
        }
        Slot* s = static_cast<Slot*>(p);
        s->next = free;
        free = s;
        ++freeListSlots;
    }
    size_t PerBlock() const { return gridmem::kBigBlockBytes / slotSize; }
    size_t freeBytes() const {
        if (!slotSize) return 0;
        const size_t handedOut = bumpBlock * PerBlock() + bumpIndex;
        return (freeListSlots + blocks.size() * PerBlock() - handedOut) * slotSize;
    }
};

CellPool& Pool() {
    static CellPool* pool = new CellPool();   // lives for the whole run: cells may outlive statics
    return *pool;
}

}  // namespace

constexpr bool kPoolCells = !gridmem::kSanitized;

void* CCellData::operator new(std::size_t size) {
    if (!kPoolCells || size != sizeof(CCellData)) return ::operator new(size);
    return Pool().take(size);
}

void CCellData::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!kPoolCells || size != sizeof(CCellData)) {
        ::operator delete(p);
        return;
    }
    Pool().give(p);
}

size_t CCellData::PoolFreeBytes() {
    return Pool().freeBytes();
}

// ---------------------------------------------------------------- counts
void CGridCtrl::DestroyCell(CCellData* cell, int row, int column) {
    if (!cell) return;
    ClearCell(cell, row, column);
    delete cell;
}

void CGridCtrl::PrefetchRowsAhead(int row, int step, bool texts) const {
    const int n = int(rows.size());
    auto rowAt = [&](int r) { return r >= 0 && r < n ? rows[size_t(r)] : nullptr; };
    if (const CCellRow* far = rowAt(row + 3 * step)) __builtin_prefetch(far);
    if (const CCellRow* near = rowAt(row + 2 * step))
        for (const CCellData* cell : *near) __builtin_prefetch(cell);
    if (!texts) return;
    if (const CCellRow* next = rowAt(row + step))
        for (const CCellData* cell : *next)
            if (cell) cell->text.Prefetch();
}

// A text hangs at the end of a chain (the row, the cell, the text), and at
// diary scale each link is a trip to memory. A pass down a column asks, at
// each row, for one link of each of three rows further on: the row object
// far ahead, the cell of a row whose object was asked for a while ago, the
// text of a row whose cell was. No link is read before it has had time to
// arrive, and the trips of many rows overlap.
void CGridCtrl::PrefetchColumnAhead(int column, int row, int first, int end, bool texts) const {
    constexpr int kAhead = kFetchAhead;
    auto cellAt = [&](int r) { return r >= first && r < end ? CellInRow(rows[size_t(r)], column) : nullptr; };
    // The row object's first line, and the one holding the column's slot.
    const int farRow = row + 3 * kAhead;
    if (const CCellRow* far = farRow >= first && farRow < end ? rows[size_t(farRow)] : nullptr) {
        __builtin_prefetch(far);
        __builtin_prefetch(far->SlotAddress(size_t(column)));
    }
    if (const CCellData* cell = cellAt(row + 2 * kAhead)) __builtin_prefetch(cell);
    if (!texts) return;
    if (const CCellData* cell = cellAt(row + kAhead)) cell->text.Prefetch();
}

void CGridCtrl::DestroyRow(CCellRow* row, int rowIndex) {
    if (!row) return;
    // A cell's slot is emptied once it is gone, so a ClearCell of a later
    // cell never reaches it.
    for (int c = 0; c < int(row->size()); ++c) {
        DestroyCell((*row)[c], rowIndex, c);
        (*row)[c] = nullptr;
    }
    delete row;
}

void CGridCtrl::ForEachCell(const std::function<void(CCellData*, int, int)>& fn) {
    for (int r = 0; r < int(rows.size()); ++r) {
        CCellRow* row = rows[r];
        if (!row) continue;
        for (int c = 0; c < int(row->size()); ++c)
            if ((*row)[c]) fn((*row)[c], r, c);
    }
}

BOOL CGridCtrl::SetRows(int n) {
    if (n < 0) n = 0;
    if (n == rowCount) return TRUE;
    if (n < fixedRowCount) fixedRowCount = n;
    if (focusCell.row >= n) ChangeFocusCell(-1, -1);
    const int old = rowCount;
    if (n < old) {
        for (int r = n; r < old; ++r) {
            DestroyRow(rows[r], r);
            rows[r] = nullptr;
        }
        ShiftSelection(true, n, n - old);
    }
    rowCount = n;
    rows.resize(n, nullptr);
    rowHeights.resize(n, defaultRowHeight);
    for (int r = old; r < n; ++r) {
        CCellRow* row = new CCellRow(columnCount, nullptr);
        rows[r] = row;
        for (int c = 0; c < columnCount; ++c) (*row)[c] = NewCell(r, c);
    }
    if (GetSafeHwnd() && redrawEnabled) {
        UpdateScrollBars();
        Invalidate(TRUE);
    }
    return TRUE;
}

BOOL CGridCtrl::SetColumns(int n) {
    if (n < 0) n = 0;
    if (n == columnCount) return TRUE;
    if (n < fixedColumnCount) fixedColumnCount = n;
    if (focusCell.col >= n) ChangeFocusCell(-1, -1);
    const int old = columnCount;
    if (n < old) {
        for (int r = 0; r < int(rows.size()); ++r) {
            CCellRow* row = rows[r];
            if (!row) continue;
            for (int c = n; c < int(row->size()); ++c) {
                DestroyCell((*row)[c], r, c);
                (*row)[c] = nullptr;
            }
        }
        ShiftSelection(false, n, n - old);
    }
    columnCount = n;
    columnWidths.resize(n, defaultColumnWidth);
    for (CCellRow* row : rows)
        if (row) row->resize(n, nullptr);
    if (n > old) {
        for (int r = 0; r < int(rows.size()); ++r) {
            CCellRow* row = rows[r];
            if (!row) continue;
            for (int c = old; c < n; ++c) (*row)[c] = NewCell(r, c);
        }
    }
    if (GetSafeHwnd() && redrawEnabled) {
        UpdateScrollBars();
        Invalidate(TRUE);
    }
    return TRUE;
}

BOOL CGridCtrl::SetFixedRows(int n) {
    if (n < 0) n = 0;
    if (rowCount < n && !SetRows(n)) return FALSE;
    if (focusCell.row >= 0 && focusCell.row < n) ChangeFocusCell(-1, -1);
    fixedRowCount = n;
    if (GetSafeHwnd() && redrawEnabled) Invalidate(TRUE);
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumns(int n) {
    if (n < 0) n = 0;
    if (columnCount < n && !SetColumns(n)) return FALSE;
    if (focusCell.col >= 0 && focusCell.col < n) ChangeFocusCell(-1, -1);
    fixedColumnCount = n;
    if (GetSafeHwnd() && redrawEnabled) Invalidate(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- insertion and removal
int CGridCtrl::AddColumn(const CString& heading, UINT format, int index) {
    if (index >= 0 && index >= columnCount) return -1;
    ClearSelection();
    if (rowCount < 1) SetRows(1);
    const bool append = index < 0;
    if (append) index = columnCount;
    columnWidths.insert(index, 0);
    for (int r = 0; r < int(rows.size()); ++r) {
        CCellRow* row = rows[r];
        if (!row) return -1;
        row->insert(row->begin() + index, nullptr);
        (*row)[index] = NewCell(r, index);
    }
    ++columnCount;
    if (!append) ShiftSelection(false, index, 1);
    SetCellText(0, index, heading);
    for (int r = 0; r < rowCount; ++r) SetCellFormat(r, index, format);
    SetColumnPixels(index, MeasureHeading(heading, TRUE).cx);
    if (focusCell.col != -1 && index < focusCell.col) ++focusCell.col;
    UpdateScrollBars();
    return index;
}

int CGridCtrl::AddRow(const CString& heading, int index) {
    if (index >= 0 && index >= rowCount) return -1;
    ClearSelection();
    if (columnCount <= 0) SetColumns(1);
    const bool append = index < 0;
    if (append) index = rowCount;
    rowHeights.insert(index, 0);
    CCellRow* row = new CCellRow(columnCount, nullptr);
    rows.insert(rows.begin() + index, row);
    ++rowCount;
    if (!append) ShiftSelection(true, index, 1);
    for (int c = 0; c < columnCount; ++c) (*row)[c] = NewCell(index, c);
    SetCellText(index, 0, heading);
    SetRowPixels(index, MeasureHeading(heading, TRUE).cy);
    if (focusCell.row != -1 && index < focusCell.row) ++focusCell.row;
    UpdateScrollBars();
    return index;
}

BOOL CGridCtrl::RemoveColumn(int column) {
    if (column < 0 || column >= columnCount) return FALSE;
    ClearSelection();
    for (int r = 0; r < int(rows.size()); ++r) {
        CCellRow* row = rows[r];
        if (!row) return FALSE;
        if (column < int(row->size())) {
            DestroyCell((*row)[column], r, column);
            row->erase(row->begin() + column);
        }
    }
    columnWidths.erase(column);
    --columnCount;
    ShiftSelection(false, column, -1);
    if (column < fixedColumnCount) --fixedColumnCount;
    if (column == focusCell.col) focusCell = CellCoord();
    else if (column < focusCell.col) --focusCell.col;
    UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrl::RemoveRow(int row) {
    if (row < 0 || row >= rowCount) return FALSE;
    if (!rows[row]) return FALSE;
    ClearSelection();
    // The diary removes the same row again and again: the rows that will
    // move up into this one are on their way meanwhile. Freeing a text does
    // not read it.
    PrefetchRowsAhead(row, 2, false);
    DestroyRow(rows[row], row);
    rows.erase(rows.begin() + row);
    rowHeights.erase(row);
    --rowCount;
    ShiftSelection(true, row, -1);
    if (row < fixedRowCount) --fixedRowCount;
    if (row == focusCell.row) focusCell = CellCoord();
    else if (row < focusCell.row) --focusCell.row;
    UpdateScrollBars();
    return TRUE;
}

BOOL CGridCtrl::RemoveAllCells() {
    ClearSelection();
    columnWidths.clear();
    rowHeights.clear();
    for (int r = 0; r < int(rows.size()); ++r) {
        DestroyRow(rows[r], r);
        rows[r] = nullptr;
    }
    rows.clear();
    ShiftSelection(true, 0, -rowCount);
    focusCell = CellCoord();
    rowCount = fixedRowCount = columnCount = fixedColumnCount = 0;
    UpdateScrollBars();
    return TRUE;
}

// ---------------------------------------------------------------- cells
CCellData* CGridCtrl::CellAt(int row, int column) const {
    if (!IsValidCell(row, column)) return nullptr;
    return CellInRow(rows[size_t(row)], column);
}

CCellData* CGridCtrl::NewCell(int row, int column) {
    CCellData* cell = new CCellData();
    if (row >= 1 && column < columnCount) cell->format = GetCellFormat(row - 1, column);
    cell->font = m_fonts.Intern(logFont);
    return cell;
}

void CGridCtrl::ClearCell(CCellData* cell, int row, int column) {
    if (!cell) return;
    SetCellState(row, column, 0);
    cell->text.clear();
}

BOOL CGridCtrl::IsValidBlock(const CellBlock& b) const {
    return b.minRow >= 0 && b.minCol >= 0 && b.maxRow >= 0 && b.maxCol >= 0 && b.maxRow < rowCount &&
           b.maxCol < columnCount && b.maxRow >= b.minRow && b.maxCol >= b.minCol;
}

CString CGridCtrl::GetCellText(int row, int column) {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->text.str() : CString();
}

BOOL CGridCtrl::GetCellInfo(GridItemInfo* info) {
    if (!info) return FALSE;
    CCellData* cell = CellAt(info->row, info->column);
    if (!cell) return FALSE;
    const UINT m = info->mask;
    if (m & MaskText) info->text = GetCellText(info->row, info->column);
    if (m & MaskData) info->lParam = cell->lParam;
    if (m & MaskImage) info->image = cell->image;
    if (m & MaskState) info->state = cell->state;
    if (m & MaskFormat) info->format = cell->format;
    if (m & MaskBackColor) info->backColor = cell->backColor;
    if (m & MaskTextColor) info->textColor = cell->textColor;
    if (m & MaskFont) info->font = m_fonts.At(cell->font);
    return TRUE;
}

BOOL CGridCtrl::SetCellInfo(const GridItemInfo* info) {
    if (!info) return FALSE;
    CCellData* cell = CellAt(info->row, info->column);
    if (!cell) return FALSE;
    const UINT m = info->mask;
    if (m & (MaskText | MaskImage | MaskFont)) cell->ForgetMeasure();
    if (m & MaskText) cell->text.assign(info->text);
    if (m & MaskData) cell->lParam = info->lParam;
    if (m & MaskImage) cell->image = info->image;
    if (m & MaskState) cell->state = info->state;
    if (m & MaskFormat) cell->format = info->format;
    if (m & MaskBackColor) cell->backColor = info->backColor;
    if (m & MaskTextColor) cell->textColor = info->textColor;
    if (m & MaskFont) cell->font = m_fonts.Intern(info->font);
    return TRUE;
}

BOOL CGridCtrl::SetCellText(int row, int column, const CString& text) {
    CCellData* cell = CellAt(row, column);
    if (!cell) return FALSE;
    cell->text.assign(text);
    cell->ForgetMeasure();
    return TRUE;
}

int CGridCtrl::GetCellImage(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->image : -1;
}

UINT CGridCtrl::GetCellState(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->state : 0;
}

BOOL CGridCtrl::SetCellState(int row, int column, UINT state) {
    CCellData* cell = CellAt(row, column);
    if (!cell) return FALSE;
    const bool was = cell->state & StateSelected;
    const bool now = state & StateSelected;
    if (was && !now) selectedCells.erase(MakeCellKey(row, column));
    else if (!was && now) selectedCells.insert(CellCoord(row, column));
    cell->state = state;
    return TRUE;
}

UINT CGridCtrl::GetCellFormat(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->format : 0;
}

BOOL CGridCtrl::SetCellFormat(int row, int column, UINT format) {
    CCellData* cell = CellAt(row, column);
    if (!cell) return FALSE;
    cell->format = format;
    return TRUE;
}

COLORREF CGridCtrl::GetCellBackColor(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->backColor : 0;
}

BOOL CGridCtrl::SetCellBackColor(int row, int column, COLORREF color) {
    CCellData* cell = CellAt(row, column);
    if (!cell) return FALSE;
    cell->backColor = color;
    return TRUE;
}

COLORREF CGridCtrl::GetCellTextColor(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? cell->textColor : 0;
}

BOOL CGridCtrl::SetCellTextColor(int row, int column, COLORREF color) {
    CCellData* cell = CellAt(row, column);
    if (!cell) return FALSE;
    cell->textColor = color;
    return TRUE;
}

const LOGFONT* CGridCtrl::GetCellFont(int row, int column) const {
    const CCellData* cell = CellAt(row, column);
    return cell ? &m_fonts.At(cell->font) : &logFont;
}

BOOL CGridCtrl::SetCellFont(int row, int column, const LOGFONT* font) {
    CCellData* cell = CellAt(row, column);
    if (!cell || !font) return FALSE;
    cell->font = m_fonts.Intern(*font);
    cell->ForgetMeasure();
    return TRUE;
}

void CGridCtrl::MarkModified(BOOL modified, int row, int column) {
    if (row > 0 && column > 0) {
        const UINT state = GetCellState(row, column);
        if (modified) {
            SetCellState(row, column, state | StateModified);
            gridModified = TRUE;
        } else {
            SetCellState(row, column, state & ~UINT(StateModified));
        }
    } else {
        gridModified = modified;
    }
    if (!gridModified)
        ForEachCell([](CCellData* cell, int, int) { cell->state &= ~UINT(StateModified); });
}

BOOL CGridCtrl::CanEditCell(int row, int column) const {
    return editingEnabled && !(GetCellState(row, column) & StateReadOnly);
}
