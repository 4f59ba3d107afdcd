/*
 * Implements a drop-down-list combo box that draws itself. Its items, per-item data, selection and
 * list position live in a ComboState entry keyed by the combo's HWND. The public methods send CB_*
 * messages, which WindowProc routes to On* handlers. Drop creates a topmost popup that does not
 * take activation; the popup paints by calling the combo's PaintList. While the list is open, the
 * combo holds the mouse capture, so clicks and moves over the list arrive at the combo and are
 * hit-tested in screen coordinates through ItemAtScreen. CloseUp removes the popup, releases the
 * capture and sends the CBN_* close notifications, choosing the hot item when the list is
 * accepted.
 */
#include "platform/controls/combobox.h"

#include <algorithm>

#include "platform/controls/ctrlutil.h"
#include "platform/controls/dialog.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

struct ComboState {
    // items and data always have the same length, because every insert and erase changes both at
    // the same index.
    std::vector<CString> items;
    std::vector<LPARAM> data;
    // The selected index; -1 means nothing is selected.
    int cur = -1;
    // The highlighted row while the list is open; keys and the mouse move it and closing can
    // accept it.
    int hot = -1;
    int top = 0;            // first item shown in the list
    bool dropped = false;
    bool pressed = false;   // the press that opened the list is still held
    // Taken from the creation height. The window itself is then shrunk to the field height.
    int droppedHeight = 0;  // field and list together, from the creation height
    // Null while the list is closed.
    HWND popup = nullptr;
};
using ComboStates = ControlStateTable<ComboState>;

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    EnsureControlClasses();
    return CWnd::CreateEx(0, WC_COMBOBOX, u"", style | WS_CHILD, rect, parent, id);
}


ComboState& CComboBox::S() const { return ComboStates::Of(m_hWnd); }

int CComboBox::AddString(const char16_t* t) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t))); }
int CComboBox::InsertString(int i, const char16_t* t) {
    return int(SendMessage(CB_INSERTSTRING, WPARAM(i), reinterpret_cast<LPARAM>(t)));
}
int CComboBox::DeleteString(int i) { return int(SendMessage(CB_DELETESTRING, WPARAM(i))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return int(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return int(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int i) { return int(SendMessage(CB_SETCURSEL, WPARAM(i))); }
int CComboBox::GetLBTextLen(int i) const { return int(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, WPARAM(i), 0)); }
// Reads the length first, fills a buffer one unit longer for the terminator, then trims it to the
// length. On CB_ERR the text is left empty.
int CComboBox::GetLBText(int i, CString& text) const {
    int n = GetLBTextLen(i);
    if (n < 0) {
        text.clear();
        return int(CB_ERR);
    }
    CString buf(std::size_t(n) + 1, u'\0');
    ::SendMessage(m_hWnd, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(std::size_t(n));
    text = buf;
    return n;
}
int CComboBox::FindString(int after, const char16_t* p) const {
    return int(::SendMessage(m_hWnd, CB_FINDSTRING, WPARAM(after), reinterpret_cast<LPARAM>(p)));
}
int CComboBox::FindStringExact(int after, const char16_t* p) const {
    return int(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(after), reinterpret_cast<LPARAM>(p)));
}
int CComboBox::SelectString(int after, const char16_t* p) {
    return int(SendMessage(CB_SELECTSTRING, WPARAM(after), reinterpret_cast<LPARAM>(p)));
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return BOOL(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
void CComboBox::GetDroppedControlRect(CRect* rect) const {
    ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
int CComboBox::GetItemHeight() const { return int(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, 0, 0)); }
// Returns -1 while the list is closed.
int CComboBox::GetHotItem() const { return S().dropped ? S().hot : -1; }

// ---------------------------------------------------------------- geometry

int CComboBox::ItemHeight() const {
    CDC dc;
    dc.SelectObject(ControlFont(this));
    // The height of one line in the control's font plus 2 pixels. It is measured anew on each
    // call.
    return dc.GetTextExtent(u"").cy + 2;
}

// Adds 6 pixels for the border and padding; for example, an item height of 16 gives a field of 22.
int CComboBox::FieldHeight() const { return ItemHeight() + 6; }

// The drop button is as wide as a vertical scroll bar and sits 2 pixels inside the client area.
CRect CComboBox::ButtonRect() const {
    CRect rc;
    GetClientRect(&rc);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    return CRect(rc.right - 2 - w, rc.top + 2, rc.right - 2, rc.bottom - 2);
}

// The window is resized only when its height differs; its width and position are kept.
void CComboBox::FitFieldHeight() {
    CRect wr;
    GetWindowRect(&wr);
    if (wr.Height() != FieldHeight())
        SetWindowPos(nullptr, 0, 0, wr.Width(), FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CComboBox::VisibleItems() const {
    const ComboState& s = S();
    // The room left below the field and the list's 2-pixel border, but never less than one row.
    int room = std::max(ItemHeight(), s.droppedHeight - FieldHeight() - 2);
    int fit = std::max(1, room / ItemHeight());
    // For example, a dropped height of 150, a field of 22 and an item height of 16 give room 126,
    // which fits 7 rows. With 3 items the list shows 3 rows, and with none it shows 1.
    return std::min(fit, std::max(1, int(s.items.size())));
}

// Scrolls the least amount that brings hot into view, then clamps top so no empty rows follow the
// last item. For example, with 20 items, 7 visible, hot 15 and top 0, top becomes 9.
void CComboBox::EnsureHotVisible() {
    ComboState& s = S();
    int vis = VisibleItems();
    if (s.hot >= 0) {
        if (s.hot < s.top) s.top = s.hot;
        if (s.hot >= s.top + vis) s.top = s.hot - vis + 1;
    }
    s.top = std::clamp(s.top, 0, std::max(0, int(s.items.size()) - vis));
    SyncListBar();
}

void CComboBox::SyncListBar() {
    ComboState& s = S();
    // The list is repainted even when it has no scroll bar.
    if (!s.popup) return;
    ::InvalidateRect(s.popup, nullptr, FALSE);
    CWnd* list = CWnd::FromHandle(s.popup);
    if (!list || !(list->GetStyle() & WS_VSCROLL)) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = int(s.items.size()) - 1;
    // The page is the number of visible rows and the position is the first row shown, matching how
    // top is clamped.
    si.nPage = UINT(VisibleItems());
    si.nPos = s.top;
    list->SetScrollInfo(SB_VERT, &si, TRUE);
}

// ---------------------------------------------------------------- dropping and choosing

void CComboBox::Drop() {
    ComboState& s = S();
    if (s.dropped) return;
    WindowAliveGuard alive(this);
    // The parent hears CBN_DROPDOWN before any size is worked out, so items it adds then are
    // counted.
    NotifyParent(this, CBN_DROPDOWN);
    if (!alive.Alive()) return;
    s.dropped = true;
    // The list opens on the current selection and is scrolled to it just below.
    s.hot = s.cur;
    s.top = 0;
    CRect wr;
    GetWindowRect(&wr);
    // The list is as tall as the visible rows plus 2 pixels of border, just below the field.
    int h = VisibleItems() * ItemHeight() + 2;
    CRect list(wr.left, wr.bottom, wr.right, wr.bottom + h);
    CSize screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // If the list would run past the bottom of the screen and fits above the field, it opens above
    // instead.
    if (list.bottom > screen.cy && wr.top - h >= 0) list = CRect(wr.left, wr.top - h, wr.right, wr.top);
    auto* popup = new CComboListPopup;
    popup->m_bAutoDelete = true;
    popup->m_combo = m_hWnd;
    // More items than fit: the list gets a scroll bar (paged by presses on it).
    DWORD listStyle = WS_POPUP | WS_BORDER | (int(s.items.size()) > VisibleItems() ? WS_VSCROLL : 0);
    // WS_EX_NOACTIVATE and the top-level owner keep activation and keyboard focus with the combo's
    // window.
    if (!popup->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_COMBOLIST, u"", listStyle, list,
                         GetTopLevelParent(), 0)) {
        delete popup;
        s.dropped = false;
        return;
    }
    // The handle is stored before EnsureHotVisible runs, so the list's scroll bar gets synced.
    s.popup = popup->m_hWnd;
    EnsureHotVisible();
    ::ShowWindow(s.popup, SW_SHOWNOACTIVATE);
    // From here on, all mouse input comes to the combo until CloseUp.
    SetCapture();
    Invalidate(FALSE);
}

void CComboBox::CloseUp(bool accept) {
    WindowAliveGuard alive(this);
    ComboState& s = S();
    if (!s.dropped) return;
    // The state is cleared before DestroyWindow and ReleaseCapture. The WM_CAPTURECHANGED this
    // triggers then sees a closed list and does not call CloseUp again.
    s.dropped = false;
    s.pressed = false;
    int chosen = s.hot;
    HWND popup = s.popup;
    s.popup = nullptr;
    if (popup) ::DestroyWindow(popup);
    if (GetCapture() == this) ::ReleaseCapture();
    if (!alive.Alive()) return;
    Invalidate(FALSE);
    NotifyParent(this, CBN_CLOSEUP);
    if (!alive.Alive()) return;
    // An accepted change sends CBN_CLOSEUP, CBN_SELCHANGE (through Choose) and CBN_SELENDOK, in
    // that order. Accepting the same item sends only CBN_CLOSEUP and CBN_SELENDOK.
    if (accept && chosen >= 0 && chosen != S().cur) {
        Choose(chosen, true);
        if (alive.Alive()) NotifyParent(this, CBN_SELENDOK);
    } else if (alive.Alive()) {
        NotifyParent(this, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    }
}

void CComboBox::Choose(int index, bool notify) {
    ComboState& s = S();
    // Out-of-range indexes and the current index are ignored, so CBN_SELCHANGE goes out only on a
    // real change.
    if (index < 0 || index >= int(s.items.size()) || index == s.cur) return;
    ShowSelection(index);
    if (notify) NotifyParent(this, CBN_SELCHANGE);
}

// Makes a valid index the selection, shown in the field and, when dropped,
// as the list's hot item.
void CComboBox::ShowSelection(int index) {
    ComboState& s = S();
    s.cur = index;
    if (s.dropped) {
        s.hot = index;
        EnsureHotVisible();
    }
    Invalidate(FALSE);
}

// A return of -1 with *inList true means the point is on the popup but not on a row, such as its
// border, its scroll bar or below the last item. For example, a client y of 40 with an item height
// of 16 and top 5 gives row 7.
int CComboBox::ItemAtScreen(CPoint pt, bool* inList) const {
    const ComboState& s = S();
    *inList = false;
    if (!s.popup) return -1;
    CRect wr;
    ::GetWindowRect(s.popup, &wr);
    if (!wr.PtInRect(pt)) return -1;
    *inList = true;
    CPoint c = pt;
    ::ScreenToClient(s.popup, &c);
    CRect cr;
    ::GetClientRect(s.popup, &cr);
    if (!cr.PtInRect(c)) return -1;
    int i = s.top + c.y / ItemHeight();
    return i < int(s.items.size()) ? i : -1;
}

// ---------------------------------------------------------------- messages

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // pt, text and index are decoded once for every message; each case uses only the ones that fit
    // it. index reads wParam as signed, so -1 comes through as -1.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    auto text = [&] { return reinterpret_cast<const char16_t*>(lParam); };
    int index = int(std::intptr_t(wParam));
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_SETFONT: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        FitFieldHeight();
        Invalidate(FALSE);
        return r;
    }
    case WM_GETDLGCODE: return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLButtonDown(pt); return 0;
    case WM_MOUSEMOVE: OnMouseMove(pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(pt); return 0;
    case WM_CAPTURECHANGED:
        // Also arrives while the window is being torn down, its state gone.
        if (ComboStates::Has(m_hWnd) && S().dropped && GetCapture() != this) CloseUp(false);
        return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return 0;
    case WM_SYSKEYDOWN:
        if (wParam != VK_DOWN && wParam != VK_UP) break;
        // Closing with Alt+Up or Alt+Down accepts the hot item.
        if (S().dropped) CloseUp(true);   // Alt+Up or Alt+Down opens and closes the list
        else Drop();
        return 0;
    case WM_CHAR: OnChar(char16_t(wParam)); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_ENABLE:
        if (!wParam && S().dropped) CloseUp(false);
        Invalidate(FALSE);
        return 0;
    // The window text is the selected item, or empty when nothing is selected.
    case WM_GETTEXT: return CopyTextOut(SelectedText(), wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(SelectedText().size());
    case WM_SETTEXT: return CB_ERR;   // a drop-down list shows only its items
    case CB_ADDSTRING: return OnAddString(text());
    case CB_INSERTSTRING: return OnInsertString(index, text());
    case CB_DELETESTRING: return OnDeleteString(index);
    case CB_RESETCONTENT: OnResetContent(); return 0;
    case CB_GETCOUNT: return LRESULT(S().items.size());
    case CB_GETCURSEL: return S().cur;
    case CB_SETCURSEL: return OnSetCurSel(index);
    case CB_GETLBTEXT: return OnGetLBText(index, reinterpret_cast<char16_t*>(lParam));
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= int(S().items.size())) return CB_ERR;
        return LRESULT(S().items[std::size_t(index)].size());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: return OnFindString(message, index, text());
    case CB_SHOWDROPDOWN:
        if (wParam) Drop();
        else CloseUp(false);
        // TRUE is returned whether the list opened, closed or was already in that state.
        return TRUE;
    case CB_GETDROPPEDSTATE: return S().dropped;
    case CB_GETITEMHEIGHT: return ItemHeight();
    case CB_GETDROPPEDCONTROLRECT: return OnGetDroppedControlRect(reinterpret_cast<CRect*>(lParam));
    // The state is cleaned up here and the message still goes on to default processing.
    case WM_NCDESTROY: OnNcDestroy(); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CComboBox::OnCreate(const CREATESTRUCT* cs) {
    // A null create struct gives 0, and VisibleItems then allows one row.
    S().droppedHeight = cs ? cs->cy : 0;
    FitFieldHeight();
    return 0;
}

UINT CComboBox::OnGetDlgCode(const MSG* msg) const {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Arrows and characters always come here. While the list is open, every key except Tab also
    // comes here, so Enter and Escape close the list while Tab still moves focus in the dialog.
    if (S().dropped && !(msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)) code |= DLGC_WANTALLKEYS;
    return code;
}

void CComboBox::OnLButtonDown(CPoint pt) {
    ComboState& s = S();
    // A press on a closed combo takes focus, opens the list and marks the press as held. Dragging
    // onto a row and releasing then chooses that row.
    if (!s.dropped) {
        WindowAliveGuard alive(this);
        if (GetFocus() != this) {
            SetFocus();
            if (!alive.Alive()) return;
        }
        Drop();
        if (alive.Alive()) S().pressed = true;
        return;
    }
    CPoint sp = pt;
    ClientToScreen(&sp);
    bool inList = false;
    int item = ItemAtScreen(sp, &inList);
    // With the capture held, a press anywhere outside the list arrives here and cancels. This
    // includes the field, so a second click on it closes the list.
    if (!inList) {
        CloseUp(false);   // on the field it toggles, elsewhere it cancels
        return;
    }
    if (item >= 0) {
        s.hot = item;
        EnsureHotVisible();
    } else {
        // The list's edge or scroll area: page the way the press points.
        CRect wr;
        ::GetWindowRect(s.popup, &wr);
        int vis = VisibleItems();
        // For example, with 7 visible rows and top 0, a press below the list's centre moves top to
        // 7, clamped so the last page stays full.
        s.top += sp.y < wr.CenterPoint().y ? -vis : vis;
        s.top = std::clamp(s.top, 0, std::max(0, int(s.items.size()) - vis));
        SyncListBar();
    }
    s.pressed = true;
}

// The hot row follows the pointer while the list is open, even with no button held. Points off any
// row leave it unchanged.
void CComboBox::OnMouseMove(CPoint pt) {
    ComboState& s = S();
    if (!s.dropped) return;
    ClientToScreen(&pt);
    bool inList = false;
    int item = ItemAtScreen(pt, &inList);
    if (item >= 0 && item != s.hot) {
        s.hot = item;
        ::InvalidateRect(s.popup, nullptr, FALSE);
    }
}

void CComboBox::OnLButtonUp(CPoint pt) {
    ComboState& s = S();
    if (!s.dropped) return;
    bool wasPressed = s.pressed;
    s.pressed = false;
    ClientToScreen(&pt);
    bool inList = false;
    int item = ItemAtScreen(pt, &inList);
    // Only a held press released over a row accepts that row. Releasing on the field after the
    // opening press leaves the list open.
    if (wasPressed && item >= 0) {
        s.hot = item;
        CloseUp(true);
    }
}

void CComboBox::OnMouseWheel(int delta) {
    ComboState& s = S();
    // Each WHEEL_DELTA of rotation is one step, and a smaller delta gives 0 steps.
    int steps = delta / WHEEL_DELTA;
    if (s.dropped) {
        // An open list scrolls three rows per step. A positive delta (wheel away from the user)
        // moves toward the top.
        s.top = std::clamp(s.top - steps * 3, 0, std::max(0, int(s.items.size()) - VisibleItems()));
        SyncListBar();
    } else if (steps) {
        // A closed combo moves its selection one item per step, toward the first item for a
        // positive delta. With no selection, a positive step lands on item 0.
        Choose(std::clamp(s.cur - steps, 0, int(s.items.size()) - 1), true);
    }
}

void CComboBox::OnSetFocus() {
    WindowAliveGuard alive(this);
    Invalidate(FALSE);
    NotifyDialogFocus(this);
    if (alive.Alive()) NotifyParent(this, CBN_SETFOCUS);
}

void CComboBox::OnKillFocus() {
    WindowAliveGuard alive(this);
    // Losing focus closes an open list without accepting it.
    if (S().dropped) CloseUp(false);
    if (!alive.Alive()) return;
    Invalidate(FALSE);
    NotifyParent(this, CBN_KILLFOCUS);
}

CString CComboBox::SelectedText() const {
    const ComboState& s = S();
    return s.cur >= 0 ? s.items[std::size_t(s.cur)] : CString();
}

LRESULT CComboBox::OnAddString(const char16_t* t) {
    ComboState& s = S();
    CString text = t ? CString(t) : CString();
    int at = int(s.items.size());
    // Sorted combos insert the new string after every item that compares equal or lower, ignoring
    // case. Equal strings keep the order they were added in; for example, "banana" goes between
    // "apple" and "Cherry".
    if (GetStyle() & CBS_SORT) {
        at = 0;
        while (at < int(s.items.size()) && CompareNoCase(s.items[std::size_t(at)], text) <= 0) ++at;
    }
    return InsertItem(at, text);
}

LRESULT CComboBox::OnInsertString(int at, const char16_t* t) {
    int n = int(S().items.size());
    // An index out of range, including -1, appends the item.
    if (at < 0 || at > n) at = n;
    return InsertItem(at, t ? CString(t) : CString());
}

int CComboBox::InsertItem(int at, const CString& text) {
    ComboState& s = S();
    s.items.insert(s.items.begin() + at, text);
    // New items carry data 0.
    s.data.insert(s.data.begin() + at, 0);
    // The selection index moves up so it stays on the same item.
    if (s.cur >= at) ++s.cur;
    if (s.popup) ::InvalidateRect(s.popup, nullptr, FALSE);
    return at;
}

LRESULT CComboBox::OnDeleteString(int i) {
    ComboState& s = S();
    if (i < 0 || i >= int(s.items.size())) return CB_ERR;
    s.items.erase(s.items.begin() + i);
    s.data.erase(s.data.begin() + i);
    // Deleting the selected item clears the selection, and a selection after it moves down by one.
    // The return value is the number of items left.
    if (s.cur == i) s.cur = -1;
    else if (s.cur > i) --s.cur;
    if (s.hot >= int(s.items.size())) s.hot = -1;
    Invalidate(FALSE);
    return LRESULT(s.items.size());
}

void CComboBox::OnResetContent() {
    ComboState& s = S();
    // An open list is closed first, unaccepted, so CloseUp sees the items it showed.
    if (s.dropped) CloseUp(false);
    s.items.clear();
    s.data.clear();
    s.cur = s.hot = -1;
    s.top = 0;
    Invalidate(FALSE);
}

LRESULT CComboBox::OnSetCurSel(int i) {
    ComboState& s = S();
    // An index out of range, including -1, clears the selection and returns CB_ERR.
    if (i < 0 || i >= int(s.items.size())) {
        s.cur = -1;
        Invalidate(FALSE);
        return CB_ERR;
    }
    ShowSelection(i);
    return i;
}

LRESULT CComboBox::OnGetLBText(int i, char16_t* buf) const {
    const ComboState& s = S();
    // The caller's buffer must hold the item's length plus one; GetLBText sizes it that way.
    if (i < 0 || i >= int(s.items.size()) || !buf) return CB_ERR;
    const CString& t = s.items[std::size_t(i)];
    std::copy(t.begin(), t.end(), buf);
    buf[t.size()] = 0;
    return LRESULT(t.size());
}

// CB_FINDSTRING, CB_FINDSTRINGEXACT and CB_SELECTSTRING: the search starts
// after `start` and wraps round.
LRESULT CComboBox::OnFindString(UINT message, int start, const char16_t* t) {
    const ComboState& s = S();
    CString key = t ? CString(t) : CString();
    int n = int(s.items.size());
    // Any start out of range searches from item 0. For example, with 5 items and start 3, the
    // order is 4, 0, 1, 2, 3. An empty list finds nothing.
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const CString& item = s.items[std::size_t(i)];
        // Both tests ignore case. A prefix search with an empty key matches the first item tried.
        bool hit = message == CB_FINDSTRINGEXACT ? CompareNoCase(item, key) == 0 : StartsWithNoCase(item, key);
        if (!hit) continue;
        if (message == CB_SELECTSTRING) ShowSelection(i);
        return i;
    }
    return CB_ERR;
}

LRESULT CComboBox::OnGetDroppedControlRect(CRect* r) const {
    if (!r) return CB_ERR;
    CRect wr;
    GetWindowRect(&wr);
    *r = CRect(wr.left, wr.top, wr.right, wr.top + std::max(S().droppedHeight, wr.Height()));
    return TRUE;
}

void CComboBox::OnNcDestroy() {
    // The popup is destroyed before the state is dropped, because the popup's painting reads that
    // state.
    if (ComboStates::Has(m_hWnd)) {
        HWND popup = S().popup;
        if (popup) ::DestroyWindow(popup);
    }
    ComboStates::Drop(m_hWnd);
}

void CComboBox::OnKeyDown(UINT vk) {
    ComboState& s = S();
    int n = int(s.items.size());
    // Enter and F4 close the list and accept the hot row; Escape closes it unaccepted. F4 on a
    // closed combo opens it.
    if (s.dropped) {
        switch (vk) {
        case VK_RETURN:
        case VK_F4:
            CloseUp(true);
            return;
        case VK_ESCAPE:
            CloseUp(false);
            return;
        default:
            break;
        }
    } else if (vk == VK_F4) {
        Drop();
        return;
    }
    if (n == 0) return;
    // Keys move the hot row while the list is open and the selection while it is closed. From -1,
    // both Up and Down land on item 0.
    int from = s.dropped ? s.hot : s.cur;
    int to = from;
    // A page is one row less than the visible rows, but at least 1. For example, with 7 visible
    // rows, PgDn from 2 goes to 8.
    int page = std::max(1, VisibleItems() - 1);
    switch (vk) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return;
    }
    to = std::clamp(to, 0, n - 1);
    if (s.dropped) {
        s.hot = to;
        EnsureHotVisible();
    } else {
        // A move on a closed combo commits at once and sends CBN_SELCHANGE.
        Choose(to, true);
    }
}

// Control characters are ignored. Otherwise this jumps to the next item after the current one that
// starts with the typed character, ignoring case and wrapping round, so pressing a letter again
// cycles through the items with that initial. For example, with "Ant", "Bee" and "Bat" and item 1
// current, 'b' goes to 2 and then back to 1.
void CComboBox::OnChar(char16_t ch) {
    if (ch < 0x20) return;
    ComboState& s = S();
    int n = int(s.items.size());
    if (n == 0) return;
    int from = s.dropped ? s.hot : s.cur;
    CString key(1, ch);
    for (int k = 1; k <= n; ++k) {
        int i = ((from < 0 ? -1 : from) + k) % n;
        if (!StartsWithNoCase(s.items[std::size_t(i)], key)) continue;
        if (s.dropped) {
            s.hot = i;
            EnsureHotVisible();
        } else {
            Choose(i, true);
        }
        return;
    }
}

// ---------------------------------------------------------------- painting

void CComboBox::OnPaint() {
    FieldPaint paint(this, true);
    CDC& dc = paint.dc;
    ComboState& s = S();
    const CRect& inner = paint.inner;
    bool enabled = paint.enabled;
    COLORREF textColour = paint.textColour;
    CRect btn = ButtonRect();
    CRect text(inner.left + 1, inner.top + 1, btn.left - 1, inner.bottom - 1);
    // The highlight marks focus only while the list is closed; the open list shows its own hot
    // row.
    bool focused = GetFocus() == this && !s.dropped;
    if (focused) dc.FillSolidRect(text, GetSysColor(COLOR_HIGHLIGHT));
    if (s.cur >= 0) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        CRect t = text.inflated(-2, 0);
        dc.DrawText(s.items[std::size_t(s.cur)], &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (focused) dc.DrawFocusRect(text);
    // The drop button with its arrow.
    PaintPushFace(dc, btn, s.dropped);
    COLORREF arrow = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    CPoint c = btn.CenterPoint();
    // While the list is open, the arrow moves one pixel down and right to match the pushed button
    // face.
    if (s.dropped) c.Offset(1, 1);
    // Draws four rows of widths 7, 5, 3 and 1 that form a downward triangle centred on the button.
    for (int i = 0; i < 4; ++i) dc.FillSolidRect(CRect(c.x - 3 + i, c.y - 1 + i, c.x + 4 - i, c.y + i), arrow);
}

void CComboBox::PaintList(CDC& dc, const CRect& client) {
    ComboState& s = S();
    CDCStateScope keep(dc);
    dc.SelectObject(ControlFont(this));
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    int ih = ItemHeight();
    // Rows are drawn from top down until the items run out or the client area is full. The hot row
    // is highlighted, and DT_NOPREFIX shows an & literally.
    for (int i = s.top, y = client.top; i < int(s.items.size()) && y < client.bottom; ++i, y += ih) {
        CRect r(client.left, y, client.right, y + ih);
        bool hot = i == s.hot;
        if (hot) dc.FillSolidRect(r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CRect t = r.inflated(-2, 0);
        dc.DrawText(s.items[std::size_t(i)], &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT CComboListPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        // Paints only while the combo window and its state still exist. Otherwise the popup shows
        // nothing, since WM_ERASEBKGND is ignored too.
        if (auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(m_combo)); combo && ComboStates::Has(m_combo))
            combo->PaintList(dc, rc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the list does not activate the popup, so the combo's window keeps focus while
        // the capture routes the click to it.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

