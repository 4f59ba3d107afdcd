// Sorting the rows by the texts of one column.
//
// Texts compare by their 16-bit code units (case-sensitive, no locale), so
// upper case comes before lower case and "10" before "9". Rows of equal text
// keep their order: a user who sorts by "State" after "Title" keeps the titles
// in order within each state.
#include <algorithm>
#include <array>
#include <cstdint>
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

// The first eight code units of a text, packed so that comparing two packs
// compares those units in order (`high` first). Nearly all texts differ
// within them, so the sort orders these packs, held in one contiguous array,
// and reads whole texts again only for rows whose packs tie.
struct Lead {
    std::uint64_t high = 0, low = 0;
    bool operator==(const Lead&) const = default;
};

Lead LeadOf(const CCellData* cell, std::uint64_t flip) {
    char16_t units[8] = {};
    if (cell) cell->text.LeadingUnits(units);
    auto pack = [&](size_t from) {
        std::uint64_t bits = 0;
        for (size_t i = from; i < from + 4; ++i) bits = (bits << 16) | units[i];
        return bits ^ flip;
    };
    return Lead{pack(0), pack(4)};
}

struct SortKey {
    Lead lead;
    int offset;   // of the row from the start of the range
};

// Orders the keys by lead, stably, one byte at a time from the lowest: the
// work grows with the number of rows alone, where comparing sorts grow
// faster. Bytes that are the same in every key (the high bytes of Latin
// text) cost one counting pass and no moving.
void RadixSortByLead(std::vector<SortKey>& keys) {
    constexpr int kBytes = 16;
    // Byte b counts from the lowest byte of `low` to the highest of `high`.
    auto byteOf = [](const SortKey& k, int b) {
        return size_t(((b < 8 ? k.lead.low : k.lead.high) >> (8 * (b & 7))) & 0xFF);
    };
    std::vector<std::array<size_t, 256>> counts(kBytes);
    for (auto& c : counts) c.fill(0);
    for (const SortKey& k : keys)
        for (int b = 0; b < kBytes; ++b) ++counts[size_t(b)][byteOf(k, b)];
    std::vector<SortKey> spare(keys.size());
    for (int b = 0; b < kBytes; ++b) {
        std::array<size_t, 256>& count = counts[size_t(b)];
        if (std::find(count.begin(), count.end(), keys.size()) != count.end()) continue;
        size_t at = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = at;
            at += here;
        }
        for (const SortKey& k : keys) spare[count[byteOf(k, b)]++] = k;
        keys.swap(spare);
    }
}

}  // namespace

BOOL CGridCtrl::SortRowRange(int column, BOOL ascending, int low, int high) {
    if (column < 0 || column >= columnCount) return FALSE;
    if (high == -1) high = rowCount - 1;
    if (low < 0 || high >= rowCount || high <= low) return FALSE;

    const int n = high - low + 1;
    std::vector<SortKey> keys(n);
    // Descending is ascending on the complemented lead, which keeps rows of
    // equal lead in their order as well.
    const std::uint64_t flip = ascending ? 0 : ~std::uint64_t(0);
    for (int i = -kLeadIn; i < n; ++i) {
        PrefetchColumnAhead(column, low + i, low, low + n);
        if (i >= 0) keys[size_t(i)] = SortKey{LeadOf(CellAt(low + i, column), flip), i};
    }
    RadixSortByLead(keys);
    // Runs of equal lead are ordered by their whole texts, stably both ways.
    for (int first = 0; first < n;) {
        int last = first + 1;
        while (last < n && keys[last].lead == keys[first].lead) ++last;
        if (last - first > 1) {
            std::vector<std::pair<CString, int>> run;
            run.reserve(size_t(last - first));
            for (int k = first; k < last; ++k) run.emplace_back(GetCellText(low + keys[k].offset, column), keys[k].offset);
            auto less = [&](const auto& a, const auto& b) { return ascending ? a.first < b.first : b.first < a.first; };
            std::stable_sort(run.begin(), run.end(), less);
            for (int k = first; k < last; ++k) keys[k].offset = run[size_t(k - first)].second;
        }
        first = last;
    }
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
