/*
 * Turns workload records into grid row texts and writes them into a grid. WorkloadRows builds the
 * texts once; Fill sets the counts, writes headings into row 0 and each record into rows 1 to n.
 * FillAsTheDiary runs Fill first, then adds one more row for entry and fits every column and row.
 */
#include "bench/grid/grid_rows.h"

#include "bench/common/diary_workload.h"

namespace gridfill {

std::vector<RowTexts> WorkloadRows(size_t n) {
    std::vector<RowTexts> rows;
    rows.reserve(n);
    const std::vector<workload::Record> records = workload::Generate(n);
    for (size_t i = 0; i < records.size(); ++i) {
        const workload::Record& r = records[i];
        RowTexts t;
        // Records are numbered from 1, matching their grid row: record 0 goes to row 1 with the
        // text "1".
        t.cells[0] = ToU16((long long)i + 1);
        t.cells[1] = r.title;
        t.cells[2] = r.state;
        t.cells[3] = workload::FormatCellTime(r.start);
        t.cells[4] = workload::FormatCellTime(r.expire);
        t.cells[5] = r.content;
        t.cells[6] = r.remark;
        t.cells[7] = r.weather;
        rows.push_back(std::move(t));
    }
    return rows;
}

void SetHeadings(CGridCtrl& grid) {
    for (int c = 0; c < kColumns; ++c) grid.SetCellText(0, c, CDiaryGrid::kHeadings[c]);
}

void SetRow(CGridCtrl& grid, int row, const RowTexts& texts) {
    for (int c = 0; c < kColumns; ++c) grid.SetCellText(row, c, texts.cells[c]);
}

void Fill(CGridCtrl& grid, const std::vector<RowTexts>& rows) {
    // One extra row for the fixed heading: 1,000 records make 1,001 rows.
    grid.SetRows(int(rows.size()) + 1);
    grid.SetColumns(kColumns);
    grid.SetFixedRows(1);
    SetHeadings(grid);
    for (size_t i = 0; i < rows.size(); ++i) SetRow(grid, int(i) + 1, rows[i]);
}

void FillAsTheDiary(CDiaryGrid& grid, const std::vector<RowTexts>& rows) {
    grid.listMode = TRUE;
    grid.editingEnabled = FALSE;
    Fill(grid, rows);
    // Growing by one after Fill keeps the records in rows 1 to n and puts the entry row at n + 1,
    // last.
    grid.SetRows(grid.GetRowCount() + 1);
    grid.FormatEntryRow();
    grid.FitAllColumns();
    grid.FitAllRows();
}

}  // namespace gridfill
