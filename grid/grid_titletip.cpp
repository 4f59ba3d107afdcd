// The title tip: showing the whole text of a cut-off cell, and handing every
// press, key and move that reaches it on to the window that should have had it.
#include "grid/grid_titletip.h"

#include "grid/gridctrl.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"

namespace {

const char16_t kTipClassName[] = u"ZTitleTip";

CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// WM_MOUSEMOVE -> WM_NCMOUSEMOVE, WM_LBUTTONDOWN -> WM_NCLBUTTONDOWN, and
// the same for the other buttons: the two ranges run in step.
UINT NonClientOf(UINT message) { return message - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN; }

}  // namespace

CGridTitleTip::CGridTitleTip() { RegisterTipClass(); }

CGridTitleTip::~CGridTitleTip() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CGridTitleTip::RegisterTipClass() {
    WNDCLASS wc;
    HINSTANCE instance = AfxGetInstanceHandle();
    if (GetClassInfo(instance, kTipClassName, &wc)) return TRUE;
    wc = WNDCLASS{};
    // Save-bits: what the tip covers comes back without a repaint.
    wc.style = CS_SAVEBITS;
    wc.hInstance = instance;
    // The program has no arrow cursor of its own, so the class has no cursor.
    wc.hCursor = LoadCursor(instance, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::intptr_t(COLOR_INFOBK + 1));
    wc.lpszClassName = kTipClassName;
    return RegisterClass(&wc);
}

BOOL CGridTitleTip::CreateTipWindow(CGridCtrl* parentGrid) {
    m_grid = parentGrid;
    if (!RegisterTipClass()) return FALSE;
    // No-activate on top of the tool-window and topmost styles: a press on
    // the tip must never take the focus from the grid.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClassName, u"", WS_POPUP | WS_BORDER,
                    CRect(0, 0, 0, 0), nullptr, 0);
}

// ---------------------------------------------------------------- showing and hiding
void CGridTitleTip::ShowTip(const CRect& titleRect, const CString& text, int xOffset, const CRect* hoverRect,
                            const LOGFONT* font) {
    if (!GetSafeHwnd() || !m_grid || titleRect.IsRectEmpty()) return;
    // Kept on the screen: the tip moves after this, and a rectangle in its
    // client coordinates taken now would move with it.
    m_hoverRect = hoverRect ? *hoverRect : titleRect;
    m_grid->ClientToScreen(&m_hoverRect);
    if (IsWindowVisible() || !CWnd::GetFocus()) return;

    CRect title = titleRect;
    m_grid->ClientToScreen(&title);
    m_ownFont = font != nullptr;
    if (font) m_font = *font;
    m_text = u" " + text + u" ";

    CDC* dc = GetDC();
    if (!dc) return;
    CFont* tipFont = TipFont();
    CFont* old = tipFont ? dc->SelectObject(tipFont) : nullptr;
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int width = dc->GetTextExtent(m_text).cx + tm.tmOverhang;
    if (old) dc->SelectObject(old);
    ReleaseDC(dc);

    if (title.left + 2 * xOffset + width <= title.right - xOffset) return;   // it fits
    SetWindowPos(&wndTop, title.left + xOffset, title.top, width + xOffset, title.bottom - title.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow();   // the text is there before the next input can hide it
    SetCapture();
}

void CGridTitleTip::HideTip() {
    if (!GetSafeHwnd()) return;
    if (GetCapture() == this) ReleaseCapture();
    ShowWindow(SW_HIDE);
}

CFont* CGridTitleTip::TipFont() {
    if (m_ownFont) return m_grid->Fonts().Get(m_font);
    return m_grid->gridFont.GetSafeHandle() ? &m_grid->gridFont : nullptr;
}

// ---------------------------------------------------------------- messages
LRESULT CGridTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), PointOf(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // Pre-translation hands these on; a message loop that skips it
        // still must not let the tip swallow them.
        MSG msg{};
        msg.hwnd = GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        ForwardInput(msg);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the pointer: a tip left behind would stay up
        // with nothing to hide it.
        if (IsWindowVisible()) ShowWindow(SW_HIDE);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// The padded text at the client area's top-left, over the class's tooltip
// background, in the context's own (black) text colour.
void CGridTitleTip::OnPaint() {
    CPaintDC dc(this);
    if (!m_grid) return;
    CFont* tipFont = TipFont();
    CFont* old = tipFont ? dc.SelectObject(tipFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, m_text);
    if (old) dc.SelectObject(old);
}

void CGridTitleTip::OnMouseMove(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_hoverRect.PtInRect(screen)) return;
    HideTip();
    PostToWindowUnder(screen, WM_MOUSEMOVE, flags);
}

BOOL CGridTitleTip::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd != GetSafeHwnd()) return CWnd::PreTranslateMessage(msg);
    if (ForwardInput(*msg)) return TRUE;
    if (CWnd::GetFocus()) return CWnd::PreTranslateMessage(msg);
    HideTip();   // the program lost the focus
    return TRUE;
}

// A key goes to the grid, a press to the window under it; true when the
// message was one of those.
bool CGridTitleTip::ForwardInput(const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        HideTip();
        if (m_grid) m_grid->PostMessage(msg.message, msg.wParam, msg.lParam);
        return true;
    }
    if (IsButtonDown(msg.message)) {
        ForwardButtonDown(msg);
        return true;
    }
    return false;
}

// The press goes to the window under it as if the tip had not been there.
// The tip hides first, so the window found is the one beneath it.
void CGridTitleTip::ForwardButtonDown(const MSG& msg) {
    CPoint screen = PointOf(msg.lParam);
    ClientToScreen(&screen);
    HideTip();
    PostToWindowUnder(screen, msg.message, msg.wParam);
}

// A client mouse message for the window under a screen point, or its
// non-client form with the hit-test code where the point is not on its
// client area.
void CGridTitleTip::PostToWindowUnder(CPoint screen, UINT message, WPARAM keyFlags) {
    int hit = HTNOWHERE;
    CWnd* target = WindowUnder(screen, &hit);
    if (!target) return;
    if (hit == HTCLIENT) {
        CPoint client = screen;
        target->ScreenToClient(&client);
        // The press was the tip's as far as double clicks go; the next one
        // lands on the grid (the tip is hidden) and must make its double click.
        if (IsButtonDown(message)) PassClickOn(GetSafeHwnd(), target->GetSafeHwnd());
        target->PostMessage(message, keyFlags, MAKELPARAM(client.x, client.y));
    } else {
        target->PostMessage(NonClientOf(message), WPARAM(hit), MAKELPARAM(screen.x, screen.y));
    }
}

CWnd* CGridTitleTip::WindowUnder(CPoint screenPoint, int* hitTest) {
    HWND under = WindowFromPoint(screenPoint);
    if (!under || under == ::GetDesktopWindow()) return nullptr;
    CWnd* target = under == GetSafeHwnd() ? static_cast<CWnd*>(m_grid) : CWnd::FromHandle(under);
    if (!target || !target->GetSafeHwnd()) return nullptr;
    *hitTest = int(target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y)));
    return target;
}
