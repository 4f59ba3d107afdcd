// CDiaryGrid: the grid the diary window shows its records in. Its last row is
// the entry row: always there, read-only from column 1, and kept last when a
// heading click sorts the records. With editing on, text committed in a row
// is stored in capitals and the row waits for its record ("WAIT..."); the
// entry row, once used, gets a new one below it.
#pragma once

#include "grid/gridctrl.h"

class CDiaryGrid : public CGridCtrl {
public:
    // The diary's columns, one per record field, in the order it shows them.
    static constexpr int kColumnCount = 8;
    static const char16_t* const kHeadings[kColumnCount];

    // All counts 0: the diary sets them once the window exists.
    CDiaryGrid();
    ~CDiaryGrid() override;

    void ClickFixedRow(CellCoord cell) override;
    void CommitCellEdit(int row, int column, const CString& text) override;

    // Gives the last row the entry row's look: column 0 as cell (1, 0), the
    // others as cell (1, 1) and read-only.
    void FormatEntryRow();
};
