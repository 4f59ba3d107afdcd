/*
 * Routes drags to the program's drop targets: a registered COleDropTarget answers for its window
 * and that window's children, found by walking up from the window under the pointer. A DragSession
 * tracks the current target, its window and its last effect, masked by the effects the drag
 * allows. The program's own drags run modally in COleDataSource::DoDragDrop through OutgoingDrag,
 * which hands the pointer to the backend over another program's windows. Other programs' drags
 * reach OnExternalDrop as raw events and use a session the same way. A process-wide map from
 * window handle to target links registration to both paths.
 */
#include "platform/shell/dragdrop.h"

#include <memory>
#include <unordered_map>

#include "platform/base/text.h"
#include "platform/win/user.h"
#include "platform/win/wnd.h"

// ---------------------------------------------------------------- registration
namespace {

// Targets are not owned by the map, and Revoke removes an entry only if it still points at the
// revoking target.
std::unordered_map<HWND, COleDropTarget*>& Registered() {
    static std::unordered_map<HWND, COleDropTarget*> targets;
    return targets;
}

}  // namespace

COleDropTarget* DropTargetForWindow(HWND hwnd, HWND* registeredWindow) {
    // A child of a registered window uses that window's target. The first registered ancestor
    // wins, and a handle that is no longer a window ends the walk.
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
    // Refused, with nothing changed, when this target is already registered, the window has no
    // handle, or another target already holds that handle.
    if (m_hwnd || !wnd || !wnd->GetSafeHwnd()) return FALSE;
    if (!Registered().emplace(wnd->GetSafeHwnd(), this).second) return FALSE;
    m_wnd = wnd;
    m_hwnd = wnd->GetSafeHwnd();
    m_top = NoteDropTarget(m_hwnd, true);
    SetExternalDropHandler(OnExternalDrop);
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_hwnd) {
        auto it = Registered().find(m_hwnd);
        if (it != Registered().end() && it->second == this) Registered().erase(it);
    }
    if (m_top && IsWindow(m_top)) NoteDropTarget(m_top, false);
    m_top = nullptr;
    m_hwnd = nullptr;
    m_wnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// ---------------------------------------------------------------- drag sessions
namespace {

DWORD DragKeyState() {
    DWORD keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    return keys;
}

// One drag over our own drop targets: the target under the pointer and the
// effect it last answered. Our own drags and other programs' drags over our
// windows both run through it.
class DragSession {
public:
    DragSession(COleDataObject* data, DROPEFFECT allowed) : m_data(data), m_allowed(allowed) {}

    void MoveTo(CPoint screenPt, DWORD keys) {
        m_point = screenPt;
        HWND wnd = nullptr;
        HWND under = WindowFromPoint(screenPt);
        COleDropTarget* target = under ? DropTargetForWindow(under, &wnd) : nullptr;
        // A change of target or of registered window is handled as a leave followed by an enter,
        // even when two windows share one target object.
        if (target != m_target || wnd != m_wnd) {
            Leave();
            m_target = target;
            m_wnd = wnd;
            // Answers are masked by the allowed effects: a target answering COPY|MOVE to a drag
            // that allows only COPY leaves COPY.
            if (m_target) m_effect = Allowed(m_target->OnDragEnter(Window(), m_data, keys, Client()));
        } else if (m_target) {
            m_effect = Allowed(m_target->OnDragOver(Window(), m_data, keys, Client()));
        }
    }

    void Leave() {
        if (m_target && IsWindow(m_wnd)) m_target->OnDragLeave(Window());
        m_target = nullptr;
        m_wnd = nullptr;
        m_effect = DROPEFFECT_NONE;
    }

    DROPEFFECT Drop() {
        // With no target, a destroyed window or a last effect of NONE, the target gets OnDragLeave
        // instead of OnDrop.
        if (!m_target || !IsWindow(m_wnd) || m_effect == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        const DROPEFFECT effect = m_effect;
        // The effect dropped is the last enter or over answer. OnDrop only says whether it was
        // taken, and FALSE gives NONE.
        const BOOL taken = m_target->OnDrop(Window(), m_data, effect, Client());
        m_target = nullptr;
        m_wnd = nullptr;
        m_effect = DROPEFFECT_NONE;
        return taken ? effect : DROPEFFECT_NONE;
    }

    DROPEFFECT Effect() const { return m_effect; }
    DROPEFFECT Allowed(DROPEFFECT effect) const { return effect & m_allowed; }

private:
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

// A drag of ours: over our own windows through the session, over another
// program's window through the backend, which speaks to that program.
class OutgoingDrag {
public:
    OutgoingDrag(COleDataObject* data, DROPEFFECT allowed, CString text)
        : m_ours(data, allowed), m_text(std::move(text)) {}

    void MoveTo(CPoint screenPt) {
        m_point = screenPt;
        const DWORD keys = DragKeyState();
        Backend* backend = GetBackend();
        // Without a backend every place counts as ours. Over another program's window our target
        // is left, so it sees OnDragLeave.
        m_place = backend ? backend->DragSourceMove(screenPt, (keys & MK_CONTROL) != 0, m_text) : DragPlace::Ours;
        if (m_place == DragPlace::Ours) m_ours.MoveTo(screenPt, keys);
        else m_ours.Leave();
        SetCursor(LoadCursor(nullptr, Effect() ? IDC_ARROW : IDC_NO));
    }
    // The keys changed: the target is asked again at the same place.
    void KeysChanged() { MoveTo(m_point); }

    void Cancel() {
        m_ours.Leave();
        if (Backend* backend = GetBackend()) backend->DragSourceLeave();
    }

    DROPEFFECT Drop() {
        Backend* backend = GetBackend();
        // Over another program's window, the backend's answer is masked by the allowed effects.
        // Otherwise the backend is told the drag left before our target gets the drop.
        if (m_place == DragPlace::Other && backend) return m_ours.Allowed(backend->DragSourceDrop());
        if (backend) backend->DragSourceLeave();
        return m_ours.Drop();
    }

private:
    DROPEFFECT Effect() const {
        if (m_place == DragPlace::Other) return m_ours.Allowed(GetBackend()->DragSourceEffect());
        return m_place == DragPlace::Ours ? m_ours.Effect() : DROPEFFECT_NONE;
    }

    DragSession m_ours;
    CString m_text;
    CPoint m_point;
    DragPlace m_place = DragPlace::Nothing;
};

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The text another program offers, read only when it is dropped.
ClipboardRead ReadDroppedText(std::string* ansi) {
    Backend* backend = GetBackend();
    CString text;
    const ClipboardRead read = backend ? backend->ReadDropText(&text) : ClipboardRead::NoText;
    if (read == ClipboardRead::Text) *ansi = ToAnsi(text);
    return read;
}

}  // namespace

// ---------------------------------------------------------------- other programs' drags
// Another program drags over our windows: the drop targets under its pointer
// answer as they do for our own drags, with the copy it asks for standing
// in for Ctrl.
void COleDropTarget::OnExternalDrop(const RawEvent& e) {
    static COleDataObject data;
    // These are static, so one external drag lives across events: it is created on the first
    // DropOver and reset on leave or drop.
    static std::unique_ptr<DragSession> session;
    Backend* backend = GetBackend();
    if (!backend) return;
    const DWORD keys = e.dragCopy ? MK_CONTROL : 0;
    switch (e.kind) {
    case RawEventKind::DropOver:
        if (!session) {
            // Only the reader is attached; the other program's text is fetched through
            // ReadDroppedText when it is asked for.
            data.AttachReader(ReadDroppedText, true);
            session = std::make_unique<DragSession>(&data, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        }
        session->MoveTo(e.screenPt, keys);
        backend->AnswerDropOver(session->Effect());
        break;
    case RawEventKind::DropLeave:
        if (session) session->Leave();
        session.reset();
        data.Release();
        break;
    case RawEventKind::DropHere: {
        DROPEFFECT effect = DROPEFFECT_NONE;
        if (session) {
            // The drop point is applied first so that the target under it receives the drop. With
            // no session, the drop finishes with NONE.
            session->MoveTo(e.screenPt, keys);
            effect = session->Drop();
        }
        session.reset();
        data.Release();
        backend->FinishDrop(effect);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- the modal drag
// The window that pressed the button holds the pointer for the whole drag,
// so mouse messages come here and never reach the windows below; keys and
// everything else (painting, timers) go on as usual.
DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed) {
    // Falls back to the focus window when nothing holds the capture. Without a source or CF_TEXT
    // data, no drag starts.
    HWND source = GetCapture();
    if (!source) source = GetFocus();
    const std::string* block = Data(CF_TEXT);
    if (!source || !block) return DROPEFFECT_NONE;
    COleDataObject data;
    data.Attach(this);
    // Other programs get the text without CF_TEXT's zero.
    OutgoingDrag drag(&data, allowed, FromAnsi(std::string_view(*block).substr(0, block->find('\0'))));
    SetCapture(source);
    CPoint start;
    GetCursorPos(&start);
    // The first move comes before any message, so the target under the start point gets its enter
    // and the cursor is set at once.
    drag.MoveTo(start);

    DROPEFFECT result = DROPEFFECT_NONE;
    for (;;) {
        if (GetCapture() != source) {   // another window took the pointer
            drag.Cancel();
            break;
        }
        MSG m;
        const int got = GetMessage(&m);
        if (got <= 0) {
            // A WM_QUIT is posted again so that the outer loop also ends; an error only cancels
            // the drag.
            if (got == 0) PostQuitMessage(int(m.wParam));
            drag.Cancel();
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            drag.MoveTo(m.pt);
        } else if (m.message == WM_LBUTTONUP) {
            // The button-up point is applied before the drop, so the target under it, not the one
            // from the last move, receives the drop.
            drag.MoveTo(m.pt);
            result = drag.Drop();
            break;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            drag.Cancel();
            break;
        } else if ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == VK_CONTROL) {
            // Only Control asks the target again at once; Shift changes are seen at the next move.
            drag.KeysChanged();
        } else if (!IsMouseMessage(m.message) && m.message != WM_KEYDOWN && m.message != WM_KEYUP &&
                   m.message != WM_CHAR) {
            // Key and character messages other than those handled above are dropped, so typing
            // reaches no window; everything else is dispatched as usual.
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Capture is released only if this loop still holds it, so a window that took the capture
    // keeps it.
    if (GetCapture() == source) ReleaseCapture();
    return result;
}
