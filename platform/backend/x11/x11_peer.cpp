/*
 * A second X client for tests, holding a display connection of its own. Open connects to the named
 * display, or to the default one when the name is empty, and every other method queries or acts on
 * windows through that connection. Many of them call XSync so the server has handled the request
 * before the caller looks again. State keeps the connection plus two windows the peer makes
 * itself: a clipboard owner created on first use, and a cover that is 0 while none is shown. The
 * destructor stops both child processes first, then destroys those windows, then closes the
 * connection.
 */
#include "platform/backend/x11/x11_peer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

struct X11Peer::State {
    Display* dpy = nullptr;
    Window owner = 0;
    Window cover = 0;
};

namespace {
// Swallows every protocol error, so that a query on a window that has vanished just returns
// failure instead of reaching Xlib's default handler, which exits.
int QuietErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

std::unique_ptr<X11Peer> X11Peer::Open(const std::string& display, std::string* error) {
    std::unique_ptr<X11Peer> p(new X11Peer());
    p->m = std::make_unique<State>();
    p->m_display = display;
    p->m->dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!p->m->dpy) {
        if (error) *error = "cannot open display " + display;
        return nullptr;
    }
    return p;
}

X11Peer::~X11Peer() {
    StopClipboardOwner();
    StopClipboardRequestor();
    if (m && m->dpy) {
        if (m->owner) XDestroyWindow(m->dpy, m->owner);
        if (m->cover) XDestroyWindow(m->dpy, m->cover);
        XCloseDisplay(m->dpy);
    }
}

bool X11Peer::RootRect(unsigned long window, CRect* rect) {
    XErrorHandler old = XSetErrorHandler(QuietErrors);
    XWindowAttributes a{};
    bool ok = XGetWindowAttributes(m->dpy, window, &a) != 0;
    int x = 0, y = 0;
    Window child = 0;
    if (ok) ok = XTranslateCoordinates(m->dpy, window, a.root, 0, 0, &x, &y, &child) != 0;
    // Syncing while QuietErrors is still installed makes any error from the two requests above
    // arrive now, not later under the restored handler.
    XSync(m->dpy, False);
    XSetErrorHandler(old);
    if (ok && rect) *rect = CRect(x, y, x + a.width, y + a.height);
    return ok;
}

bool X11Peer::Viewable(unsigned long window) {
    XErrorHandler old = XSetErrorHandler(QuietErrors);
    XWindowAttributes a{};
    bool ok = XGetWindowAttributes(m->dpy, window, &a) != 0 && a.map_state == IsViewable;
    XSync(m->dpy, False);
    XSetErrorHandler(old);
    return ok;
}

bool X11Peer::OverrideRedirect(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(m->dpy, window, &a) != 0 && a.override_redirect;
}

namespace {

bool ReadProperty(Display* dpy, Window w, const char* name, Atom* type, int* format, unsigned long* count,
                  unsigned char** data) {
    // With only_if_exists set, an atom no client ever interned cannot name a property, so this
    // returns false without creating the atom.
    Atom prop = XInternAtom(dpy, name, True);
    if (!prop) return false;
    unsigned long after = 0;
    // The length is counted in 32-bit units, so at most 4 MiB is read; any remainder reported in
    // `after` is ignored.
    return XGetWindowProperty(dpy, w, prop, 0, 1 << 20, False, AnyPropertyType, type, format, count, &after, data) ==
               Success &&
           *data;
}

}  // namespace

std::string X11Peer::BytesProperty(unsigned long window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (ReadProperty(m->dpy, window, name, &type, &format, &count, &data) && format == 8)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
}

std::vector<std::string> X11Peer::AtomNames(unsigned long window, const char* name) {
    std::vector<std::string> out;
    // Each 32-bit item is taken as an atom; items the server cannot name are skipped, so the
    // result may be shorter than the property.
    for (long a : Longs(window, name)) {
        char* n = XGetAtomName(m->dpy, Atom(a));
        if (n) {
            out.push_back(n);
            XFree(n);
        }
    }
    return out;
}

std::vector<long> X11Peer::Longs(unsigned long window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (ReadProperty(m->dpy, window, name, &type, &format, &count, &data) && format == 32) {
        auto items = reinterpret_cast<long*>(data);   // Xlib hands 32-bit items out as longs
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

void X11Peer::SendDeleteWindow(unsigned long window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(m->dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(m->dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the server delivers the message to the client that created the
    // window, as a window manager's WM_DELETE_WINDOW would arrive.
    XSendEvent(m->dpy, window, False, NoEventMask, &e);
    XSync(m->dpy, False);
}

void X11Peer::DestroyWindow(unsigned long window) {
    XDestroyWindow(m->dpy, window);
    XSync(m->dpy, False);
}

bool X11Peer::CurrentCursor(CursorImage* image) {
    int ev = 0, err = 0;
    if (!XFixesQueryExtension(m->dpy, &ev, &err)) return false;
    XFixesCursorImage* c = XFixesGetCursorImage(m->dpy);
    if (!c) return false;
    image->width = c->width;
    image->height = c->height;
    image->hotSpot = CPoint(c->xhot, c->yhot);
    // Multiplying in size_t keeps width times height from overflowing int.
    image->argb.resize(std::size_t(c->width) * c->height);
    for (std::size_t i = 0; i < image->argb.size(); ++i) {
        // Premultiplied on the wire; opaque and fully transparent pixels are exact.
        auto p = std::uint32_t(c->pixels[i]);
        std::uint32_t a = p >> 24;
        // Alpha 0 and 255 need no division, so only partly transparent pixels are converted.
        if (a && a != 255) {
            // Each channel becomes round(v*255/a), capped at 255; for example a=128, v=64 gives
            // (16320+64)/128 = 128.
            auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
        image->argb[i] = p;
    }
    XFree(c);
    return true;
}

bool X11Peer::OwnClipboardSilently() {
    // A 1x1 window that is never mapped; it is created once and reused by later calls.
    if (!m->owner) m->owner = XCreateSimpleWindow(m->dpy, DefaultRootWindow(m->dpy), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(m->dpy, "CLIPBOARD", False);
    XSetSelectionOwner(m->dpy, clipboard, m->owner, CurrentTime);
    XSync(m->dpy, False);
    // The requests pile up unread in this connection: nobody answers.
    return XGetSelectionOwner(m->dpy, clipboard) == m->owner;
}

void X11Peer::Cover(const CRect& rect) {
    // Any previous cover is destroyed first, so at most one exists at a time.
    Uncover();
    XSetWindowAttributes a{};
    // Override-redirect keeps a window manager from reparenting or moving the window, so it lands
    // exactly on rect.
    a.override_redirect = True;
    a.background_pixel = 0x00FF00FF;   // a magenta nobody paints by chance
    m->cover = XCreateWindow(m->dpy, DefaultRootWindow(m->dpy), rect.left, rect.top, unsigned(rect.Width()),
                             unsigned(rect.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(m->dpy, m->cover);
    XSync(m->dpy, False);
}

void X11Peer::Uncover() {
    if (!m->cover) return;
    XDestroyWindow(m->dpy, m->cover);
    m->cover = 0;
    XSync(m->dpy, False);
}

unsigned long X11Peer::ClipboardOwner() {
    // Returns None, which is 0, when no client owns CLIPBOARD.
    return XGetSelectionOwner(m->dpy, XInternAtom(m->dpy, "CLIPBOARD", False));
}
