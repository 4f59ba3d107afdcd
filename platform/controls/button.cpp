/*
 * Implements push buttons, tick boxes, radio buttons, group boxes and owner-drawn buttons as one
 * window class that paints itself. Each window's check, pushed, tracking, space and focus flags
 * live in a ControlStateTable entry keyed by its HWND, which is dropped on WM_NCDESTROY. The
 * public getters and setters send BM_* messages, so WindowProc and its On* handlers are the one
 * place that state changes. Mouse presses (with capture), the space bar and BM_CLICK all end in
 * Click, which updates auto checks and sends BN_CLICKED. Any step that can run outside code is
 * wrapped in a WindowAliveGuard, and the method stops if the window has gone.
 */
#include "platform/controls/button.h"

#include "platform/controls/ctrlutil.h"
#include "platform/controls/dialog.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

namespace {
// Per-window state, reached through States::Of(m_hWnd).
struct ButtonState {
    // A BST_* value, as stored by OnSetCheck.
    int check = BST_UNCHECKED;
    // Whether the button is drawn pressed. It changes only through BM_SETSTATE, which repaints
    // when the value changes.
    bool pushed = false;
    bool tracking = false;   // the mouse pressed it and holds the capture
    // Set by the first space key-down. It makes auto-repeat key-downs do nothing, and a key-up
    // counts only if it follows a key-down.
    bool spaceDown = false;
    // Between WM_SETFOCUS and WM_KILLFOCUS. Painting asks this, not
    // GetFocus: while the kill message runs the focus has not moved yet, so
    // a repaint then would draw the focus rectangle again and keep it.
    bool focused = false;
};
using States = ControlStateTable<ButtonState>;

bool IsOwnerDraw(DWORD style) { return (style & BS_TYPEMASK) == BS_OWNERDRAW; }
}  // namespace

// WS_CHILD is always added to the style the caller passes.
BOOL CButton::Create(const char16_t* caption, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    EnsureControlClasses();
    return CWnd::CreateEx(0, WC_BUTTON, caption, style | WS_CHILD, rect, parent, id);
}

// These wrappers send messages instead of touching ButtonState, so the BM_* handlers below remain
// the only code that changes it.
int CButton::GetCheck() const { return int(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, WPARAM(check), 0); }
UINT CButton::GetState() const { return UINT(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL highlight) { ::SendMessage(m_hWnd, BM_SETSTATE, WPARAM(highlight), 0); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
void CButton::DrawItem(DRAWITEMSTRUCT*) {}

// Of the reflected messages, only a WM_DRAWITEM whose hwndItem is this button is drawn here.
// Setting *result to TRUE marks the item as drawn, which is what OnPaint checks in the parent's
// reply.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis && dis->hwndItem == m_hWnd) {
            DrawItem(dis);
            if (result) *result = TRUE;
            return TRUE;
        }
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}


// A pressed or released button shows at once; a parent painting later in
// the same turn has it paint again after.
void CButton::Repaint() {
    // FALSE skips the erase (WM_ERASEBKGND is ignored anyway), and UpdateWindow paints now instead
    // of at the next idle turn.
    Invalidate(FALSE);
    UpdateWindow();
}

void CButton::Click() {
    // SetCheck and the messages to sibling buttons can run outside code, so BN_CLICKED is sent
    // only if this window still exists.
    WindowAliveGuard alive(this);
    ButtonState& s = States::Of(m_hWnd);
    switch (GetStyle() & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        // An indeterminate auto tick box becomes checked.
        SetCheck(s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // The check cycles 0, 1, 2, 0: unchecked, checked, indeterminate.
        SetCheck((s.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        if (CWnd* p = GetParent()) {
            // Every other auto radio button of the button class among all of the parent's children
            // is unchecked, not only those in one group.
            for (CWnd* c = p->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
                if (c != this && (c->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                    c->GetClassName() == CString(WC_BUTTON))
                    c->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
    // Types with no auto behaviour, such as push buttons, only send this notification.
    if (alive.Alive()) NotifyParent(this, BN_CLICKED);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return OnGetDlgCode();
    case WM_NCHITTEST:
        // A group box lets the mouse through to the windows under it, which are the controls it
        // frames.
        if (IsGroupBox()) return HTTRANSPARENT;
        break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;   // painting covers the whole button
    case WM_LBUTTONDOWN:
    // A double click is treated as another press, so a fast second click still clicks.
    case WM_LBUTTONDBLCLK: OnLButtonDown(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_LBUTTONUP: OnLButtonUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(); return 0;
    case WM_CANCELMODE:
        // The press ends first, and then default processing runs.
        OnCaptureChanged();
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        // Only the space bar is handled here. Group boxes leave it to default processing.
        if (wParam != VK_SPACE || IsGroupBox()) break;
        OnSpaceDown();
        return 0;
    case WM_KEYUP:
        if (wParam != VK_SPACE) break;
        OnSpaceUp();
        return 0;
    case WM_CHAR:
        // The space character is swallowed because the press was already handled on key-down and
        // key-up.
        if (wParam == u' ') return 0;
        break;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    // Repaints at once to show the enabled or disabled look.
    case WM_ENABLE: Repaint(); return 0;
    case WM_SETTEXT: {
        // The default handler stores the caption first, so the repaint draws the new text.
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        Invalidate(FALSE);
        return r;
    }
    case BM_GETCHECK: return States::Of(m_hWnd).check;
    case BM_SETCHECK: OnSetCheck(int(wParam)); return 0;
    case BM_GETSTATE: return OnGetState();
    case BM_SETSTATE: OnSetState(wParam != 0); return 0;
    case BM_SETSTYLE:
        // Only the type bits are replaced; the other style bits are kept.
        ModifyStyle(BS_TYPEMASK, DWORD(wParam) & BS_TYPEMASK);
        if (lParam) Invalidate(FALSE);
        return 0;
    case BM_CLICK: OnClick(); return 0;
    // The per-window state is released, and the message still goes on to default processing.
    case WM_NCDESTROY: States::Drop(m_hWnd); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CButton::IsGroupBox() const { return (GetStyle() & BS_TYPEMASK) == BS_GROUPBOX; }

// Tells the dialog manager what kind of control this is. Push and owner-drawn buttons report
// whether they are the default button. Tick boxes and other types get plain DLGC_BUTTON, and a
// group box reports itself as static.
UINT CButton::OnGetDlgCode() const {
    DWORD t = GetStyle() & BS_TYPEMASK;
    if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (t == BS_PUSHBUTTON || t == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (t == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

// SetFocus can run another control's kill-focus code, which may destroy this window. Capture is
// taken before tracking starts, so moves and the release outside the button still arrive here.
void CButton::OnLButtonDown() {
    if (IsGroupBox()) return;
    WindowAliveGuard alive(this);
    SetFocus();
    if (!alive.Alive()) return;
    SetCapture();
    States::Of(m_hWnd).tracking = true;
    SetState(TRUE);
}

// While a press is tracked, the pushed look follows the pointer: pushed inside the client area,
// raised outside. SetState runs only when that changes.
void CButton::OnMouseMove(CPoint pt) {
    ButtonState& s = States::Of(m_hWnd);
    if (!s.tracking) return;
    CRect rc;
    GetClientRect(&rc);
    bool inside = rc.PtInRect(pt) != FALSE;
    if (inside != s.pushed) SetState(inside);
}

void CButton::OnLButtonUp(CPoint pt) {
    ButtonState& s = States::Of(m_hWnd);
    if (!s.tracking) {
        // A release with no press here still ends a capture this button
        // holds (a skin button's hover), or every later click would be lost.
        if (GetCapture() == this) ::ReleaseCapture();
        return;
    }
    // Tracking is cleared first so the WM_CAPTURECHANGED that ReleaseCapture sends finds no press
    // to cancel.
    s.tracking = false;
    CRect rc;
    GetClientRect(&rc);
    // The inside test uses the release point and is made before the capture is released.
    bool inside = rc.PtInRect(pt) != FALSE;
    WindowAliveGuard alive(this);
    if (GetCapture() == this) ::ReleaseCapture();
    if (!alive.Alive()) return;
    if (States::Of(m_hWnd).pushed) SetState(FALSE);
    // Only a release inside the button clicks. A release outside leaves it raised with no
    // notification.
    if (inside && alive.Alive()) Click();
}

// The capture went elsewhere (or a mode was cancelled) during a press.
void CButton::OnCaptureChanged() {
    ButtonState& s = States::Of(m_hWnd);
    // Acts only while a mouse press is live and the capture has left this button. The press then
    // ends raised and with no click.
    if (s.tracking && GetCapture() != this) {
        s.tracking = false;
        if (s.pushed) SetState(FALSE);
    }
}

// Pushes the button once per space press, whatever the pointer is doing.
void CButton::OnSpaceDown() {
    ButtonState& s = States::Of(m_hWnd);
    if (s.spaceDown) return;
    s.spaceDown = true;
    SetState(TRUE);
}

// A space release clicks wherever the pointer is, with no inside test, and only after a matching
// key-down.
void CButton::OnSpaceUp() {
    ButtonState& s = States::Of(m_hWnd);
    if (!s.spaceDown) return;
    s.spaceDown = false;
    WindowAliveGuard alive(this);
    SetState(FALSE);
    if (alive.Alive()) Click();
}

// The flag is set before the repaint, because painting reads it.
void CButton::OnSetFocus() {
    States::Of(m_hWnd).focused = true;
    Repaint();
    NotifyDialogFocus(this);
}

void CButton::OnKillFocus() {
    ButtonState& s = States::Of(m_hWnd);
    // A space press that is still held is abandoned, so its later key-up does not click.
    s.spaceDown = false;
    s.focused = false;
    // A mouse press keeps its pushed look, which the pointer controls; only a keyboard push is
    // released here.
    if (s.pushed && !s.tracking) SetState(FALSE);
    Repaint();
}

// Types other than 3-state store BST_INDETERMINATE as checked; for example, BM_SETCHECK 2 on a
// plain tick box stores 1. An unchanged value causes no repaint.
void CButton::OnSetCheck(int check) {
    ButtonState& s = States::Of(m_hWnd);
    DWORD t = GetStyle() & BS_TYPEMASK;
    if (t != BS_3STATE && t != BS_AUTO3STATE && check == BST_INDETERMINATE) check = BST_CHECKED;
    if (check == s.check) return;
    s.check = check;
    Invalidate(FALSE);
}

// The low bits hold the check value, with BST_PUSHED and BST_FOCUS added. Focus here comes from
// GetFocus, while painting uses the focused flag.
LRESULT CButton::OnGetState() const {
    ButtonState& s = States::Of(m_hWnd);
    LRESULT st = s.check;
    if (s.pushed) st |= BST_PUSHED;
    if (GetFocus() == this) st |= BST_FOCUS;
    return st;
}

void CButton::OnSetState(bool pushed) {
    ButtonState& s = States::Of(m_hWnd);
    if (pushed == s.pushed) return;
    s.pushed = pushed;
    Repaint();
}

// Shows a press and a release, each painted at once through Repaint, and then runs Click. The
// guard stops the sequence if any step destroys the window.
void CButton::OnClick() {
    WindowAliveGuard alive(this);
    SetState(TRUE);
    if (alive.Alive()) SetState(FALSE);
    if (alive.Alive()) Click();
}

void CButton::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DWORD style = GetStyle();
    CDCStateScope keep(dc);
    dc.SelectObject(ControlFont(this));
    // For an owner-drawn button, the whole item is always drawn. Its state comes from the pushed
    // and focused flags and from whether the window is enabled.
    if (IsOwnerDraw(style)) {
        ButtonState& s = States::Of(m_hWnd);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                        (IsWindowEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        HWND parent = ::GetParent(m_hWnd);
        // The parent gets WM_DRAWITEM first. If there is no parent or it returns 0, the button's
        // own DrawItem draws instead.
        if (!parent || !::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis))) DrawItem(&dis);
        return;
    }
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        PaintCheckOrRadio(dc, rc, false);
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        PaintCheckOrRadio(dc, rc, true);
        break;
    case BS_GROUPBOX:
        PaintGroupBox(dc, rc);
        break;
    default:
        PaintPushButton(dc, rc);
        break;
    }
}

static void DrawButtonText(CDC& dc, const CString& text, CRect rc, UINT format, bool enabled) {
    dc.SetBkMode(TRANSPARENT);
    // Disabled text is drawn twice: a highlight-coloured copy offset by one pixel, then the gray
    // text on top. The caller's text colour is used only when the button is enabled.
    if (!enabled) {
        // The etched look of disabled text: a light copy one pixel lower right.
        CRect sh = rc.offset(1, 1);
        dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, &sh, format);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    dc.DrawText(text, &rc, format);
}

void CButton::PaintPushButton(CDC& dc, const CRect& client) {
    ButtonState& s = States::Of(m_hWnd);
    bool focused = s.focused;
    bool isDefault = (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    CRect rc = client;
    dc.FillSolidRect(rc, GetSysColor(COLOR_BTNFACE));
    // A default or focused button gets a one-pixel frame, and everything else is drawn one pixel
    // further in.
    if (isDefault || focused) {
        CBrush frame(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(rc, &frame);
        rc = rc.inflated(-1, -1);
    }
    // A pushed button gets a flat shadow frame, and its text moves one pixel down and right;
    // otherwise it gets a raised 3-D edge.
    if (s.pushed) {
        CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
        dc.FrameRect(rc, &shadow);
    } else {
        CRect e = rc;
        dc.DrawEdge(&e, EDGE_RAISED, BF_RECT);
    }
    CRect text = rc.inflated(-2, -2);
    if (s.pushed) text = text.offset(1, 1);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    DrawButtonText(dc, GetWindowText(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled() != FALSE);
    // The focus rectangle sits three pixels inside the edge.
    if (focused) dc.DrawFocusRect(rc.inflated(-3, -3));
}

void CButton::PaintCheckOrRadio(CDC& dc, const CRect& rc, bool radio) {
    ButtonState& s = States::Of(m_hWnd);
    // The parent's WM_CTLCOLORBTN reply supplies the background brush and may also set the DC's
    // text colour, which is read straight after.
    HBRUSH bg = RequestCtlColor(this, dc, WM_CTLCOLORBTN);
    COLORREF textColour = dc.GetTextColor();
    FillWithBrush(dc, rc, bg);
    bool enabled = IsWindowEnabled() != FALSE;
    const int box = 13;
    bool leftText = (GetStyle() & BS_LEFTTEXT) != 0;
    int bx = leftText ? rc.right - box : rc.left;
    // The 13-pixel box is centred vertically. For example, a client height of 20 gives by = top +
    // 3. BS_LEFTTEXT puts the box at the right edge.
    int by = rc.top + (rc.Height() - box) / 2;
    CRect b(bx, by, bx + box, by + box);
    // The box is filled with the face colour while pushed or disabled, and with the window colour
    // otherwise.
    COLORREF fill = (s.pushed || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    COLORREF mark = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (!radio) {
        dc.FillSolidRect(b, fill);
        CRect e = b;
        dc.DrawEdge(&e, EDGE_SUNKEN, BF_RECT);
        if (s.check != BST_UNCHECKED) {
            if (s.check == BST_INDETERMINATE) mark = GetSysColor(COLOR_BTNSHADOW);
            // A tick of three-pixel strokes, 7 x 7 in the box's middle.
            int x0 = b.left + 3, y0 = b.top + 5;
            for (int i = 0; i < 7; ++i) {
                // Each of the seven columns gets three pixels. For i = 0 to 3 the rows step down,
                // from y0 to y0+3; for i = 4 to 6 they rise, from y0+2 to y0. This makes the
                // tick's short stroke down and long stroke up.
                int y = i < 3 ? y0 + i : y0 + 4 - i + 2;
                for (int k = 0; k < 3; ++k) dc.SetPixel(x0 + i, y + k, mark);
            }
        }
    } else {
        CPoint c(b.left + 6, b.top + 6);
        for (int y = 0; y < box; ++y)
            for (int x = 0; x < box; ++x) {
                int dx = x - 6, dy = y - 6, d2 = dx * dx + dy * dy;
                // Pixels within radius 6 of the box's centre pixel (6, 6) are drawn. Those with d2
                // of 26 to 36 form the shadow ring, and the rest are filled inside.
                if (d2 <= 36) dc.SetPixel(b.left + x, b.top + y, d2 >= 26 ? GetSysColor(COLOR_BTNSHADOW) : fill);
                // Any nonzero check draws a dot of radius 2 in the middle.
                if (s.check && d2 <= 4) dc.SetPixel(b.left + x, b.top + y, mark);
            }
        (void)c;
    }
    CRect t = rc;
    // The text starts four pixels past the box, on whichever side the box is not on.
    if (leftText) t.right = b.left - 4;
    else t.left = b.right + 4;
    dc.SetTextColor(textColour);
    CString text = GetWindowText();
    DrawButtonText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (s.focused && !text.empty()) {
        CRect m = t;
        // DT_CALCRECT only measures, shrinking m to the text's size. The focus rectangle then hugs
        // the text, one pixel outside it and no wider than the text area.
        dc.DrawText(text, &m, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        int h = m.Height();
        CRect f(t.left - 1, t.top + (t.Height() - h) / 2 - 1, std::min(t.right, m.right) + 1,
                t.top + (t.Height() - h) / 2 + h + 1);
        dc.DrawFocusRect(f);
    }
}

// A group box draws only its frame and title: the controls it groups sit
// under it in the z-order and show through.
void CButton::PaintGroupBox(CDC& dc, const CRect& rc) {
    // The frame's top edge drops by half the height of "X", so the line runs through the middle of
    // the title.
    HBRUSH bg = RequestCtlColor(this, dc, WM_CTLCOLORBTN);
    COLORREF textColour = dc.GetTextColor();
    CSize ext = dc.GetTextExtent(u"X");
    CRect frame(rc.left, rc.top + ext.cy / 2, rc.right, rc.bottom);
    CRect e = frame;
    dc.DrawEdge(&e, EDGE_ETCHED, BF_RECT);
    CString text = GetWindowText();
    if (!text.empty()) {
        CSize t = dc.GetTextExtent(text);
        CRect tr(rc.left + 8, rc.top, rc.left + 8 + t.cx + 4, rc.top + t.cy);
        // The title's background is filled with the parent's brush to cut the frame line. The
        // title starts 8 pixels in, with 2 pixels of padding on each side.
        FillWithBrush(dc, tr, bg);
        dc.SetTextColor(textColour);
        DrawButtonText(dc, text, tr.inflated(-2, 0), DT_LEFT | DT_TOP | DT_SINGLELINE, IsWindowEnabled() != FALSE);
    }
}

// ---------------------------------------------------------------- CBitmapButton

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    // All four faces are released first, so a reload leaves no old face behind. The normal face is
    // required; each other ID is loaded only when it is nonzero.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(normal)) return FALSE;
    BOOL ok = TRUE;
    if (selected && !m_bitmapSel.LoadBitmap(selected)) ok = FALSE;
    if (focus && !m_bitmapFocus.LoadBitmap(focus)) ok = FALSE;
    if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) ok = FALSE;
    // Returns FALSE if any requested optional face failed, though the faces that did load are
    // kept.
    return ok;
}

void CBitmapButton::SizeToContent() {
    if (m_bitmap.IsNull()) return;
    CSize s = m_bitmap.GetSize();
    SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The face is chosen in order of precedence: selected, then focused, then disabled, then normal. A
// state whose bitmap is missing falls through to the next check.
void CBitmapButton::DrawItem(DRAWITEMSTRUCT* dis) {
    if (!dis) return;
    CBitmap* face = &m_bitmap;
    if ((dis->itemState & ODS_SELECTED) && !m_bitmapSel.IsNull()) face = &m_bitmapSel;
    else if ((dis->itemState & ODS_FOCUS) && !m_bitmapFocus.IsNull()) face = &m_bitmapFocus;
    else if ((dis->itemState & ODS_DISABLED) && !m_bitmapDisabled.IsNull()) face = &m_bitmapDisabled;
    if (face->IsNull()) return;
    CDC dc;
    // The DC belongs to the caller. It is attached only for this drawing and detached at the end.
    if (!dc.Attach(dis->hDC)) return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(face);
    // The bitmap is copied unscaled from its top-left corner and clipped to the item rectangle.
    dc.BitBlt(dis->rcItem.left, dis->rcItem.top, dis->rcItem.Width(), dis->rcItem.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    dc.Detach();
}
