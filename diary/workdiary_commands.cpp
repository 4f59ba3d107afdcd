// The record commands: New, Modify (the button and a double click on a row),
// Delete, and the filter's Select. A record is designated by the number in
// its row's "Record No." cell, never by the row's position.
#include <algorithm>
#include <set>

#include "diary/workdiary.h"
#include "platform/controls/msgbox.h"

void CWorkDiary::OnNew() {
    CDiaryRecordDlg editor;
    editor.m_bNewRecord = true;
    if (editor.DoModal() != IDOK) return;
    m_records.push_back(editor);
    RebuildRows();
}

void CWorkDiary::OnModify() {
    if (!m_pGrid) return;
    const int r = m_pGrid->mouse.lastClickedCell.row;
    if (r < 1) {
        ::MessageBox(m_hWnd, u"Please choose the record to be modified.", u"Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int k = FindColumn(m_columnNames[0]);
    if (k < 0) return;
    const int n = RecordNumberOfRow(r, k);
    if (n == 0) return;
    CDiaryRecordDlg editor;
    editor = m_records[size_t(n - 1)];
    editor.m_bNewRecord = false;
    if (editor.DoModal() != IDOK) return;
    m_records[size_t(n - 1)] = editor;
    RebuildRows();
}

void CWorkDiary::OnDelete() {
    if (!m_pGrid) return;
    const int lastRow = m_pGrid->GetRowCount() - 1;
    std::set<int> rows;
    for (const auto& entry : m_pGrid->SelectedCells())
        if (entry.second.row < lastRow) rows.insert(entry.second.row);
    if (rows.empty()) {
        ::MessageBox(m_hWnd, u"Please choose the record to be deleted.", u"Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (const int k = FindColumn(m_columnNames[0]); k >= 0) {
        std::set<int> numbers;
        for (int r : rows)
            if (const int n = RecordNumberOfRow(r, k)) numbers.insert(n);
        // Highest first, so the lower numbers still name the same records.
        for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) m_records.erase(m_records.begin() + (*n - 1));
    }
    RebuildRows();
}

void CWorkDiary::OnShowAll() { ShowAllRows(); }

void CWorkDiary::OnSelect() {
    if (!m_pGrid) return;
    CDiaryFilterDlg dlg;
    dlg = m_filter;
    if (dlg.DoModal() != IDOK) return;
    m_filter = dlg;
    ShowMatchingRows();
}
