/*
 * Helpers shared by the controls: finding the font to draw with, asking the parent for colours,
 * filling a field's background and edge, painting a small push face, notifying the parent, copying
 * text into a caller's buffer, and registering the control window classes. The painting helpers
 * build on each other: FieldPaint selects ControlFont and calls PaintFieldBackground, which gets
 * its brush from RequestCtlColor and fills with FillWithBrush. NotifyParent guards against the
 * control being destroyed while the parent handles its WM_COMMAND.
 */
#include "platform/controls/ctrlutil.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datetimectrl.h"
#include "platform/controls/edit.h"
#include "platform/controls/static.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

CFont* ControlFont(const CWnd* ctrl) {
    if (ctrl && ctrl->m_hWnd) {
        auto h = reinterpret_cast<HFONT>(::SendMessage(ctrl->m_hWnd, WM_GETFONT, 0, 0));
        if (h) {
            if (CFont* f = CFont::FromHandle(h)) return f;
        }
    }
    // With no font set (or no window yet), every control shares one desktop message font, created
    // on first use and never deleted.
    static CFont* fallback = [] {
        auto* f = new CFont;
        LOGFONT lf = GetDesktopMessageFont();
        f->CreateFontIndirect(&lf);
        f->MakePermanent();
        return f;
    }();
    return fallback;
}

HBRUSH RequestCtlColor(CWnd* ctrl, CDC& dc, UINT message) {
    HWND parent = ::GetParent(ctrl->m_hWnd);
    WPARAM w = reinterpret_cast<WPARAM>(dc.GetSafeHdc());
    LPARAM l = reinterpret_cast<LPARAM>(ctrl->m_hWnd);
    // With no parent, DefWindowProc answers the request, so the control still gets default
    // colours.
    LRESULT r = parent ? ::SendMessage(parent, message, w, l) : ::DefWindowProc(ctrl->m_hWnd, message, w, l);
    return reinterpret_cast<HBRUSH>(r);
}

void FillWithBrush(CDC& dc, const CRect& rect, HBRUSH brush) {
    if (!brush) return;
    CBrush* b = CBrush::FromHandle(brush);
    if (!b || b->IsNullBrush()) return;
    // Only the brush's colour is used; the rect is filled solid with it.
    dc.FillSolidRect(rect, b->GetColor());
}

bool NotifyParent(CWnd* ctrl, WORD code) {
    // The guard is taken before sending, because the parent's WM_COMMAND handler may destroy the
    // control.
    WindowAliveGuard alive(ctrl);
    HWND self = alive.Handle();
    HWND parent = ::GetParent(self);
    // Nothing to notify counts as success: the control is still alive.
    if (!parent) return true;
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(self), code), reinterpret_cast<LPARAM>(self));
    return alive.Alive();
}

// GetKeyState sets the high bit while the key is held.
bool IsKeyDown(UINT vk) { return (::GetKeyState(int(vk)) & 0x8000) != 0; }

LRESULT CopyTextOut(const CString& text, WPARAM wParam, LPARAM lParam) {
    auto* buf = reinterpret_cast<char16_t*>(lParam);
    if (!buf || wParam == 0) return 0;
    // wParam counts the terminator: with wParam 5 and text "abcdefg", four characters and a 0 are
    // written and 4 is returned. A null buffer or zero size writes nothing and returns 0.
    std::size_t n = std::min<std::size_t>(text.size(), std::size_t(wParam) - 1);
    std::copy_n(text.data(), n, buf);
    buf[n] = 0;
    return LRESULT(n);
}

// m_keep is constructed after dc, so it saves the context's state before the font is selected and
// restores it before dc ends.
FieldPaint::FieldPaint(CWnd* ctrl, bool sunkenEdge, bool editable) : dc(ctrl), m_keep(dc) {
    ctrl->GetClientRect(&client);
    dc.SelectObject(ControlFont(ctrl));
    enabled = ctrl->IsWindowEnabled() != FALSE;
    inner = client;
    textColour = PaintFieldBackground(ctrl, dc, &inner, sunkenEdge, editable);
}

COLORREF PaintFieldBackground(CWnd* ctrl, CDC& dc, CRect* inner, bool sunkenEdge, bool editable) {
    bool enabled = ctrl->IsWindowEnabled() != FALSE;
    // Disabled or read-only fields ask with WM_CTLCOLORSTATIC.
    HBRUSH bg = RequestCtlColor(ctrl, dc, (enabled && editable) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    COLORREF text = enabled ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    // BF_ADJUST shrinks *inner to the area inside the edge, so the fill and the caller's drawing
    // stay off it.
    if (sunkenEdge) dc.DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (bg) FillWithBrush(dc, *inner, bg);
    else dc.FillSolidRect(*inner, GetSysColor(COLOR_WINDOW));
    return text;
}

void PaintPushFace(CDC& dc, const CRect& rect, bool pressed) {
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    CRect e = rect;
    if (pressed) {
        CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
        dc.FrameRect(e, &shadow);
    } else {
        dc.DrawEdge(&e, EDGE_RAISED, BF_RECT);
    }
}

namespace {
template <class T>
CWnd* MakeOwned() {
    auto* w = new T;
    // Objects built by the class factory, not by a caller, are flagged m_bAutoDelete.
    w->m_bAutoDelete = true;
    return w;
}

void Register(const char16_t* name, CWnd* (*factory)(), UINT style, int cursor) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, cursor);
    // The factory lets the window system build the C++ object for a window created by class name,
    // as from a dialog template.
    wc.pfnCreateObject = factory;
    RegisterClassOnce(wc);
}
}  // namespace

void EnsureControlClasses() {
    Register(WC_BUTTON, &MakeOwned<CButton>, CS_DBLCLKS, IDC_ARROW);
    Register(WC_STATIC, &MakeOwned<CStatic>, 0, IDC_ARROW);
    Register(WC_EDIT, &MakeOwned<CEdit>, CS_DBLCLKS, IDC_IBEAM);
    Register(WC_COMBOBOX, &MakeOwned<CComboBox>, 0, IDC_ARROW);
    Register(WC_COMBOLIST, &MakeOwned<CComboListPopup>, 0, IDC_ARROW);
    Register(WC_DATETIMEPICK, &MakeOwned<CDateTimeCtrl>, 0, IDC_ARROW);
}
