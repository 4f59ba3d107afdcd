// The window table, classes, creation and destruction, the tree, z-order
// and geometry.
//
// Call flow: CreateWindowEx / CWnd::CreateEx → CreateRec (class, handle,
// surface or parent link, WM_NCCREATE, WM_CREATE, WM_SIZE/WM_MOVE, show) ·
// DestroyWindow → DestroyRec (owned popups, WM_DESTROY, children,
// WM_NCDESTROY, unlink, PostNcDestroy) · SetWindowPos → z-order, rectangle,
// invalidation, WM_MOVE/WM_SIZE, show/hide.
//
// Index: start-up · classes · geometry · creation and destruction · CWnd life
// cycle · tree · text and styles · geometry members · free functions by handle.
#include <algorithm>
#include <cassert>

#include "platform/gfx/syscolors.h"
#include "platform/win/winsys.h"

namespace {

// The one window system. It is null before InitWindowSystem and after ShutdownWindowSystem. Rec,
// SysReady and GetBackend test it, while Sys asserts that it is set.
WinSys* g_sys = nullptr;

// Only the address of g_instance is used. GetModuleHandle hands that address out as the instance
// handle for any module name.
struct InstanceTag {};
InstanceTag g_instance;

// Class lookups key on a case-folded copy of the name, so two names that differ only in case map
// to one class. Registration, lookup and unregistration all fold the same way.
CString FoldName(std::u16string_view name) {
    CString out(name);
    for (auto& c : out) c = FoldCase(c);
    return out;
}

// A null name gives the empty string, which RegisterClass treats as failure and CreateRec treats
// as the default class. An integer atom becomes "#" followed by its decimal value, so an atom of 5
// is looked up as "#5".
CString ClassNameOf(const char16_t* name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name)) return u"#" + ToU16(static_cast<long long>(reinterpret_cast<std::uintptr_t>(name)));
    return CString(name);
}

// CreateRec uses this class when the caller passes no class name, or an empty one.
constexpr const char16_t* kDefaultClass = u"VelmoraWindow";
// Written in the "#" form that ClassNameOf gives integer atoms, so this string and the matching
// integer atom find the same class.
constexpr const char16_t* kDesktopClass = u"#32769";

// Concrete object for the desktop record. ShutdownWindowSystem deletes it directly, because
// DestroyRec refuses the desktop, so it never reaches PostNcDestroy.
class DesktopWnd : public CWnd {};

// The front of topLevels is the top of the z-order; RestackNatives walks the list in reverse. For
// example, moving A to the top of [T(topmost), B owned by A] first gives [T, A, B]. B is then
// found behind A and moved in front of it, giving [T, B, A].
void InsertTopLevel(WinSys& s, HWND h, bool topmost) {
    auto& v = s.topLevels;
    if (topmost) {
        v.insert(v.begin(), h);
    } else {
        // Above every other non-topmost window, below the topmost ones.
        auto it = std::find_if(v.begin(), v.end(), [&](HWND o) {
            // An entry whose record is gone counts as non-topmost, so it also marks where the
            // non-topmost band begins.
            WindowRec* r = Rec(o);
            return !r || !(r->exStyle & WS_EX_TOPMOST);
        });
        v.insert(it, h);
    }
    // Owned windows stay in front of their owner within its band.
    auto self = std::find(v.begin(), v.end(), h);
    // Only owned windows lying behind h are gathered. Owned windows already in front of h keep
    // their places.
    std::vector<HWND> owned;
    for (auto it = self + 1; it != v.end(); ++it)
        if (WindowRec* o = Rec(*it); o && o->owner == h && bool(o->exStyle & WS_EX_TOPMOST) == topmost)
            owned.push_back(*it);
    if (owned.empty()) return;
    // Removing the owned windows invalidates the iterators. The position of h is therefore
    // searched again before they are re-inserted, in their old relative order, directly in front
    // of it.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](HWND o) { return std::find(owned.begin(), owned.end(), o) != owned.end(); }),
            v.end());
    v.insert(std::find(v.begin(), v.end(), h), owned.begin(), owned.end());
}

// For a child, the siblings are its parent's children, and the parent's record is dereferenced, so
// the parent must still be registered. Every other window gets topLevels.
std::vector<HWND>& SiblingList(WindowRec* r) {
    if (r->parent) return Rec(r->parent)->children;
    return Sys().topLevels;
}

// How the display is to treat a top-level window of these styles.
NativeWindowFlags NativeFlagsOf(const WindowRec* r) {
    NativeWindowFlags flags;
    // Only popups that are tool or topmost windows, and are not marked as app windows, bypass the
    // window manager. For example, WS_POPUP with WS_EX_TOPMOST qualifies, and adding
    // WS_EX_NOACTIVATE makes its role a drop-down.
    flags.overrideRedirect = (r->style & WS_POPUP) && (r->exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) &&
                             !(r->exStyle & WS_EX_APPWINDOW);
    // Tool windows never get a taskbar entry. An owned window gets one only with WS_EX_APPWINDOW.
    flags.taskbar = !(r->exStyle & WS_EX_TOOLWINDOW) && (!r->owner || (r->exStyle & WS_EX_APPWINDOW));
    flags.topmost = (r->exStyle & WS_EX_TOPMOST) != 0;
    // Without WS_THICKFRAME the display is told the window cannot be resized.
    flags.fixedSize = !(r->style & WS_THICKFRAME);
    flags.acceptsDrops = r->dropTargets > 0;
    // The owner's native window is taken from the owner's top-level ancestor, so an owner that is
    // a child still yields a native window.
    if (const WindowRec* owner = r->owner ? TopLevelOf(Rec(r->owner)) : nullptr) flags.owner = owner->native;
    if (flags.overrideRedirect) {
        // A list that drops down takes no activation; a tip stays on top;
        // other tool popups (palettes) are menus of choices.
        if (flags.topmost && (r->exStyle & WS_EX_NOACTIVATE)) flags.role = NativeWindowRole::DropDown;
        else if (flags.topmost) flags.role = NativeWindowRole::Tooltip;
        else flags.role = NativeWindowRole::PopupMenu;
    }
    return flags;
}

}  // namespace

// Code that may run without the window system calls SysReady or Rec, which tolerate a null g_sys,
// instead of this function.
WinSys& Sys() {
    assert(g_sys && "the window system is not running");
    return *g_sys;
}
bool SysReady() { return g_sys != nullptr; }

// The only path from a handle to its record. It returns null for a null handle, an unknown handle,
// a handle whose destruction has passed the extract in DestroyRec, or a system that is not
// running. Callers re-fetch through this after every message they send, because a handler may
// destroy the window.
WindowRec* Rec(HWND hwnd) {
    if (!g_sys || !hwnd) return nullptr;
    auto it = g_sys->windows.find(hwnd);
    return it == g_sys->windows.end() ? nullptr : it->second.get();
}

// The name is ignored: every call returns the same handle.
HINSTANCE GetModuleHandle(const char16_t*) { return reinterpret_cast<HINSTANCE>(&g_instance); }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }
Backend* GetBackend() { return g_sys ? g_sys->backend : nullptr; }

// ---------------------------------------------------------------- start-up

bool InitWindowSystem(Backend* backend) {
    // A second start, or a null backend, returns false and changes nothing.
    if (g_sys || !backend) return false;
    g_sys = new WinSys;
    g_sys->backend = backend;
    g_sys->cursorPos = backend->PointerPosition();

    // The default class carries CS_HREDRAW and CS_VREDRAW, so SetRectInternal repaints the whole
    // client area of its windows whenever the client width or height changes.
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The background follows the system-colour-index-plus-one convention for class brushes.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = kDefaultClass;
    RegisterClass(&wc);
    WNDCLASS dk;
    dk.lpszClassName = kDesktopClass;
    RegisterClass(&dk);

    // The desktop: the screen as a window. It is never painted and is not in
    // the list of top-level windows.
    auto rec = std::make_unique<WindowRec>();
    // Handles come from an increasing counter, and the desktop takes the first one handed out.
    rec->hwnd = reinterpret_cast<HWND>(g_sys->nextHandle++);
    // The desktop class has just been registered, so this lookup finds it.
    rec->cls = g_sys->classes[FoldName(kDesktopClass)];
    rec->isDesktop = true;
    // CreateRec maps a desktop parent to no parent, so no window ever lists the desktop as its
    // parent.
    rec->style = WS_VISIBLE;
    CSize screen = backend->ScreenSize();
    rec->rect = CRect(0, 0, screen.cx, screen.cy);
    auto* obj = new DesktopWnd;
    obj->m_hWnd = rec->hwnd;
    rec->obj = obj;
    g_sys->desktop = rec->hwnd;
    g_sys->windows[rec->hwnd] = std::move(rec);
    return true;
}

void ShutdownWindowSystem() {
    if (!g_sys) return;
    // The flag is set before any window is destroyed, so every handler run during the teardown
    // already sees it.
    g_sys->shuttingDown = true;
    // Destroy what is left; DestroyWindow takes owned popups with their owner.
    while (!g_sys->topLevels.empty()) {
        HWND h = g_sys->topLevels.back();
        DestroyWindow(h);
        // A window already being destroyed (shutdown from its own handler)
        // must not keep this loop going.
        auto& v = g_sys->topLevels;
        v.erase(std::remove(v.begin(), v.end(), h), v.end());
    }
    // m_hWnd is cleared before the delete so that ~CWnd finds no record and does not try to
    // destroy the desktop.
    if (WindowRec* d = Rec(g_sys->desktop)) {
        CWnd* obj = d->obj;
        obj->m_hWnd = nullptr;
        delete obj;
    }
    // The pointer clip and grab are released while the backend is still reachable through g_sys.
    ClipCursor(nullptr);
    g_sys->backend->GrabPointer(0);
    // Deleting WinSys frees the window table, which includes the desktop record.
    delete g_sys;
    g_sys = nullptr;
}

// ---------------------------------------------------------------- classes

BOOL RegisterClass(const WNDCLASS* wc) {
    // Registration fails without a running system, a class structure or a class name.
    if (!g_sys || !wc || !wc->lpszClassName) return FALSE;
    CString name = ClassNameOf(wc->lpszClassName);
    if (name.empty()) return FALSE;
    CString key = FoldName(name);
    // A name already taken, in any case, fails and leaves the first registration in place.
    if (g_sys->classes.count(key)) return FALSE;
    auto cls = std::make_shared<WindowClass>();
    cls->name = name;
    cls->wc = *wc;
    // A menu name is copied only when it is a string; an integer resource id is dropped, and
    // lpszMenuName is null afterwards.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
    // The stored structure is repointed at the class's own strings, so the caller's buffers may be
    // freed once registration returns.
    cls->wc.lpszClassName = cls->name.c_str();
    cls->wc.lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
    g_sys->classes[key] = cls;
    return TRUE;
}

// Succeeds when the name is already registered, whatever fields it was registered with, or when it
// registers now.
BOOL RegisterClassOnce(const WNDCLASS& wc) {
    return GetClassInfo(wc.hInstance, wc.lpszClassName, nullptr) || RegisterClass(&wc);
}

// The instance argument is ignored.
BOOL UnregisterClass(const char16_t* className, HINSTANCE) {
    if (!g_sys || !className) return FALSE;
    auto it = g_sys->classes.find(FoldName(ClassNameOf(className)));
    if (it == g_sys->classes.end()) return FALSE;
    // Windows that still use the class keep their shared copy of it.
    g_sys->classes.erase(it);
    return TRUE;
}

// A null wc only tests whether the class exists.
BOOL GetClassInfo(HINSTANCE, const char16_t* className, WNDCLASS* wc) {
    if (!g_sys || !className) return FALSE;
    auto it = g_sys->classes.find(FoldName(ClassNameOf(className)));
    if (it == g_sys->classes.end()) return FALSE;
    if (wc) *wc = it->second->wc;
    return TRUE;
}

// The class name is a fixed prefix followed by the four values separated by colons, so the same
// combination always reuses one class. For example, style 3 with three null handles ends in
// ":3:0:0:0". The returned pointer lives as long as the class record.
const char16_t* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    if (!g_sys) return nullptr;
    std::string name = "Velmora:" + std::to_string(classStyle) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(cursor)) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(background)) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(icon));
    CString wide = FromUtf8(name);
    auto it = g_sys->classes.find(FoldName(wide));
    if (it != g_sys->classes.end()) return it->second->name.c_str();
    WNDCLASS wc;
    wc.style = classStyle;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = wide.c_str();
    if (!RegisterClass(&wc)) return nullptr;
    // The class is looked up again so the pointer returned is the stored name, not the local wide
    // string that dies on return.
    return g_sys->classes[FoldName(wide)]->name.c_str();
}

// ---------------------------------------------------------------- geometry

bool IsTopLevel(const WindowRec* r) { return r && !r->parent && !r->isDesktop; }

// Walks the parent links upward. It returns null for the desktop, and for a window whose chain
// reaches a handle that is no longer registered.
WindowRec* TopLevelOf(WindowRec* r) {
    while (r && r->parent) r = Rec(r->parent);
    return r && !r->isDesktop ? r : nullptr;
}

// Frame width comes from the first matching frame style, and the edge styles add to it on all four
// sides. The caption adds to the top only when both bits of WS_CAPTION are set, and visible scroll
// bars add to the right and bottom. For example, WS_THICKFRAME with WS_EX_CLIENTEDGE gives 6 on
// each side.
CRect NonClientInsets(const WindowRec* r) {
    CRect in;
    if (!r || r->isDesktop) return in;
    int b = 0;
    if (r->style & WS_THICKFRAME) b = 4;
    else if (r->style & WS_DLGFRAME) b = 3;
    else if (r->style & WS_BORDER) b = 1;
    if (r->exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (r->exStyle & WS_EX_STATICEDGE) b += 1;
    in = CRect(b, b, b, b);
    if ((r->style & WS_CAPTION) == WS_CAPTION) in.top += GetSystemMetrics(SM_CYCAPTION);
    if (ScrollBarVisible(r, SB_VERT)) in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (ScrollBarVisible(r, SB_HORZ)) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// The client rectangle always starts at 0,0 and is clamped at zero size. For example, a 100x50
// window with only WS_BORDER has a 98x48 client area.
CRect ClientRectOf(const WindowRec* r) {
    if (!r) return {};
    CRect in = NonClientInsets(r);
    int w = std::max(0, r->rect.Width() - in.left - in.right);
    int h = std::max(0, r->rect.Height() - in.top - in.bottom);
    return CRect(0, 0, w, h);
}

// A top-level window's rect is already in screen coordinates. A child's rect is relative to its
// parent's client origin, so the origin is built by recursing up the chain.
CPoint WindowOriginOnScreen(const WindowRec* r) {
    if (!r) return {};
    if (!r->parent) return r->rect.TopLeft();
    CPoint p = ClientOriginOnScreen(Rec(r->parent));
    return p + r->rect.TopLeft();
}

// A null record yields 0,0, which makes coordinate conversions on an unknown window no-ops.
CPoint ClientOriginOnScreen(const WindowRec* r) {
    if (!r) return {};
    CRect in = NonClientInsets(r);
    return WindowOriginOnScreen(r).offset(in.left, in.top);
}

// A top-level window's surface covers its whole window, frame included, so its own origin there is
// 0,0. A child's origin is its parent's client origin in the surface plus its rect's corner.
CPoint WindowOriginInSurface(const WindowRec* r) {
    if (!r || !r->parent) return {};
    return ClientOriginInSurface(Rec(r->parent)) + r->rect.TopLeft();
}

// There is no null check here; NonClientInsets and WindowOriginInSurface both return zero values
// for null.
CPoint ClientOriginInSurface(const WindowRec* r) {
    CRect in = NonClientInsets(r);
    return WindowOriginInSurface(r).offset(in.left, in.top);
}

// A window is visible only if it and every ancestor carry WS_VISIBLE. A null record, or a chain
// that reaches a missing parent, counts as visible, so callers check the record first.
bool IsVisibleRec(const WindowRec* r) {
    for (; r; r = r->parent ? Rec(r->parent) : nullptr)
        if (!(r->style & WS_VISIBLE)) return false;
    return true;
}

// Only the window's own WS_DISABLED bit counts; disabled ancestors are not consulted.
bool IsEnabledRec(const WindowRec* r) { return r && !(r->style & WS_DISABLED); }

// Starts from the client or whole-window rectangle in surface coordinates, intersects it with
// every ancestor's client rectangle, then with the surface bounds. It is empty when there is no
// top-level window or no surface.
CRect VisibleClipInSurface(const WindowRec* r, bool clientOnly) {
    WindowRec* top = TopLevelOf(const_cast<WindowRec*>(r));
    if (!top || !top->surface) return {};
    CPoint wo = WindowOriginInSurface(r);
    CRect clip = clientOnly ? ClientRectOf(r).offset(ClientOriginInSurface(r).x, ClientOriginInSurface(r).y)
                            : CRect(wo, r->rect.Size());
    for (const WindowRec* p = r->parent ? Rec(r->parent) : nullptr; p; p = p->parent ? Rec(p->parent) : nullptr) {
        CPoint co = ClientOriginInSurface(p);
        clip = clip.intersected(ClientRectOf(p).offset(co.x, co.y));
    }
    return clip.intersected(top->surface->bounds());
}

// The native window is recreated with flags computed from the current styles and owner. It is then
// restacked into its place, and repainted if visible, because the new native window starts blank.
void RenewNativeWindow(WindowRec* r) {
    WinSys& s = Sys();
    s.backend->DestroyNativeWindow(r->native);
    r->native = s.backend->CreateNativeWindow(r->rect, NativeFlagsOf(r), r->text);
    RestackNatives();
    if (r->style & WS_VISIBLE) {
        s.backend->ShowNativeWindow(r->native, true);
        InvalidateNonClient(r);
        InvalidateRec(r, nullptr, true, true);
    }
}

// Natives are passed bottom to top, the reverse of topLevels. The desktop is not in that list.
void RestackNatives() {
    WinSys& s = Sys();
    std::vector<NativeWindowId> order;
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it)
        if (WindowRec* r = Rec(*it)) order.push_back(r->native);
    s.backend->RestackNativeWindows(order);
}

// WM_MOVE carries the client origin: in parent client coordinates for a child, and in screen
// coordinates for a top-level window. For example, a child at 10,20 with WS_BORDER reports 11,21.
void NotifySizeChanged(WindowRec* r, bool moved, bool sized) {
    HWND h = r->hwnd;
    if (moved) {
        CPoint p = r->parent ? r->rect.TopLeft() + CSize(NonClientInsets(r).left, NonClientInsets(r).top)
                             : ClientOriginOnScreen(r);
        SendTo(r, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
    }
    // The record is re-fetched because the WM_MOVE handler may have destroyed the window. WM_SIZE
    // carries the client size.
    if (sized && (r = Rec(h))) {
        CRect c = ClientRectOf(r);
        SendTo(r, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
    }
}

// Client size may change when a scroll bar appears or goes: the window
// redraws its frame and hears WM_SIZE, as on the platform.
void UpdateNonClient(WindowRec* r) {
    InvalidateNonClient(r);
    InvalidateRec(r, nullptr, true, true);
    NotifySizeChanged(r, false, true);
}

namespace {

// Nothing happens when the rectangle is unchanged. For a visible child being redrawn, the old area
// is invalidated behind it before the rect changes. tellDisplay is false when the change came from
// the display, so it is not echoed back.
void SetRectInternal(WindowRec* r, const CRect& nr, bool redraw, bool tellDisplay = true) {
    CRect old = r->rect;
    if (old == nr) return;
    bool sized = old.Size() != nr.Size();
    bool moved = old.TopLeft() != nr.TopLeft();
    CRect oldClient = ClientRectOf(r);
    if (r->parent && IsVisibleRec(r) && redraw) InvalidateBehind(r, old);
    r->rect = nr;
    if (IsTopLevel(r)) {
        if (sized && r->surface) r->surface->resize(nr.Width(), nr.Height(), ToPixel(GetSysColor(COLOR_WINDOW)));
        if (tellDisplay) Sys().backend->SetNativeWindowRect(r->native, nr);
    }
    // A size change repaints even under SWP_NOREDRAW.
    if (redraw || sized) {
        UINT cs = r->cls ? r->cls->wc.style : 0;
        CRect nc = ClientRectOf(r);
        // A moved child repaints wholly because its pixels sit at a new place in the parent's
        // surface. A top-level window's surface moves with it, so a move alone needs no client
        // repaint.
        bool whole = !IsTopLevel(r) && moved;
        if ((cs & CS_HREDRAW) && nc.Width() != oldClient.Width()) whole = true;
        if ((cs & CS_VREDRAW) && nc.Height() != oldClient.Height()) whole = true;
        if (whole || !IsTopLevel(r)) {
            InvalidateRec(r, nullptr, true, true);
        } else if (sized) {
            // Only the uncovered strips of a top-level window need painting.
            if (nc.Width() > oldClient.Width()) {
                CRect strip(oldClient.Width(), 0, nc.Width(), nc.Height());
                InvalidateRec(r, &strip, true, true);
            }
            if (nc.Height() > oldClient.Height()) {
                CRect strip(0, oldClient.Height(), nc.Width(), nc.Height());
                InvalidateRec(r, &strip, true, true);
            }
        }
        if (sized) InvalidateNonClient(r);
    }
    NotifySizeChanged(r, moved, sized);
}

}  // namespace

// Takes a rectangle reported by the display without sending it back; for a window that is not
// top-level, the call does nothing.
void TakeNativeRect(WindowRec* r, const CRect& screenRect) {
    if (IsTopLevel(r)) SetRectInternal(r, screenRect, true, false);
}

namespace {

// When the window is already in the requested state, the only effect is that showing a shown
// top-level window with activate set reactivates it. WM_SHOWWINDOW goes out before the style
// changes, and the record is re-fetched afterwards because the handler may destroy the window.
void ShowInternal(WindowRec* r, bool show, bool activate) {
    bool was = (r->style & WS_VISIBLE) != 0;
    if (was == show) {
        if (show && activate && IsTopLevel(r)) SetActiveWindow(r->hwnd);
        return;
    }
    HWND h = r->hwnd;
    SendTo(r, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(r = Rec(h))) return;
    if (show) {
        r->style |= WS_VISIBLE;
        InvalidateNonClient(r);
        InvalidateRec(r, nullptr, true, true);
        if (IsTopLevel(r)) {
            Sys().backend->ShowNativeWindow(r->native, true);
            if (activate) SetActiveWindow(h);
        }
    } else {
        // The area behind is invalidated before WS_VISIBLE is cleared, while the window still
        // counts as visible.
        if (r->parent) InvalidateBehind(r, r->rect);
        r->style &= ~WS_VISIBLE;
        WinSys& s = Sys();
        // Hidden windows keep neither the focus nor the capture.
        if (s.capture && (s.capture == h || (Rec(s.capture) && CWnd::FromHandle(h)->IsChild(CWnd::FromHandle(s.capture)))))
            ReleaseCapture();
        // Focus inside the hidden window moves to its parent if that parent is visible; otherwise
        // it is cleared.
        if (s.focus && (s.focus == h || CWnd::FromHandle(h)->IsChild(CWnd::FromHandle(s.focus)))) {
            HWND parentFocus = r->parent;
            SetFocus(parentFocus && IsVisibleRec(Rec(parentFocus)) ? parentFocus : nullptr);
        }
        // ReleaseCapture and SetFocus can run handlers, so the record is fetched again.
        if ((r = Rec(h)) && IsTopLevel(r)) {
            s.backend->ShowNativeWindow(r->native, false);
            if (s.active == h) {
                // Activation goes to the owner, else the next visible window.
                HWND next = r->owner && IsVisibleRec(Rec(r->owner)) ? r->owner : nullptr;
                if (!next)
                    for (HWND t : s.topLevels)
                        if (t != h && IsVisibleRec(Rec(t)) && !(Rec(t)->exStyle & WS_EX_NOACTIVATE)) { next = t; break; }
                SetActiveWindow(next);
            }
        }
    }
}

// Children never activate when shown. Top-level windows do, unless they have WS_EX_NOACTIVATE.
bool ActivatesWhenShown(const WindowRec* r) {
    return IsTopLevel(r) && !(r->exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

// ---------------------------------------------------------------- creation

namespace {

// Creates the record, then sends WM_NCCREATE and WM_CREATE, then the first WM_MOVE and WM_SIZE,
// then shows the window if asked. A null or empty class name means the default class, and an
// unknown class returns null with nothing created.
HWND CreateRec(CWnd* obj, DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
               int x, int y, int w, int h, HWND parent, UINT id, HINSTANCE instance, void* param) {
    if (!g_sys) return nullptr;
    WinSys& s = *g_sys;
    CString cname = ClassNameOf(className);
    if (cname.empty()) cname = kDefaultClass;
    auto it = s.classes.find(FoldName(cname));
    if (it == s.classes.end()) return nullptr;
    // The window keeps its own shared reference to the class, so unregistering the class later
    // does not pull it from under the window.
    std::shared_ptr<WindowClass> cls = it->second;

    bool ownObj = false;
    // With no object supplied, one is made by the class factory, or as a ClassProcWnd around the
    // class procedure, falling back to DefWindowProc. It is marked auto-delete so that
    // PostNcDestroy disposes of it.
    if (!obj) {
        if (cls->wc.pfnCreateObject) obj = cls->wc.pfnCreateObject();
        else obj = new ClassProcWnd(cls->wc.lpfnWndProc ? cls->wc.lpfnWndProc : ::DefWindowProc);
        if (!obj) return nullptr;
        obj->m_bAutoDelete = true;
        ownObj = true;
    }
    if (obj->m_hWnd) return nullptr;   // already has a window

    // An integer resource passed as the title gives an empty title.
    CString title = windowName && !IS_INTRESOURCE(windowName) ? CString(windowName) : CString();
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = w;
    cs.cy = h;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszClass = cls->name.c_str();
    cs.lpszName = title.c_str();
    // hMenu carries the control id.
    cs.hMenu = reinterpret_cast<HMENU>(std::uintptr_t(id));
    // On failure, an object made here goes back through PostNcDestroy. An object the caller
    // supplied is left as it was.
    auto fail = [&]() -> HWND {
        if (ownObj) obj->PostNcDestroy();
        return nullptr;
    };
    // PreCreateWindow may change the styles, or return false to stop creation before anything is
    // registered.
    if (!obj->PreCreateWindow(cs)) return fail();
    style = cs.style;
    exStyle = cs.dwExStyle;

    // A desktop parent is treated as no parent.
    WindowRec* parentRec = Rec(cs.hwndParent);
    if (parentRec && parentRec->isDesktop) parentRec = nullptr;
    if ((style & WS_CHILD) && !parentRec) return fail();
    // A parent handle that names neither a window nor the desktop fails creation; a destroyed
    // handle is an example.
    if (cs.hwndParent && !parentRec && !(Rec(cs.hwndParent) && Rec(cs.hwndParent)->isDesktop)) return fail();

    bool child = (style & WS_CHILD) != 0;
    // CW_USEDEFAULT in x sets both x and y, and in cx sets both cx and cy. A top-level window gets
    // 40,40 and 320x240; a child gets 0.
    if (cs.x == CW_USEDEFAULT) { cs.x = child ? 0 : 40; cs.y = child ? 0 : 40; }
    if (cs.cx == CW_USEDEFAULT) { cs.cx = child ? 0 : 320; cs.cy = child ? 0 : 240; }
    cs.cx = std::max(0, cs.cx);
    cs.cy = std::max(0, cs.cy);

    auto rec = std::make_unique<WindowRec>();
    WindowRec* r = rec.get();
    r->hwnd = reinterpret_cast<HWND>(s.nextHandle++);
    r->obj = obj;
    r->cls = cls;
    // WS_VISIBLE is held back until after WM_CREATE, so ShowInternal later sends WM_SHOWWINDOW and
    // activates once the window is ready.
    r->style = style & ~WS_VISIBLE;
    r->exStyle = exStyle;
    r->text = cs.lpszName ? CString(cs.lpszName) : CString();
    r->instance = instance;
    r->rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    if (child) {
        r->parent = parentRec->hwnd;
        // Only children keep the id; for a top-level window the value is not stored.
        r->id = int(id);
    } else if (parentRec) {
        // A non-child's parent becomes its owner through that parent's top-level ancestor, so the
        // owner is always a top-level window.
        r->owner = TopLevelOf(parentRec) ? TopLevelOf(parentRec)->hwnd : nullptr;
    }
    // The scroll bar ranges start with a maximum of 100.
    if (style & WS_VSCROLL) r->bars[SB_VERT].max = 100;
    if (style & WS_HSCROLL) r->bars[SB_HORZ].max = 100;
    HWND hwnd = r->hwnd;
    // The record is in the table and the object is attached before any message is sent, so
    // handlers can look the handle up.
    s.windows[hwnd] = std::move(rec);
    obj->m_hWnd = hwnd;

    if (child) {
        parentRec->children.push_back(hwnd);   // new children go to the bottom
    } else {
        // The surface is at least 1x1, even for a window of zero size.
        r->surface = std::make_unique<Surface>(std::max(1, cs.cx), std::max(1, cs.cy),
                                               ToPixel(GetSysColor(COLOR_WINDOW)));
        NativeWindowFlags flags = NativeFlagsOf(r);
        r->native = s.backend->CreateNativeWindow(r->rect, flags, r->text);
        InsertTopLevel(s, hwnd, flags.topmost);
        RestackNatives();
    }

    // Handlers see the styles chosen after PreCreateWindow, WS_VISIBLE included, even though the
    // record does not carry that bit yet.
    cs.style = style;
    cs.dwExStyle = exStyle;
    // WM_NCCREATE returning 0, or WM_CREATE returning -1, aborts through DestroyWindow so that the
    // full teardown and PostNcDestroy run. A window that a handler already destroyed just returns
    // null.
    if (!SendTo(r, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        !Rec(hwnd) || SendTo(Rec(hwnd), WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !Rec(hwnd)) {
        if (Rec(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    r = Rec(hwnd);
    NotifySizeChanged(r, true, true);
    if ((r = Rec(hwnd)) && (style & WS_VISIBLE)) ShowInternal(r, true, ActivatesWhenShown(r));
    // Null if showing the window destroyed it.
    return Rec(hwnd) ? hwnd : nullptr;
}

// Takes the window out of its parent's child list, or out of topLevels. If the parent record is
// already gone it falls back to topLevels, where the erase finds nothing.
void UnlinkRec(WindowRec* r) {
    WinSys& s = Sys();
    auto& sib = r->parent ? (Rec(r->parent) ? Rec(r->parent)->children : s.topLevels) : s.topLevels;
    sib.erase(std::remove(sib.begin(), sib.end(), r->hwnd), sib.end());
}

// Order: owned popups, hiding, capture, focus and activation, WM_DESTROY, children depth first,
// WM_NCDESTROY, timers and input, unlink, native window, record, then PostNcDestroy. The
// destroying flag makes re-entrant calls return at once, and after each step that sends messages
// the record is re-fetched, stopping if it has gone.
void DestroyRec(WindowRec* r) {
    WinSys& s = Sys();
    if (r->destroying || r->isDesktop) return;
    r->destroying = true;
    HWND h = r->hwnd;

    // Owned popups go before their owner.
    if (IsTopLevel(r)) {
        // The handles are copied first because each destruction edits topLevels.
        std::vector<HWND> owned;
        for (HWND t : s.topLevels)
            if (WindowRec* o = Rec(t); o && o->owner == h) owned.push_back(t);
        for (HWND t : owned)
            if (WindowRec* o = Rec(t)) DestroyRec(o);
        if (!(r = Rec(h))) return;
    }
    if (r->style & WS_VISIBLE) {
        ShowInternal(r, false, false);
        if (!(r = Rec(h))) return;
    }
    if (s.capture == h) ReleaseCapture();
    if (s.focus && (s.focus == h || CWnd::FromHandle(h)->IsChild(CWnd::FromHandle(s.focus)))) SetFocus(nullptr);
    // Activation is cleared without messages or a successor.
    if (s.active == h) s.active = nullptr;

    // The parent hears WM_DESTROY before any of its children do.
    SendTo(r, WM_DESTROY, 0, 0);
    if (!(r = Rec(h))) return;
    // The children are copied first because each child's unlink edits r->children.
    std::vector<HWND> kids = r->children;
    for (HWND k : kids)
        if (WindowRec* kr = Rec(k)) DestroyRec(kr);
    if (!(r = Rec(h))) return;
    SendTo(r, WM_NCDESTROY, 0, 0);
    if (!(r = Rec(h))) return;

    KillTimersFor(h);
    ForgetWindowInput(h);
    UnlinkRec(r);
    if (IsTopLevel(r) && r->native) {
        s.backend->DestroyNativeWindow(r->native);
        r->native = 0;
    }
    CWnd* obj = r->obj;
    // The extracted node keeps the record alive until this function returns. Rec(h) is already
    // null during PostNcDestroy, so handlers there find no window.
    auto node = s.windows.extract(h);   // the handle is dead from here on
    if (obj) {
        // m_hWnd is cleared first, so an object that PostNcDestroy deletes finds no window in
        // ~CWnd and does not start another destroy.
        obj->m_hWnd = nullptr;
        obj->PostNcDestroy();
    }
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* createParam) {
    // The menu handle is taken as the control id, which CreateRec stores only for children.
    return CreateRec(nullptr, exStyle, className, windowName, style, x, y, width, height, parent,
                     UINT(reinterpret_cast<std::uintptr_t>(menuOrId)), instance, createParam);
}

// Unknown handles and the desktop return FALSE. A window already being destroyed returns TRUE
// without doing anything more.
BOOL DestroyWindow(HWND hwnd) {
    WindowRec* r = Rec(hwnd);
    if (!r || r->isDesktop) return FALSE;
    if (r->destroying) return TRUE;
    DestroyRec(r);
    return TRUE;
}

// ---------------------------------------------------------------- CWnd: life cycle

const CWnd wndTop;
// These sentinels, with wndTop above, never get windows. SetWindowPos compares insertAfter against
// their addresses to pick a z-order place.
const CWnd wndBottom;
const CWnd wndTopMost;
const CWnd wndNoTopMost;

CWnd::CWnd() = default;

// If destruction was already under way, for instance when the object is deleted from its own
// handler, the record may outlive the object. Its obj pointer is cleared so later steps see no
// object.
CWnd::~CWnd() {
    // An object that goes away before its window takes the window with it.
    if (g_sys && Rec(m_hWnd)) {
        WindowRec* r = Rec(m_hWnd);
        if (!r->destroying) ::DestroyWindow(m_hWnd);
        if ((r = Rec(m_hWnd)) && r->obj == this) r->obj = nullptr;
    }
}

// Null for an unknown handle, and for a window whose object has gone away.
CWnd* CWnd::FromHandle(HWND hwnd) {
    WindowRec* r = Rec(hwnd);
    return r ? r->obj : nullptr;
}

BOOL CWnd::IsWindow(HWND hwnd) { return Rec(hwnd) != nullptr; }

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
                    const CRect& rect, CWnd* parent, UINT id, void* createParam) {
    // The rectangle becomes origin and size, and the parent object becomes its handle.
    return CreateRec(this, exStyle, className, windowName, style, rect.left, rect.top, rect.Width(),
                     rect.Height(), parent ? parent->m_hWnd : nullptr, id, AfxGetInstanceHandle(),
                     createParam) != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, UINT id, void* createParam) {
    return CreateRec(this, exStyle, className, windowName, style, x, y, width, height, parent, id,
                     AfxGetInstanceHandle(), createParam) != nullptr;
}

BOOL CWnd::Create(const char16_t* className, const char16_t* windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id, void* createParam) {
    // Always adds WS_CHILD and uses no extended styles.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, createParam);
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

// Fails if this object already has a window, or if the handle is unknown or the desktop. The
// previous object is detached and deleted if it is auto-delete, and PreSubclassWindow runs after
// the attachment.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    WindowRec* r = Rec(hwnd);
    if (!r || m_hWnd || r->isDesktop) return FALSE;
    CWnd* old = r->obj;
    if (old == this) return TRUE;
    r->obj = this;
    m_hWnd = hwnd;
    if (old) {
        old->m_hWnd = nullptr;
        if (old->m_bAutoDelete) delete old;
    }
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    // Looks only among the parent's direct children.
    CWnd* item = parent->GetDlgItem(int(id));
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

// The window keeps working through a fresh ClassProcWnd around the class procedure, and the
// returned handle stays valid.
HWND CWnd::UnsubclassWindow() {
    WindowRec* r = Rec(m_hWnd);
    HWND h = m_hWnd;
    if (!r) return nullptr;
    // The window goes on with a plain object of its own.
    auto* plain = new ClassProcWnd(r->cls && r->cls->wc.lpfnWndProc ? r->cls->wc.lpfnWndProc : ::DefWindowProc);
    plain->m_hWnd = h;
    r->obj = plain;
    m_hWnd = nullptr;
    return h;
}

// The last call an object gets from its window; only auto-delete objects are deleted here.
void CWnd::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}
// Returning FALSE from an override stops creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}

// ---------------------------------------------------------------- CWnd: tree

CWnd* CWnd::GetParent() const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    // Answers the parent for a child and the owner otherwise.
    return FromHandle(r->parent ? r->parent : r->owner);
}

CWnd* CWnd::SetParent(CWnd* newParent) {
    WindowRec* r = Rec(m_hWnd);
    WindowRec* np = Rec(newParent);
    // Only windows that already have a parent can move; a top-level window, a missing new parent
    // or the window itself returns null.
    if (!r || !r->parent || !np || np == r) return nullptr;
    CWnd* old = FromHandle(r->parent);
    if (IsVisibleRec(r)) InvalidateBehind(r, r->rect);
    UnlinkRec(r);
    r->parent = np->hwnd;
    // The window lands on top of its new siblings and is repainted there.
    np->children.insert(np->children.begin(), r->hwnd);
    InvalidateRec(r, nullptr, true, true);
    return old;
}

CWnd* CWnd::GetOwner() const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    // Looks at the owner before the parent, the reverse of GetParent.
    return FromHandle(r->owner ? r->owner : r->parent);
}

void CWnd::SetOwner(CWnd* owner) {
    // Only the link changes; the z-order and the native flags are not recomputed here.
    if (WindowRec* r = Rec(m_hWnd)) r->owner = owner ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    // A top-level window returns itself.
    WindowRec* t = TopLevelOf(Rec(m_hWnd));
    return t ? t->obj : nullptr;
}

CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

CWnd* CWnd::GetWindow(UINT cmd) const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    // GW_CHILD returns the front, topmost child. Top-level windows are not in the desktop's child
    // list, so the desktop has none.
    if (cmd == GW_CHILD) return r->children.empty() ? nullptr : FromHandle(r->children.front());
    if (cmd == GW_OWNER) return FromHandle(r->owner);
    if (r->isDesktop) return nullptr;
    // Sibling lists run front to back, so GW_HWNDNEXT moves toward the bottom.
    std::vector<HWND>& sib = SiblingList(r);
    auto it = std::find(sib.begin(), sib.end(), m_hWnd);
    if (it == sib.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return FromHandle(sib.front());
    case GW_HWNDLAST: return FromHandle(sib.back());
    case GW_HWNDNEXT: return it + 1 == sib.end() ? nullptr : FromHandle(*(it + 1));
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : FromHandle(*(it - 1));
    default: return nullptr;
    }
}

CWnd* CWnd::GetDlgItem(int id) const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    // Searches direct children only; when ids repeat, the first in z-order wins.
    for (HWND k : r->children)
        if (WindowRec* kr = Rec(k); kr && kr->id == id) return kr->obj;
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    WindowRec* r = Rec(m_hWnd);
    return r ? r->id : 0;
}

int CWnd::SetDlgCtrlID(int id) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return 0;
    int old = r->id;
    r->id = id;
    return old;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    WindowRec* r = Rec(wnd);
    if (!r || !m_hWnd) return FALSE;
    // Follows parent links only, not owners, and a window is never its own child.
    for (HWND p = r->parent; p; p = Rec(p) ? Rec(p)->parent : nullptr)
        if (p == m_hWnd) return TRUE;
    return FALSE;
}

BOOL CWnd::IsWindowEnabled() const { return IsEnabledRec(Rec(m_hWnd)); }
BOOL CWnd::IsWindowVisible() const { return Rec(m_hWnd) && IsVisibleRec(Rec(m_hWnd)); }

// ---------------------------------------------------------------- CWnd: text, styles

void CWnd::SetWindowText(const CString& text) {
    ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Asks for the length first, then fetches into a buffer of n+1 units and clamps the reported count
// to 0..n. For example, length 5 gives a 6-unit buffer, and a reply of 9 keeps 5.
CString CWnd::GetWindowText() const {
    int n = GetWindowTextLength();
    if (n <= 0) return {};
    CString buf(std::size_t(n) + 1, u'\0');
    LRESULT got = ::SendMessage(m_hWnd, WM_GETTEXT, WPARAM(n + 1), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(std::size_t(std::clamp<LRESULT>(got, 0, n)));
    return buf;
}

int CWnd::GetWindowTextLength() const { return int(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0)); }

DWORD CWnd::GetStyle() const {
    WindowRec* r = Rec(m_hWnd);
    return r ? r->style : 0;
}

DWORD CWnd::GetExStyle() const {
    WindowRec* r = Rec(m_hWnd);
    return r ? r->exStyle : 0;
}

namespace {

// WS_VISIBLE and WS_DISABLED are always kept from the old style. Returns FALSE when nothing
// changes. A change in client size sends WM_SIZE through UpdateNonClient; otherwise only the frame
// is repainted.
BOOL ApplyStyle(WindowRec* r, DWORD newStyle, DWORD newEx) {
    if (!r) return FALSE;
    DWORD oldStyle = r->style;
    DWORD oldEx = r->exStyle;
    // Visibility and enabling have their own calls with their own messages.
    newStyle = (newStyle & ~(WS_VISIBLE | WS_DISABLED)) | (oldStyle & (WS_VISIBLE | WS_DISABLED));
    if (newStyle == oldStyle && newEx == oldEx) return FALSE;
    CRect oldClient = ClientRectOf(r);
    r->style = newStyle;
    r->exStyle = newEx;
    if (ClientRectOf(r) != oldClient) UpdateNonClient(r);
    else InvalidateNonClient(r);
    return TRUE;
}

}  // namespace

// Visibility and enabling go through ShowWindow, without activation, and EnableWindow, so their
// messages are sent. The record is then re-fetched before the rest is applied. A call that only
// toggles WS_VISIBLE or WS_DISABLED returns FALSE.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return FALSE;
    DWORD st = (r->style & ~remove) | add;
    if (((remove | add) & WS_VISIBLE)) ShowWindow(st & WS_VISIBLE ? SW_SHOWNA : SW_HIDE);
    if (((remove | add) & WS_DISABLED)) EnableWindow(!(st & WS_DISABLED));
    return ApplyStyle(Rec(m_hWnd), st, Rec(m_hWnd) ? Rec(m_hWnd)->exStyle : 0);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return FALSE;
    return ApplyStyle(r, r->style, (r->exStyle & ~remove) | add);
}

LONG_PTR CWnd::GetWindowLongPtr(int index) const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return 0;
    switch (index) {
    case GWL_STYLE: return LONG_PTR(r->style);
    case GWL_EXSTYLE: return LONG_PTR(r->exStyle);
    // CreateRec stores an id only for children, so a top-level window reads 0 unless SetDlgCtrlID
    // set one.
    case GWL_ID: return r->id;
    case GWL_USERDATA: return r->userData;
    // Like GetParent, this gives the parent for a child and the owner otherwise.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(r->parent ? r->parent : r->owner);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(r->instance);
    default: return 0;
    }
}

// The old value is read first. Indexes that cannot be set here, GWL_HWNDPARENT and GWL_HINSTANCE
// among them, return 0 and change nothing.
LONG_PTR CWnd::SetWindowLongPtr(int index, LONG_PTR value) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return 0;
    LONG_PTR old = GetWindowLongPtr(index);
    switch (index) {
    // Going through ApplyStyle means WS_VISIBLE and WS_DISABLED cannot be changed this way.
    case GWL_STYLE: ApplyStyle(r, DWORD(value), r->exStyle); break;
    case GWL_EXSTYLE: ApplyStyle(r, r->style, DWORD(value)); break;
    case GWL_ID: r->id = int(value); break;
    case GWL_USERDATA: r->userData = value; break;
    default: return 0;
    }
    return old;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                  MAKELPARAM(redraw ? 1 : 0, 0));
}

CFont* CWnd::GetFont() const {
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return f ? CFont::FromHandle(f) : nullptr;
}

CString CWnd::GetClassName() const {
    WindowRec* r = Rec(m_hWnd);
    return r && r->cls ? r->cls->name : CString();
}

// ---------------------------------------------------------------- CWnd: geometry

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    // Keeps the z-order and activation. Without repaint, a size change still repaints, as
    // SetRectInternal decides.
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

// Steps run in order: z-order, frame change, rectangle, show, hide. The record is re-fetched after
// each step that may send messages, and the return says whether the window survived.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRec* r = Rec(m_hWnd);
    if (!r || r->isDesktop) return FALSE;
    HWND h = m_hWnd;
    WinSys& s = Sys();
    if (!(flags & SWP_NOZORDER)) {
        std::vector<HWND>& sib = SiblingList(r);
        sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
        // Changing the topmost bit here does not renew the native flags.
        if (insertAfter == &wndTopMost) r->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == &wndNoTopMost) r->exStyle &= ~WS_EX_TOPMOST;
        if (insertAfter == &wndBottom) {
            sib.push_back(h);
        } else if (insertAfter == nullptr || insertAfter == &wndTop || insertAfter == &wndTopMost ||
                   insertAfter == &wndNoTopMost) {
            // Top-level windows go through InsertTopLevel, so the topmost band and the
            // owned-window rule still hold.
            if (IsTopLevel(r)) InsertTopLevel(s, h, (r->exStyle & WS_EX_TOPMOST) != 0);
            else sib.insert(sib.begin(), h);
        } else {
            // Placing h after insertAfter in list order puts it directly below that window. If
            // insertAfter is not a sibling, h goes to the top.
            auto it = std::find(sib.begin(), sib.end(), insertAfter->m_hWnd);
            sib.insert(it == sib.end() ? sib.begin() : it + 1, h);
        }
        if (IsTopLevel(r)) RestackNatives();
        else InvalidateRec(r, nullptr, true, true);
    }
    CRect nr = r->rect;
    if (!(flags & SWP_NOMOVE)) nr = CRect(CPoint(x, y), nr.Size());
    // Negative sizes are clamped to zero.
    if (!(flags & SWP_NOSIZE)) nr = CRect(nr.TopLeft(), CSize(std::max(0, cx), std::max(0, cy)));
    if (flags & SWP_FRAMECHANGED) UpdateNonClient(r);
    if ((r = Rec(h))) SetRectInternal(r, nr, !(flags & SWP_NOREDRAW));
    // SWP_SHOWWINDOW activates unless SWP_NOACTIVATE is given or the window never activates.
    if ((r = Rec(h)) && (flags & SWP_SHOWWINDOW)) ShowInternal(r, true, !(flags & SWP_NOACTIVATE) && ActivatesWhenShown(r));
    if ((r = Rec(h)) && (flags & SWP_HIDEWINDOW)) ShowInternal(r, false, false);
    return Rec(h) != nullptr;
}

// Returns the previous visibility. SW_HIDE hides, the three no-activate commands show without
// activating, and every other command shows and may activate.
BOOL CWnd::ShowWindow(int cmd) {
    WindowRec* r = Rec(m_hWnd);
    if (!r || r->isDesktop) return FALSE;
    BOOL was = (r->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (cmd) {
    case SW_HIDE: ShowInternal(r, false, false); break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE: ShowInternal(r, true, false); break;
    default: ShowInternal(r, true, ActivatesWhenShown(r)); break;
    }
    return was;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return FALSE;
    BOOL wasDisabled = (r->style & WS_DISABLED) ? TRUE : FALSE;
    // When the state does not change, the call does nothing and sends no WM_ENABLE. It returns the
    // previous disabled state.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    HWND h = m_hWnd;
    if (enable) {
        r->style &= ~WS_DISABLED;
    } else {
        r->style |= WS_DISABLED;
        WinSys& s = Sys();
        // Focus anywhere inside the window being disabled is cleared, not moved.
        if (s.focus == h || IsChild(FromHandle(s.focus))) ::SetFocus(nullptr);
        // Nothing inside a disabled window may keep the mouse: a modal
        // dialog disabling its owner must not leave a child button there
        // taking the clicks meant for the dialog.
        if (s.capture == h || IsChild(FromHandle(s.capture))) ::ReleaseCapture();
    }
    // WM_ENABLE goes out after the style has changed, and the record is checked again before the
    // repaint.
    if ((r = Rec(h))) SendTo(r, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if ((r = Rec(h))) InvalidateRec(r, nullptr, true, false);
    return wasDisabled;
}

void CWnd::GetClientRect(CRect* rect) const {
    if (rect) *rect = ClientRectOf(Rec(m_hWnd));
}

// The window rectangle is given in screen coordinates; an unknown window yields an empty
// rectangle.
void CWnd::GetWindowRect(CRect* rect) const {
    WindowRec* r = Rec(m_hWnd);
    if (!rect) return;
    if (!r) { *rect = CRect(); return; }
    *rect = CRect(WindowOriginOnScreen(r), r->rect.Size());
}

void CWnd::ClientToScreen(CPoint* point) const {
    // With an unknown window the offset is 0,0 and the point is unchanged.
    if (point) *point = *point + ClientOriginOnScreen(Rec(m_hWnd));
}

void CWnd::ClientToScreen(CRect* rect) const {
    if (!rect) return;
    CPoint o = ClientOriginOnScreen(Rec(m_hWnd));
    rect->OffsetRect(o.x, o.y);
}

void CWnd::ScreenToClient(CPoint* point) const {
    if (!point) return;
    CPoint o = ClientOriginOnScreen(Rec(m_hWnd));
    point->Offset(-o.x, -o.y);
}

void CWnd::ScreenToClient(CRect* rect) const {
    if (!rect) return;
    CPoint o = ClientOriginOnScreen(Rec(m_hWnd));
    rect->OffsetRect(-o.x, -o.y);
}

// A null target means screen coordinates. For example, from a client origin of 100,50 to one of
// 20,10, the point 5,5 becomes 85,45.
void CWnd::MapWindowPoints(CWnd* to, CPoint* points, int count) const {
    CPoint from = ClientOriginOnScreen(Rec(m_hWnd));
    CPoint dest = to ? ClientOriginOnScreen(Rec(to)) : CPoint();
    for (int i = 0; i < count; ++i) points[i] = points[i] + from - CSize(dest.x, dest.y);
}

void CWnd::MapWindowPoints(CWnd* to, CRect* rect) const {
    // Maps both corners, so rect must not be null.
    CPoint pts[2] = {rect->TopLeft(), rect->BottomRight()};
    MapWindowPoints(to, pts, 2);
    *rect = CRect(pts[0], pts[1]);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return;
    CRect area;
    // A child is centred in its parent's client area, and alternateOwner is ignored for it. A
    // top-level window is centred over alternateOwner or its owner if that window is visible,
    // otherwise over the screen.
    CWnd* center = alternateOwner ? alternateOwner : (r->parent ? nullptr : GetOwner());
    if (r->parent) {
        area = ClientRectOf(Rec(r->parent));
    } else if (center && center->IsWindowVisible()) {
        center->GetWindowRect(&area);
    } else {
        CSize sz = Sys().backend->ScreenSize();
        area = CRect(0, 0, sz.cx, sz.cy);
    }
    CPoint c = area.CenterPoint();
    int x = c.x - r->rect.Width() / 2;
    int y = c.y - r->rect.Height() / 2;
    // For example, a 400x300 window centred on a 1920x1080 screen lands at 760,390. A window
    // larger than the screen is pinned at 0.
    if (!r->parent) {
        // Keep a centred top-level window on the screen.
        CSize sz = Sys().backend->ScreenSize();
        x = std::clamp(x, 0, std::max(0, sz.cx - r->rect.Width()));
        y = std::clamp(y, 0, std::max(0, sz.cy - r->rect.Height()));
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the z-order changes, since activation happens only on the SWP_SHOWWINDOW path.
void CWnd::BringWindowToTop() { SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

CWnd* CWnd::ChildWindowFromPoint(CPoint p) const {
    WindowRec* r = Rec(m_hWnd);
    if (!r) return nullptr;
    // p is in this window's client coordinates, as the children's rects are. The first visible
    // direct child in z-order that contains p wins, whether or not it is enabled.
    for (HWND k : r->children)
        if (WindowRec* kr = Rec(k); kr && (kr->style & WS_VISIBLE) && kr->rect.PtInRect(p)) return kr->obj;
    return ClientRectOf(r).PtInRect(p) ? const_cast<CWnd*>(this) : nullptr;
}

// ---------------------------------------------------------------- free functions by handle

BOOL IsWindow(HWND hwnd) { return Rec(hwnd) != nullptr; }
BOOL IsWindowVisible(HWND hwnd) { return Rec(hwnd) && IsVisibleRec(Rec(hwnd)); }
BOOL IsWindowEnabled(HWND hwnd) { return IsEnabledRec(Rec(hwnd)); }
// Functions that go through the object fail for a window whose object is gone; those that use Rec
// directly still answer.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->EnableWindow(enable) : FALSE;
}
BOOL ShowWindow(HWND hwnd, int cmd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->ShowWindow(cmd) : FALSE;
}
HWND GetParent(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w && w->GetParent() ? w->GetParent()->m_hWnd : nullptr;
}
HWND GetWindow(HWND hwnd, UINT cmd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    CWnd* o = w ? w->GetWindow(cmd) : nullptr;
    return o ? o->m_hWnd : nullptr;
}
HWND GetDlgItem(HWND parent, int id) {
    CWnd* w = CWnd::FromHandle(parent);
    CWnd* o = w ? w->GetDlgItem(id) : nullptr;
    return o ? o->m_hWnd : nullptr;
}
int GetDlgCtrlID(HWND hwnd) {
    WindowRec* r = Rec(hwnd);
    return r ? r->id : 0;
}
// Null when the system is not running.
HWND GetDesktopWindow() { return g_sys ? g_sys->desktop : nullptr; }
BOOL GetWindowRect(HWND hwnd, CRect* rect) {
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w) return FALSE;
    w->GetWindowRect(rect);
    return TRUE;
}
BOOL GetClientRect(HWND hwnd, CRect* rect) {
    WindowRec* r = Rec(hwnd);
    if (!r || !rect) return FALSE;
    *rect = ClientRectOf(r);
    return TRUE;
}
BOOL ClientToScreen(HWND hwnd, CPoint* point) {
    WindowRec* r = Rec(hwnd);
    if (!r || !point) return FALSE;
    *point = *point + ClientOriginOnScreen(r);
    return TRUE;
}
BOOL ScreenToClient(HWND hwnd, CPoint* point) {
    WindowRec* r = Rec(hwnd);
    if (!r || !point) return FALSE;
    CPoint o = ClientOriginOnScreen(r);
    point->Offset(-o.x, -o.y);
    return TRUE;
}
BOOL SetWindowText(HWND hwnd, const char16_t* text) {
    if (!Rec(hwnd)) return FALSE;
    // A null text is sent as an empty string.
    return BOOL(::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")));
}
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->GetWindowLongPtr(index) : 0;
}
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->SetWindowLongPtr(index, value) : 0;
}

// Returns a copy, front to back and without the desktop, so callers may destroy windows while they
// iterate over it.
std::vector<HWND> TopLevelWindows() { return g_sys ? g_sys->topLevels : std::vector<HWND>{}; }
