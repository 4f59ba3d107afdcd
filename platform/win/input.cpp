// Input routing, focus, activation, capture, key state and cursors.
//
// Call flow of one raw mouse event: RouteRawEvent → pointer position and
// button state → target (the capture window, else HitTest: deepest visible
// enabled window, WM_NCHITTEST from the inside out, HTTRANSPARENT passes to
// the next window beneath: lower siblings, then the parent) → WM_MOUSEACTIVATE and activation for presses on an inactive
// window → WM_SETCURSOR → double-click synthesis (CS_DBLCLKS) → the client or
// non-client message, queued as input.
//
// Index: routing · focus and activation · capture · keys · cursors.
#include <algorithm>
#include <cstdlib>

#include "platform/win/winsys.h"

namespace {

// Buttons are numbered 1 left, 2 right and 3 middle. Any other number gives 0.
UINT ButtonVk(int button) {
    switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    default: return 0;
    }
}

// Client message for button b: down, up, double click.
UINT ButtonMessage(int button, int kind) {
    // kind is added to the button's DOWN message, which relies on UP and DBLCLK following DOWN by
    // one and two, as in WM_LBUTTONDOWN 0x201, WM_LBUTTONUP 0x202, WM_LBUTTONDBLCLK 0x203. Any
    // button other than 1 or 2 gets the middle button's messages.
    UINT base = button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return base + UINT(kind);
}

// Keeps the offset from WM_MOUSEMOVE. WM_LBUTTONDOWN (0x201) becomes 0x201 - 0x200 + 0xA0 = 0xA1,
// which is WM_NCLBUTTONDOWN.
UINT ToNonClient(UINT clientMsg) { return clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

// Bit 0x80 means down and bit 0x01 is the toggle, as GetKeyState reports them. The toggle flips
// only on a press while the key was up, so repeated presses from a held key do not flip it again.
void SetKey(UINT vk, bool down) {
    BYTE* keys = Sys().keys;
    if (vk > 255) return;
    if (down) {
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;   // toggle on each press
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= BYTE(~0x80);
    }
    // Keeps the generic Shift, Ctrl and Alt entries in step with their sides. The generic key is
    // down while either side is down, and it keeps its own toggle bit. Releasing the generic key
    // itself clears the down bit of both sides.
    auto both = [&](UINT generic, UINT l, UINT r) {
        if (vk == l || vk == r) keys[generic] = BYTE((keys[generic] & 0x01) | ((keys[l] | keys[r]) & 0x80));
        if (vk == generic && !down) keys[l] &= BYTE(~0x80), keys[r] &= BYTE(~0x80);
    };
    both(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    both(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    both(VK_MENU, VK_LMENU, VK_RMENU);
}

// vk & 0xFF keeps the index inside the 256-entry table.
bool KeyDown(UINT vk) { return (Sys().keys[vk & 0xFF] & 0x80) != 0; }

// Another client destroyed the window's native window: the user closed it,
// so it takes the ordinary close path (which saves what must be saved). A
// window that refuses to close is given a new native window rather than
// being left running unseen.
void CloseAfterNativeLoss(WindowRec* r) {
    // The handle is kept because the close handler may destroy the record. Rec(h) is looked up
    // again afterwards, and only a window that still exists and is still top-level gets a new
    // native window.
    HWND h = r->hwnd;
    SendTo(r, WM_CLOSE, 0, 0);
    if ((r = Rec(h)) && IsTopLevel(r)) RenewNativeWindow(r);
}

WindowRec* TopLevelByNative(NativeWindowId id) {
    // A linear scan of the top-level list, matching on the native window id.
    for (HWND h : Sys().topLevels)
        if (WindowRec* r = Rec(h); r && r->native == id) return r;
    return nullptr;
}

// The window under a screen point within r (the point is inside r's
// window rectangle): the topmost visible enabled child containing it, tried
// in depth first; a window answering HTTRANSPARENT lets the search go on
// with the next window beneath the point (a sibling lower in the z-order,
// then the parent). Disabled children are passed over, so their parent gets
// the input, as on the platform. nullptr when r and all beneath it in r are
// transparent.
WindowRec* HitIn(WindowRec* r, CPoint screenPt, int* hitOut) {
    // h is kept because a WM_NCHITTEST handler, or a child's hit test, may destroy r. After every
    // send, r is read again through Rec(h).
    HWND h = r->hwnd;
    CPoint co = ClientOriginOnScreen(r);
    CPoint local(screenPt.x - co.x, screenPt.y - co.y);
    // Children are searched only when the point is in r's client area. Child rects are compared
    // with the client-relative point, so they are in the parent's client coordinates.
    if (ClientRectOf(r).PtInRect(local)) {
        std::vector<HWND> kids = r->children;   // handlers may create or destroy windows
        for (HWND k : kids) {
            WindowRec* kr = Rec(k);
            if (!kr || !(kr->style & WS_VISIBLE) || !IsEnabledRec(kr) || !kr->rect.PtInRect(local)) continue;
            // A child that returns nullptr was transparent all the way down, so the loop goes on
            // to the next child in the order of r->children. If r itself died meanwhile, the
            // search ends.
            if (WindowRec* w = HitIn(kr, screenPt, hitOut)) return w;
            if (!(r = Rec(h))) return nullptr;
        }
    }
    // The point goes in screen coordinates, as WM_NCHITTEST takes it.
    int hit = int(SendTo(r, WM_NCHITTEST, 0, MAKELPARAM(screenPt.x, screenPt.y)));
    if (!(r = Rec(h)) || hit == HTTRANSPARENT) return nullptr;
    if (hitOut) *hitOut = hit;
    return r;
}

// Hit testing of the top-level windows, topmost first. Returns the target
// and its hit-test code; nullptr when the point is over none of our windows.
WindowRec* HitTest(CPoint screenPt, int* hitOut, bool skipDisabledTop) {
    // With skipDisabledTop false, RouteMouse can find a target inside a disabled window and bring
    // its modal dialog forward. With true (the wheel and WindowFromPoint), disabled top-levels are
    // passed over so the windows beneath them are hit.
    WinSys& s = Sys();
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops) {
        WindowRec* top = Rec(t);
        if (!top || !(top->style & WS_VISIBLE)) continue;
        if (!CRect(top->rect).PtInRect(screenPt)) continue;
        if (skipDisabledTop && !IsEnabledRec(top)) continue;
        if (WindowRec* w = HitIn(top, screenPt, hitOut)) return w;
    }
    return nullptr;
}

bool WithinDoubleClick(CPoint a, CPoint b) {
    // Half the rectangle on each side of the first press. If SM_CXDOUBLECLK were 4, presses up to
    // 2 pixels apart horizontally would still count.
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    return std::abs(a.x - b.x) <= cx && std::abs(a.y - b.y) <= cy;
}

LPARAM KeyLParam(UINT vk, bool up, bool alt) {
    // Repeat count 1 in the low word and the key code in bits 16-23. A release also sets bits 30
    // and 31, meaning previously down and now going up.
    LPARAM l = 1 | (LPARAM(vk & 0xFF) << 16);
    if (alt) l |= KF_ALTDOWN_LPARAM;
    if (up) l |= LPARAM(0xC0000000u);
    return l;
}

bool RouteMouse(const RawEvent& e, MSG* out) {
    WinSys& s = Sys();
    CPoint pt = e.screenPt;
    // The clip rectangle's right and bottom edges are exclusive, hence the -1. max keeps the range
    // valid when the rectangle is a single column or row.
    if (s.clipped) {
        pt.x = std::clamp(pt.x, s.clipRect.left, std::max(s.clipRect.left, s.clipRect.right - 1));
        pt.y = std::clamp(pt.y, s.clipRect.top, std::max(s.clipRect.top, s.clipRect.bottom - 1));
    }
    s.cursorPos = pt;
    // The key table is updated before routing, so MouseKeyFlags in this message already reflects
    // this press or release.
    if (e.kind == RawEventKind::ButtonDown) SetKey(ButtonVk(e.button), true);
    if (e.kind == RawEventKind::ButtonUp) SetKey(ButtonVk(e.button), false);

    out->time = DWORD(e.timeMs);
    out->pt = pt;

    if (e.kind == RawEventKind::Wheel) {
        // The wheel goes to the focus window. Only when nothing has the focus does it go to the
        // window under the pointer, passing over disabled top-levels.
        HWND target = s.focus;
        if (!target) {
            int hit = 0;
            WindowRec* w = HitTest(pt, &hit, true);
            target = w ? w->hwnd : nullptr;
        }
        if (!target) return false;
        out->hwnd = target;
        out->message = WM_MOUSEWHEEL;
        // Key flags go in the low word and the wheel delta in the high word. lParam stays in
        // screen coordinates.
        out->wParam = MAKEWPARAM(int(MouseKeyFlags()), e.wheelDelta);
        out->lParam = MAKELPARAM(pt.x, pt.y);
        return true;
    }

    WindowRec* target = nullptr;
    int hit = HTCLIENT;
    // Under capture the target is the capture window with hit HTCLIENT, so every message takes the
    // client form, even for a point outside the window.
    if (s.capture && Rec(s.capture)) {
        target = Rec(s.capture);
    } else {
        // A disabled top-level window (under a modal dialog) gets nothing.
        target = HitTest(pt, &hit, false);
        // Moving off the tracked window, or onto its non-client part, posts one WM_MOUSELEAVE and
        // ends the tracking. A further TrackMouseEvent call is needed to get the next one.
        if (s.leaveTracked && (!target || target->hwnd != s.leaveTracked || hit != HTCLIENT)) {
            PostMessage(s.leaveTracked, WM_MOUSELEAVE, 0, 0);
            s.leaveTracked = nullptr;
        }
        if (target && !IsEnabledRec(TopLevelOf(target))) {
            // A press on a window a modal dialog disabled brings the dialog forward.
            if (e.kind == RawEventKind::ButtonDown) {
                HWND owner = TopLevelOf(target)->hwnd;
                // The first visible, enabled top-level window owned by the disabled one is
                // activated. The press itself is not delivered.
                for (HWND t : s.topLevels)
                    if (WindowRec* o = Rec(t); o && o->owner == owner && IsVisibleRec(o) && IsEnabledRec(o)) {
                        SetActiveWindow(t);
                        break;
                    }
            }
            SetCursor(LoadCursor(nullptr, s.busyCursor ? IDC_WAIT : IDC_ARROW));
            return false;
        }
    }
    // A point over none of our windows shows the arrow, or the wait cursor while the busy flag is
    // set, and produces no message.
    if (!target) {
        SetCursor(LoadCursor(nullptr, s.busyCursor ? IDC_WAIT : IDC_ARROW));
        return false;
    }
    HWND h = target->hwnd;

    int kind = 0;   // 0 down, 1 up, 2 double click
    UINT clientMsg = WM_MOUSEMOVE;
    if (e.kind == RawEventKind::ButtonDown || e.kind == RawEventKind::ButtonUp) {
        kind = e.kind == RawEventKind::ButtonDown ? 0 : 1;
        clientMsg = ButtonMessage(e.button, kind);
    }

    // Activation happens only without capture, and is skipped for the already active top-level and
    // for WS_EX_NOACTIVATE windows. MA_ACTIVATE and MA_ACTIVATEANDEAT activate the window. Both
    // EAT answers swallow the press itself.
    if (e.kind == RawEventKind::ButtonDown && !s.capture) {
        WindowRec* top = TopLevelOf(target);
        if (top && top->hwnd != s.active && !(top->exStyle & WS_EX_NOACTIVATE)) {
            LRESULT ma = SendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd),
                                MAKELPARAM(hit, clientMsg));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) SetActiveWindow(top->hwnd);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        }
        // The WM_MOUSEACTIVATE and activation handlers may have destroyed the target.
        if (!(target = Rec(h))) return false;
    }

    if (!s.capture) {
        // Without capture, WM_SETCURSOR goes before every routed mouse message, carrying the hit
        // code and the message in lParam, so the window can set the cursor shape.
        SendTo(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, clientMsg));
        if (!(target = Rec(h))) return false;
    }

    if (e.kind == RawEventKind::ButtonDown) {
        bool dbl = false;
        std::uint64_t now = e.timeMs;
        // A press the window passed on counts for both: the second press of
        // a double click may land on either (a popup that passed the first
        // one on may be up again, or gone). Whether it makes a double click
        // is the class's of the window the press was passed to.
        const bool passedBack = h && s.lastClickPassedFrom == h;
        // A double click needs the same window (or the one the last press was passed on from), the
        // same button, a last press that was not itself a double click, a gap within
        // doubleClickTime ms, and a point within the double-click rectangle. Example: with 500 ms,
        // presses at 1000 and 1300 make a double click. A third press at 1500 does not, because
        // lastWasDouble is set.
        if ((s.lastClickWnd == h || passedBack) && s.lastClickButton == e.button && !s.lastWasDouble &&
            now - s.lastClickTime <= s.doubleClickTime && WithinDoubleClick(pt, s.lastClickPt)) {
            const WindowRec* owner = passedBack ? Rec(s.lastClickWnd) : target;
            dbl = owner && owner->cls && (owner->cls->wc.style & CS_DBLCLKS);
        }
        if (dbl) {
            kind = 2;
            clientMsg = ButtonMessage(e.button, 2);
            s.lastWasDouble = true;
        } else {
            s.lastWasDouble = false;
        }
        // The record is updated on every press, double or not, and any pass-on mark is cleared.
        s.lastClickWnd = h;
        s.lastClickPassedFrom = nullptr;
        s.lastClickButton = e.button;
        s.lastClickTime = now;
        s.lastClickPt = pt;
    }

    out->hwnd = h;
    // Client form: client-relative coordinates and key flags. Non-client form: the hit code in
    // wParam and screen coordinates.
    if (hit == HTCLIENT || s.capture) {
        CPoint co = ClientOriginOnScreen(target);
        out->message = clientMsg;
        out->wParam = MouseKeyFlags();
        out->lParam = MAKELPARAM(pt.x - co.x, pt.y - co.y);
    } else {
        out->message = ToNonClient(clientMsg);
        out->wParam = WPARAM(hit);
        out->lParam = MAKELPARAM(pt.x, pt.y);
    }
    return true;
}

}  // namespace

// Built from the key table, so it reports the state as of the last routed event.
DWORD MouseKeyFlags() {
    DWORD f = 0;
    if (KeyDown(VK_LBUTTON)) f |= MK_LBUTTON;
    if (KeyDown(VK_RBUTTON)) f |= MK_RBUTTON;
    if (KeyDown(VK_MBUTTON)) f |= MK_MBUTTON;
    if (KeyDown(VK_SHIFT)) f |= MK_SHIFT;
    if (KeyDown(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

namespace {

// Handled at once rather than queued: the other program waits for each answer.
void RouteExternalDrop(const RawEvent& e) {
    WinSys& s = Sys();
    if (s.externalDrop) {
        s.externalDrop(e);
    } else if (e.kind == RawEventKind::DropOver) {
        s.backend->AnswerDropOver(kDragEffectNone);
    } else if (e.kind == RawEventKind::DropHere) {
        s.backend->FinishDrop(kDragEffectNone);
    }
}

}  // namespace

bool RouteRawEvent(const RawEvent& e, MSG* out) {
    WinSys& s = Sys();
    *out = MSG{};
    switch (e.kind) {
    case RawEventKind::MouseMove:
    case RawEventKind::ButtonDown:
    case RawEventKind::ButtonUp:
    case RawEventKind::Wheel:
        return RouteMouse(e, out);
    case RawEventKind::KeyDown:
    case RawEventKind::KeyUp: {
        bool down = e.kind == RawEventKind::KeyDown;
        SetKey(e.vk, down);
        // Keys and characters go to the focus window, or to the active window when nothing has the
        // focus.
        HWND target = s.focus ? s.focus : s.active;
        if (!Rec(target)) return false;
        bool alt = KeyDown(VK_MENU);
        // System keys are those pressed with Alt but without Ctrl, plus F10 and Alt itself.
        // Ctrl+Alt combinations stay ordinary keys.
        bool sys = (alt && !KeyDown(VK_CONTROL)) || e.vk == VK_F10 || e.vk == VK_MENU;
        out->hwnd = target;
        out->message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        out->wParam = e.vk;
        out->lParam = KeyLParam(e.vk, !down, alt);
        out->time = DWORD(e.timeMs);
        out->pt = s.cursorPos;
        // The typed character rides only on the press, never on the release.
        out->typed = down ? e.ch : 0;
        return true;
    }
    case RawEventKind::Char: {
        HWND target = s.focus ? s.focus : s.active;
        if (!Rec(target)) return false;
        out->hwnd = target;
        out->message = WM_CHAR;
        out->wParam = e.ch;
        out->lParam = 1;
        out->time = DWORD(e.timeMs);
        out->pt = s.cursorPos;
        return true;
    }
    case RawEventKind::CloseRequest:
        // A close request is posted and so handled in turn. The loss of the native window is
        // handled at once through CloseAfterNativeLoss.
        if (WindowRec* r = TopLevelByNative(e.window)) PostMessage(r->hwnd, WM_CLOSE, 0, 0);
        return false;
    case RawEventKind::NativeDestroyed:
        if (WindowRec* r = TopLevelByNative(e.window)) CloseAfterNativeLoss(r);
        return false;
    case RawEventKind::Expose:
        if (WindowRec* r = TopLevelByNative(e.window)) MarkDirty(r, e.rect);
        return false;
    case RawEventKind::NativeRectChanged:
        if (WindowRec* r = TopLevelByNative(e.window)) TakeNativeRect(r, e.rect);
        return false;
    case RawEventKind::DropOver:
    case RawEventKind::DropLeave:
    case RawEventKind::DropHere:
        RouteExternalDrop(e);
        return false;
    case RawEventKind::FocusOut:
    case RawEventKind::None:
        return false;
    }
    return false;
}

void SetExternalDropHandler(ExternalDropHandler handler) { Sys().externalDrop = handler; }

// Counts registered targets per top-level window, and tells the backend only when the count
// crosses between zero and non-zero. For example 0 to 1 turns drops on, 2 to 1 says nothing, and 1
// to 0 turns them off. The count never goes below zero.
HWND NoteDropTarget(HWND hwnd, bool registered) {
    WindowRec* top = TopLevelOf(Rec(hwnd));
    if (!top) return nullptr;
    const bool before = top->dropTargets > 0;
    top->dropTargets = std::max(0, top->dropTargets + (registered ? 1 : -1));
    // A top-level window without a native window has its count kept, but the backend is not told.
    if (before != (top->dropTargets > 0) && top->native)
        Sys().backend->SetAcceptsDrops(top->native, top->dropTargets > 0);
    return top->hwnd;
}

// Clears every reference the input state keeps to the window, releases the pointer grab if the
// window held the capture, and drops its queued messages.
void ForgetWindowInput(HWND hwnd) {
    WinSys& s = Sys();
    if (s.lastClickWnd == hwnd) s.lastClickWnd = nullptr;
    if (s.lastClickPassedFrom == hwnd) s.lastClickPassedFrom = nullptr;
    if (s.leaveTracked == hwnd) s.leaveTracked = nullptr;
    if (s.capture == hwnd) {
        s.capture = nullptr;
        s.backend->GrabPointer(0);
    }
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    DropMessagesFor(hwnd);
}

// Disabled top-levels are passed over. A point over none of our windows but on the screen gives
// the desktop handle, and a point off the screen gives null.
HWND WindowFromPoint(CPoint screenPt) {
    if (!SysReady()) return nullptr;
    int hit = 0;
    WindowRec* w = HitTest(screenPt, &hit, true);
    if (w) return w->hwnd;
    CSize sz = Sys().backend->ScreenSize();
    return CRect(0, 0, sz.cx, sz.cy).PtInRect(screenPt) ? Sys().desktop : nullptr;
}

// ---------------------------------------------------------------- focus and activation

HWND SetFocus(HWND hwnd) {
    if (!SysReady()) return nullptr;
    WinSys& s = Sys();
    WindowRec* r = Rec(hwnd);
    // A null hwnd removes the focus. A dead handle or the desktop is refused.
    if (hwnd && (!r || r->isDesktop)) return nullptr;
    HWND old = s.focus;
    if (old == hwnd) return old;
    if (r) {
        WindowRec* top = TopLevelOf(r);
        // Focusing a window inside an inactive top-level first activates that top-level, whose
        // handlers may already have put the focus where it is asked for.
        if (top && top->hwnd != s.active) {
            SetActiveWindow(top->hwnd);
            old = s.focus;   // activation may have moved it
            if (old == hwnd) return old;
        }
    }
    if (Rec(old)) SendTo(Rec(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The kill handler may have moved the focus itself; the latest call wins.
    if (s.focus != old) return old;
    if ((r = Rec(hwnd))) {
        s.focus = hwnd;
        // The previous window is passed only if it still exists after its kill handler.
        SendTo(r, WM_SETFOCUS, reinterpret_cast<WPARAM>(Rec(old) ? old : nullptr), 0);
    } else {
        s.focus = nullptr;
    }
    return old;
}

HWND GetFocus() { return SysReady() ? Sys().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    if (!SysReady()) return nullptr;
    WinSys& s = Sys();
    WindowRec* r = Rec(hwnd);
    // A child is replaced by its top-level window, so only top-levels are ever active.
    if (r && !IsTopLevel(r)) r = TopLevelOf(r), hwnd = r ? r->hwnd : nullptr;
    HWND old = s.active;
    if (old == hwnd) return old;
    // The new value is set before the messages go out, so handlers already see it.
    s.active = hwnd;
    if (WindowRec* o = Rec(old)) {
        SendTo(o, WM_NCACTIVATE, FALSE, 0);
        if ((o = Rec(old))) SendTo(o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (s.active != hwnd) return old;   // a handler changed it again
    if ((r = Rec(hwnd))) {
        // The active window comes to the top of its band.
        if (CWnd* w = CWnd::FromHandle(hwnd)) w->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if ((r = Rec(hwnd))) SendTo(r, WM_NCACTIVATE, TRUE, 0);
        if ((r = Rec(hwnd))) SendTo(r, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(Rec(old) ? old : nullptr));
    } else if (s.focus) {
        SetFocus(nullptr);
    }
    return old;
}

HWND GetActiveWindow() { return SysReady() ? Sys().active : nullptr; }
HWND GetForegroundWindow() { return GetActiveWindow(); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

// ---------------------------------------------------------------- capture

HWND SetCapture(HWND hwnd) {
    if (!SysReady()) return nullptr;
    WinSys& s = Sys();
    WindowRec* r = Rec(hwnd);
    if (!r || r->isDesktop) return nullptr;
    HWND old = s.capture;
    // The pointer is grabbed for the capture window's top-level native window, so moves outside it
    // still arrive. WM_CAPTURECHANGED goes to the previous holder only when the holder really
    // changes.
    s.capture = hwnd;
    WindowRec* top = TopLevelOf(r);
    s.backend->GrabPointer(top ? top->native : 0);
    if (old && old != hwnd)
        if (WindowRec* o = Rec(old)) SendTo(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture() { return SysReady() ? Sys().capture : nullptr; }

BOOL ReleaseCapture() {
    if (!SysReady()) return FALSE;
    WinSys& s = Sys();
    HWND old = s.capture;
    // Releasing with no capture succeeds and sends nothing.
    if (!old) return TRUE;
    s.capture = nullptr;
    s.backend->GrabPointer(0);
    if (WindowRec* o = Rec(old)) SendTo(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// ---------------------------------------------------------------- keys

short GetKeyState(int vk) {
    if (!SysReady() || vk < 0 || vk > 255) return 0;
    BYTE k = Sys().keys[vk];
    // 0x8000 for down and 1 for toggled. Caps Lock pressed once and released reads 0x0001.
    return short((k & 0x80 ? 0x8000 : 0) | (k & 0x01));
}

short GetAsyncKeyState(int vk) {
    if (!SysReady() || vk < 0 || vk > 255) return 0;
    // Only the down bit is reported; the toggle is left out.
    return short(Sys().keys[vk] & 0x80 ? 0x8000 : 0);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!SysReady() || !tme) return FALSE;
    WinSys& s = Sys();
    if (tme->dwFlags & TME_QUERY) {
        // A query reports the one window being tracked, if any.
        tme->dwFlags = s.leaveTracked ? TME_LEAVE : 0;
        tme->hwndTrack = s.leaveTracked;
        return TRUE;
    }
    // Requests without TME_LEAVE, or for a window that does not exist, fail.
    if (!(tme->dwFlags & TME_LEAVE) || !Rec(tme->hwndTrack)) return FALSE;
    if (tme->dwFlags & TME_CANCEL) {
        if (s.leaveTracked == tme->hwndTrack) s.leaveTracked = nullptr;
        return TRUE;
    }
    // Only one window is tracked at a time, and a new request replaces the old one.
    s.leaveTracked = tme->hwndTrack;
    return TRUE;
}

// 500 ms before the window system is ready.
UINT GetDoubleClickTime() { return SysReady() ? Sys().doubleClickTime : 500; }

// Moves the last press over to another window, so a second press on either window can complete a
// double click. This happens only when `from` holds the last press.
void PassClickOn(HWND from, HWND to) {
    if (!SysReady() || !from) return;
    WinSys& s = Sys();
    if (s.lastClickWnd != from) return;
    s.lastClickWnd = to;
    s.lastClickPassedFrom = from;
}

BOOL SetDoubleClickTime(UINT ms) {
    if (!SysReady()) return FALSE;
    // Zero restores the 500 ms default.
    Sys().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

// ---------------------------------------------------------------- cursors

namespace {

HCURSOR NewCursor(CursorImage image, bool shared) {
    WinSys& s = Sys();
    // Handles come from a running counter and are never reused.
    HCURSOR h = reinterpret_cast<HCURSOR>(s.nextCursor++);
    auto rec = std::make_unique<CursorRec>();
    rec->image = std::move(image);
    rec->shared = shared;
    s.cursors[h] = std::move(rec);
    return h;
}

bool IsStandardCursorId(int id) {
    switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW:
    case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL:
    case IDC_NO: case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP:
        return true;
    default:
        return false;
    }
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, int id) {
    if (!SysReady()) return nullptr;
    WinSys& s = Sys();
    // With no instance only the standard ids load. Each is made once, cached and shared.
    if (!instance) {
        if (!IsStandardCursorId(id)) return nullptr;
        auto it = s.standardCursors.find(id);
        if (it != s.standardCursors.end()) return it->second;
        CursorImage img;
        img.standardId = id;
        img.width = GetSystemMetrics(SM_CXCURSOR);
        img.height = GetSystemMetrics(SM_CYCURSOR);
        HCURSOR h = NewCursor(std::move(img), true);
        s.standardCursors[id] = h;
        return h;
    }
    // The program's own cursor resources.
    auto it = s.resourceCursors.find(UINT(id));
    if (it != s.resourceCursors.end()) return it->second;
    CursorImage img;
    if (!s.cursorLoader || !s.cursorLoader(UINT(id), img)) return nullptr;
    HCURSOR h = NewCursor(std::move(img), true);
    s.resourceCursors[UINT(id)] = h;
    return h;
}

HCURSOR LoadCursor(HINSTANCE instance, const char16_t* name) {
    if (!name || !IS_INTRESOURCE(name)) return nullptr;   // cursors are addressed by number
    return LoadCursor(instance, int(reinterpret_cast<std::uintptr_t>(name)));
}

void SetCursorResourceLoader(CursorResourceLoader loader) {
    if (SysReady()) Sys().cursorLoader = std::move(loader);
}

HCURSOR CreateCursor(HINSTANCE, int xHot, int yHot, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    // Each plane has one bit per pixel, with rows padded to whole bytes. Width 20 gives a stride
    // of 3 bytes per row.
    if (!SysReady() || width <= 0 || height <= 0 || width > 256 || height > 256 || !andPlane || !xorPlane)
        return nullptr;
    const BYTE* a = static_cast<const BYTE*>(andPlane);
    const BYTE* x = static_cast<const BYTE*>(xorPlane);
    int stride = (width + 7) / 8;
    CursorImage img;
    img.width = width;
    img.height = height;
    // The hot spot is clamped into the image.
    img.hotSpot = CPoint(std::clamp(xHot, 0, width - 1), std::clamp(yHot, 0, height - 1));
    img.argb.resize(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int byte = row * stride + col / 8;
            int bit = 7 - col % 8;
            bool andBit = (a[byte] >> bit) & 1;
            bool xorBit = (x[byte] >> bit) & 1;
            std::uint32_t p;
            // An AND/XOR pair maps 1/0 to transparent, 0/0 to black, 0/1 to white, and 1/1
            // (invert) to black.
            if (andBit && !xorBit) p = 0x00000000;          // transparent
            else if (!andBit && !xorBit) p = 0xFF000000;    // black
            else if (!andBit && xorBit) p = 0xFFFFFFFF;     // white
            else p = 0xFF000000;                             // inverted screen, shown black
            img.argb[std::size_t(row) * std::size_t(width) + std::size_t(col)] = p;
        }
    // Not shared, so DestroyCursor frees it.
    return NewCursor(std::move(img), false);
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (!SysReady()) return FALSE;
    WinSys& s = Sys();
    auto it = s.cursors.find(cursor);
    if (it == s.cursors.end()) return FALSE;
    if (it->second->shared) return TRUE;   // standard and resource cursors stay
    // Destroying the current cursor also clears the backend's image.
    if (s.cursor == cursor) {
        s.cursor = nullptr;
        s.backend->SetCursorImage(nullptr);
    }
    s.cursors.erase(it);
    return TRUE;
}

const CursorImage* GetCursorImage(HCURSOR cursor) {
    if (!SysReady()) return nullptr;
    auto it = Sys().cursors.find(cursor);
    return it == Sys().cursors.end() ? nullptr : &it->second->image;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (!SysReady()) return nullptr;
    WinSys& s = Sys();
    HCURSOR old = s.cursor;
    // An unknown handle is refused and the current cursor returned. Null is accepted and hands the
    // backend no image.
    if (cursor && !GetCursorImage(cursor)) return old;
    if (cursor == old) return old;
    s.cursor = cursor;
    ApplyCursorShape();
    return old;
}

void ApplyCursorShape() {
    WinSys& s = Sys();
    s.backend->SetCursorImage(GetCursorImage(s.cursor));
}

HCURSOR GetCursor() { return SysReady() ? Sys().cursor : nullptr; }

void SetBusyCursor(bool busy) {
    if (SysReady()) Sys().busyCursor = busy;
}

bool IsBusyCursor() { return SysReady() && Sys().busyCursor; }

BOOL GetCursorPos(CPoint* point) {
    if (!SysReady() || !point) return FALSE;
    *point = Sys().backend->PointerPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (!SysReady()) return FALSE;
    WinSys& s = Sys();
    CSize sz = s.backend->ScreenSize();
    // The point is clamped to the screen first, then to the clip rectangle.
    CPoint p(std::clamp(x, 0, sz.cx - 1), std::clamp(y, 0, sz.cy - 1));
    if (s.clipped) {
        p.x = std::clamp(p.x, s.clipRect.left, std::max(s.clipRect.left, s.clipRect.right - 1));
        p.y = std::clamp(p.y, s.clipRect.top, std::max(s.clipRect.top, s.clipRect.bottom - 1));
    }
    s.backend->WarpPointer(p);
    return TRUE;
}

BOOL ClipCursor(const CRect* rect) {
    if (!SysReady()) return FALSE;
    WinSys& s = Sys();
    // A null or empty rectangle lifts the confinement.
    if (!rect || rect->IsRectEmpty()) {
        s.clipped = false;
        s.backend->ConfineCursor(nullptr);
        return TRUE;
    }
    CSize sz = s.backend->ScreenSize();
    // The rectangle is cut to the screen, and one wholly off the screen fails.
    CRect r = rect->intersected(CRect(0, 0, sz.cx, sz.cy));
    if (r.IsRectEmpty()) return FALSE;
    s.clipped = true;
    s.clipRect = r;
    s.backend->ConfineCursor(&r);
    CPoint p = s.backend->PointerPosition();
    // A pointer outside the new rectangle is moved in, because SetCursorPos clamps it to the
    // rectangle.
    if (!r.PtInRect(p)) SetCursorPos(p.x, p.y);
    return TRUE;
}

BOOL GetClipCursor(CRect* rect) {
    if (!SysReady() || !rect) return FALSE;
    WinSys& s = Sys();
    // Without a clip, the whole screen is reported.
    if (s.clipped) {
        *rect = s.clipRect;
    } else {
        CSize sz = s.backend->ScreenSize();
        *rect = CRect(0, 0, sz.cx, sz.cy);
    }
    return TRUE;
}
