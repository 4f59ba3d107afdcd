/*
 * Implements the skinned push button on top of the platform bitmap button. SetSkinBitmaps loads
 * the faces, and WindowProc routes mouse moves, presses and releases to handlers that set
 * m_nState. DrawItem then paints the face that FaceForState picks for that state. Hover is kept by
 * taking the capture on the first move over a normal button and releasing it on the first move
 * outside the client area. Press and release update the skin state, then hand the message to the
 * base button, checking after each step that the window still exists.
 */
#include "skin/skin_button.h"

#include "platform/gfx/dc.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"

CSkinButton::~CSkinButton() { DeleteFaces(); }

// Empties all four faces so a later SetSkinBitmaps starts clean; the destructor runs it too.
void CSkinButton::DeleteFaces() {
    m_bmpPressed.DeleteObject();
    m_bmpHover.DeleteObject();
    m_bmpNormal.DeleteObject();
    m_bmpDisabled.DeleteObject();
}

bool CSkinButton::SetSkinBitmaps(BYTE latched, WORD normal, WORD pressed, WORD hover, WORD disabled) {
    // The caption is read before the faces change and only when the window exists; without a
    // window the caption keeps its earlier text.
    if (m_bDrawCaption && GetSafeHwnd()) m_strCaption = GetWindowText();
    m_bLatched = latched;
    DeleteFaces();
    // The normal face is required. DeleteFaces has already run, so a failure here leaves all four
    // faces empty.
    if (!m_bmpNormal.LoadBitmap(normal)) return false;
    if (pressed && !m_bmpPressed.LoadBitmap(pressed)) return false;
    if (hover && !m_bmpHover.LoadBitmap(hover)) return false;
    if (disabled && !m_bmpDisabled.LoadBitmap(disabled)) return false;
    return true;
}

void CSkinButton::SetSkinState(int state) {
    const int before = m_nState;
    m_nState = state;
    switch (state) {
    case StatePressed:
        EnableWindow(TRUE);
        SendMessage(BM_SETSTATE, 1, 0);
        break;
    case StateHover:
        EnableWindow(TRUE);
        SendMessage(BM_SETSTATE, 2, 0);
        break;
    case StateDisabled:
        EnableWindow(FALSE);
        break;
    // Any value other than the three named states counts as normal, and m_nState is rewritten to
    // StateNormal so GetSkinState and FaceForState agree.
    default:
        EnableWindow(TRUE);
        SendMessage(BM_SETSTATE, 0, 0);
        m_nState = StateNormal;
        break;
    }
    // The platform button repaints only when its highlight changes; after a
    // release it has already dropped it, so the return to the normal face
    // would never show without this.
    if (m_nState != before && ::IsWindow(m_hWnd)) Invalidate(FALSE);
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The point is decoded for every message but only the three mouse cases use it; every other
    // message reaches the base unchanged.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(UINT(wParam), pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wParam), pt); return 0;
    default: return CBitmapButton::WindowProc(message, wParam, lParam);
    }
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
    HWND self = m_hWnd;
    // The base processing runs first and may destroy the window, so the handle is saved beforehand
    // and checked with IsWindow.
    CBitmapButton::WindowProc(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    if (!::IsWindow(self)) return;
    // First move over a normal button takes the capture so moves outside still arrive. Example:
    // the pointer enters, giving tracking 1, hover and the capture; a later move to (-5, 3) is
    // outside the client rectangle, so the state returns to normal and the capture is released.
    bool holdsHover = m_bTracking && GetCapture() == this;
    if (!holdsHover && m_nState == StateNormal) {
        m_bTracking = 1;
        m_nState = StateHover;
        SetCapture();
        Invalidate(TRUE);
        UpdateWindow();
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    if (m_nState == StateHover && !rc.PtInRect(point)) {
        m_nState = StateNormal;
        m_bTracking = 0;
        Invalidate(TRUE);
        UpdateWindow();
        ::ReleaseCapture();
    }
}

void CSkinButton::OnLButtonDown(UINT flags, CPoint point) {
    HWND self = m_hWnd;
    // A latched button keeps its face on press; others show the pressed face before the base sets
    // its own highlight.
    if (!m_bLatched) SetSkinState(StatePressed);
    if (!::IsWindow(self)) return;
    CBitmapButton::WindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CSkinButton::OnLButtonUp(UINT flags, CPoint point) {
    HWND self = m_hWnd;
    // The pressed face is set even for a latched button, so the release shows pressed while the
    // click is handled.
    SetSkinState(StatePressed);
    if (!::IsWindow(self)) return;
    // The platform button sends BN_CLICKED when the release is inside; the
    // dialog may end (and this button go) while it handles the click.
    CBitmapButton::WindowProc(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    if (!::IsWindow(self)) return;
    // Only unlatched buttons return to normal; SetSkinState repaints because the state changed.
    if (!m_bLatched) SetSkinState(StateNormal);
}

// Pressed, hover and disabled faces stay empty when SetSkinBitmaps got 0 for them, and DrawItem
// then paints nothing.
CBitmap* CSkinButton::FaceForState() {
    switch (m_nState) {
    case StatePressed: return &m_bmpPressed;
    case StateHover: return &m_bmpHover;
    case StateDisabled: return &m_bmpDisabled;
    default: return &m_bmpNormal;
    }
}

void CSkinButton::DrawItem(DRAWITEMSTRUCT* dis) {
    if (!dis) return;
    CDC dc;
    // The item DC belongs to the platform; it is attached only for this call and detached at the
    // end so this CDC does not delete it.
    if (!dc.Attach(dis->hDC)) return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    {
        CDCStateScope keep(dc);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_WINDOWFRAME));
        CBitmap* face = FaceForState();
        if (!face->IsNull()) {
            CGdiObject* old = mem.SelectObject(face);
            CSize size = face->GetSize();
            const CRect& rc = dis->rcItem;
            // With caption drawing the whole face is stretched over the item rectangle; otherwise
            // it is copied at the DC's origin, limited to the item's width and height.
            BOOL copied = m_bDrawCaption
                              ? dc.StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, size.cx, size.cy, SRCCOPY)
                              : dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
            // The caption is written only over a face that was copied.
            if (copied && m_bDrawCaption) {
                CRect text = rc;
                dc.DrawText(m_strCaption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
            mem.SelectObject(old);
        }
    }
    dc.Detach();
}

// Caption drawing is switched on before SetSkinBitmaps, which reads the caption only when the flag
// is set.
bool SetTextButtonSkin(CSkinButton& button) {
    button.m_bDrawCaption = 1;
    return button.SetSkinBitmaps(0, IDB_SKIN_BUTTON, IDB_SKIN_BUTTON_PRESSED, IDB_SKIN_BUTTON_HOVER, IDB_SKIN_BUTTON);
}

bool SetCloseBoxSkin(CSkinButton& button) {
    return button.SetSkinBitmaps(0, IDB_SKIN_CLOSE, IDB_SKIN_CLOSE_PRESSED, IDB_SKIN_CLOSE_HOVER, IDB_SKIN_CLOSE);
}

bool SetHelpBoxSkin(CSkinButton& button) {
    return button.SetSkinBitmaps(0, IDB_SKIN_HELP, IDB_SKIN_HELP_PRESSED, IDB_SKIN_HELP_HOVER, IDB_SKIN_HELP);
}
