// In-place editing of a cell.
//
// FIXME: the in-place editor comes with the editing work; until then a
// cell never opens one.
#include "grid/gridctrl.h"

void CGridCtrl::CommitCellEdit(int row, int column, const CString& text) {
    if (text != GetCellText(row, column)) {
        MarkModified(TRUE, row, column);
        SetCellText(row, column, text);
    }
}

void CGridCtrl::EditCell(int, int, UINT) {}

CGridInPlaceEdit* CGridCtrl::CreateCellEditor(const CRect&, DWORD, UINT, int, int, const CString&, UINT) {
    return nullptr;
}
