// The peer's clipboard owner: a child process with its own connection, as
// another program on the display is, so that our reads of its answers run
// exactly as against a real owner (and its memory is not ours). It serves
// until it loses the selection or is killed. A requestor that never takes
// what it asked for runs the same way.
#include "platform/backend/x11/x11_peer.h"   // before Xlib, whose macros rewrite our names

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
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

[[noreturn]] void RunRequestor(const std::string& display, int times, int answeredFd) {
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy) _exit(2);
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    for (int i = 0; i < times; ++i) {
        const std::string name = "PEER_REQUEST_" + std::to_string(i);
        XConvertSelection(dpy, clipboard, utf8, XInternAtom(dpy, name.c_str(), False), w, CurrentTime);
    }
    XFlush(dpy);
    for (int answered = 0; answered < times;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == SelectionNotify) ++answered;
    }
    const char done = 1;
    if (write(answeredFd, &done, 1) != 1) _exit(4);
    for (;;) pause();   // holding the properties, asking for nothing more
}

// Another program: a child running `body` with the write end of a pipe
// whose read end the parent keeps (-1 when it could not start).
pid_t StartChild(const std::function<void(int)>& body, int* readFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    *readFd = fds[0];
    return pid;
}

void EndChild(int* pid) {
    if (*pid <= 0) return;
    kill(*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

}  // namespace

bool X11Peer::StartClipboardRequestor(int times) {
    StopClipboardRequestor();
    m_requestorPid = StartChild([&](int fd) { RunRequestor(m_display, times, fd); }, &m_requestorFd);
    return m_requestorPid > 0;
}

bool X11Peer::RequestsAnswered() {
    pollfd p{m_requestorFd, POLLIN, 0};
    return m_requestorFd >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

void X11Peer::StopClipboardRequestor() {
    if (m_requestorFd >= 0) close(m_requestorFd);
    m_requestorFd = -1;
    EndChild(&m_requestorPid);
}

bool X11Peer::StartClipboardOwner(const ClipboardOwnerScript& script) {
    StopClipboardOwner();
    int readyFd = -1;
    m_ownerPid = StartChild([&](int fd) { RunOwner(m_display, script, fd); }, &readyFd);
    if (m_ownerPid <= 0) return false;
    pollfd p{readyFd, POLLIN, 0};
    char ready = 0;
    const bool owns = poll(&p, 1, 5000) == 1 && read(readyFd, &ready, 1) == 1;
    close(readyFd);
    if (!owns) StopClipboardOwner();
    return owns;
}

void X11Peer::StopClipboardOwner() { EndChild(&m_ownerPid); }
