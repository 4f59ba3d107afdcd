// CWorkDiary: the program's main window. A caption-less skinned dialog
// (template 315) that shows every diary record as one row of a grid, with the
// command buttons and the four state-colour pickers along the bottom.
//
// Call flow:
//   set-up:  OnInitDialog -> skin buttons -> SetUpGrid (filter defaults, default
//            colours, columns, grid window and settings) -> LoadColours
//            (SetColor x4 -> ColourRows) -> LoadDiary -> RebuildRows
//            -> m_bLayoutReady -> LayoutControls
//   change:  OnNew / OnModify / OnDelete -> RebuildRows (remove rows, AddRecordRow
//            newest first, ColourRows: colours, fit, clamp) alongside SaveDiary
//   view:    OnShowAll -> ShowAllRows; OnSelect -> filter -> AddRecordRow ... -> ColourRows
//   picker:  SetColor -> ColourRows
//   end:     Close / close box -> CanClose -> EndDialog; WM_DESTROY -> SaveColours
//
// Units: workdiary.cpp (set-up, messages, layout, painting, closing, help),
// workdiary_rows.cpp (filling and colouring the grid), workdiary_commands.cpp
// (New, Modify, Delete, Select).
#pragma once

#include <memory>
#include <vector>

#include "diary/diaryfilterdlg.h"
#include "diary/diarygrid.h"
#include "diary/diaryrecorddlg.h"
#include "diary/diarystore.h"
#include "diary/diaryview.h"
#include "diary/skinneddialog.h"
#include "grid/grid_mouse.h"
#include "platform/controls/dialog.h"
#include "platform/controls/static.h"
#include "platform/gfx/gdiobj.h"
#include "skin/color_picker.h"
#include "skin/skin_button.h"

class CVelmoraDlgAutoProxy;

class CWorkDiary : public CSkinnedDialog, public IDiaryView, public IGridOwnerDiary, public CColourRowsTarget {
public:
    enum { IDD = 315 };
    // Control identifiers of template 315.
    enum : int {
        IDC_CLOSE = 1044, IDC_CLOSEBOX = 1064, IDC_HELPBOX = 1065, IDC_NEW = 1066, IDC_MODIFY = 1067,
        IDC_GRIDPLACE = 1069, IDC_DELETE = 1070, IDC_SELECT = 1071, IDC_SHOWALL = 1072,
        IDC_ONSCHEDULE = 1074, IDC_BEHIND = 1075, IDC_AHEAD = 1076, IDC_CANCELLATION = 1077,
    };
    static constexpr UINT kGridId = 200;
    static constexpr UINT kHelpContext = 1003;
    static constexpr int kMaxColumnWidth = 230;
    static constexpr int kMaxRowHeight = 16;

    // The data files live in `dataDir` (ending with '/', or empty for the
    // current directory); Help opens `helpFile`.
    CWorkDiary(const CString& dataDir, const CString& helpFile, CWnd* pParent = nullptr);
    ~CWorkDiary() override;

    // --- the grid's rows -----------------------------------------------
    void AddRecordRow(int i);
    // The same for a pass over many records: what each column shows is read
    // from its header once (ColumnRoles: the index of the header's name in
    // m_columnNames, or -1 for a header that names none).
    std::vector<int> ColumnRoles();
    void AddRecordRow(int i, const std::vector<int>& roles);
    // Removes every record row, leaving the header row and the empty last row.
    void RemoveRecordRows();
    void RebuildRows() override;
    void ShowAllRows();
    // The records the stored filter matches, oldest first (Select).
    void ShowMatchingRows();
    void ColourRows() override;
    int FindColumn(const CString& name);
    void LayoutControls();

    // --- the files -------------------------------------------------------
    void LoadDiary();
    void SaveDiary();
    void LoadColours();
    void SaveColours();

    BOOL CanClose();

    // --- commands ----------------------------------------------------------
    void OnNew();
    void OnModify() override;   // the button, and a double click on a row
    void OnDelete();
    void OnSelect();
    void OnShowAll();
    void OnClose();
    void OnHelp();

    // --- IDiaryView -----------------------------------------------------------
    COLORREF GetStateColour(int state) const override;
    void SetStateColour(int state, COLORREF colour) override;
    void ShowMessage(const CString& text, const CString& caption) override;

    // --- the dialog -------------------------------------------------------------
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    CDiaryGrid* Grid() const { return m_pGrid; }
    const CDiaryRecordList& Records() const { return m_records; }
    CDiaryStore& Store() { return m_store; }

    // Members, in the order the window's description gives them.
    CSkinButton m_btnHelp, m_btnShowAll, m_btnClose;
    CStatic m_gridPlace;
    CSkinButton m_btnCloseBox, m_btnDelete, m_btnSelect, m_btnModify, m_btnNew;
    CColorPicker m_pickCancellation, m_pickAhead, m_pickBehind, m_pickOnSchedule;
    CVelmoraDlgAutoProxy* m_pProxyLink = nullptr;   // the automation proxy while one exists
    COLORREF m_fixedBackColor = RGB(255, 255, 255);
    COLORREF m_fixedTextColor = RGB(0, 0, 0);
    COLORREF m_outsideBackColor = RGB(255, 255, 255);
    COLORREF m_gridLineColor = RGB(200, 200, 200);
    LOGFONT m_headerFont;
    CDiaryGrid* m_pGrid = nullptr;
    std::vector<CString> m_columnNames;
    CDiaryRecordList m_records;
    CDiaryFilterDlg m_filter;   // never shown: the filter settings last confirmed
    bool m_bLayoutReady = false;

private:
    void SetUpGrid();
    void ConfigureGrid();
    // Fills the grid with the records for which `take` holds, in the order given.
    template <class Order, class Take>
    void RefillRows(Order order, Take take);
    // Fits rows one at a time and the columns to all of them at the end,
    // clamped to the diary's limits.
    class RowFitter {
    public:
        explicit RowFitter(CDiaryGrid& grid);
        void Row(int r);
        void Finish();

    private:
        CDiaryGrid& m_grid;
        CDC* m_dc;
        std::vector<int> m_widths;
    };
    // The record a row designates through its "Record No." cell: 1..N, or 0.
    int RecordNumberOfRow(int row, int column);
    // Which of the four states a record's state names (0 on Schedule ... 3
    // Cancellation), without regard to case; -1 for none.
    static int StateIndexOf(const CString& state);
    // The picker of a state: 0 on Schedule, 1 behind, 2 ahead of Schedule, 3 Cancellation.
    CColorPicker* Picker(int state);
    const CColorPicker* Picker(int state) const { return const_cast<CWorkDiary*>(this)->Picker(state); }
    void SkinButtons();

    void OnSize(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    CDiaryStore m_store;
    CString m_strHelpFile;
    std::unique_ptr<CDiaryGrid> m_grid;
};
