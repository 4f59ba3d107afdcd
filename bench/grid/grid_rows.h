// The workload's records as the diary's grid shows them: eight texts a row
// under one fixed heading row. Shared by the grid benchmarks and grid-demo.
#pragma once

#include <vector>

#include "diary/diarygrid.h"

namespace gridfill {

inline constexpr int kColumns = CDiaryGrid::kColumnCount;

// The eight texts of a record row.
struct RowTexts {
    CString cells[kColumns];
};

// The first n workload records as rows, numbered from 1; times read as the
// grid shows them ("09:30:00, Tuesday, June 01, 2004").
std::vector<RowTexts> WorkloadRows(size_t n);
// Writes the headings into row 0.
void SetHeadings(CGridCtrl& grid);
// Writes one row's texts.
void SetRow(CGridCtrl& grid, int row, const RowTexts& texts);
// Counts, headings and every row: one heading row and rows.size() records.
void Fill(CGridCtrl& grid, const std::vector<RowTexts>& rows);
// As the diary fills its grid: list mode, no editing, the records, the
// empty entry row last, every column and row fitted.
void FillAsTheDiary(CDiaryGrid& grid, const std::vector<RowTexts>& rows);

}  // namespace gridfill
