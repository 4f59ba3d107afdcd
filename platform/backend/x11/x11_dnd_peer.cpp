/*
 * Plays the other program in XDND exchanges over its own X connection, with everything X-specific
 * in State. As a drag source, Drag sends XdndEnter, then one XdndPosition per point, waiting for
 * each XdndStatus, then XdndDrop or XdndLeave. While it waits it answers conversion requests for
 * XdndSelection in the way the Offer asks. As a drop target, ShowDropWindow must come before
 * ReceiveDrop, which accepts every position, converts the selection on XdndDrop and replies with
 * XdndFinished. Both loops wait only through State::Next, against one deadline per call.
 */
#include "platform/backend/x11/x11_dnd_peer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

struct X11DndPeer::State {
    Display* dpy = nullptr;
    Window root = 0;
    Window source = 0;   // owns XdndSelection while dragging
    Window drop = 0;     // the window that takes drops
    // Interned once by Open; property is where the dropped text is asked to be stored on the drop
    // window.
    Atom aware, enter, position, status, leave, dropMsg, finished, selection, typeList, actionCopy, actionMove,
        incr, property;

    // Passing False for only_if_exists makes the server create the atom when it does not exist
    // yet.
    Atom A(const char* name) { return XInternAtom(dpy, name, False); }
    // Atom 0 gives an empty string, so a missing action or type reads as "".
    std::string Name(Atom a) {
        if (!a) return "";
        char* n = XGetAtomName(dpy, a);
        std::string s = n ? n : "";
        if (n) XFree(n);
        return s;
    }
    void Send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        long l[5] = {l0, l1, l2, l3, l4};
        std::copy(l, l + 5, e.xclient.data.l);
        // With an empty event mask the event goes to the client that created the destination
        // window.
        XSendEvent(dpy, to, False, NoEventMask, &e);
        // Until the server has it: a peer that ends at once must not lose its last word.
        XSync(dpy, False);
    }
    // The next event, or false when the deadline passed first.
    bool Next(XEvent* e, std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            if (XPending(dpy) > 0) {
                XNextEvent(dpy, e);
                return true;
            }
            // Events come back unfiltered; callers skip what they do not want.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            // Each poll is capped at 100 ms, so the deadline is checked again even when the
            // connection stays quiet.
            poll(&p, 1, int(std::min<long long>(left.count(), 100)));
        }
    }
};

namespace {
// Swallows every protocol error, for example a requestor window that has vanished, instead of
// letting the default handler end the process.
int QuietErrors(Display*, XErrorEvent*) { return 0; }

// An incremental transfer the peer is sending.
struct Sending {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::size_t offset = 0;
    bool active = false;
};

// Size of each piece of an incremental transfer.
constexpr std::size_t kPiece = 64 * 1024;
}  // namespace

std::unique_ptr<X11DndPeer> X11DndPeer::Open(const std::string& display, std::string* error) {
    std::unique_ptr<X11DndPeer> p(new X11DndPeer());
    p->m = std::make_unique<State>();
    State& s = *p->m;
    // An empty name passes nullptr, so Xlib falls back to the DISPLAY environment variable.
    s.dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!s.dpy) {
        if (error) *error = "cannot open display " + display;
        return nullptr;
    }
    // The handler is process-wide, not per connection.
    XSetErrorHandler(QuietErrors);
    s.root = DefaultRootWindow(s.dpy);
    s.aware = s.A("XdndAware");
    s.enter = s.A("XdndEnter");
    s.position = s.A("XdndPosition");
    s.status = s.A("XdndStatus");
    s.leave = s.A("XdndLeave");
    s.dropMsg = s.A("XdndDrop");
    s.finished = s.A("XdndFinished");
    s.selection = s.A("XdndSelection");
    s.typeList = s.A("XdndTypeList");
    s.actionCopy = s.A("XdndActionCopy");
    s.actionMove = s.A("XdndActionMove");
    s.incr = s.A("INCR");
    s.property = s.A("PEER_DROP");
    return p;
}

X11DndPeer::~X11DndPeer() {
    if (m && m->dpy) {
        if (m->source) XDestroyWindow(m->dpy, m->source);
        if (m->drop) XDestroyWindow(m->dpy, m->drop);
        XCloseDisplay(m->dpy);
    }
}

// ---------------------------------------------------------------- as a drag source

unsigned long X11DndPeer::AwareWindowAt(CPoint p, int* version) {
    // Descends from the root one child at a time, at most 32 levels. It returns the first window
    // under the point whose XdndAware holds exactly one atom, or 0 when no child is under the
    // point. The root itself is never tested.
    Window w = m->root;
    for (int depth = 0; depth < 32; ++depth) {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m->dpy, m->root, w, p.x, p.y, &x, &y, &child) || !child) return 0;
        w = child;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool aware = XGetWindowProperty(m->dpy, w, m->aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                                        &data) == Success &&
                     data && count == 1;
        // Xlib returns format-32 property data as an array of long.
        if (aware && version) *version = int(reinterpret_cast<long*>(data)[0]);
        if (data) XFree(data);
        if (aware) return w;
    }
    return 0;
}

X11DndPeer::Answer X11DndPeer::Drag(unsigned long target, const std::vector<CPoint>& path, bool copy,
                                     const Offer& offer, int timeoutMs) {
    State& s = *m;
    Answer answer;
    // A single deadline covers the positions, the drop and the wait for XdndFinished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Created once, off-screen, 1×1 and never mapped, then reused by later drags.
    if (!s.source) s.source = XCreateSimpleWindow(s.dpy, s.root, -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(s.dpy, s.selection, s.source, CurrentTime);
    std::vector<long> types;
    for (const std::string& t : offer.types) types.push_back(long(s.A(t.c_str())));
    // XdndEnter carries at most three types in l[2..4]. With more, bit 0 of l[1] is set and the
    // full list goes into XdndTypeList. The version sits in the top byte, so four types give l[1]
    // = 0x05000001.
    const bool list = types.size() > 3;
    if (list)
        XChangeProperty(s.dpy, s.source, s.typeList, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
    // Pads with zeros, so one type gives {t, 0, 0} and types[0..2] are always valid.
    types.resize(std::max<std::size_t>(types.size(), 3), 0);
    s.Send(target, s.enter, long(s.source), (5L << 24) | (list ? 1 : 0), types[0], types[1], types[2]);

    Sending sending;
    // Handles whatever arrives while a status or XdndFinished is awaited. Requests are counted
    // even when Silent leaves them unanswered. Only one incremental transfer is tracked, and a
    // newer request replaces it.
    auto serve = [&](const XEvent& e) {
        if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            ++answer.requests;
            if (offer.serving == Serving::Silent) return;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.property = r.property;
            reply.time = r.time;
            if (offer.serving == Serving::Whole) {
                XChangeProperty(s.dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offer.bytes.data()), int(offer.bytes.size()));
            } else {
                // IncrOverLimit announces `announced` whatever the real length is.
                long size = long(offer.serving == Serving::IncrOverLimit ? offer.announced : offer.bytes.size());
                // Lets the peer see the requestor delete the property, which is the signal to send
                // the next piece.
                XSelectInput(s.dpy, r.requestor, PropertyChangeMask);
                XChangeProperty(s.dpy, r.requestor, r.property, s.incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                sending = Sending{r.requestor, r.property, r.target, 0, true};
            }
            XSendEvent(s.dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(s.dpy);
        } else if (e.type == PropertyNotify && sending.active && e.xproperty.window == sending.requestor &&
                   e.xproperty.atom == sending.property && e.xproperty.state == PropertyDelete) {
            // The next piece; the endless sender starts over at the end.
            if (offer.serving == Serving::IncrEndless && sending.offset >= offer.bytes.size()) sending.offset = 0;
            // The offset is clamped, so an offset past the end gives n = 0. For 150 KiB of text
            // the pieces are 64, 64 and 22 KiB, then an empty piece that ends the transfer. The
            // endless sender wraps before that and never sends it.
            std::size_t n = std::min(kPiece, offer.bytes.size() - std::min(sending.offset, offer.bytes.size()));
            XChangeProperty(s.dpy, sending.requestor, sending.property, sending.type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offer.bytes.data() + sending.offset), int(n));
            sending.offset += n;
            if (n == 0) sending.active = false;
            XFlush(s.dpy);
        }
    };
    // In XDND messages l[0] names the sender's window, so this matches replies from the target.
    auto fromTarget = [&](const XEvent& e, Atom type) {
        return e.type == ClientMessage && e.xclient.message_type == type && Window(e.xclient.data.l[0]) == target;
    };

    bool lastAccepted = false;
    for (CPoint p : path) {
        // l[2] packs x into the high 16 bits and y into the low 16, so (300, 200) gives
        // 0x012C00C8.
        s.Send(target, s.position, long(s.source), 0, (long(p.x) << 16) | long(p.y & 0xFFFF), CurrentTime,
               long(copy ? s.actionCopy : s.actionMove));
        XEvent e;
        bool got = false;
        // On a timeout the remaining points are skipped, and lastAccepted keeps the answer to the
        // last status received.
        while (!got && s.Next(&e, deadline)) {
            if (fromTarget(e, s.status)) {
                got = true;
                ++answer.statuses;
                // Bit 0 of l[1] is acceptance; l[4] is the action the target chose.
                lastAccepted = (e.xclient.data.l[1] & 1) != 0;
                answer.accepted.push_back(lastAccepted);
                answer.action = s.Name(Atom(e.xclient.data.l[4]));
            } else {
                serve(e);
            }
        }
        if (!got) break;
    }
    // An empty path, or a last status that refused, ends with XdndLeave and no drop.
    if (!lastAccepted) {
        s.Send(target, s.leave, long(s.source), 0, 0, 0, 0);
        return answer;
    }
    s.Send(target, s.dropMsg, long(s.source), 0, CurrentTime, 0, 0);
    XEvent e;
    while (s.Next(&e, deadline)) {
        if (fromTarget(e, s.finished)) {
            answer.finished = true;
            // Bit 0 of l[1] reports success; l[2] is the action performed.
            answer.success = (e.xclient.data.l[1] & 1) != 0;
            answer.finishedAction = s.Name(Atom(e.xclient.data.l[2]));
            break;
        }
        serve(e);
    }
    return answer;
}

// ---------------------------------------------------------------- as a drop target

bool X11DndPeer::ShowDropWindow(const CRect& rect) {
    State& s = *m;
    XSetWindowAttributes a{};
    // Override-redirect keeps a window manager from placing or framing the window.
    a.override_redirect = True;
    a.background_pixel = 0x0000C0C0;
    a.event_mask = PropertyChangeMask;
    s.drop = XCreateWindow(s.dpy, s.root, rect.left, rect.top, unsigned(rect.Width()), unsigned(rect.Height()), 0,
                           CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                           &a);
    // Announces XDND version 5 through XdndAware.
    long version = 5;
    XChangeProperty(s.dpy, s.drop, s.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(s.dpy, s.drop);
    // After the sync the window is created and mapped on the server before a drag is started at
    // it.
    XSync(s.dpy, False);
    return s.drop != 0;
}

// 0 until ShowDropWindow has run.
unsigned long X11DndPeer::DropWindow() const { return m->drop; }

X11DndPeer::Received X11DndPeer::ReceiveDrop(int timeoutMs) {
    State& s = *m;
    Received got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Window source = 0;
    Atom action = 0;
    XEvent e;
    while (s.Next(&e, deadline)) {
        // Only the entered source's position, leave and drop messages count. Enter reads the three
        // inline types and ignores the XdndTypeList flag.
        if (e.type == ClientMessage && e.xclient.window == s.drop) {
            const Atom t = e.xclient.message_type;
            if (t == s.enter) {
                source = Window(e.xclient.data.l[0]);
                got.entered = true;
                got.types.clear();
                for (int i = 2; i < 5; ++i)
                    if (e.xclient.data.l[i]) got.types.push_back(s.Name(Atom(e.xclient.data.l[i])));
            } else if (t == s.position && Window(e.xclient.data.l[0]) == source) {
                ++got.positions;
                action = Atom(e.xclient.data.l[4]);
                got.action = s.Name(action);
                // l[1] = 1|2 accepts and asks for more positions; the status echoes the requested
                // action, with an empty rectangle.
                s.Send(source, s.status, long(s.drop), 1 | 2, 0, 0, long(action));
            } else if (t == s.leave && Window(e.xclient.data.l[0]) == source) {
                got.left = true;
                break;
            } else if (t == s.dropMsg && Window(e.xclient.data.l[0]) == source) {
                got.dropped = true;
                // Uses the drop's time from l[2]; the reply arrives as the SelectionNotify handled
                // below.
                XConvertSelection(s.dpy, s.selection, s.A("text/plain;charset=utf-8"), s.property, s.drop,
                                  Time(e.xclient.data.l[2]));
                XFlush(s.dpy);
            }
        } else if (e.type == SelectionNotify && e.xselection.requestor == s.drop) {
            // Property 0 means the source refused the conversion.
            if (e.xselection.property) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                // Reads up to 1 << 24 units and deletes the property. Only format-8 data is kept,
                // so an INCR reply, which has format 32, leaves the text and type empty.
                if (XGetWindowProperty(s.dpy, s.drop, s.property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                                       &count, &after, &data) == Success &&
                    data && format == 8) {
                    got.text.assign(reinterpret_cast<char*>(data), count);
                    got.type = s.Name(type);
                }
                if (data) XFree(data);
            }
            // Reports success, with the requested action, only when a type was read. Either way
            // the wait ends after the first SelectionNotify.
            s.Send(source, s.finished, long(s.drop), got.type.empty() ? 0 : 1, got.type.empty() ? 0 : long(action), 0,
                   0);
            got.finishedSent = true;
            break;
        }
    }
    return got;
}
