/*
 * Builds dialogs from in-memory templates and runs the keyboard dialog manager for them.
 * CreateFromTemplate turns dialog units into pixels with the template font. It then creates a
 * hidden popup frame sized so its client area matches, creates each child control, and sends
 * WM_INITDIALOG before focusing and showing. DoModal wraps this with owner disabling and a modal
 * loop, while Create and CreateIndirect leave the window modeless. EndDialog records the result in
 * m_bEnded and m_nResult, which the creation path checks after WM_INITDIALOG. IsDialogMessage maps
 * Tab, Enter and Escape onto focus moves and commands, and one process-wide colour pair can
 * override the system colours in OnCtlColor.
 */
#include "platform/controls/dialog.h"

#include "platform/controls/combobox.h"
#include "platform/controls/ctrlutil.h"
#include "platform/controls/msgbox.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

// ---------------------------------------------------------------- application dialog colours

namespace {
// set says whether background and text replace the system colours; brush is a solid brush of
// background, handed out by OnCtlColor.
struct DialogColours {
    bool set = false;
    COLORREF background = 0;
    COLORREF text = 0;
    CBrush brush;
};
DialogColours& AppColours() {
    static DialogColours c;
    return c;
}

void EnsureDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClassOnce(wc);
}

// A null handle answers 0, so callers may pass a missing control; vk and msg let a control decide
// key by key.
UINT DlgCode(HWND h, UINT vk = 0, MSG* msg = nullptr) {
    return h ? UINT(::SendMessage(h, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg))) : 0;
}

bool IsPushButton(HWND h) { return (DlgCode(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }
}  // namespace

// The previous brush is deleted first, so the brush always matches the latest background.
void SetDialogBkColor(COLORREF background, COLORREF text) {
    DialogColours& c = AppColours();
    c.set = true;
    c.background = background;
    c.text = text;
    c.brush.DeleteObject();
    c.brush.CreateSolidBrush(background);
}

// The stored colours stay but are ignored while set is false.
void ResetDialogBkColor() {
    DialogColours& c = AppColours();
    c.set = false;
    c.brush.DeleteObject();
}

// Either pointer may be null; the return value says whether the override or the system colours
// were reported.
bool GetDialogColors(COLORREF* background, COLORREF* text) {
    const DialogColours& c = AppColours();
    if (background) *background = c.set ? c.background : GetSysColor(COLOR_BTNFACE);
    if (text) *text = c.set ? c.text : GetSysColor(COLOR_WINDOWTEXT);
    return c.set;
}

// ---------------------------------------------------------------- creation and runs

const DialogTemplate* CDialog::GetTemplate() const {
    // An in-memory template takes precedence over the one looked up by ID; the result is null when
    // neither exists.
    return m_pTemplate ? m_pTemplate : FindDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& tmpl, CWnd* owner) {
    if (m_hWnd) return FALSE;
    EnsureControlClasses();
    EnsureDialogClass();
    // m_bEnded is reset so an EndDialog from an earlier run does not end this one; IDOK stays the
    // default until a BS_DEFPUSHBUTTON item says otherwise.
    m_bEnded = false;
    m_defId = IDOK;
    m_font.DeleteObject();
    // CreatePointFont takes tenths of a point, so a 9-point template asks for 90.
    m_font.CreatePointFont(tmpl.pointSize * 10, tmpl.fontFace.c_str());
    m_baseUnits = DialogBaseUnits(tmpl.fontFace.c_str(), tmpl.pointSize);

    // The template position is relative to the owner's client origin; without an owner window it
    // is taken as screen coordinates.
    CRect px = DialogUnitsToPixels(tmpl.place, m_baseUnits);
    CPoint origin(px.left, px.top);
    if (owner && owner->m_hWnd) {
        CPoint o(0, 0);
        owner->ClientToScreen(&o);
        origin.Offset(o.x, o.y);
    }
    // The frame starts hidden and top-level; it is shown only after its controls and
    // WM_INITDIALOG.
    DWORD style = tmpl.style & ~WS_VISIBLE & ~WS_CHILD;
    if (!(style & WS_POPUP)) style |= WS_POPUP;
    if ((style & DS_MODALFRAME) && !(style & WS_CAPTION)) style |= WS_DLGFRAME;
    CRect rect(origin, CSize(px.Width(), px.Height()));
    if (!CreateEx(tmpl.exStyle, WC_DIALOG, tmpl.caption.c_str(), style, rect, owner, 0)) return FALSE;
    // The template gives the client size; the frame comes on top of it.
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    // Worked: with a 200×100 template, a 200×100 window and a 194×77 client area, the window
    // becomes 206×123, so the client area is 200×100.
    SetWindowPos(nullptr, 0, 0, wr.Width() + px.Width() - cr.Width(), wr.Height() + px.Height() - cr.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), 0);

    // Creating a control may run code that destroys the dialog; the guard stops the loop before a
    // dead window is used.
    WindowAliveGuard alive(this);
    HWND self = m_hWnd;
    for (const DialogItemTemplate& item : tmpl.controls) {
        CRect ip = DialogUnitsToPixels(item.place, m_baseUnits);
        // A control is visible unless the template marks it hidden, whatever the dialog's own
        // WS_VISIBLE.
        DWORD cs = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
        DWORD ex = item.exStyle;
        // Edit boxes with a border get the sunken 3-D edge of dialog controls.
        if (CompareNoCase(item.className, WC_EDIT) == 0 && (cs & WS_BORDER)) {
            cs &= ~WS_BORDER;
            ex |= WS_EX_CLIENTEDGE;
        }
        HWND h = ::CreateWindowEx(ex, item.className.c_str(), item.text.c_str(), cs, ip.left, ip.top, ip.Width(),
                                  ip.Height(), self, reinterpret_cast<HMENU>(std::intptr_t(item.id)),
                                  AfxGetInstanceHandle(), nullptr);
        if (!alive.Alive()) return FALSE;
        if (!h) continue;   // an unknown class leaves its place empty, as a missing control would
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), 0);
        for (const CString& s : item.items) ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        // If several items are BS_DEFPUSHBUTTON, the last one sets the default ID.
        if (CompareNoCase(item.className, WC_BUTTON) == 0 && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            m_defId = UINT(item.id);
    }

    // wParam of WM_INITDIALOG is the first tab stop.
    CWnd* first = GetNextDlgTabItem(nullptr);
    BOOL setFocus = BOOL(SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0));
    if (!alive.Alive()) return FALSE;
    // TRUE asks for default focus, while FALSE means the handler placed it; an EndDialog during
    // initialisation skips focusing and showing.
    if (setFocus && !m_bEnded) {
        // The control may have changed during initialisation.
        if (CWnd* f = GetNextDlgTabItem(nullptr)) FocusControl(f);
    }
    // Only the template's WS_VISIBLE, stripped at creation, shows the dialog here.
    if ((tmpl.style & WS_VISIBLE) && !m_bEnded) {
        ShowWindow(SW_SHOW);
        if (setFocus) {
            CWnd* f = CWnd::GetFocus();
            // Showing can move focus; if it lands outside the dialog, the first tab stop takes it.
            if (!f || (f != this && !IsChild(f))) {
                if (CWnd* c = GetNextDlgTabItem(nullptr)) FocusControl(c);
            }
        }
        UpdateWindow();
    }
    return TRUE;
}

// Returns -1 without a template or when creation fails.
INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = GetTemplate();
    if (!tmpl) return -1;
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : CWnd::GetActiveWindow();
    if (owner == this) owner = nullptr;
    HWND ownerH = owner ? owner->m_hWnd : nullptr;
    // Only an owner that was enabled is disabled and later re-enabled, so one disabled by an outer
    // modal dialog stays disabled.
    bool reenable = ownerH && ::IsWindowEnabled(ownerH);
    if (reenable) ::EnableWindow(ownerH, FALSE);
    m_bModal = true;
    INT_PTR result = -1;
    if (CreateFromTemplate(*tmpl, owner)) {
        // An EndDialog during WM_INITDIALOG skips the loop; once ended, m_nResult wins over the
        // loop's return value.
        result = m_bEnded ? m_nResult : RunModalLoop();
        if (m_bEnded) result = m_nResult;
        if (m_hWnd) {
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            DestroyWindow();
        }
    }
    // The owner may have been destroyed during the run, so it is checked before being enabled and
    // activated.
    if (reenable && ::IsWindow(ownerH)) {
        ::EnableWindow(ownerH, TRUE);
        ::SetActiveWindow(ownerH);
    }
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParent) {
    m_nIDTemplate = nIDTemplate;
    if (pParent) m_pParentWnd = pParent;
    const DialogTemplate* tmpl = GetTemplate();
    return tmpl ? CreateIndirect(*tmpl, m_pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate& tmpl, CWnd* pParent) {
    m_bModal = false;
    // A modeless dialog is owned by the parent's top-level window, not by the child passed.
    return CreateFromTemplate(tmpl, pParent ? pParent->GetTopLevelParent() : nullptr);
}

// The result is kept even without a window, which stops creation after an EndDialog in
// WM_INITDIALOG; a modeless dialog is only hidden.
void CDialog::EndDialog(int result) {
    m_bEnded = true;
    m_nResult = result;
    if (!m_hWnd) return;
    if (m_bModal) EndModalLoop(result);
    else ShowWindow(SW_HIDE);
}

// Destruction counts as ending, so DoModal then takes m_nResult.
void CDialog::PostNcDestroy() {
    m_bEnded = true;
    CWnd::PostNcDestroy();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

// FALSE without a window or when DoDataExchange flagged a failure.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::OnOK() {
    // Failed validation keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    // Clicks and commands with no control handle (menus, the WM_CLOSE path) reach OnOK or
    // OnCancel; other notifications with these IDs go to the base class.
    if (code == BN_CLICKED || lParam == 0) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    DialogColours& c = AppColours();
    // Edit, list box and scroll bar requests keep the default colours even with an override.
    if (c.set && (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN ||
                  nCtlColor == CTLCOLOR_MSGBOX)) {
        pDC->SetTextColor(c.text);
        pDC->SetBkColor(c.background);
        return c.brush.GetSafeHandle();
    }
    LPARAM l = reinterpret_cast<LPARAM>(pWnd ? pWnd->m_hWnd : m_hWnd);
    // CTLCOLOR_* values are offsets from WM_CTLCOLORMSGBOX, so CTLCOLOR_STATIC (6) rebuilds
    // WM_CTLCOLORSTATIC for the default handling.
    return reinterpret_cast<HBRUSH>(
        CWnd::DefWindowProc(WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), l));
}

LRESULT CDialog::OnEraseBkgnd(CDC* dc) {
    // The WM_CTLCOLORDLG brush is used so the background follows the override; only the clip box
    // is filled.
    HBRUSH b = OnCtlColor(dc, this, CTLCOLOR_DLG);
    CRect box;
    dc->GetClipBox(&box);
    FillWithBrush(*dc, box, b);
    return 1;
}

// ---------------------------------------------------------------- messages

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_ERASEBKGND: {
        CDC dc;
        // The HDC is only borrowed; Detach keeps CDC from releasing it.
        if (!wParam || !dc.Attach(reinterpret_cast<HDC>(wParam))) return 0;
        LRESULT r = OnEraseBkgnd(&dc);
        dc.Detach();
        return r;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // A control that answers its own colour request (reflection) wins.
        if (CWnd* child = CWnd::FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this) {
            LRESULT res = 0;
            if (child->OnChildNotify(message, wParam, lParam, &res)) return res;
        }
        CDC dc;
        if (!wParam || !dc.Attach(reinterpret_cast<HDC>(wParam))) return 0;
        HBRUSH b = OnCtlColor(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX);
        dc.Detach();
        return reinterpret_cast<LRESULT>(b);
    }
    case WM_CLOSE:
        // Closing goes through the Cancel command, so an OnCancel override sees it.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case DM_GETDEFID:
        // DC_HASDEFID marks the low word as a valid ID.
        return LRESULT(MAKELPARAM(int(m_defId), DC_HASDEFID));
    case DM_SETDEFID:
        SetDefID(UINT(wParam));
        return TRUE;
    case WM_NEXTDLGCTL:
        // A nonzero lParam means wParam is a control handle; otherwise a nonzero wParam steps back
        // and zero steps forward.
        if (lParam) GotoDlgCtrl(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        else if (wParam) PrevDlgCtrl();
        else NextDlgCtrl();
        return 0;
    case WM_ACTIVATE:
        // The focused child is remembered on deactivation and restored on reactivation; focus
        // outside the dialog is not stored.
        if (LOWORD(wParam) == WA_INACTIVE) {
            CWnd* f = CWnd::GetFocus();
            m_hWndFocus = (f && IsChild(f)) ? f->m_hWnd : nullptr;
            return 0;
        }
        if (m_hWndFocus && ::IsWindow(m_hWndFocus)) {
            ::SetFocus(m_hWndFocus);
            return 0;
        }
        // If focus is already inside, it is kept; with no tab stop, the base class handles the
        // message.
        if (CWnd* f = CWnd::GetFocus(); f && IsChild(f)) return 0;
        if (CWnd* c = GetNextDlgTabItem(nullptr)) {
            FocusControl(c);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // A dialog hands the keyboard to its first control.
        if (CWnd* c = GetNextDlgTabItem(nullptr)) FocusControl(c);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the dialog manager

CWnd* CDialog::GetNextDlgTabItem(CWnd* ctrl, BOOL previous) const {
    // Only visible, enabled children with WS_TABSTOP count, in child order.
    std::vector<CWnd*> stops;
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled()) stops.push_back(c);
    }
    if (stops.empty()) return nullptr;
    // ctrl may be a control without a tab stop: walk the children in order.
    if (ctrl) {
        std::vector<CWnd*> all;
        for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) all.push_back(c);
        // Worked: children A, B, C with stops A and C; forward from B gives C, backward gives A,
        // and forward from C wraps to A; k reaches n, so a lone stop returns itself.
        auto pos = std::find(all.begin(), all.end(), ctrl);
        if (pos != all.end()) {
            std::size_t n = all.size();
            std::size_t i = std::size_t(pos - all.begin());
            for (std::size_t k = 1; k <= n; ++k) {
                CWnd* c = all[previous ? (i + n - k) % n : (i + k) % n];
                if (std::find(stops.begin(), stops.end(), c) != stops.end()) return c;
            }
        }
    }
    // A null ctrl, or one that is not a direct child, starts at the last stop going back and the
    // first going forward.
    return previous ? stops.back() : stops.front();
}

void CDialog::FocusControl(CWnd* ctrl) {
    if (!ctrl) return;
    // SetFocus runs focus handlers that may destroy ctrl, so each later step checks the guard.
    WindowAliveGuard alive(ctrl);
    HWND h = alive.Handle();
    ::SetFocus(h);
    // Controls that report DLGC_HASSETSEL get all their text selected.
    if (alive.Alive() && (DlgCode(h) & DLGC_HASSETSEL)) ::SendMessage(h, EM_SETSEL, 0, -1);
    if (alive.Alive()) UpdateDefaultButtonLook(ctrl);
}

void CDialog::UpdateDefaultButtonLook(CWnd* focus) {
    // A focused push button shows as default itself; otherwise the m_defId button does.
    // Owner-drawn buttons are skipped, and BM_SETSTYLE is sent only on a change.
    HWND fb = (focus && IsPushButton(focus->m_hWnd)) ? focus->m_hWnd : nullptr;
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        UINT code = DlgCode(c->m_hWnd);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        if ((c->GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) continue;
        bool wantDefault = fb ? c->m_hWnd == fb : UINT(c->GetDlgCtrlID()) == m_defId;
        bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (wantDefault != isDefault)
            c->SendMessage(BM_SETSTYLE, wantDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

// Only a parent that is a CDialog reacts.
void NotifyDialogFocus(CWnd* ctrl) {
    if (!ctrl) return;
    if (auto* dlg = dynamic_cast<CDialog*>(ctrl->GetParent())) dlg->UpdateDefaultButtonLook(ctrl);
}

void CDialog::GotoDlgCtrl(CWnd* ctrl) { FocusControl(ctrl); }

void CDialog::NextDlgCtrl() {
    CWnd* f = CWnd::GetFocus();
    FocusControl(GetNextDlgTabItem(f && IsChild(f) ? f : nullptr, FALSE));
}

void CDialog::PrevDlgCtrl() {
    CWnd* f = CWnd::GetFocus();
    FocusControl(GetNextDlgTabItem(f && IsChild(f) ? f : nullptr, TRUE));
}

void CDialog::SetDefID(UINT id) {
    m_defId = id;
    CWnd* f = CWnd::GetFocus();
    UpdateDefaultButtonLook(f && IsChild(f) ? f : nullptr);
}

DWORD CDialog::GetDefID() const { return DWORD(MAKELPARAM(int(m_defId), DC_HASDEFID)); }

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessage(msg); }

BOOL CDialog::IsDialogMessage(MSG* msg) {
    // Only key presses are handled; everything else goes on to normal dispatch.
    if (!m_hWnd || !msg || msg->message != WM_KEYDOWN) return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (!target || (target != this && !IsChild(target))) return FALSE;
    // The direct child of this dialog that holds the target.
    CWnd* ctrl = target;
    while (ctrl && ctrl != this && ctrl->GetParent() != this) ctrl = ctrl->GetParent();
    if (ctrl == this) ctrl = nullptr;
    UINT vk = UINT(msg->wParam);
    WindowAliveGuard alive(this);
    // The control may destroy the dialog while answering; a dead dialog counts as handled.
    UINT code = DlgCode(msg->hwnd, vk, msg);
    if (!alive.Alive()) return TRUE;
    switch (vk) {
    case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return FALSE;
        FocusControl(GetNextDlgTabItem(ctrl, IsKeyDown(VK_SHIFT)));
        return TRUE;
    case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) return FALSE;
        UINT id = m_defId;
        // Enter on a focused push button clicks that button, otherwise the default ID; a disabled
        // target swallows the key.
        if (ctrl && IsPushButton(ctrl->m_hWnd)) id = UINT(ctrl->GetDlgCtrlID());
        CWnd* btn = GetDlgItem(int(id));
        if (btn && !btn->IsWindowEnabled()) return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(int(id), BN_CLICKED), reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) return FALSE;
        // IDCANCEL is sent even when no such button exists, with a null handle.
        CWnd* btn = GetDlgItem(IDCANCEL);
        if (btn && !btn->IsWindowEnabled()) return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------- item helpers

int CDialog::MessageBox(const char16_t* text, const char16_t* caption, UINT type) {
    return ::MessageBox(m_hWnd, text, caption, type);
}

void CDialog::SetDlgItemText(int id, const CString& text) {
    if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

CString CDialog::GetDlgItemText(int id) const {
    CWnd* c = GetDlgItem(id);
    return c ? c->GetWindowText() : CString();
}

void CDialog::CheckDlgButton(int id, UINT check) {
    if (CWnd* c = GetDlgItem(id)) c->SendMessage(BM_SETCHECK, check, 0);
}

UINT CDialog::IsDlgButtonChecked(int id) const {
    CWnd* c = GetDlgItem(id);
    return c ? UINT(c->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CDialog::MapDialogRect(CRect* rect) const {
    // Uses the template font's base units; a null pointer is ignored.
    if (rect) *rect = DialogUnitsToPixels(*rect, m_baseUnits);
}
