// Sorting the rows by the texts of one column.
//
// Texts compare by their 16-bit code units (case-sensitive, no locale), so
// upper case comes before lower case and "10" before "9". Rows of equal text
// keep their order: a user who sorts by "State" after "Title" keeps the titles
// in order within each state.
#include <algorithm>
#include <cstdint>
#include <string_view>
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

namespace {

// The first four code units of a text, packed so that comparing two packs
// compares those units in order. Most texts differ within them, so the sort
// mostly compares these in one contiguous array instead of reaching for
// texts scattered over the heap; equal packs fall back to the whole texts.
std::uint64_t LeadingUnits(const CString& text) {
    std::uint64_t pack = 0;
    for (size_t i = 0; i < 4; ++i) pack = (pack << 16) | (i < text.size() ? text[i] : 0);
    return pack;
}

struct SortKey {
    std::uint64_t lead;
    int offset;   // of the row from the start of the range
};

}  // namespace

BOOL CGridCtrl::SortRowRange(int column, BOOL ascending, int low, int high) {
    if (column < 0 || column >= columnCount) return FALSE;
    if (high == -1) high = rowCount - 1;
    if (low < 0 || high >= rowCount || high <= low) return FALSE;

    const int n = high - low + 1;
    // The texts side by side in one buffer: the sort reads them only when
    // leading units tie, and one block frees at once.
    std::u16string buffer;
    std::vector<size_t> start(n + 1);
    std::vector<SortKey> keys(n);
    // Each text hangs at the end of a chain (row, its cell list, the cell,
    // the text); fetching each link a few rows ahead of the one read lets
    // the chains load side by side.
    auto prefetch = [&](int r) {
        if (r + 48 <= high) __builtin_prefetch(rows[r + 48]);
        if (r + 32 <= high && rows[r + 32]) __builtin_prefetch(rows[r + 32]->data() + column);
        if (const CCellData* cell = r + 16 <= high ? CellAt(r + 16, column) : nullptr) __builtin_prefetch(cell);
        if (const CCellData* cell = r + 8 <= high ? CellAt(r + 8, column) : nullptr) cell->text.Prefetch();
    };
    for (int i = 0; i < n; ++i) {
        prefetch(low + i);
        const CString text = GetCellText(low + i, column);
        keys[i] = SortKey{LeadingUnits(text), i};
        start[i] = buffer.size();
        buffer += text;
    }
    start[n] = buffer.size();
    auto text = [&](int offset) {
        return std::u16string_view(buffer).substr(start[offset], start[offset + 1] - start[offset]);
    };
    auto less = [&](const SortKey& a, const SortKey& b) {
        if (a.lead != b.lead) return a.lead < b.lead;
        return text(a.offset) < text(b.offset);
    };
    // Stable both ways: rows of equal text keep their order.
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(), less);
    else
        std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) { return less(b, a); });
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k) order[k] = keys[k].offset;
    MoveRows(low, order);
    return TRUE;
}

// Rows low + order[k] move to low + k with their cell objects (text, colours,
// font, format, state and data travel together) and their heights; the
// selection entries, the Ctrl-saved cells and the focus follow their cells.
void CGridCtrl::MoveRows(int low, const std::vector<int>& order) {
    const int n = int(order.size());
    // Read the old rows and heights in order once, then place them: the
    // permutation's reads stay in these small arrays.
    std::vector<CCellRow*> oldRows(rows.begin() + low, rows.begin() + low + n);
    std::vector<int> oldHeights(n);
    for (int i = 0; i < n; ++i) oldHeights[i] = rowHeights.at(low + i);
    std::vector<int> newIndex(n);
    for (int k = 0; k < n; ++k) {
        const int from = order[k];
        rows[low + k] = oldRows[from];
        if (oldHeights[from] != oldHeights[k]) rowHeights.set(low + k, oldHeights[from]);
        newIndex[from] = k;
    }
    auto follow = [&](CellCoord& cell) {
        if (cell.row >= low && cell.row < low + n) cell.row = low + newIndex[cell.row - low];
    };
    RemapSelection(follow);
    follow(focusCell);
    follow(selectionStartCell);
}
