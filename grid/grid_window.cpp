// The grid as a window: construction, the window class and creation, fonts,
// system colours, and the one dispatch of its messages to the units' handlers.
#include <cstdlib>

#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/controls/msgbox.h"
#include "platform/shell/settings.h"
#include "platform/win/user.h"

// ---------------------------------------------------------------- construction and the window
static const char16_t kGridClassName[] = u"GridCtrl";

CGridCtrl::CGridCtrl(int rows, int columns, int fixedRows, int fixedColumns) {
    RegisterGridClass();
    // A grid never undoes this: other grids of the thread rely on it.
    if (!OleIsInitialized()) {
        if (OleInitialize()) oleInitialized = TRUE;
        else AfxMessageBox(u"OLE initialization failed. Make sure that the OLE libraries are the correct version");
    }
    rememberedSysColors[0] = GetSysColor(COLOR_WINDOWTEXT);
    rememberedSysColors[1] = GetSysColor(COLOR_WINDOW);
    rememberedSysColors[2] = GetSysColor(COLOR_BTNFACE);
    rememberedSysColors[3] = GetSysColor(COLOR_BTNSHADOW);
    wheelScrollLines = ReadWheelScrollLines();
    logFont = GetDesktopMessageFont();

    SetRows(rows);
    SetColumns(columns);
    SetFixedRows(fixedRows);
    SetFixedColumns(fixedColumns);

    textColor = rememberedSysColors[0];
    textBackColor = rememberedSysColors[1];
    fixedTextColor = rememberedSysColors[0];
    fixedBackColor = rememberedSysColors[2];
    outsideBackColor = rememberedSysColors[3];
    selectedCells.clear();
    savedSelection.clear();
    mouse.lastClickedCell = CellCoord();
}

CGridCtrl::~CGridCtrl() {
    dropTarget.Revoke();
    RemoveAllCells();
    if (GetSafeHwnd()) DestroyWindow();
    gridFont.DeleteObject();
}

CWnd* CGridCtrl::CreateObject() {
    CGridCtrl* grid = new CGridCtrl();
    grid->m_bAutoDelete = true;
    return grid;
}

BOOL CGridCtrl::RegisterGridClass() {
    WNDCLASS wc{};
    HINSTANCE instance = AfxGetInstanceHandle();
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::intptr_t(COLOR_3DFACE + 1));
    wc.lpszClassName = kGridClassName;
    wc.pfnCreateObject = &CGridCtrl::CreateObject;
    // A failed registration leaves the grid usable without a window class;
    // Create then fails and reports it.
    return RegisterClassOnce(wc);
}

BOOL CGridCtrl::Create(const CRect& rect, CWnd* parent, UINT id, DWORD style) {
    m_fontApplied = false;
    // The class may not exist yet if the grid was built before the window system started.
    RegisterGridClass();
    if (!CWnd::Create(kGridClassName, u"", style, rect, parent, id)) return FALSE;
    if (!m_fontApplied) ApplyLogFont();
    dropTarget.Register(this);
    rowHeights.clear();
    rowHeights.resize(rowCount, defaultRowHeight);
    columnWidths.clear();
    columnWidths.resize(columnCount, defaultColumnWidth);
    UpdateScrollBars();
    // A grid without its tip still works; it just shows no tips.
    if (titleTipsEnabled && !titleTip.GetSafeHwnd()) titleTip.CreateTipWindow(this);
    return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    ApplyLogFont();
    UpdateScrollBars();
}

void CGridCtrl::ApplyLogFont() {
    m_fontApplied = true;
    CFont font;
    if (!font.CreateFontIndirect(&logFont)) return;
    OnSetFont(WPARAM(font.GetSafeHandle()), 0);
    font.DeleteObject();
}

// ---------------------------------------------------------------- fonts and colours
LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    LRESULT result = GetSafeHwnd() ? DefWindowProc(WM_SETFONT, wParam, lParam) : 0;
    LOGFONT lf;
    if (GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(LOGFONT), &lf) == 0) return result;
    logFont = lf;
    const UINT shared = m_fonts.Intern(logFont);
    ForEachCell([shared](CCellData* cell, int, int) {
        cell->font = shared;
        cell->ForgetMeasure();
    });

    if (CDC* dc = GetSafeHwnd() ? GetDC() : nullptr) {
        m_measureDC.DeleteDC();   // it may hold the font about to go
        m_measureReady = false;
        gridFont.DeleteObject();
        gridFont.CreateFontIndirect(&logFont);
        CFont* old = dc->SelectObject(&gridFont);
        TEXTMETRIC tm;
        dc->GetTextMetrics(&tm);
        cellMargin = dc->GetTextExtent(u" ").cx;
        defaultRowHeight = tm.tmExternalLeading + 2 * cellMargin + tm.tmHeight;
        defaultColumnWidth = 2 * (cellMargin + 6 * tm.tmAveCharWidth);
        if (old) dc->SelectObject(old);
        ReleaseDC(dc);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
    return result;
}

LRESULT CGridCtrl::OnGetFont() {
    return LRESULT(gridFont.GetSafeHandle());
}

void CGridCtrl::OnSysColorChange() {
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (textColor == rememberedSysColors[0]) textColor = windowText;
    if (fixedTextColor == rememberedSysColors[0]) fixedTextColor = windowText;
    if (textBackColor == rememberedSysColors[1]) textBackColor = window;
    if (fixedBackColor == rememberedSysColors[2]) fixedBackColor = face;
    if (outsideBackColor == rememberedSysColors[3]) outsideBackColor = shadow;
    rememberedSysColors[0] = windowText;
    rememberedSysColors[1] = window;
    rememberedSysColors[2] = face;
    rememberedSysColors[3] = shadow;
}

int CGridCtrl::ReadWheelScrollLines() {
    CString value;
    if (!settings::ReadValue(u"Control Panel\\Desktop", u"WheelScrollLines", &value)) return 3;
    // The value is read into a buffer of 256 bytes; longer data cannot be read.
    if ((value.size() + 1) * sizeof(char16_t) > 256) return 3;
    // Base-10 text: leading white space, an optional sign, digits; the rest is ignored.
    size_t i = 0;
    while (i < value.size() && (value[i] == u' ' || (value[i] >= u'\t' && value[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
    long long n = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        n = n * 10 + (value[i] - u'0');
        if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
    }
    return int(negative ? -n : n);
}

// ---------------------------------------------------------------- message dispatch
// A mouse message's client point: two signed 16-bit halves.
static CPoint PointOf(LPARAM lParam) {
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(nullptr);
    case WM_SETFONT:
        return OnSetFont(wParam, lParam);
    case WM_GETFONT:
        return OnGetFont();
    case WM_SYSCOLORCHANGE: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        OnSysColorChange();
        return r;
    }
    case WM_SIZE:
        OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CHAR:
        OnChar(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_DESTROY:
        // The tip is a window of its own; it goes with the grid's.
        titleTip.DestroyWindow();
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        OnLButtonDown(UINT(wParam), PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(UINT(wParam), PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(UINT(wParam), PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), PointOf(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(nullptr, LOWORD(lParam), HIWORD(lParam));
    case WM_CAPTURECHANGED:
        OnCaptureChanged(nullptr);
        return 0;
    case WM_TIMER:
        if (wParam != kAutoScrollTimerId && wParam != kDropRefusedTimerId)
            return CWnd::WindowProc(message, wParam, lParam);
        OnTimer(wParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
