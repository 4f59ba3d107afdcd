#include "diary/diarygrid.h"

#include "platform/base/text_tidy.h"
#include "platform/controls/waitcursor.h"

const char16_t* const CDiaryGrid::kHeadings[kColumnCount] = {
    u"Record No.", u"Title", u"State", u"Starting Time", u"Expiring Time", u"Content", u"Remark", u"Weather"};

CDiaryGrid::CDiaryGrid() : CGridCtrl(0, 0, 0, 0) {}

CDiaryGrid::~CDiaryGrid() = default;

void CDiaryGrid::ClickFixedRow(CellCoord cell) {
    if (!IsValidCell(cell)) return;
    // Only one row is selected while this runs, and a Ctrl-saved selection
    // is not merged into a column selection; cleared on every way out.
    struct SingleRowWhileClicking {
        BOOL& flag;
        explicit SingleRowWhileClicking(BOOL& f) : flag(f) { flag = TRUE; }
        ~SingleRowWhileClicking() { flag = FALSE; }
    } single(singleRowSelection);

    if (!listMode) {
        mouseMode = cell.col < fixedColumnCount ? ModeSelectAll : ModeSelectColumns;
        ExtendSelection(cell);
        return;
    }
    if (!sortOnHeaderClick) return;
    // The entry row takes no part in the sort and comes back last.
    RemoveRow(rowCount - 1);
    CWaitCursor wait;
    NextSortOrder(cell.col);
    SortByColumn(sorting.sortColumn, sorting.sortAscending);
    SetRows(rowCount + 1);
    FormatEntryRow();
    Invalidate(TRUE);
}

void CDiaryGrid::CommitCellEdit(int row, int column, const CString& text) {
    if (text != GetCellText(row, column)) {
        MarkModified(TRUE, row, column);
        SetCellText(row, column, UpperCased(text));
    }
    // The rest concerns the focus cell's row, normally the one just edited.
    const CellCoord focus = focusCell;
    if (!IsValidCell(focus)) return;
    const bool empty = TrimWhiteSpace(GetCellText(focus.row, focus.col)).empty();
    const int last = rowCount - 1;
    if (empty) {
        // A row emptied is dropped; the entry row always stays.
        if (focus.row == last) return;
        RemoveRow(focus.row);
        Invalidate(TRUE);
        return;
    }
    if (focus.row == last) {
        SetRows(focus.row + 2);
        SetRowPixels(focus.row + 1, RowPixels(1));
        FormatEntryRow();
    }
    SetCellText(focus.row, 1, u"WAIT...");
    for (int c = 2; c < columnCount; ++c) SetCellText(focus.row, c, CString());
    if (focus.row == rowCount - 2) {
        // Ready for the next entry: the new entry row has the focus and is selected.
        ChangeFocusCell(focus.row + 1, 0);
        SelectRange(focus.row + 1, fixedColumnCount, focus.row + 1, columnCount - 1, FALSE);
    }
    Invalidate(TRUE);
}

void CDiaryGrid::FormatEntryRow() {
    const int last = rowCount - 1;
    if (last < 0) return;
    auto copyLook = [&](int column, int from) {
        SetCellBackColor(last, column, GetCellBackColor(1, from));
        SetCellTextColor(last, column, GetCellTextColor(1, from));
        SetCellFont(last, column, GetCellFont(1, from));
    };
    copyLook(0, 0);
    for (int c = 1; c < columnCount; ++c) {
        SetCellState(last, c, StateReadOnly);
        copyLook(c, 1);
    }
}
