// The peer's clipboard owner: a child process with its own connection, as
// another program on the display is, so that our reads of its answers run
// exactly as against a real owner (and its memory is not ours). It serves
// until it loses the selection or is killed.
#include "platform/backend/x11/x11_peer.h"   // before Xlib, whose macros rewrite our names

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>


namespace {

// A requestor that drops its window mid-transfer must not end the owner.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class ScriptedOwner {
public:
    ScriptedOwner(Display* dpy, const X11Peer::ClipboardOwnerScript& script) : m_dpy(dpy), m_script(script) {
        m_targets = XInternAtom(dpy, "TARGETS", False);
        m_target = XInternAtom(dpy, script.target.c_str(), False);
        m_incr = XInternAtom(dpy, "INCR", False);
    }

    [[noreturn]] void Serve() {
        for (;;) {
            XEvent e;
            XNextEvent(m_dpy, &e);
            if (e.type == SelectionClear) _exit(0);
            if (e.type == SelectionRequest) Answer(e.xselectionrequest);
            if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) Continue(e.xproperty);
            XFlush(m_dpy);
        }
    }

private:
    struct Transfer {
        Window requestor;
        Atom property;
        long left;   // pieces still to send; negative: endless
    };

    void Put(Window w, Atom property, const std::string& bytes) {
        XChangeProperty(m_dpy, w, property, m_target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    }

    void Answer(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        reply.property = None;
        if (r.target == m_targets) {
            Atom list[] = {m_targets, m_target};
            XChangeProperty(m_dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
            reply.property = r.property;
        } else if (r.target == m_target && !m_script.incr) {
            Put(r.requestor, r.property, m_script.text);
            reply.property = r.property;
        } else if (r.target == m_target) {
            // Each deletion of the property by the requestor asks for a piece.
            XSelectInput(m_dpy, r.requestor, PropertyChangeMask);
            long size = long(m_script.announced);
            XChangeProperty(m_dpy, r.requestor, r.property, m_incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            m_transfers.push_back({r.requestor, r.property, m_script.pieces});
            reply.property = r.property;
        }
        XSendEvent(m_dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    }

    void Continue(const XPropertyEvent& pe) {
        for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it) {
            if (it->requestor != pe.window || it->property != pe.atom) continue;
            if (m_script.pieceDelayMs > 0) usleep(useconds_t(m_script.pieceDelayMs) * 1000);
            if (it->left == 0) {
                Put(it->requestor, it->property, std::string());
                m_transfers.erase(it);
                return;
            }
            Put(it->requestor, it->property, m_script.text);
            if (it->left > 0) --it->left;
            return;
        }
    }

    Display* m_dpy;
    X11Peer::ClipboardOwnerScript m_script;
    Atom m_targets, m_target, m_incr;
    std::vector<Transfer> m_transfers;
};

[[noreturn]] void RunOwner(const std::string& display, const X11Peer::ClipboardOwnerScript& script, int readyFd) {
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy) _exit(2);
    XSetErrorHandler(IgnoreErrors);
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    Atom selection = XInternAtom(dpy, script.selection.c_str(), False);
    XSetSelectionOwner(dpy, selection, w, CurrentTime);
    if (XGetSelectionOwner(dpy, selection) != w) _exit(3);
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    close(readyFd);
    ScriptedOwner(dpy, script).Serve();
}

}  // namespace

bool X11Peer::StartClipboardOwner(const ClipboardOwnerScript& script) {
    StopClipboardOwner();
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunOwner(m_display, script, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    m_ownerPid = pid;
    pollfd p{fds[0], POLLIN, 0};
    char ready = 0;
    const bool owns = poll(&p, 1, 5000) == 1 && read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    if (!owns) StopClipboardOwner();
    return owns;
}

void X11Peer::StopClipboardOwner() {
    if (m_ownerPid <= 0) return;
    kill(m_ownerPid, SIGKILL);
    waitpid(m_ownerPid, nullptr, 0);
    m_ownerPid = -1;
}
