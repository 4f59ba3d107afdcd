// Inside the X11 backend: the one class behind X11Backend, split over
// x11_backend.cpp (connection, windows, presenting, screen, loop, errors),
// x11_events.cpp (X events to raw events, keys to virtual-key codes),
// x11_cursors.cpp, x11_clipboard.cpp and x11_xdnd.cpp (drag-and-drop with
// other programs). Only this folder includes Xlib.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Our headers come before Xlib's, whose macros (None, Expose, FocusOut,
// Status...) would otherwise rewrite our names.
#include "platform/backend/x11/x11_backend.h"
#include "platform/win/keys_cursors.h"

constexpr RawEventKind kRawExpose = RawEventKind::Expose;
constexpr RawEventKind kRawFocusOut = RawEventKind::FocusOut;
constexpr RawEventKind kRawNativeRectChanged = RawEventKind::NativeRectChanged;

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

class X11Display final : public X11Backend {
public:
    static std::unique_ptr<X11Display> Open(const char* displayName, std::string* error);
    ~X11Display() override;

    // --- Backend ----------------------------------------------------------
    const char* Name() const override { return "x11"; }
    NativeWindowId CreateNativeWindow(const CRect& screenRect, const NativeWindowFlags& flags,
                                      const CString& title) override;
    void DestroyNativeWindow(NativeWindowId id) override;
    void SetNativeWindowRect(NativeWindowId id, const CRect& screenRect) override;
    void ShowNativeWindow(NativeWindowId id, bool show) override;
    void SetNativeWindowTitle(NativeWindowId id, const CString& title) override;
    void RestackNativeWindows(const std::vector<NativeWindowId>& bottomToTop) override;
    void Present(NativeWindowId id, const Surface& surface, const std::vector<CRect>& rects) override;
    void SetCursorImage(const CursorImage* image) override;
    void ConfineCursor(const CRect* screenRect) override;
    void GrabPointer(NativeWindowId id) override;
    CPoint PointerPosition() const override;
    void WarpPointer(CPoint screenPt) override;
    CSize ScreenSize() const override;
    bool ReadScreenPixel(CPoint screenPt, COLORREF* colour) const override;
    bool CaptureScreen(Surface* out) const override;
    ClipboardRead ReadClipboardText(CString* text) override;
    bool SetClipboardText(const CString& text) override;
    bool ClipboardHasText() override;
    bool SetPrimaryText(const CString& text) override { return TakeSelection(XA_PRIMARY, text); }
    ClipboardRead ReadPrimaryText(CString* text) override { return GetSelectionText(XA_PRIMARY, text); }
    DragPlace DragSourceMove(CPoint screenPt, bool copy, const CString& text) override;
    DWORD DragSourceEffect() const override { return m_dragOut.effect; }
    void DragSourceLeave() override;
    DWORD DragSourceDrop() override;
    void SetAcceptsDrops(NativeWindowId id, bool accepts) override;
    void AnswerDropOver(DWORD effect) override;
    ClipboardRead ReadDropText(CString* text) override;
    void FinishDrop(DWORD effect) override;
    void Beep() override {
        XBell(m_dpy, 0);
        XFlush(m_dpy);
    }
    bool PollEvent(RawEvent* event) override;
    bool WaitForEvents(int timeoutMs) override;
    void Wake() override;
    bool OnIdle() override { return false; }
    std::uint64_t NowMs() const override;
    bool WatchFd(int fd, FdCallback callback, void* context) override;
    void UnwatchFd(int fd) override;

    // --- X11Backend ---------------------------------------------------------
    void SetClipboardTimeout(int ms) override { m_clipTimeoutMs = ms < 0 ? 0 : ms; }
    int ClipboardTimeout() const override { return m_clipTimeoutMs; }
    void SetClipboardTransferTimeout(int ms) override { m_clipTransferMs = ms < 0 ? 0 : ms; }
    void SetClipboardLimit(std::size_t bytes) override { m_clipLimit = bytes; }
    std::size_t ClipboardLimit() const override { return m_clipLimit; }
    int IgnoredDisplayErrors() const override { return m_ignoredErrors; }
    void SetDisplayLostHandler(std::function<void()> handler) override { m_lostHandler = std::move(handler); }
    unsigned long XWindowOf(NativeWindowId id) const override;
    unsigned long XWindowForTitle(const CString& title) const override;
    bool UsesSharedMemory() const override { return m_shmAvailable; }
    void Sync() override;

    // --- shared between the files of the backend ---------------------------
    void OnXError(const XErrorEvent& e);
    void OnConnectionLost();

    // Reading a selection another program owns (the clipboard, PRIMARY, the
    // selection of a drop), in one target, into our own receiving window.
    // Bounded: at most ClipboardLimit() bytes are taken, each step waits at
    // most the clipboard timeout and the whole transfer ends by deadlineMs
    // (a steady-clock time, see TransferDeadline). Whatever failed, nothing
    // of the transfer is kept and a late piece cannot reach a later read.
    enum class SelectionRead { Ok, Refused, TooLarge, TimedOut, Failed };
    struct SelectionData {
        std::string bytes;   // 8-bit items; 16- and 32-bit items as Xlib hands them out
        Atom type = 0;
        int format = 0;
    };
    SelectionRead ReadSelection(Atom selection, Atom target, Time time, std::int64_t deadlineMs,
                                SelectionData* out);
    std::int64_t TransferDeadline() const;
    // An 8-bit text read from a selection, as the system's text.
    CString DecodeText(const SelectionData& data) const;

private:
    X11Display() = default;

    // What we own of a selection (CLIPBOARD, PRIMARY).
    struct Owned {
        CString text;
        std::shared_ptr<const std::string> utf8, latin1;   // as sent, shared by every transfer
        bool own = false;
        Time since = CurrentTime;
    };

    struct Native {
        Window win = 0;
        CRect rect;
        // Rectangles we asked the server for whose ConfigureNotify has not
        // come back yet, oldest first: those notifications are our own and
        // are not reported (a stale one would move the window back).
        std::deque<CRect> requested;
        NativeWindowFlags flags;
        CString title;
        bool shown = false;
        bool mapped = false;   // MapNotify seen
        bool gone = false;     // destroyed behind our back
        XIC ic = nullptr;
        // Presenting: an image over shared memory when the server has it.
        XImage* shmImage = nullptr;
        XShmSegmentInfo shm{};
    };

    struct Atoms {
        Atom wmProtocols, wmDeleteWindow, netWmPing, netWmName, utf8String, netWmState, netWmStateAbove,
            netWmStateSkipTaskbar, netWmStateSkipPager, netWmWindowType, netWmWindowTypeNormal,
            netWmWindowTypeDialog, motifWmHints, clipboard, targets, text, incr, multiple, timestamp, ourProperty,
            netWmPid, netWmWindowTypeDropDown, netWmWindowTypePopupMenu, netWmWindowTypeTooltip, textPlainUtf8;
    };

    // Connection and windows (x11_backend.cpp).
    bool Connect(const char* displayName, std::string* error);
    Native* Find(NativeWindowId id);
    const Native* Find(NativeWindowId id) const;
    NativeWindowId IdOf(Window w) const;
    void SetTitleProperties(Window w, const CString& title);
    void SetPlacementHints(Window w, CPoint topLeft, int width, int height, bool fixedSize);
    void SetWindowType(Window w, const NativeWindowFlags& flags);
    void SetClientMachine(Window w);
    void ApplyStateHints(Window w, const NativeWindowFlags& flags);
    void ReleaseShm(Native& n);
    bool EnsureShm(Native& n, int width, int height);
    void PutRect(Native& n, const Surface& surface, const CRect& r);
    bool TryGrab();
    void ApplyCursorToWindows();

    // Events (x11_events.cpp).
    void HandleXEvent(XEvent& xe);   // queues what it translates into m_pending
    void TranslateKey(XKeyEvent& ke, Native* n);
    void TranslateButton(const XButtonEvent& be);
    void TranslateMotion(const XMotionEvent& me);
    void TranslateConfigure(const XConfigureEvent& ce, NativeWindowId id, Native& n);
    void SyncModifiers(unsigned int state, UINT exceptVk);
    RawEvent& Queue(RawEventKind kind, NativeWindowId window = 0);
    CPoint ConfinedPoint(int rootX, int rootY);

    // Cursors (x11_cursors.cpp).
    Cursor StandardCursor(int id);
    Cursor MakeImageCursor(const CursorImage& image);

    // Clipboard (x11_clipboard.cpp).
    bool HandleSelectionEvent(XEvent& xe);   // true when it was selection traffic
    void AnswerSelectionRequest(const XSelectionRequestEvent& req);
    bool ConvertTarget(const Owned& owned, Window requestor, Atom property, Atom target);
    void ContinueIncr(const XPropertyEvent& pe);
    Window Receiver();
    void DropReceiver();
    SelectionRead ReadProperty(Window w, Atom prop, std::size_t room, SelectionData* out, bool* empty);
    SelectionRead ReadIncr(Window w, Atom prop, std::int64_t deadlineMs, SelectionData* out);
    std::int64_t StepDeadline(std::int64_t deadlineMs) const;
    bool WaitForXEvent(const std::function<bool(const XEvent&)>& wanted, XEvent* out, std::int64_t deadlineMs);

    Display* m_dpy = nullptr;
    int m_screen = 0;
    Window m_root = 0;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    bool m_directPixels = false;   // the visual's pixels are 0x00RRGGBB in 32-bit units
    Window m_utility = 0;          // never mapped: owns the selections, receives conversions
    Atoms m_atoms{};
    XIM m_im = nullptr;
    bool m_shmAvailable = false;
    std::int64_t m_startMs = 0;

    std::map<NativeWindowId, Native> m_windows;
    std::unordered_map<Window, NativeWindowId> m_byX;
    NativeWindowId m_nextId = 1;
    std::deque<RawEvent> m_pending;

    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    struct Watch {
        int fd;
        FdCallback callback;
        void* context;
    };
    std::vector<Watch> m_watches;

    // Pointer.
    NativeWindowId m_grabWanted = 0;
    bool m_grabbed = false;
    bool m_confined = false;
    CRect m_confine;
    Window m_confineWin = 0;       // input-only stand-in the grab confines to
    Cursor m_cursor = 0;           // what our windows show (0: parent's)
    Cursor m_ownedCursor = 0;      // made from an image; freed when replaced
    Cursor m_invisible = 0;
    std::map<int, Cursor> m_standard;
    bool m_modDown[3] = {};        // shift, control, alt as we last reported them

    // Clipboard.
    Owned m_clipboard;
    Owned m_primary;
    Owned* OwnedFor(Atom selection);
    bool TakeSelection(Atom selection, const CString& text);
    ClipboardRead GetSelectionText(Atom selection, CString* text);
    int m_clipTimeoutMs = 1000;
    int m_clipTransferMs = kClipboardTransferMs;
    std::size_t m_clipLimit = kClipboardTextLimit;
    // Receives the selections we read; replaced after a transfer we gave
    // up, so the owner's late pieces land nowhere.
    Window m_receiver = 0;
    struct IncrSend {
        Window requestor;
        Atom property;
        Atom type;
        std::shared_ptr<const std::string> bytes;
        std::size_t offset;
    };
    std::vector<IncrSend> m_incr;
    static constexpr std::size_t kMaxIncrSends = 8;
    std::size_t m_maxChunk = 0;

    // Drag-and-drop with other programs (x11_xdnd.cpp).
    struct XdndAtoms {
        Atom aware, enter, position, status, leave, drop, finished, selection, typeList, actionCopy, actionMove,
            textPlain;
    };
    // Our drag over another program's window.
    struct DragOut {
        Window target = 0;
        int version = 0;
        bool waitingForStatus = false;   // the target answers each position before the next
        bool positionPending = false;
        CPoint point;
        Atom action = 0;
        DWORD effect = kDragEffectNone;
    };
    // Another program's drag over one of our windows.
    struct DragIn {
        Window source = 0;
        Window ours = 0;
        NativeWindowId window = 0;
        int version = 0;
        Atom type = 0;   // the text type we will ask for; 0: nothing we read
        CPoint point;
        bool copy = false;
        DWORD effect = kDragEffectNone;
        bool dropped = false;
        Time dropTime = CurrentTime;
    };
    void InternXdndAtoms();
    bool HandleXdndMessage(const XClientMessageEvent& cm);   // true when it was XDND traffic
    void OnXdndStatus(const XClientMessageEvent& cm);
    void OnXdndEnter(const XClientMessageEvent& cm);
    void OnXdndPosition(const XClientMessageEvent& cm);
    void OnXdndDrop(const XClientMessageEvent& cm);
    Window XdndTargetAt(CPoint screenPt, bool* ours, int* version);
    int XdndVersionOf(Window w);
    void SendXdnd(Window to, Atom type, long l0, long l1, long l2, long l3, long l4);
    void SendXdndPosition();
    void SendXdndStatus(DWORD effect);
    void SendXdndFinished(DWORD effect);
    Atom ActionFor(DWORD effect) const;
    XdndAtoms m_xa{};
    DragOut m_dragOut;
    DragIn m_dragIn;
    Owned m_xdndOwned;
    Time m_lastInputTime = CurrentTime;

    // Errors.
    int m_ignoredErrors = 0;
    int m_trap = 0;                // >0: errors are recorded, not logged
    int m_trappedError = 0;
    std::function<void()> m_lostHandler;

    friend class ErrorTrap;
};

// Records the errors of the requests made while it lives instead of logging
// them (Sync first to see them all).
class ErrorTrap {
public:
    explicit ErrorTrap(X11Display* d) : m_d(d) {
        ++m_d->m_trap;
        m_d->m_trappedError = 0;
    }
    ~ErrorTrap() { --m_d->m_trap; }
    int Error() {
        XSync(m_d->m_dpy, False);
        return m_d->m_trappedError;
    }

private:
    X11Display* m_d;
};
