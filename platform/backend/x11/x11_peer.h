// Another client on the same display, as a second program would be: the
// X11 tests use it to look at our windows from outside, to read the
// cursor the server shows, to own the clipboard without ever answering (or
// answering as a hostile program would), and to destroy a window behind the
// backend's back. No X11 types here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

class X11Peer {
public:
    static std::unique_ptr<X11Peer> Open(const std::string& display, std::string* error);
    ~X11Peer();
    X11Peer(const X11Peer&) = delete;
    X11Peer& operator=(const X11Peer&) = delete;

    // The window's rectangle on the root window; false if it is gone.
    bool RootRect(unsigned long window, CRect* rect);
    bool Viewable(unsigned long window);
    bool OverrideRedirect(unsigned long window);
    // An 8-bit property as bytes; the names of an atom-list property; the
    // 32-bit items of any other property. Empty when missing.
    std::string BytesProperty(unsigned long window, const char* name);
    std::vector<std::string> AtomNames(unsigned long window, const char* name);
    std::vector<long> Longs(unsigned long window, const char* name);

    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void SendDeleteWindow(unsigned long window);
    void DestroyWindow(unsigned long window);

    // The cursor the server shows now, as 32-bit ARGB (not premultiplied).
    bool CurrentCursor(CursorImage* image);

    // Maps a plain window of the peer's own over a screen rectangle (a
    // window of another program passing over ours); Uncover takes it away.
    void Cover(const CRect& rect);
    void Uncover();

    // The window that owns CLIPBOARD now (0: nobody).
    unsigned long ClipboardOwner();

    // Takes the CLIPBOARD selection and never answers a request for it.
    bool OwnClipboardSilently();

    // ---- a clipboard owner of the test's making (x11_peer_clipboard.cpp)
    // It offers TARGETS and one text target, and sends its text whole, or
    // announces INCR and sends pieces: as many as asked, or without end,
    // as slowly as asked. What it announces need not be what it sends.
    struct ClipboardOwnerScript {
        std::string selection = "CLIPBOARD";
        std::string target = "UTF8_STRING";   // the one text target offered
        std::string text;                     // the whole text, or each INCR piece
        bool incr = false;
        unsigned long announced = 0;          // the INCR size (32 bits on the wire)
        long pieces = -1;                     // pieces before the closing empty one; -1: endless
        int pieceDelayMs = 0;                 // pause before each piece
    };
    // Starts another program (a child process with its own connection) that
    // owns the selection and answers by the script until it loses the
    // selection or is stopped; false if it never came to own it.
    bool StartClipboardOwner(const ClipboardOwnerScript& script);
    void StopClipboardOwner();
    // Another program (a child process) that asks the CLIPBOARD owner for
    // UTF8_STRING `times` times, each into a property of its own, and never
    // reads or deletes one. RequestsAnswered: every request got its answer.
    bool StartClipboardRequestor(int times);
    bool RequestsAnswered();
    void StopClipboardRequestor();

private:
    X11Peer() = default;
    struct State;
    std::unique_ptr<State> m;
    std::string m_display;
    int m_ownerPid = -1;
    int m_requestorPid = -1;
    int m_requestorFd = -1;   // a byte arrives when every request was answered
};
