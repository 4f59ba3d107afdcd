// Sorting the rows by the texts of one column.
//
// Texts compare by their 16-bit code units (case-sensitive, no locale), so
// upper case comes before lower case and "10" before "9". Rows of equal text
// keep their order: a user who sorts by "State" after "Title" keeps the titles
// in order within each state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
    bool LeadLess(const NarrowKey& o) const { return lead < o.lead; }
};

struct WideKey {
    Lead lead;
    std::uint32_t offset;
    // Byte b counts from the lowest byte of `low` to the highest of `high`.
    int Byte(int b) const { return int(((b < 8 ? lead.low : lead.high) >> (8 * (b & 7))) & 0xFF); }
    static constexpr int kBytes = 16;
    bool SameLead(const WideKey& o) const { return lead == o.lead; }
    bool LeadLess(const WideKey& o) const {
        return lead.high != o.lead.high ? lead.high < o.lead.high : lead.low < o.lead.low;
    }
};

template <class Key>
int TopByte(const Key& k) {
    return k.Byte(Key::kBytes - 1);
}

// How often each value of one key byte occurs in a run of keys.
using ByteCount = std::array<std::uint32_t, 256>;

template <class Key>
void InsertionSortByLead(Key* keys, size_t n) {
    for (size_t i = 1; i < n; ++i) {
        const Key k = keys[i];
        size_t j = i;
        for (; j > 0 && k.LeadLess(keys[j - 1]); --j) keys[j] = keys[j - 1];
        keys[j] = k;
    }
}

template <class Key>
void SortBucketByLead(Key* keys, Key* spare, size_t n, int b, const ByteCount* known = nullptr);

// Moves the keys, stably, into one bucket per value of byte b (`count`
// holds how many fall in each), then orders each bucket by the bytes below.
// The buckets land in `into`; `from` serves as their spare room.
template <class Key>
void SplitByByte(Key* from, Key* into, size_t n, int b, const ByteCount& count) {
    ByteCount at;
    std::uint32_t sum = 0;
    for (size_t v = 0; v < 256; ++v) {
        at[v] = sum;
        sum += count[v];
    }
    for (size_t i = 0; i < n; ++i) into[at[size_t(from[i].Byte(b))]++] = from[i];
    if (b == 0) return;
    // Each bucket's end is now in `at`.
    for (size_t v = 0, first = 0; v < 256; first = at[v], ++v)
        if (at[v] - first > 1) SortBucketByLead(into + first, from + first, at[v] - first, b - 1);
}

// Orders keys by lead, stably, from byte b down (the bytes above are the
// same throughout). The most significant byte that differs splits the keys
// into buckets, each bucket by its next byte, down to buckets small enough
// for insertion. Buckets soon fit the processor's cache, so at diary scale
// only the first split moves keys through memory, and the work grows with
// the number of rows alone, where comparing sorts grow faster. `known` is
// byte b's count when the caller already has it.
template <class Key>
void SortBucketByLead(Key* keys, Key* spare, size_t n, int b, const ByteCount* known) {
    constexpr size_t kInsertion = 32;
    for (; b >= 0; --b, known = nullptr) {
        if (n <= kInsertion) return InsertionSortByLead(keys, n);
        ByteCount count;
        if (known) {
            count = *known;
        } else {
            count.fill(0);
            for (size_t i = 0; i < n; ++i) ++count[size_t(keys[i].Byte(b))];
        }
        if (count[size_t(keys[0].Byte(b))] == n) continue;   // the same in every key
        SplitByByte(keys, spare, n, b, count);
        std::copy(spare, spare + n, keys);
        return;
    }
}

template <class Key>
void RadixSortByLead(std::vector<Key>& keys, const ByteCount& topCount) {
    std::vector<Key> spare(keys.size());
    SortBucketByLead(keys.data(), spare.data(), keys.size(), Key::kBytes - 1, &topCount);
}

// The rows' offsets in sorted order, from keys made with the lead
// complemented for descending order (which keeps rows of equal lead in
// their order as well).
template <class Key, class TextOf>
std::vector<int> SortedOrder(std::vector<Key>& keys, const ByteCount& topCount, BOOL ascending, TextOf textOf) {
    const int n = int(keys.size());
    RadixSortByLead(keys, topCount);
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
    ByteCount topCount{};   // of each key's most significant byte
    // Reads each row's key into `keys` in row order, fetching ahead; stops
    // at the first cell `keyOf` has no key for.
    auto gather = [&](auto& keys, bool readsTexts, auto keyOf) {
        for (int i = -kLeadIn; i < n; ++i) {
            PrefetchColumnAhead(column, low + i, low, low + n, readsTexts);
            if (i < 0) continue;
            if (!keyOf(CellAt(low + i, column), std::uint32_t(i), keys[size_t(i)])) return false;
            ++topCount[size_t(TopByte(keys[size_t(i)]))];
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
        order = SortedOrder(narrow, topCount, ascending, textOf);
    } else {
        narrow = {};
        topCount = {};
        std::vector<WideKey> wide(static_cast<size_t>(n));
        gather(wide, true, [&](const CCellData* cell, std::uint32_t i, WideKey& key) {
            const Lead lead = LeadOf(cell);
            key = WideKey{Lead{lead.high ^ flip, lead.low ^ flip}, i};
            return true;
        });
        order = SortedOrder(wide, topCount, ascending, textOf);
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
    for (int k = 0; k < n; ++k) rows[size_t(low + k)] = oldRows[size_t(order[size_t(k)])];
    std::vector<int> oldHeights(static_cast<size_t>(n));
    rowHeights.CopyOut(low, oldHeights);
    // Rows of one height (the diary's) leave the heights as they are.
    if (std::adjacent_find(oldHeights.begin(), oldHeights.end(), std::not_equal_to<>()) != oldHeights.end())
        for (int k = 0; k < n; ++k)
            if (const int height = oldHeights[size_t(order[size_t(k)])]; height != oldHeights[size_t(k)])
                rowHeights.set(low + k, height);

    const auto inRange = [&](const CellCoord& cell) { return cell.row >= low && cell.row < low + n; };
    if (selectedCells.empty() && savedSelection.empty() && !inRange(focusCell) && !inRange(selectionStartCell))
        return;
    std::vector<int> newIndex(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) newIndex[size_t(order[size_t(k)])] = k;
    auto follow = [&](CellCoord& cell) {
        if (inRange(cell)) cell.row = low + newIndex[size_t(cell.row - low)];
    };
    RemapSelection(follow);
    follow(focusCell);
    follow(selectionStartCell);
}
