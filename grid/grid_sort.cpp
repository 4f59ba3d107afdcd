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

// Units up to 0xFF leave the high byte of each unit zero: the eight low
// bytes alone, in the same order, compare as the whole pack does.
bool IsNarrow(const Lead& lead) {
    return ((lead.high | lead.low) & 0xFF00FF00FF00FF00ull) == 0;
}

std::uint64_t NarrowOf(const Lead& lead) {
    auto squeeze = [](std::uint64_t four) {
        return ((four >> 24) & 0xFF000000) | ((four >> 16) & 0xFF0000) | ((four >> 8) & 0xFF00) | (four & 0xFF);
    };
    return (squeeze(lead.high) << 32) | squeeze(lead.low);
}

// A key and the offset of its row from the start of the range. Texts of
// one byte per unit (nearly every diary column) sort on half-size keys: at
// diary scale the two arrays of a pass then stay in the processor's cache.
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

// Orders the keys by lead, stably, one byte at a time from the lowest: the
// work grows with the number of rows alone, where comparing sorts grow
// faster. Bytes that are the same in every key (the high bytes of Latin
// text) cost one counting pass and no moving.
template <class Key>
void RadixSortByLead(std::vector<Key>& keys) {
    constexpr int kBytes = Key::kBytes;
    std::vector<std::array<std::uint32_t, 256>> counts(kBytes);
    for (auto& c : counts) c.fill(0);
    for (const Key& k : keys)
        for (int b = 0; b < kBytes; ++b) ++counts[size_t(b)][size_t(k.Byte(b))];
    std::vector<Key> spare(keys.size());
    for (int b = 0; b < kBytes; ++b) {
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

// The rows' offsets in sorted order. Descending is ascending on the
// complemented lead, which keeps rows of equal lead in their order as well.
template <class Key, class Make, class TextOf>
std::vector<int> SortedOrder(const std::vector<Lead>& leads, BOOL ascending, Make make, TextOf textOf) {
    const int n = int(leads.size());
    std::vector<Key> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) keys[size_t(i)] = make(leads[size_t(i)], std::uint32_t(i));
    RadixSortByLead(keys);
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
    std::vector<Lead> leads(static_cast<size_t>(n));
    bool narrow = true;
    for (int i = -kLeadIn; i < n; ++i) {
        PrefetchColumnAhead(column, low + i, low, low + n);
        if (i < 0) continue;
        leads[size_t(i)] = LeadOf(CellAt(low + i, column));
        narrow = narrow && IsNarrow(leads[size_t(i)]);
    }
    const std::uint64_t flip = ascending ? 0 : ~std::uint64_t(0);
    const auto textOf = [&](int offset) { return GetCellText(low + offset, column); };
    const auto narrowKey = [&](const Lead& l, std::uint32_t i) { return NarrowKey{NarrowOf(l) ^ flip, i}; };
    const auto wideKey = [&](const Lead& l, std::uint32_t i) { return WideKey{Lead{l.high ^ flip, l.low ^ flip}, i}; };
    const std::vector<int> order = narrow ? SortedOrder<NarrowKey>(leads, ascending, narrowKey, textOf)
                                          : SortedOrder<WideKey>(leads, ascending, wideKey, textOf);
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
