#include "platform/shell/dragdrop.h"

#include <unordered_map>

#include "platform/win/user.h"
#include "platform/win/wnd.h"

// ---------------------------------------------------------------- registration
namespace {

std::unordered_map<HWND, COleDropTarget*>& Registered() {
    static std::unordered_map<HWND, COleDropTarget*> targets;
    return targets;
}

}  // namespace

COleDropTarget* DropTargetForWindow(HWND hwnd, HWND* registeredWindow) {
    for (HWND h = hwnd; h && IsWindow(h); h = GetParent(h)) {
        auto it = Registered().find(h);
        if (it == Registered().end()) continue;
        if (registeredWindow) *registeredWindow = h;
        return it->second;
    }
    return nullptr;
}

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
    if (m_hwnd || !wnd || !wnd->GetSafeHwnd()) return FALSE;
    if (!Registered().emplace(wnd->GetSafeHwnd(), this).second) return FALSE;
    m_wnd = wnd;
    m_hwnd = wnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_hwnd) {
        auto it = Registered().find(m_hwnd);
        if (it != Registered().end() && it->second == this) Registered().erase(it);
    }
    m_hwnd = nullptr;
    m_wnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// ---------------------------------------------------------------- the modal drag
namespace {

DWORD DragKeyState() {
    DWORD keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    return keys;
}

// One drag: the target under the pointer and the effect it last answered.
class DragSession {
public:
    DragSession(COleDataObject* data, DROPEFFECT allowed) : m_data(data), m_allowed(allowed) {}

    void MoveTo(CPoint screenPt) {
        m_point = screenPt;
        HWND wnd = nullptr;
        HWND under = WindowFromPoint(screenPt);
        COleDropTarget* target = under ? DropTargetForWindow(under, &wnd) : nullptr;
        if (target != m_target || wnd != m_wnd) {
            Leave();
            m_target = target;
            m_wnd = wnd;
            if (m_target) m_effect = Allowed(m_target->OnDragEnter(Window(), m_data, DragKeyState(), Client()));
        } else if (m_target) {
            m_effect = Allowed(m_target->OnDragOver(Window(), m_data, DragKeyState(), Client()));
        }
        SetCursor(LoadCursor(nullptr, m_effect ? IDC_ARROW : IDC_NO));
    }
    // The keys changed: the target is asked again at the same place.
    void KeysChanged() { MoveTo(m_point); }

    void Leave() {
        if (m_target && IsWindow(m_wnd)) m_target->OnDragLeave(Window());
        m_target = nullptr;
        m_wnd = nullptr;
        m_effect = DROPEFFECT_NONE;
    }

    DROPEFFECT Drop() {
        if (!m_target || !IsWindow(m_wnd) || m_effect == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        const DROPEFFECT effect = m_effect;
        const BOOL taken = m_target->OnDrop(Window(), m_data, effect, Client());
        m_target = nullptr;
        m_wnd = nullptr;
        return taken ? effect : DROPEFFECT_NONE;
    }

private:
    DROPEFFECT Allowed(DROPEFFECT effect) const { return effect & m_allowed; }
    CWnd* Window() const { return CWnd::FromHandle(m_wnd); }
    CPoint Client() const {
        CPoint p = m_point;
        ScreenToClient(m_wnd, &p);
        return p;
    }

    COleDataObject* m_data;
    DROPEFFECT m_allowed;
    COleDropTarget* m_target = nullptr;
    HWND m_wnd = nullptr;
    CPoint m_point;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

// The window that pressed the button holds the pointer for the whole drag,
// so mouse messages come here and never reach the windows below; keys and
// everything else (painting, timers) go on as usual.
DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed) {
    HWND source = GetCapture();
    if (!source) source = GetFocus();
    if (!source || !Data(CF_TEXT)) return DROPEFFECT_NONE;
    COleDataObject data;
    data.Attach(this);
    DragSession session(&data, allowed);
    SetCapture(source);
    CPoint start;
    GetCursorPos(&start);
    session.MoveTo(start);

    DROPEFFECT result = DROPEFFECT_NONE;
    for (;;) {
        if (GetCapture() != source) {   // another window took the pointer
            session.Leave();
            break;
        }
        MSG m;
        const int got = GetMessage(&m);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(int(m.wParam));
            session.Leave();
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            session.MoveTo(m.pt);
        } else if (m.message == WM_LBUTTONUP) {
            session.MoveTo(m.pt);
            result = session.Drop();
            break;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            session.Leave();
            break;
        } else if ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == VK_CONTROL) {
            session.KeysChanged();
        } else if (!IsMouseMessage(m.message) && m.message != WM_KEYDOWN && m.message != WM_KEYUP &&
                   m.message != WM_CHAR) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    if (GetCapture() == source) ReleaseCapture();
    return result;
}
