// The cell set behind the selection: whatever mix of blocks, missing cells
// and single cells it holds, it must answer as a plain set of cells would.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "grid/cellset.h"

namespace {

using Model = std::set<std::pair<int, int>>;

// Compares every query the grid makes with the model's answer.
void ExpectSame(const CCellSet& set, const Model& model, int rows, int cols) {
    // ASSERT stops the comparison here, so the per-cell loops below never run against a set whose
    // size already disagrees with the model.
    ASSERT_EQ(set.size(), model.size());
    EXPECT_EQ(set.empty(), model.empty());
    Model walked;
    // Iteration must visit each cell exactly once, and each entry's key must be the one
    // MakeCellKey builds from that entry's coordinates.
    for (const auto& entry : set) {
        EXPECT_EQ(entry.first, MakeCellKey(entry.second.row, entry.second.col));
        EXPECT_TRUE(walked.insert({entry.second.row, entry.second.col}).second)
            << "visited twice: " << entry.second.row << "," << entry.second.col;
    }
    EXPECT_EQ(walked, model);
    // Probes one cell past every edge, at -1 and at rows or cols, so cells outside the grid must
    // answer as absent through both count and find.
    for (int r = -1; r <= rows; ++r)
        for (int c = -1; c <= cols; ++c) {
            const bool in = model.count({r, c}) != 0;
            ASSERT_EQ(set.count(MakeCellKey(r, c)), in ? 1u : 0u) << r << "," << c;
            auto it = set.find(MakeCellKey(r, c));
            ASSERT_EQ(it != set.end(), in) << r << "," << c;
            if (in) {
                EXPECT_EQ(it->second, CellCoord(r, c));
            }
        }
    CellBlock bounds;
    // Bounds reports false only for an empty set; otherwise it must give the tightest block that
    // holds every cell.
    ASSERT_EQ(set.Bounds(&bounds), !model.empty());
    if (model.empty()) return;
    // Starting from the extreme ints lets the first cell set all four limits.
    CellBlock expected{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& [r, c] : model) {
        expected.minRow = std::min(expected.minRow, r);
        expected.maxRow = std::max(expected.maxRow, r);
        expected.minCol = std::min(expected.minCol, c);
        expected.maxCol = std::max(expected.maxCol, c);
    }
    EXPECT_EQ(bounds, expected);
}

// Mirrors Shift on the model. A negative delta drops the cells in [at, at - delta) and moves later
// ones down; a positive delta moves cells at or past at up. With at 4 and delta -2, rows 3, 4, 5,
// 6 and 7 become 3, dropped, dropped, 4 and 5.
void ModelShift(Model& model, bool byRow, int at, int delta) {
    Model moved;
    for (auto [r, c] : model) {
        int& index = byRow ? r : c;
        if (delta < 0 && index >= at && index < at - delta) continue;
        if (index >= at) index += delta;
        moved.insert({r, c});
    }
    model.swap(moved);
}

}  // namespace

// Random runs of every operation, large blocks among them, checked against a
// plain set after each step.
TEST(CellSet, AnswersAsAPlainSetThroughRandomOperations) {
    constexpr int kRows = 40, kCols = 14;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        CCellSet set;
        Model model;
        for (int step = 0; step < 40; ++step) {
            switch (pick(0, 6)) {
            case 0:
            case 1: {   // a block, often larger than the smallest kept as one
                const int r = pick(0, kRows - 1), c = pick(0, kCols - 1);
                // Reaches up to 20 rows and 9 columns past its top-left cell, clipped to the
                // grid's last row and column.
                const CellBlock b{r, c, std::min(kRows - 1, r + pick(0, 20)), std::min(kCols - 1, c + pick(0, 9))};
                set.InsertBlock(b);
                for (int i = b.minRow; i <= b.maxRow; ++i)
                    for (int j = b.minCol; j <= b.maxCol; ++j) model.insert({i, j});
                break;
            }
            case 2: {
                const int r = pick(0, kRows - 1), c = pick(0, kCols - 1);
                // insert must report true only when the cell was new, as std::set does.
                EXPECT_EQ(set.insert(CellCoord(r, c)), model.insert({r, c}).second);
                break;
            }
            case 3:
                for (int k = pick(1, 12); k > 0; --k) {
                    const int r = pick(0, kRows - 1), c = pick(0, kCols - 1);
                    EXPECT_EQ(set.erase(MakeCellKey(r, c)), model.erase({r, c}));
                }
                break;
            case 4: {   // rows or columns inserted or removed
                const bool byRow = pick(0, 1) == 1;
                const int at = pick(0, (byRow ? kRows : kCols) - 1);
                int delta = pick(-4, 4);
                // A zero delta becomes 1, so every step in this case really shifts something.
                if (delta == 0) delta = 1;
                set.Shift(byRow, at, delta);
                ModelShift(model, byRow, at, delta);
                // Keep the cells inside the area the checks walk.
                for (auto it = model.begin(); it != model.end();) {
                    // A positive shift can push cells to row kRows or column kCols and beyond.
                    // Those cells are erased from both the set and the model, so the checks keep
                    // to the walked area.
                    if (it->first < kRows && it->second < kCols) {
                        ++it;
                        continue;
                    }
                    set.erase(CellCoord(it->first, it->second));
                    it = model.erase(it);
                }
                break;
            }
            case 5: {   // rows reordered, as a sort does, with some cells dropped
                std::vector<int> to(kRows);
                for (int i = 0; i < kRows; ++i) to[size_t(i)] = i;
                std::shuffle(to.begin(), to.end(), rng);
                // kCols lies outside the grid, so picking it drops no column.
                const int dropColumn = pick(0, kCols);
                // Remap rewrites each cell in place and keeps it only when the callback returns
                // true. Rows stay in range because to is a permutation of 0..kRows-1 and case 4
                // already removed any row at or past kRows.
                set.Remap([&](CellCoord& cell) {
                    cell.row = to[size_t(cell.row)];
                    return cell.col != dropColumn;
                });
                Model moved;
                for (auto [r, c] : model)
                    if (c != dropColumn) moved.insert({to[size_t(r)], c});
                model.swap(moved);
                break;
            }
            case 6: {   // copied, as a Ctrl-press keeps the selection
                CCellSet copy;
                // Clearing the original and then assigning the copy back checks that the copy
                // holds its cells independently of the original.
                copy = set;
                set.clear();
                EXPECT_TRUE(set.empty());
                set = copy;
                break;
            }
            }
            ExpectSame(set, model, kRows, kCols);
            // Returning here ends the whole test, not just this seed, after a fatal mismatch.
            if (HasFatalFailure()) return;
        }
    }
}

// Cells lacking at the edges of a large block pull its bounds in; a block
// whose every cell went leaves nothing behind.
TEST(CellSet, BoundsAndEntriesOfALargeBlockWithCellsTakenOut) {
    struct Case {
        const char* what;
        CellBlock block;
        std::vector<CellCoord> taken;
        CellBlock bounds;
    };
    std::vector<CellCoord> firstRowAndLastColumn, all;
    // Row 1 across all eight columns plus column 7 of rows 2 to 100 makes 107 cells, which leaves
    // rows 2 to 100 and columns 0 to 6 as the bounds.
    for (int c = 0; c < 8; ++c) firstRowAndLastColumn.push_back({1, c});
    for (int r = 2; r <= 100; ++r) firstRowAndLastColumn.push_back({r, 7});
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 8; ++c) all.push_back({r, c});
    // Blocks read as {minRow, minCol, maxRow, maxCol}, so {1, 0, 100, 7} holds 100 by 8 = 800
    // cells. The last case's inverted bounds stand for a set with nothing left in it.
    const Case cases[] = {
        {"one corner", {1, 0, 100, 7}, {{1, 0}}, {1, 0, 100, 7}},
        {"first row and last column", {1, 0, 100, 7}, firstRowAndLastColumn, {2, 0, 100, 6}},
        {"every cell", {1, 0, 100, 7}, all, {0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCellSet set;
        set.InsertBlock(c.block);
        for (const CellCoord& cell : c.taken) EXPECT_EQ(set.erase(cell), 1u);
        // With one corner taken this is 799; with every cell taken it is 0.
        EXPECT_EQ(set.size(), c.block.Cells() - c.taken.size());
        CellBlock bounds;
        EXPECT_EQ(set.Bounds(&bounds), c.bounds.Cells() != 0);
        if (c.bounds.Cells()) {
            EXPECT_EQ(bounds, c.bounds);
        }
        size_t walked = 0;
        for (const auto& entry : set) {
            EXPECT_TRUE(c.block.Contains(entry.second.row, entry.second.col));
            ++walked;
        }
        EXPECT_EQ(walked, set.size());
        // Taken cells come back one by one.
        for (const CellCoord& cell : c.taken) EXPECT_TRUE(set.insert(cell));
        EXPECT_EQ(set.size(), c.block.Cells());
    }
}
