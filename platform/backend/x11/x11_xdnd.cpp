// Drag-and-drop with other X programs (XDND, versions 3 to 5).
//
// Our drag leaving the program: DragSourceMove finds the window under the
// pointer that carries XdndAware → XdndEnter (our text types) → XdndPosition,
// one at a time, each answered by XdndStatus → XdndLeave when the pointer
// moves on or the user cancels → XdndDrop, after which the target converts
// XdndSelection (answered by the clipboard code, which owns it for us) and
// ends with XdndFinished; DragSourceDrop waits for that, bounded, and
// reports a move only when we asked for one and the target did it.
//
// Another program's drag over us: windows holding a drop target carry
// XdndAware → XdndEnter picks the text type we will read → each XdndPosition
// becomes a DropOver raw event that the window system answers through
// AnswerDropOver (XdndStatus) → XdndDrop becomes DropHere, whose text is read
// through the clipboard's selection reader (same limit, same timeouts) →
// FinishDrop sends XdndFinished.
#include "platform/backend/x11/x11_display.h"

#include <X11/Xatom.h>

#include <chrono>

namespace {

constexpr int kXdndVersion = 5;
constexpr int kOldestXdndVersion = 3;
// How long a drop waits for the other program's answers.
constexpr std::int64_t kDropAnswerMs = 5000;
// Sources listing more types than this are read up to it.
constexpr long kMaxOfferedTypes = 64;

std::int64_t SteadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long PackPoint(CPoint p) { return (long(p.x & 0xFFFF) << 16) | long(p.y & 0xFFFF); }
CPoint UnpackPoint(long v) { return CPoint(std::int16_t((v >> 16) & 0xFFFF), std::int16_t(v & 0xFFFF)); }

}  // namespace

void X11Display::InternXdndAtoms() {
    auto atom = [&](const char* n) { return XInternAtom(m_dpy, n, False); };
    m_xa.aware = atom("XdndAware");
    m_xa.enter = atom("XdndEnter");
    m_xa.position = atom("XdndPosition");
    m_xa.status = atom("XdndStatus");
    m_xa.leave = atom("XdndLeave");
    m_xa.drop = atom("XdndDrop");
    m_xa.finished = atom("XdndFinished");
    m_xa.selection = atom("XdndSelection");
    m_xa.typeList = atom("XdndTypeList");
    m_xa.actionCopy = atom("XdndActionCopy");
    m_xa.actionMove = atom("XdndActionMove");
    m_xa.textPlain = atom("text/plain");
}

void X11Display::SendXdnd(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = m_dpy;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    ErrorTrap trap(this);   // the other program may be gone
    XSendEvent(m_dpy, to, False, NoEventMask, &e);
    trap.Error();
}

Atom X11Display::ActionFor(DWORD effect) const {
    if (effect & kDragEffectMove) return m_xa.actionMove;
    if (effect & kDragEffectCopy) return m_xa.actionCopy;
    return None;
}

bool X11Display::HandleXdndMessage(const XClientMessageEvent& cm) {
    const Atom t = cm.message_type;
    if (t == m_xa.status) {
        OnXdndStatus(cm);
    } else if (t == m_xa.finished) {
        // Only DragSourceDrop waits for it; a late one has nothing to finish.
    } else if (t == m_xa.enter) {
        OnXdndEnter(cm);
    } else if (t == m_xa.position) {
        OnXdndPosition(cm);
    } else if (t == m_xa.leave) {
        if (m_dragIn.source && Window(cm.data.l[0]) == m_dragIn.source && !m_dragIn.dropped) {
            if (m_dragIn.type) Queue(RawEventKind::DropLeave, m_dragIn.window);
            m_dragIn = DragIn{};
        }
    } else if (t == m_xa.drop) {
        OnXdndDrop(cm);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- our drag

int X11Display::XdndVersionOf(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int version = 0;
    if (XGetWindowProperty(m_dpy, w, m_xa.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        version = int(reinterpret_cast<long*>(data)[0]);
    if (data) XFree(data);
    return version >= kOldestXdndVersion ? std::min(version, kXdndVersion) : 0;
}

// Walks down from the root through the windows under the point: the first
// that is ours means our own targets decide; the first with XdndAware (a
// top-level, or the client inside a window manager's frame) is the target.
Window X11Display::XdndTargetAt(CPoint p, bool* ours, int* version) {
    *ours = false;
    *version = 0;
    ErrorTrap trap(this);   // windows may vanish while we look
    Window w = m_root;
    for (int depth = 0; depth < 32; ++depth) {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m_dpy, m_root, w, p.x, p.y, &x, &y, &child) || !child) break;
        w = child;
        if (IdOf(w) || w == m_confineWin) {
            *ours = true;
            return 0;
        }
        if (int v = XdndVersionOf(w)) {
            *version = v;
            return w;
        }
    }
    trap.Error();
    return 0;
}

void X11Display::SendXdndPosition() {
    SendXdnd(m_dragOut.target, m_xa.position, long(m_utility), 0, PackPoint(m_dragOut.point), long(m_lastInputTime),
             long(m_dragOut.action));
    m_dragOut.waitingForStatus = true;
    m_dragOut.positionPending = false;
}

DragPlace X11Display::DragSourceMove(CPoint screenPt, bool copy, const CString& text) {
    bool ours = false;
    int version = 0;
    Window target = XdndTargetAt(screenPt, &ours, &version);
    if (target != m_dragOut.target) {
        DragSourceLeave();
        if (target) {
            // The target reads our text through XdndSelection once it drops.
            if (!m_xdndOwned.own || m_xdndOwned.text != text) TakeSelection(m_xa.selection, text);
            m_dragOut.target = target;
            m_dragOut.version = version;
            SendXdnd(target, m_xa.enter, long(m_utility), long(version) << 24, long(m_atoms.textPlainUtf8),
                     long(m_atoms.utf8String), long(m_xa.textPlain));
        }
    }
    if (!target) return ours ? DragPlace::Ours : DragPlace::Nothing;
    m_dragOut.point = screenPt;
    m_dragOut.action = copy ? m_xa.actionCopy : m_xa.actionMove;
    // One position at a time: the newest waits for the answer to the last.
    if (m_dragOut.waitingForStatus) m_dragOut.positionPending = true;
    else SendXdndPosition();
    XFlush(m_dpy);
    return DragPlace::Other;
}

void X11Display::OnXdndStatus(const XClientMessageEvent& cm) {
    if (!m_dragOut.target || Window(cm.data.l[0]) != m_dragOut.target) return;
    m_dragOut.waitingForStatus = false;
    const bool accepted = (cm.data.l[1] & 1) != 0;
    const Atom action = Atom(cm.data.l[4]);
    // Older targets name no action: what we asked for.
    const Atom done = m_dragOut.version >= 2 && action ? action : m_dragOut.action;
    m_dragOut.effect = !accepted ? kDragEffectNone : done == m_xa.actionMove ? kDragEffectMove : kDragEffectCopy;
    if (m_dragOut.positionPending) {
        SendXdndPosition();
        XFlush(m_dpy);
    }
}

void X11Display::DragSourceLeave() {
    if (m_dragOut.target) {
        SendXdnd(m_dragOut.target, m_xa.leave, long(m_utility), 0, 0, 0, 0);
        XFlush(m_dpy);
    }
    m_dragOut = DragOut{};
}

DWORD X11Display::DragSourceDrop() {
    if (!m_dragOut.target) return kDragEffectNone;
    const Window target = m_dragOut.target;
    const std::int64_t deadline = SteadyNowMs() + kDropAnswerMs;
    XEvent xe;
    auto fromTarget = [&](const XEvent& e, Atom type) {
        return e.type == ClientMessage && e.xclient.message_type == type && Window(e.xclient.data.l[0]) == target;
    };
    // The answer to the last position decides whether there is a drop at all.
    while (m_dragOut.waitingForStatus || m_dragOut.positionPending) {
        if (!WaitForXEvent([&](const XEvent& e) { return fromTarget(e, m_xa.status); }, &xe, deadline)) break;
        OnXdndStatus(xe.xclient);
    }
    if (m_dragOut.waitingForStatus || m_dragOut.effect == kDragEffectNone) {
        DragSourceLeave();
        return kDragEffectNone;
    }
    const DWORD accepted = m_dragOut.effect;
    const bool askedMove = m_dragOut.action == m_xa.actionMove;
    const int version = m_dragOut.version;
    SendXdnd(target, m_xa.drop, long(m_utility), 0, long(m_lastInputTime), 0, 0);
    XFlush(m_dpy);
    m_dragOut = DragOut{};
    // Meanwhile the target converts XdndSelection; the wait answers it.
    if (!WaitForXEvent([&](const XEvent& e) { return fromTarget(e, m_xa.finished); }, &xe, deadline))
        return kDragEffectNone;   // silent: whatever it did, our text stays
    DWORD effect = accepted;
    if (version >= 5) {
        const bool success = (xe.xclient.data.l[1] & 1) != 0;
        const Atom action = Atom(xe.xclient.data.l[2]);
        effect = !success ? kDragEffectNone : action == m_xa.actionMove ? kDragEffectMove : kDragEffectCopy;
    }
    // Our text is removed only after a move the user asked for.
    if (!askedMove) effect &= ~kDragEffectMove;
    return effect;
}

// ---------------------------------------------------------------- drags over us

void X11Display::SetAcceptsDrops(NativeWindowId id, bool accepts) {
    Native* n = Find(id);
    if (!n || n->gone) return;
    n->flags.acceptsDrops = accepts;
    if (accepts) {
        long version = kXdndVersion;
        XChangeProperty(m_dpy, n->win, m_xa.aware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
    } else {
        XDeleteProperty(m_dpy, n->win, m_xa.aware);
    }
    XFlush(m_dpy);
}

void X11Display::OnXdndEnter(const XClientMessageEvent& cm) {
    const NativeWindowId id = IdOf(cm.window);
    const Native* n = Find(id);
    if (!n || !n->flags.acceptsDrops) return;
    if (m_dragIn.source && m_dragIn.type && !m_dragIn.dropped) Queue(RawEventKind::DropLeave, m_dragIn.window);
    m_dragIn = DragIn{};
    const int version = int((unsigned long)cm.data.l[1] >> 24);
    if (version < kOldestXdndVersion) return;
    m_dragIn.source = Window(cm.data.l[0]);
    m_dragIn.ours = cm.window;
    m_dragIn.window = id;
    m_dragIn.version = std::min(version, kXdndVersion);

    std::vector<Atom> offered(&cm.data.l[2], &cm.data.l[5]);
    if (cm.data.l[1] & 1) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ErrorTrap trap(this);
        if (XGetWindowProperty(m_dpy, m_dragIn.source, m_xa.typeList, 0, kMaxOfferedTypes, False, XA_ATOM, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            auto atoms = reinterpret_cast<long*>(data);
            offered.assign(atoms, atoms + count);
        }
        if (data) XFree(data);
        trap.Error();
    }
    // The type that says its encoding first; STRING is Latin-1 by definition.
    for (Atom wanted : {m_atoms.textPlainUtf8, m_atoms.utf8String, m_xa.textPlain, Atom(XA_STRING)})
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) {
            m_dragIn.type = wanted;
            break;
        }
}

void X11Display::OnXdndPosition(const XClientMessageEvent& cm) {
    if (!m_dragIn.source || Window(cm.data.l[0]) != m_dragIn.source || m_dragIn.dropped) return;
    m_dragIn.point = UnpackPoint(cm.data.l[2]);
    // Only a move asked for is a move; anything else leaves the source's text alone.
    m_dragIn.copy = Atom(cm.data.l[4]) != m_xa.actionMove;
    if (!m_dragIn.type) {
        SendXdndStatus(kDragEffectNone);
        return;
    }
    RawEvent& e = Queue(RawEventKind::DropOver, m_dragIn.window);
    e.screenPt = m_dragIn.point;
    e.dragCopy = m_dragIn.copy;
}

void X11Display::AnswerDropOver(DWORD effect) {
    if (!m_dragIn.source || m_dragIn.dropped) return;
    m_dragIn.effect = effect;
    SendXdndStatus(effect);
}

void X11Display::SendXdndStatus(DWORD effect) {
    // Bit 1: send every position; the answer changes from cell to cell.
    SendXdnd(m_dragIn.source, m_xa.status, long(m_dragIn.ours), (effect ? 1 : 0) | 2, 0, 0, long(ActionFor(effect)));
    XFlush(m_dpy);
}

void X11Display::OnXdndDrop(const XClientMessageEvent& cm) {
    if (!m_dragIn.source || Window(cm.data.l[0]) != m_dragIn.source || m_dragIn.dropped) return;
    m_dragIn.dropTime = m_dragIn.version >= 1 && cm.data.l[2] ? Time(cm.data.l[2]) : CurrentTime;
    if (!m_dragIn.type || m_dragIn.effect == kDragEffectNone) {
        // Refused where it was let go: nothing to read.
        if (m_dragIn.type) Queue(RawEventKind::DropLeave, m_dragIn.window);
        SendXdndFinished(kDragEffectNone);
        return;
    }
    m_dragIn.dropped = true;
    RawEvent& e = Queue(RawEventKind::DropHere, m_dragIn.window);
    e.screenPt = m_dragIn.point;
    e.dragCopy = m_dragIn.copy;
}

ClipboardRead X11Display::ReadDropText(CString* text) {
    if (!m_dragIn.dropped || !m_dragIn.type) return ClipboardRead::NoText;
    SelectionData data;
    switch (ReadSelection(m_xa.selection, m_dragIn.type, m_dragIn.dropTime, TransferDeadline(), &data)) {
    case SelectionRead::Ok:
        break;
    case SelectionRead::TooLarge:
        return ClipboardRead::TooLarge;
    default:
        return ClipboardRead::Unreadable;
    }
    if (data.format != 8) return ClipboardRead::Unreadable;
    if (text) *text = DecodeText(data);
    return ClipboardRead::Text;
}

void X11Display::SendXdndFinished(DWORD effect) {
    const bool done = effect != kDragEffectNone;
    SendXdnd(m_dragIn.source, m_xa.finished, long(m_dragIn.ours), done ? 1 : 0, done ? long(ActionFor(effect)) : 0, 0,
             0);
    XFlush(m_dpy);
    m_dragIn = DragIn{};
}

void X11Display::FinishDrop(DWORD effect) {
    if (!m_dragIn.source) return;
    SendXdndFinished(effect);
}
