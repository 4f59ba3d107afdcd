// CCellSet: the set of cells behind `selectedCells` and `savedSelection`.
//
// Selecting every row of a long grid, or a long Shift range, must not cost a
// hash entry per cell, so the set holds rectangular blocks (each with the few
// cells it lacks) beside single cells. Callers see a map of one entry per
// cell, keyed by MakeCellKey, whose value is the cell's coordinates.
//
// Invariants: blocks do not overlap each other nor any single cell; a
// block's missing cells lie inside it and never cover all of it; the count
// is kept, so size() costs nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "grid/cellcoord.h"

class CCellSet {
    using KeySet = std::unordered_set<CellKey, CellKeyHash>;

public:
    using value_type = std::pair<CellKey, CellCoord>;

    // Walks the blocks row by row, then the single cells; entries come by value.
    class iterator {
    public:
        struct Arrow {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };
        value_type operator*() const;
        Arrow operator->() const { return Arrow{**this}; }
        iterator& operator++();
        bool operator==(const iterator& o) const;

    private:
        friend class CCellSet;
        void SkipMissing();
        const CCellSet* m_set = nullptr;
        size_t m_block = 0;   // past the blocks: the single cells
        int m_row = 0;
        int m_col = 0;
        KeySet::const_iterator m_single;
    };
    using const_iterator = iterator;

    // `set[key] = cell` adds the key's cell, as with the map this stands for.
    class Slot {
    public:
        Slot& operator=(CellCoord) {
            m_set->insert(CellFromKey(m_key));
            return *this;
        }

    private:
        friend class CCellSet;
        Slot(CCellSet* set, CellKey key) : m_set(set), m_key(key) {}
        CCellSet* m_set;
        CellKey m_key;
    };

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear();
    iterator begin() const;
    iterator end() const;
    iterator find(CellKey key) const;
    size_t count(CellKey key) const { return contains(CellFromKey(key)) ? 1 : 0; }
    bool contains(CellCoord cell) const;
    Slot operator[](CellKey key) { return Slot(this, key); }

    // True when the cell was not in the set.
    bool insert(CellCoord cell);
    size_t erase(CellKey key) { return erase(CellFromKey(key)); }
    size_t erase(CellCoord cell);
    // Every cell of a valid block, at the cost of a few block operations.
    void InsertBlock(const CellBlock& block);

    // The smallest block holding every cell; false when the set is empty.
    bool Bounds(CellBlock* bounds) const;

    // Rows (byRow) or columns from index `at` moved by `delta`; a negative
    // delta means the -delta of them from `at` on went, and their cells too.
    void Shift(bool byRow, int at, int delta);
    // Each cell to where `move` puts it, dropped where it answers false;
    // the result is regrouped into blocks, so a row permutation of a large
    // selection stays a few blocks.
    void Remap(const std::function<bool(CellCoord&)>& move);

private:
    struct Block {
        CellBlock area;
        KeySet missing;   // cells of the area not in the set
        size_t Cells() const;
    };

    // Blocks smaller than this are kept as single cells, so Ctrl-clicks on
    // many small ranges do not grow the list of blocks that lookups walk.
    static constexpr size_t kMinBlockCells = 64;

    int BlockAt(CellCoord cell) const;
    void AddPiece(const CellBlock& piece);
    void AddBlockWithMissing(Block block);
    void RebuildFromCells(std::vector<CellCoord>& cells);

    std::vector<Block> m_blocks;
    KeySet m_singles;
    size_t m_size = 0;
};
