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

Lead LeadOf(const CCellData* cell) {
    char16_t units[8] = {};
    if (cell) cell->text.LeadingUnits(units);
    auto pack = [&](size_t from) {
        std::uint64_t bits = 0;
        for (size_t i = from; i < from + 4; ++i) bits = (bits << 16) | units[i];
        return bits;
    };
    return Lead{pack(0), pack(4)};
}

// A key and the offset of its row from the start of the range. Texts whose
// first eight units fit in a byte each (nearly every diary column) sort on
// half-size keys, read from beside the text without fetching it: at diary
// scale the two arrays of a pass then stay in the processor's cache.
struct __attribute__((packed)) NarrowKey {
    std::uint64_t lead;
    std::uint32_t offset;
    int Byte(int b) const { return int((lead >> (8 * b)) & 0xFF); }
    static constexpr int kBytes = 8;
    bool SameLead(const NarrowKey& o) const { return lead == o.lead; }
};

struct WideKey {
    Lead lead;
    std::uint32_t offset;
    // Byte b counts from the lowest byte of `low` to the highest of `high`.
    int Byte(int b) const { return int(((b < 8 ? lead.low : lead.high) >> (8 * (b & 7))) & 0xFF); }
    static constexpr int kBytes = 16;
    bool SameLead(const WideKey& o) const { return lead == o.lead; }
};

// How often each value of each key byte occurs: the radix sort's counts.
using ByteCounts = std::array<std::array<std::uint32_t, 256>, 16>;

template <class Key>
void CountBytes(const Key& k, ByteCounts& counts) {
    for (int b = 0; b < Key::kBytes; ++b) ++counts[size_t(b)][size_t(k.Byte(b))];
}

// Orders the keys by lead, stably, one byte at a time from the lowest: the
// work grows with the number of rows alone, where comparing sorts grow
// faster. Bytes that are the same in every key (the high bytes of Latin
// text) cost no moving.
template <class Key>
void RadixSortByLead(std::vector<Key>& keys, ByteCounts& counts) {
    std::vector<Key> spare(keys.size());
    for (int b = 0; b < Key::kBytes; ++b) {
        std::array<std::uint32_t, 256>& count = counts[size_t(b)];
        if (std::find(count.begin(), count.end(), keys.size()) != count.end()) continue;
        std::uint32_t at = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = at;
            at += here;
        }
        for (const Key& k : keys) spare[count[size_t(k.Byte(b))]++] = k;
        keys.swap(spare);
    }
}

// The rows' offsets in sorted order, from keys made with the lead
// complemented for descending order (which keeps rows of equal lead in
// their order as well).
template <class Key, class TextOf>
std::vector<int> SortedOrder(std::vector<Key>& keys, ByteCounts& counts, BOOL ascending, TextOf textOf) {
    const int n = int(keys.size());
    RadixSortByLead(keys, counts);
    // Runs of equal lead are ordered by their whole texts, stably both ways.
    for (int first = 0; first < n;) {
        int last = first + 1;
        while (last < n && keys[size_t(last)].SameLead(keys[size_t(first)])) ++last;
        if (last - first > 1) {
            std::vector<std::pair<CString, int>> run;
            run.reserve(size_t(last - first));
            for (int k = first; k < last; ++k)
                run.emplace_back(textOf(int(keys[size_t(k)].offset)), int(keys[size_t(k)].offset));
            auto less = [&](const auto& a, const auto& b) { return ascending ? a.first < b.first : b.first < a.first; };
            std::stable_sort(run.begin(), run.end(), less);
            for (int k = first; k < last; ++k) keys[size_t(k)].offset = std::uint32_t(run[size_t(k - first)].second);
        }
        first = last;
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[size_t(k)] = int(keys[size_t(k)].offset);
    return order;
}

}  // namespace

BOOL CGridCtrl::SortRowRange(int column, BOOL ascending, int low, int high) {
    if (column < 0 || column >= columnCount) return FALSE;
    if (high == -1) high = rowCount - 1;
    if (low < 0 || high >= rowCount || high <= low) return FALSE;

    const int n = high - low + 1;
    const auto textOf = [&](int offset) { return GetCellText(low + offset, column); };
    const std::uint64_t flip = ascending ? 0 : ~std::uint64_t(0);
    ByteCounts counts{};
    // Reads each row's key into `keys` in row order, fetching ahead; stops
    // at the first cell `keyOf` has no key for.
    auto gather = [&](auto& keys, bool readsTexts, auto keyOf) {
        for (int i = -kLeadIn; i < n; ++i) {
            PrefetchColumnAhead(column, low + i, low, low + n, readsTexts);
            if (i < 0) continue;
            if (!keyOf(CellAt(low + i, column), std::uint32_t(i), keys[size_t(i)])) return false;
            CountBytes(keys[size_t(i)], counts);
        }
        return true;
    };
    // Nearly always every lead is narrow and kept beside its text: the pass
    // then reads rows and cells only.
    std::vector<NarrowKey> narrow(static_cast<size_t>(n));
    const bool allNarrow = gather(narrow, false, [&](const CCellData* cell, std::uint32_t i, NarrowKey& key) {
        std::uint64_t lead = 0;
        if (cell && !cell->text.NarrowLead(lead)) return false;
        key = NarrowKey{lead ^ flip, i};
        return true;
    });
    std::vector<int> order;
    if (allNarrow) {
        order = SortedOrder(narrow, counts, ascending, textOf);
    } else {
        narrow = {};
        counts = {};
        std::vector<WideKey> wide(static_cast<size_t>(n));
        gather(wide, true, [&](const CCellData* cell, std::uint32_t i, WideKey& key) {
            const Lead lead = LeadOf(cell);
            key = WideKey{Lead{lead.high ^ flip, lead.low ^ flip}, i};
            return true;
        });
        order = SortedOrder(wide, counts, ascending, textOf);
    }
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
    rowHeights.CopyOut(low, oldHeights);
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
