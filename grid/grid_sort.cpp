// Sorting the rows by the texts of one column.
//
// Texts compare by their 16-bit code units (case-sensitive, no locale), so
// upper case comes before lower case and "10" before "9". Rows of equal text
// keep their order: a user who sorts by "State" after "Title" keeps the titles
// in order within each state.
#include <algorithm>
#include <numeric>
#include <vector>

#include "grid/gridctrl.h"
#include "platform/win/user.h"

BOOL CGridCtrl::SortByColumn(int column, BOOL ascending) {
    ClearSelection();
    ChangeFocusCell(-1, -1);
    return SortRowRange(column, ascending, fixedRowCount, -1);
}

void CGridCtrl::NextSortOrder(int column) {
    if (column == sorting.sortColumn) {
        sorting.sortAscending = !sorting.sortAscending;
    } else {
        sorting.sortAscending = TRUE;
        sorting.sortColumn = column;
    }
}

BOOL CGridCtrl::SortRowRange(int column, BOOL ascending, int low, int high) {
    if (column < 0 || column >= columnCount) return FALSE;
    if (high == -1) high = rowCount - 1;
    if (low < 0 || high >= rowCount || high <= low) return FALSE;

    const int n = high - low + 1;
    std::vector<CString> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = GetCellText(low + i, column);
    std::vector<int> order(n);   // order[k]: the old offset of the row that lands at offset k
    std::iota(order.begin(), order.end(), 0);
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    MoveRows(low, order);
    return TRUE;
}

// Rows low + order[k] move to low + k with their cell objects (text, colours,
// font, format, state and data travel together) and their heights; the
// selection entries, the Ctrl-saved cells and the focus follow their cells.
void CGridCtrl::MoveRows(int low, const std::vector<int>& order) {
    const int n = int(order.size());
    std::vector<CCellRow*> moved(n);
    std::vector<int> heights(n);
    std::vector<int> newIndex(n);
    for (int k = 0; k < n; ++k) {
        moved[k] = rows[low + order[k]];
        heights[k] = rowHeights.at(low + order[k]);
        newIndex[order[k]] = k;
    }
    for (int k = 0; k < n; ++k) {
        rows[low + k] = moved[k];
        if (rowHeights.at(low + k) != heights[k]) rowHeights.set(low + k, heights[k]);
    }
    auto follow = [&](CellCoord& cell) {
        if (cell.row >= low && cell.row < low + n) cell.row = low + newIndex[cell.row - low];
    };
    RemapSelection(follow);
    follow(focusCell);
    follow(selectionStartCell);
}
