/*
 * The diary window. It builds a CDiaryStore with itself as the view, so the store calls back into
 * it to show messages, read and set the picker colours, and rebuild rows. OnInitDialog skins the
 * buttons, then sets up the grid, which creates the grid inside a placeholder control and loads
 * the colour file before the diary. The four pickers hold the state colours the store reads when
 * it saves them, and that save happens on WM_DESTROY. While m_pProxyLink is set, closing only
 * hides the window.
 */
#include "diary/workdiary.h"

#include <ctime>

#include "app/helpviewer.h"
#include "diary/colourfile.h"
#include "platform/controls/msgbox.h"
#include "platform/gfx/dc.h"
#include "platform/win/user.h"

CWorkDiary::CWorkDiary(const CString& dataDir, const CString& helpFile, CWnd* pParent)
    : CSkinnedDialog(IDD, pParent), m_store(dataDir, *this), m_strHelpFile(helpFile) {
    // A negative LOGFONT height asks for a character height of 12, not a cell height.
    m_headerFont.lfHeight = -12;
    m_headerFont.SetFaceName(u"Verdana");
}

// m_pGrid only points at the object m_grid owns.
CWorkDiary::~CWorkDiary() {
    // The grid window went with the dialog; its object is ours.
    m_pGrid = nullptr;
}

void CWorkDiary::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELPBOX, m_btnHelp);
    DDX_Control(pDX, IDC_SHOWALL, m_btnShowAll);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_GRIDPLACE, m_gridPlace);
    DDX_Control(pDX, IDC_CLOSEBOX, m_btnCloseBox);
    DDX_Control(pDX, IDC_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_SELECT, m_btnSelect);
    DDX_Control(pDX, IDC_MODIFY, m_btnModify);
    DDX_Control(pDX, IDC_NEW, m_btnNew);
    DDX_Control(pDX, IDC_CANCELLATION, m_pickCancellation);
    DDX_Control(pDX, IDC_AHEAD, m_pickAhead);
    DDX_Control(pDX, IDC_BEHIND, m_pickBehind);
    DDX_Control(pDX, IDC_ONSCHEDULE, m_pickOnSchedule);
}

BOOL CWorkDiary::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();
    TitleAndCentre(u"Diary");
    SkinButtons();
    // The grid is set up before m_bLayoutReady is set, so a WM_SIZE arriving earlier makes
    // LayoutControls return without moving anything.
    SetUpGrid();
    m_bLayoutReady = true;
    LayoutControls();
    return TRUE;
}

// --- set-up ----------------------------------------------------------------

void CWorkDiary::SkinButtons() {
    for (CSkinButton* b : {&m_btnNew, &m_btnModify, &m_btnSelect, &m_btnDelete, &m_btnShowAll, &m_btnClose})
        SetTextButtonSkin(*b);
    SetCloseBoxSkin(m_btnCloseBox);
    SetHelpBoxSkin(m_btnHelp);
    // The help box's context number is the topic Help opens (kHelpContext).
}

void CWorkDiary::SetUpGrid() {
    m_filter.SetInitialTimes(std::int32_t(std::time(nullptr)));
    // Defaults are set before LoadColours, so states the colour file does not give keep them, and
    // a missing file's baseline is these defaults.
    for (int i = 0; i < kStateCount; ++i) SetStateColour(i, kDefaultStateColours[i]);
    m_columnNames.clear();
    for (const char16_t* name : {u"Record No.", u"Title", u"State", u"Starting Time", u"Expiring Time", u"Content",
                                 u"Remark", u"Weather"})
        m_columnNames.emplace_back(name);
    // A second call still resets the filter times, the colours and the column names, but returns
    // before making another grid or reading the files again.
    if (m_pGrid) return;
    m_grid = std::make_unique<CDiaryGrid>();
    CWnd* place = GetDlgItem(IDC_GRIDPLACE);
    // Without a placeholder, or when the grid cannot be created, the method returns with m_pGrid
    // null and no file read.
    if (!place) {
        m_grid.reset();
        return;
    }
    CRect rc;
    place->GetClientRect(&rc);
    if (!m_grid->Create(rc, place, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) {
        m_grid.reset();
        return;
    }
    m_pGrid = m_grid.get();
    ConfigureGrid();
    // Colours are loaded before the diary, following the store's call flow, so the pickers hold
    // the file's colours before the rows are built.
    LoadColours();
    LoadDiary();
}

void CWorkDiary::ConfigureGrid() {
    CDiaryGrid& g = *m_pGrid;
    g.mouse.ownerDiary = this;
    g.mouse.notifyDiaryOnDoubleClick = 1;
    g.editingEnabled = FALSE;
    g.gridLines = LinesBoth;
    if (g.GetSafeHwnd()) g.Invalidate();
    g.gridLineColor = m_gridLineColor;
    g.ClearSelection();
    g.selectionEnabled = TRUE;
    g.ClearSelection();
    g.outsideBackColor = m_outsideBackColor;
    g.dragDropEnabled = FALSE;
    g.listMode = TRUE;
    g.allowColumnResize = TRUE;
    g.allowRowResize = TRUE;
    // One fixed header row above one data row, and eight columns to match the eight names.
    g.SetRows(2);
    g.SetColumns(8);
    g.SetFixedRows(1);
    g.SetFixedColumns(0);
    g.fixedBackColor = m_fixedBackColor;
    g.fixedTextColor = m_fixedTextColor;
    for (int c = 0; c < int(m_columnNames.size()); ++c) {
        GridItemInfo info;
        info.row = 0;
        info.column = c;
        info.mask = MaskText | MaskFormat;
        info.text = m_columnNames[c];
        info.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        g.SetCellInfo(&info);
    }
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetCellFont(0, c, &m_headerFont);
    g.FitAllColumns();
    g.FitAllRows();
}

// --- the files ---------------------------------------------------------------

void CWorkDiary::LoadDiary() { m_store.LoadDiary(m_records); }
void CWorkDiary::SaveDiary() { m_store.SaveDiary(m_records); }
void CWorkDiary::LoadColours() { m_store.LoadColours(); }
void CWorkDiary::SaveColours() { m_store.SaveColours(); }

CColorPicker* CWorkDiary::Picker(int state) {
    // States run 0 to 3 as on schedule, behind, ahead and cancellation; any other value gives
    // null.
    switch (state) {
    case 0: return &m_pickOnSchedule;
    case 1: return &m_pickBehind;
    case 2: return &m_pickAhead;
    case 3: return &m_pickCancellation;
    default: return nullptr;
    }
}

COLORREF CWorkDiary::GetStateColour(int state) const {
    const CColorPicker* picker = Picker(state);
    // White stands in for a state with no picker.
    return picker ? picker->GetColor() : RGB(255, 255, 255);
}

// The picker recolours the rows itself (it calls ColourRows).
void CWorkDiary::SetStateColour(int state, COLORREF colour) {
    // A state with no picker is ignored.
    if (CColorPicker* picker = Picker(state)) picker->SetColor(colour);
}

void CWorkDiary::ShowMessage(const CString& text, const CString& caption) {
    ::MessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

// --- messages ------------------------------------------------------------------

LRESULT CWorkDiary::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // OnSize already passes WM_SIZE to the base before laying out, so returning 0 here keeps the
    // base from handling it twice.
    case WM_SIZE: OnSize(wParam, lParam); return 0;
    // Colours are saved while the pickers still exist; the break lets the base handle the destroy
    // as well.
    case WM_DESTROY: OnDestroy(); break;
    default: break;
    }
    return CSkinnedDialog::WindowProc(message, wParam, lParam);
}

BOOL CWorkDiary::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (int(LOWORD(wParam))) {
        case IDC_NEW: OnNew(); return TRUE;
        case IDC_MODIFY: OnModify(); return TRUE;
        case IDC_DELETE: OnDelete(); return TRUE;
        case IDC_SELECT: OnSelect(); return TRUE;
        case IDC_SHOWALL: OnShowAll(); return TRUE;
        // Both the Close button and the close box go through OnClose, so the proxy-link check
        // applies to each.
        case IDC_CLOSE:
        case IDC_CLOSEBOX: OnClose(); return TRUE;
        case IDC_HELPBOX: OnHelp(); return TRUE;
        default: break;
        }
    }
    return CSkinnedDialog::OnCommand(wParam, lParam);
}

void CWorkDiary::OnSize(WPARAM wParam, LPARAM lParam) {
    CSkinnedDialog::WindowProc(WM_SIZE, wParam, lParam);
    LayoutControls();
}

void CWorkDiary::OnDestroy() { SaveColours(); }

HBRUSH CWorkDiary::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CSkinnedDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    // Relies on the ids from IDC_ONSCHEDULE to IDC_CANCELLATION running in the same order as
    // states 0 to 3; every other control keeps the base brush.
    if (id < IDC_ONSCHEDULE || id > IDC_CANCELLATION) return brush;
    pDC->SetBkColor(GetStateColour(id - IDC_ONSCHEDULE));
    pDC->SetBkMode(TRANSPARENT);
    // The null brush fills no background behind these controls.
    return HBRUSH(GetStockObject(NULL_BRUSH));
}

// --- layout ----------------------------------------------------------------------

void CWorkDiary::LayoutControls() {
    if (!m_bLayoutReady) return;
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    // With a client width of 400, the close box spans x 375 to 400 and the help box spans 358 to
    // 375, both 21 high.
    if (CWnd* box = GetDlgItem(IDC_CLOSEBOX)) box->MoveWindow(w - 25, 0, 25, 21, TRUE);
    if (CWnd* box = GetDlgItem(IDC_HELPBOX)) box->MoveWindow(w - 42, 0, 17, 21, TRUE);
    CWnd* place = GetDlgItem(IDC_GRIDPLACE);
    if (!place) return;
    // The placeholder starts 21 down with 3 pixels of margin on each side, and ends 39 pixels
    // above the bottom edge.
    place->MoveWindow(3, 21, w - 6, h - 60, TRUE);
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        CRect inside;
        place->GetClientRect(&inside);
        // The grid fills the placeholder's whole client area.
        m_pGrid->MoveWindow(0, 0, inside.Width(), inside.Height(), TRUE);
    }
}

// --- closing and help ----------------------------------------------------------------

BOOL CWorkDiary::CanClose() {
    // With a proxy link the window is only hidden, and FALSE stops OnClose from ending the dialog.
    if (!m_pProxyLink) return TRUE;
    ShowWindow(SW_HIDE);
    return FALSE;
}

void CWorkDiary::OnClose() {
    if (CanClose()) EndDialog(IDCANCEL);
}

// Opens the help file at the topic kHelpContext, with this window as owner.
void CWorkDiary::OnHelp() { ProgramHelpViewer().Open(m_hWnd, m_strHelpFile, kHelpContext); }
