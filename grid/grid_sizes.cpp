/*
 * Keeps the sizes in chunks of a few hundred values, each with its own sum, plus an index of each
 * chunk's first position and the running sum before it, extended lazily. Edits touch one chunk, or
 * the tail for resize, then cut the index back to the first chunk they changed. Lookups extend the
 * index only as far as the position or sum they seek. locate resolves positions; prefix and
 * lowerBoundPrefix resolve sums.
 */
#include "grid/grid_sizes.h"

#include <algorithm>

// Fills entries m_valid through entry, each from the one before it by adding the previous chunk's
// length and sum. Entries already valid are not recomputed. With chunk lengths 3 and 4, the starts
// become 0, 3, 7.
void CSizeList::extend(int entry) const {
    const int chunks = int(m_chunks.size());
    entry = std::min(entry, chunks);
    if (int(m_starts.size()) != chunks + 1) {
        m_starts.resize(chunks + 1);
        m_sums.resize(chunks + 1);
    }
    m_starts[0] = 0;
    m_sums[0] = 0;
    if (m_valid < 1) m_valid = 1;
    for (int k = m_valid; k <= entry; ++k) {
        m_starts[k] = m_starts[k - 1] + int(m_chunks[k - 1].values.size());
        m_sums[k] = m_sums[k - 1] + m_chunks[k - 1].sum;
    }
    if (entry + 1 > m_valid) m_valid = entry + 1;
}

void CSizeList::locate(int i, int* chunk, int* offset) const {
    const int chunks = int(m_chunks.size());
    // Extend the index until it reaches past i, then search what is valid.
    while (m_valid <= chunks && (m_valid == 1 || m_starts[m_valid - 1] <= i)) extend(m_valid);
    auto end = m_starts.begin() + m_valid;
    auto it = std::upper_bound(m_starts.begin(), end, i);
    // The last valid start not above i names the chunk. With starts 0, 3, 7, i = 5 stops
    // upper_bound at 7, giving chunk 1, offset 2. An i equal to the size lands at the last chunk's
    // end.
    int k = int(it - m_starts.begin()) - 1;
    k = std::clamp(k, 0, chunks - 1);
    *chunk = k;
    *offset = i - m_starts[k];
}

int CSizeList::at(int i) const {
    int k, o;
    locate(i, &k, &o);
    return m_chunks[k].values[o];
}

void CSizeList::CopyOut(int first, std::vector<int>& out) const {
    if (out.empty()) return;
    int k, o;
    locate(first, &k, &o);
    // After the first chunk, each copy starts at offset 0. first + out.size() must not exceed
    // size().
    for (size_t filled = 0; filled < out.size(); ++k, o = 0) {
        const std::vector<int>& values = m_chunks[size_t(k)].values;
        const size_t take = std::min(out.size() - filled, values.size() - size_t(o));
        std::copy_n(values.begin() + o, take, out.begin() + std::ptrdiff_t(filled));
        filled += take;
    }
}

void CSizeList::set(int i, int value) {
    int k, o;
    locate(i, &k, &o);
    int& slot = m_chunks[k].values[o];
    // The chunk sum and the total move by the difference, so no chunk is summed again. Only the
    // index entries after chunk k now hold stale sums.
    m_chunks[k].sum += value - slot;
    m_total += value - slot;
    slot = value;
    invalidateAfter(k);
}

void CSizeList::insert(int i, int value) {
    if (m_chunks.empty()) m_chunks.emplace_back();
    int k, o;
    // Appending goes to the end of the last chunk without a search. An empty list first gets one
    // chunk to hold the value.
    if (i >= m_count) {
        k = int(m_chunks.size()) - 1;
        o = int(m_chunks[k].values.size());
    } else {
        locate(i, &k, &o);
    }
    Chunk& c = m_chunks[k];
    c.values.insert(c.values.begin() + o, value);
    c.sum += value;
    m_total += value;
    ++m_count;
    // A chunk reaching 512 values splits into two halves of 256. This bounds each insertion's
    // shift and each in-chunk walk.
    if (int(c.values.size()) >= kSplitAt) {
        Chunk tail;
        const int half = int(c.values.size()) / 2;
        tail.values.assign(c.values.begin() + half, c.values.end());
        c.values.resize(half);
        for (int v : tail.values) tail.sum += v;
        c.sum -= tail.sum;
        m_chunks.insert(m_chunks.begin() + k + 1, std::move(tail));
    }
    invalidateAfter(k);
}

void CSizeList::erase(int i) {
    int k, o;
    locate(i, &k, &o);
    Chunk& c = m_chunks[k];
    const int v = c.values[o];
    c.values.erase(c.values.begin() + o);
    c.sum -= v;
    m_total -= v;
    --m_count;
    // An emptied chunk is dropped, so locate never lands in a chunk without values.
    if (c.values.empty()) m_chunks.erase(m_chunks.begin() + k);
    invalidateAfter(k);
}

void CSizeList::resize(int n, int value) {
    if (n < 0) n = 0;
    const int oldChunks = int(m_chunks.size());
    while (m_count > n) {
        Chunk& last = m_chunks.back();
        const int drop = std::min(int(last.values.size()), m_count - n);
        for (int j = 0; j < drop; ++j) {
            last.sum -= last.values.back();
            m_total -= last.values.back();
            last.values.pop_back();
        }
        m_count -= drop;
        if (last.values.empty()) m_chunks.pop_back();
    }
    while (m_count < n) {
        // Growth fills chunks only to 256, leaving room for later insertions before a split.
        if (m_chunks.empty() || int(m_chunks.back().values.size()) >= kSplitAt / 2) m_chunks.emplace_back();
        Chunk& last = m_chunks.back();
        const int add = std::min(kSplitAt / 2 - int(last.values.size()), n - m_count);
        last.values.insert(last.values.end(), add, value);
        last.sum += (long long)add * value;
        m_total += (long long)add * value;
        m_count += add;
    }
    // The first chunk that may have changed is the last one both shapes share.
    invalidateAfter(std::min(oldChunks, int(m_chunks.size())) - 1);
}

void CSizeList::clear() {
    m_chunks.clear();
    m_count = 0;
    m_total = 0;
    m_valid = 1;
}

long long CSizeList::prefix(int i) const {
    if (i <= 0) return 0;
    if (i >= m_count) return m_total;
    int k, o;
    locate(i, &k, &o);
    // Takes the sum before the chunk from the index, then adds the values ahead of i within it,
    // which is at most one chunk's walk.
    long long s = m_sums[k];
    const std::vector<int>& v = m_chunks[k].values;
    for (int j = 0; j < o; ++j) s += v[j];
    return s;
}

long long CSizeList::range(int first, int last) const {
    first = std::clamp(first, 0, m_count);
    last = std::clamp(last, 0, m_count);
    if (last <= first) return 0;
    return prefix(last) - prefix(first);
}

int CSizeList::lowerBoundPrefix(long long target, int lo, int hi) const {
    if (lo >= hi) return hi;
    // These two checks settle the ranges lying wholly on one side of target. The search below then
    // runs only when the answer lies in (lo, hi].
    if (prefix(lo) >= target) return lo;
    if (prefix(hi) < target) return hi;
    // Now prefix(lo) < target <= prefix(hi): extend the index until a chunk
    // boundary reaches the target, then walk inside the chunk before it.
    const int chunks = int(m_chunks.size());
    while (m_valid <= chunks && m_sums[m_valid - 1] < target) extend(m_valid);
    auto end = m_sums.begin() + m_valid;
    auto it = std::lower_bound(m_sums.begin(), end, target);
    int b = int(it - m_sums.begin());
    // The first boundary whose running sum reaches target closes the chunk holding the answer.
    // Sizes 10,10,10 | 10,10 give sums 0, 30, 50. Target 35 finds 50, so chunk 1 is walked from j
    // = 3 with s = 30, and one step gives s = 40 at j = 4.
    int k = std::clamp(b - 1, 0, chunks - 1);
    long long s = m_sums[k];
    int j = m_starts[k];
    // When that chunk starts before lo, the walk starts at lo instead, keeping the result inside
    // [lo, hi].
    if (j < lo) {
        s = prefix(lo);
        j = lo;
    }
    const std::vector<int>& v = m_chunks[k].values;
    while (j < hi && s < target) {
        s += v[j - m_starts[k]];
        ++j;
    }
    return j;
}
