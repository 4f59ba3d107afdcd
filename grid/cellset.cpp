// The cell set: blocks with their missing cells, and single cells.
//
// Index: iteration · lookup and single cells · blocks · bounds · moving cells.
#include "grid/cellset.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

// ---------------------------------------------------------------- iteration
CCellSet::value_type CCellSet::iterator::operator*() const {
    // The iterator has two phases: while m_block indexes a block, the position is (m_row, m_col)
    // in its area; past the last block, m_single walks m_singles.
    const CellCoord cell = m_block < m_set->m_blocks.size() ? CellCoord(m_row, m_col) : CellFromKey(*m_single);
    return {MakeCellKey(cell.row, cell.col), cell};
}

CCellSet::iterator& CCellSet::iterator::operator++() {
    const auto& blocks = m_set->m_blocks;
    if (m_block >= blocks.size()) {
        ++m_single;
        return *this;
    }
    const CellBlock& a = blocks[m_block].area;
    // Steps along the row, wrapping to the block's first column on the next row; past the bottom
    // row it moves to the next block's top-left corner or, after the last block, to the first
    // single cell.
    if (++m_col > a.maxCol) {
        m_col = a.minCol;
        ++m_row;
    }
    if (m_row > a.maxRow) {
        ++m_block;
        if (m_block < blocks.size()) {
            m_row = blocks[m_block].area.minRow;
            m_col = blocks[m_block].area.minCol;
        } else {
            m_single = m_set->m_singles.begin();
        }
    }
    SkipMissing();
    return *this;
}

void CCellSet::iterator::SkipMissing() {
    const auto& blocks = m_set->m_blocks;
    // Steps on until a present cell or the singles phase; the empty() test spares a hash lookup in
    // blocks without gaps.
    while (m_block < blocks.size() && !blocks[m_block].missing.empty() &&
           blocks[m_block].missing.count(MakeCellKey(m_row, m_col)))
        ++*this;
}

bool CCellSet::iterator::operator==(const iterator& o) const {
    // Row and column only mean something among blocks, and m_single only among singles, so each
    // phase compares just its own fields.
    if (m_block != o.m_block) return false;
    if (m_block < m_set->m_blocks.size()) return m_row == o.m_row && m_col == o.m_col;
    return m_single == o.m_single;
}

CCellSet::iterator CCellSet::begin() const {
    iterator it;
    it.m_set = this;
    // With no blocks, m_block 0 already equals the block count, so the iterator starts among the
    // singles.
    if (m_blocks.empty()) {
        it.m_single = m_singles.begin();
        return it;
    }
    it.m_row = m_blocks[0].area.minRow;
    it.m_col = m_blocks[0].area.minCol;
    it.SkipMissing();
    return it;
}

CCellSet::iterator CCellSet::end() const {
    iterator it;
    it.m_set = this;
    it.m_block = m_blocks.size();
    it.m_single = m_singles.end();
    return it;
}

// ---------------------------------------------------------------- lookup and single cells
size_t CCellSet::Block::Cells() const { return area.Cells() - missing.size(); }

int CCellSet::BlockAt(CellCoord cell) const {
    // A linear scan is enough because blocks never overlap, so at most one holds the cell;
    // kMinBlockCells keeps the list short.
    for (size_t b = 0; b < m_blocks.size(); ++b)
        if (m_blocks[b].area.Contains(cell.row, cell.col)) return int(b);
    return -1;
}

void CCellSet::clear() {
    m_blocks.clear();
    m_singles.clear();
    m_size = 0;
}

bool CCellSet::contains(CellCoord cell) const {
    const int b = BlockAt(cell);
    const CellKey key = MakeCellKey(cell.row, cell.col);
    // A cell inside a block is present unless listed missing; singles never lie inside a block, so
    // the block's answer is final.
    if (b >= 0) return !m_blocks[size_t(b)].missing.count(key);
    return m_singles.count(key) != 0;
}

CCellSet::iterator CCellSet::find(CellKey key) const {
    const CellCoord cell = CellFromKey(key);
    const int b = BlockAt(cell);
    // Outside every block, end() with m_single set to the hash lookup is either that single's
    // entry or, when the key is absent, end() itself.
    if (b < 0) {
        iterator it = end();
        it.m_single = m_singles.find(key);
        return it;
    }
    if (m_blocks[size_t(b)].missing.count(key)) return end();
    iterator it;
    it.m_set = this;
    it.m_block = size_t(b);
    it.m_row = cell.row;
    it.m_col = cell.col;
    return it;
}

bool CCellSet::insert(CellCoord cell) {
    const CellKey key = MakeCellKey(cell.row, cell.col);
    const int b = BlockAt(cell);
    // Inside a block, adding a cell means taking it off the missing list; if it was not listed, it
    // was already present.
    const bool added = b >= 0 ? m_blocks[size_t(b)].missing.erase(key) != 0 : m_singles.insert(key).second;
    if (added) ++m_size;
    return added;
}

size_t CCellSet::erase(CellCoord cell) {
    const CellKey key = MakeCellKey(cell.row, cell.col);
    const int b = BlockAt(cell);
    if (b < 0) {
        const size_t n = m_singles.erase(key);
        m_size -= n;
        return n;
    }
    Block& block = m_blocks[size_t(b)];
    if (!block.missing.insert(key).second) return 0;
    --m_size;
    // A block with every cell missing is dropped, keeping the rule that missing never covers an
    // area; later blocks' indices shift down.
    if (block.Cells() == 0) m_blocks.erase(m_blocks.begin() + b);
    return 1;
}

// ---------------------------------------------------------------- blocks
namespace {

bool Overlap(const CellBlock& a, const CellBlock& b) {
    return a.minRow <= b.maxRow && b.minRow <= a.maxRow && a.minCol <= b.maxCol && b.minCol <= a.maxCol;
}

// What is left of each piece once `cut` is taken away, as at most four
// blocks per piece: the rows above and below, then left and right of it.
void Subtract(std::vector<CellBlock>& pieces, const CellBlock& cut) {
    std::vector<CellBlock> left;
    for (const CellBlock& p : pieces) {
        if (!Overlap(p, cut)) {
            left.push_back(p);
            continue;
        }
        const int top = std::max(p.minRow, cut.minRow);
        const int bottom = std::min(p.maxRow, cut.maxRow);
        // Rows above and below take the piece's full width, left and right only the rows shared
        // with `cut`, so parts never overlap. A piece rows 0-9, cols 0-9 cut by rows 3-5, cols 2-4
        // leaves rows 0-2 and 6-9 whole, then rows 3-5 at cols 0-1 and 5-9; parts whose Cells() is
        // zero are dropped.
        const CellBlock parts[] = {
            {p.minRow, p.minCol, cut.minRow - 1, p.maxCol},
            {cut.maxRow + 1, p.minCol, p.maxRow, p.maxCol},
            {top, p.minCol, bottom, cut.minCol - 1},
            {top, cut.maxCol + 1, bottom, p.maxCol},
        };
        for (const CellBlock& part : parts)
            if (part.Cells()) left.push_back(part);
    }
    pieces.swap(left);
}

}  // namespace

void CCellSet::AddBlockWithMissing(Block block) {
    if (block.Cells() == 0) return;
    // The size test uses the whole area, not its present cells: an 8 by 8 area lacking 4 cells
    // still becomes a block, added with no overlap check.
    if (block.area.Cells() >= kMinBlockCells) {
        m_size += block.Cells();
        m_blocks.push_back(std::move(block));
        return;
    }
    const CellBlock& a = block.area;
    // A small area is spread into single cells; only keys new to m_singles are counted, so a cell
    // already held is not counted twice.
    for (int r = a.minRow; r <= a.maxRow; ++r)
        for (int c = a.minCol; c <= a.maxCol; ++c) {
            const CellKey key = MakeCellKey(r, c);
            if (!block.missing.count(key) && m_singles.insert(key).second) ++m_size;
        }
}

void CCellSet::AddPiece(const CellBlock& piece) { AddBlockWithMissing(Block{piece, {}}); }

void CCellSet::InsertBlock(const CellBlock& block) {
    if (!block.Cells()) return;
    // Overlapping held blocks give up their missing cells inside the new block, counted now; their
    // areas are cut out, leaving pieces no block covers. Singles inside are removed and uncounted,
    // then the pieces add them back. Rows 0-9, cols 0-9 on a set holding only the single (2,3):
    // the single goes (size 0), and the one 100-cell piece becomes a block (size 100).
    std::vector<CellBlock> pieces{block};
    for (Block& held : m_blocks) {
        if (!Overlap(held.area, block)) continue;
        // Cells the held block lacks inside the new one are members now.
        for (auto it = held.missing.begin(); it != held.missing.end();) {
            const CellCoord cell = CellFromKey(*it);
            if (block.Contains(cell.row, cell.col)) {
                it = held.missing.erase(it);
                ++m_size;
            } else {
                ++it;
            }
        }
        Subtract(pieces, held.area);
    }
    // Single cells inside the new block join the pieces that cover them.
    for (auto it = m_singles.begin(); it != m_singles.end();) {
        const CellCoord cell = CellFromKey(*it);
        if (block.Contains(cell.row, cell.col)) {
            it = m_singles.erase(it);
            --m_size;
        } else {
            ++it;
        }
    }
    for (const CellBlock& piece : pieces) AddPiece(piece);
}

// ---------------------------------------------------------------- bounds
namespace {

void Widen(CellBlock& b, const CellBlock& by) {
    b.minRow = std::min(b.minRow, by.minRow);
    b.minCol = std::min(b.minCol, by.minCol);
    b.maxRow = std::max(b.maxRow, by.maxRow);
    b.maxCol = std::max(b.maxCol, by.maxCol);
}

}  // namespace

bool CCellSet::Bounds(CellBlock* bounds) const {
    CellBlock b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Block& block : m_blocks) {
        CellBlock live = block.area;
        if (!block.missing.empty()) {
            // A row (column) at the edge is out when all its cells are missing.
            std::unordered_map<int, int> perRow, perColumn;
            // A count equal to the width (height) marks an empty line. Rows 0-3, cols 0-1 lacking
            // (0,0) and (0,1) count 2 for row 0, so minRow becomes 1. Only edge lines are trimmed,
            // and the counts stay as first made.
            for (CellKey key : block.missing) {
                const CellCoord cell = CellFromKey(key);
                ++perRow[cell.row];
                ++perColumn[cell.col];
            }
            const int width = live.maxCol - live.minCol + 1;
            const int height = live.maxRow - live.minRow + 1;
            auto full = [](const std::unordered_map<int, int>& m, int i, int n) {
                auto it = m.find(i);
                return it != m.end() && it->second == n;
            };
            while (full(perRow, live.minRow, width)) ++live.minRow;
            while (full(perRow, live.maxRow, width)) --live.maxRow;
            while (full(perColumn, live.minCol, height)) ++live.minCol;
            while (full(perColumn, live.maxCol, height)) --live.maxCol;
        }
        Widen(b, live);
    }
    for (CellKey key : m_singles) {
        const CellCoord cell = CellFromKey(key);
        Widen(b, CellBlock{cell.row, cell.col, cell.row, cell.col});
    }
    // An empty set leaves b inverted, so nothing is written.
    if (m_size == 0) return false;
    *bounds = b;
    return true;
}

// ---------------------------------------------------------------- moving cells
void CCellSet::Shift(bool byRow, int at, int delta) {
    if (empty() || delta == 0) return;
    // False for a cell in the removed range [at, at - delta); any index at or past `at` moves by
    // delta.
    auto move = [&](CellCoord& cell) {
        int& index = byRow ? cell.row : cell.col;
        if (delta < 0 && index >= at && index < at - delta) return false;   // its row or column went
        if (index >= at) index += delta;
        return true;
    };
    // Every cell is taken out, the count reset, and each cell re-added at its new index.
    std::vector<Block> blocks;
    blocks.swap(m_blocks);
    KeySet singles;
    singles.swap(m_singles);
    m_size = 0;
    // The part of a block before `at` stays; the part from the first index
    // that survives moves by delta. After a removal the two meet again.
    const int firstMoved = delta < 0 ? at - delta : at;
    for (const Block& block : blocks) {
        const int lo = byRow ? block.area.minRow : block.area.minCol;
        const int hi = byRow ? block.area.maxRow : block.area.maxCol;
        // With at 5 and delta -2, a block of rows 2-10 has firstMoved 7 and spans [2,4] and [5,8],
        // which merge into [2,8]. With delta 3 the spans are [2,4] and [8,13], leaving the new
        // rows outside.
        std::pair<int, int> spans[2] = {{lo, std::min(hi, at - 1)},
                                        {std::max(lo, firstMoved) + delta, hi + delta}};
        int count = 2;
        if (delta < 0 && spans[0].first <= spans[0].second && spans[1].first <= spans[1].second) {
            spans[0].second = spans[1].second;
            count = 1;
        }
        for (int s = 0; s < count; ++s) {
            // A span wholly on one side of `at`, or wholly removed, comes out inverted and is
            // skipped.
            if (spans[s].first > spans[s].second) continue;
            Block piece{block.area, {}};
            (byRow ? piece.area.minRow : piece.area.minCol) = spans[s].first;
            (byRow ? piece.area.maxRow : piece.area.maxCol) = spans[s].second;
            // Missing cells move too and stay only if they land in this piece; a small piece turns
            // into singles.
            for (CellKey key : block.missing) {
                CellCoord cell = CellFromKey(key);
                if (move(cell) && piece.area.Contains(cell.row, cell.col))
                    piece.missing.insert(MakeCellKey(cell.row, cell.col));
            }
            AddBlockWithMissing(std::move(piece));
        }
    }
    for (CellKey key : singles) {
        CellCoord cell = CellFromKey(key);
        if (move(cell) && m_singles.insert(MakeCellKey(cell.row, cell.col)).second) ++m_size;
    }
}

void CCellSet::Remap(const std::function<bool(CellCoord&)>& move) {
    if (empty()) return;
    // Iteration yields only present cells, exactly m_size of them; cells `move` sends to one spot
    // are merged by RebuildFromCells.
    std::vector<CellCoord> cells;
    cells.reserve(m_size);
    for (const value_type& entry : *this) {
        CellCoord cell = entry.second;
        if (move(cell)) cells.push_back(cell);
    }
    RebuildFromCells(cells);
}

namespace {

bool RowMajorLess(const CellCoord& a, const CellCoord& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

// Row-major order; by counting rows when they are few enough to count.
void SortRowMajor(std::vector<CellCoord>& cells) {
    int maxRow = -1;
    bool negative = false;
    for (const CellCoord& c : cells) {
        negative = negative || c.row < 0 || c.col < 0;
        maxRow = std::max(maxRow, c.row);
    }
    // Counting needs no negative index and a table of maxRow + 2 entries, allowed up to 4 n +
    // 1024: 1000 cells with rows up to 5024 are counted, row 5025 goes to std::sort. With no cells
    // maxRow stays -1, huge as size_t, so std::sort gets the empty vector.
    if (negative || size_t(maxRow) > 4 * cells.size() + 1024) {
        std::sort(cells.begin(), cells.end(), RowMajorLess);
        return;
    }
    std::vector<size_t> start(size_t(maxRow) + 2, 0);
    // start[r + 1] counts row r; the prefix sum makes it row r's first index, and the stable
    // scatter keeps each row in input order.
    for (const CellCoord& c : cells) ++start[size_t(c.row) + 1];
    for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
    std::vector<CellCoord> sorted(cells.size());
    for (const CellCoord& c : cells) sorted[start[size_t(c.row)]++] = c;
    cells.swap(sorted);
    for (size_t i = 0; i < cells.size();) {
        size_t j = i + 1;
        while (j < cells.size() && cells[j].row == cells[i].row) ++j;
        if (!std::is_sorted(cells.begin() + i, cells.begin() + j, RowMajorLess))
            std::sort(cells.begin() + i, cells.begin() + j, RowMajorLess);
        i = j;
    }
}

}  // namespace

// Runs of neighbouring cells in a row become blocks, and a block grows
// downwards while the next row has the very same run.
void CCellSet::RebuildFromCells(std::vector<CellCoord>& cells) {
    // Cleared first, since every cell comes back through AddPiece.
    clear();
    SortRowMajor(cells);
    // Sorting made duplicates adjacent, so unique removes them.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    std::vector<CellBlock> open, next;   // by first column, the runs of the row above
    const size_t n = cells.size();
    for (size_t i = 0; i < n;) {
        const int row = cells[i].row;
        next.clear();
        size_t k = 0;
        while (i < n && cells[i].row == row) {
            const int first = cells[i].col;
            int last = first;
            for (++i; i < n && cells[i].row == row && cells[i].col == last + 1; ++i) ++last;
            while (k < open.size() && open[k].minCol < first) AddPiece(open[k++]);
            // A run continues an open block only when the columns match exactly and the block
            // ended on the row just above. Rows 0 and 1 with run 0-2 form one block; a row 2 run
            // 0-1 starts a new block and the first is flushed.
            if (k < open.size() && open[k].minCol == first && open[k].maxCol == last && open[k].maxRow == row - 1) {
                next.push_back(open[k++]);
                next.back().maxRow = row;
            } else {
                next.push_back(CellBlock{row, first, row, last});
            }
        }
        while (k < open.size()) AddPiece(open[k++]);
        open.swap(next);
    }
    for (const CellBlock& run : open) AddPiece(run);
}
