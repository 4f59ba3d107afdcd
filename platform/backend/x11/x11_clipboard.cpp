// The clipboard as the CLIPBOARD selection, and the PRIMARY selection
// (selected text, pasted by a middle click) in the same way.
//
// Owning: SetClipboardText takes the selection for our utility window and
// answers TARGETS, TIMESTAMP, MULTIPLE, UTF8_STRING, TEXT, STRING and
// text/plain;charset=utf-8 (which spreadsheets and editors ask for first);
// texts larger than one request go in INCR pieces as the requestor deletes
// each one. Reading: XConvertSelection into a property of our receiving
// window. Another program's text is input we do not trust: each step waits
// at most the clipboard timeout and the whole transfer at most the transfer
// timeout, so an owner that never answers or trickles cannot hang the
// program; no more than the limit is taken (sizes are asked before a
// property is read); text is decoded as what it is, never assumed valid.
// Everything else that arrives meanwhile is handled and queued as usual.
//
// Line ends: the system's text uses CR LF; X peers use LF. They are
// converted here, at the boundary, both ways.
#include "platform/backend/x11/x11_display.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <memory>

namespace {

std::int64_t NowSteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string WithLf(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out.push_back(s[i]);
    }
    return out;
}

CString WithCrLf(const CString& s) {
    CString out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r')) out.push_back(u'\r');
        out.push_back(s[i]);
    }
    return out;
}

std::string Latin1(const CString& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x100 ? char(c) : '?');
    return WithLf(out);
}

CString FromLatin1(const std::string& s) {
    CString out;
    for (unsigned char c : s) out.push_back(char16_t(c));
    return out;
}

}  // namespace

bool X11Display::SetClipboardText(const CString& text) { return TakeSelection(m_atoms.clipboard, text); }

X11Display::Owned* X11Display::OwnedFor(Atom selection) {
    if (selection == m_atoms.clipboard) return &m_clipboard;
    if (selection == XA_PRIMARY) return &m_primary;
    if (selection == m_xa.selection) return &m_xdndOwned;   // the text of our drag
    return nullptr;
}

bool X11Display::TakeSelection(Atom selection, const CString& text) {
    Owned* o = OwnedFor(selection);
    o->text = text;
    o->utf8 = std::make_shared<const std::string>(WithLf(ToUtf8(text)));
    o->latin1 = std::make_shared<const std::string>(Latin1(text));
    XSetSelectionOwner(m_dpy, selection, m_utility, CurrentTime);
    o->own = XGetSelectionOwner(m_dpy, selection) == m_utility;
    XFlush(m_dpy);
    return o->own;
}

// ---------------------------------------------------------------- owning

bool X11Display::ConvertTarget(const Owned& owned, Window requestor, Atom property, Atom target) {
    if (target == m_atoms.targets) {
        Atom list[] = {m_atoms.targets, m_atoms.multiple, m_atoms.timestamp, m_atoms.utf8String,
                       m_atoms.textPlainUtf8, m_atoms.text, XA_STRING, m_xa.textPlain};
        XChangeProperty(m_dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), int(sizeof list / sizeof list[0]));
        return true;
    }
    if (target == m_atoms.timestamp) {
        long t = long(owned.since);
        XChangeProperty(m_dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&t), 1);
        return true;
    }
    std::shared_ptr<const std::string> bytes;
    Atom type = 0;
    if (target == m_atoms.utf8String || target == m_atoms.text) {
        bytes = owned.utf8;
        type = m_atoms.utf8String;
    } else if (target == m_atoms.textPlainUtf8 || target == m_xa.textPlain) {
        // Plain text without a charset is read in the reader's locale, UTF-8 on any current desktop.
        bytes = owned.utf8;
        type = target;
    } else if (target == XA_STRING) {
        bytes = owned.latin1;
        type = XA_STRING;
    } else {
        return false;
    }
    if (bytes->size() > m_maxChunk) {
        // Too large for one request: announce the size, then send a piece
        // each time the requestor deletes the property. The pieces come
        // from the one copy of the text we hold, and a requestor that
        // never asks for them gives way to newer ones, so requests cost
        // no memory however many arrive.
        XSelectInput(m_dpy, requestor, PropertyChangeMask);
        long size = long(bytes->size());
        XChangeProperty(m_dpy, requestor, property, m_atoms.incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        if (m_incr.size() >= kMaxIncrSends) m_incr.erase(m_incr.begin());
        m_incr.push_back({requestor, property, type, std::move(bytes), 0});
        return true;
    }
    XChangeProperty(m_dpy, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes->data()), int(bytes->size()));
    return true;
}

void X11Display::AnswerSelectionRequest(const XSelectionRequestEvent& req) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_dpy;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    // Old clients name no property: the target doubles as one.
    Atom property = req.property ? req.property : req.target;
    bool ok = false;
    {
        // A requestor that vanished meanwhile must not disturb us.
        ErrorTrap trap(this);
        const Owned* owned = OwnedFor(req.selection);
        if (owned && owned->own) {
            if (req.target == m_atoms.multiple && req.property) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(m_dpy, req.requestor, req.property, 0, 1024, False, AnyPropertyType, &type,
                                       &format, &count, &after, &data) == Success &&
                    data && format == 32) {
                    auto pairs = reinterpret_cast<Atom*>(data);
                    for (unsigned long i = 0; i + 1 < count; i += 2)
                        if (!ConvertTarget(*owned, req.requestor, pairs[i + 1], pairs[i])) pairs[i + 1] = None;
                    XChangeProperty(m_dpy, req.requestor, req.property, type, 32, PropModeReplace, data, int(count));
                    ok = true;
                }
                if (data) XFree(data);
            } else {
                ok = ConvertTarget(*owned, req.requestor, property, req.target);
            }
        }
        reply.property = ok ? property : None;
        XSendEvent(m_dpy, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        trap.Error();
    }
}

void X11Display::ContinueIncr(const XPropertyEvent& pe) {
    for (auto it = m_incr.begin(); it != m_incr.end(); ++it) {
        if (it->requestor != pe.window || it->property != pe.atom) continue;
        ErrorTrap trap(this);
        std::size_t n = std::min(m_maxChunk, it->bytes->size() - it->offset);
        XChangeProperty(m_dpy, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->bytes->data() + it->offset), int(n));
        it->offset += n;
        bool failed = trap.Error() != 0;
        // The empty piece that ends the transfer has gone out.
        if (n == 0 || failed) {
            XSelectInput(m_dpy, it->requestor, NoEventMask);
            m_incr.erase(it);
        }
        return;
    }
}

bool X11Display::HandleSelectionEvent(XEvent& xe) {
    switch (xe.type) {
    case SelectionRequest:
        AnswerSelectionRequest(xe.xselectionrequest);
        XFlush(m_dpy);
        return true;
    case SelectionClear:
        if (Owned* o = OwnedFor(xe.xselectionclear.selection)) o->own = false;
        return true;
    case SelectionNotify:
        return true;   // a late answer to a read that timed out
    case PropertyNotify:
        if (xe.xproperty.window == m_utility || (m_receiver && xe.xproperty.window == m_receiver)) return true;
        if (xe.xproperty.state == PropertyDelete && !m_incr.empty()) {
            ContinueIncr(xe.xproperty);
            XFlush(m_dpy);
            return !IdOf(xe.xproperty.window);
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- reading

std::int64_t X11Display::TransferDeadline() const { return NowSteadyMs() + m_clipTransferMs; }

std::int64_t X11Display::StepDeadline(std::int64_t deadlineMs) const {
    return std::min<std::int64_t>(deadlineMs, NowSteadyMs() + m_clipTimeoutMs);
}

Window X11Display::Receiver() {
    if (!m_receiver) {
        XSetWindowAttributes a{};
        a.event_mask = PropertyChangeMask;
        m_receiver = XCreateWindow(m_dpy, m_root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                   CWEventMask, &a);
    }
    return m_receiver;
}

// The window's properties go with it, and an owner still sending writes to
// a window that is gone: its error, not ours, and nothing it sends can be
// taken for the answer to a later read.
void X11Display::DropReceiver() {
    if (m_receiver) XDestroyWindow(m_dpy, m_receiver);
    m_receiver = 0;
    XFlush(m_dpy);
}

bool X11Display::WaitForXEvent(const std::function<bool(const XEvent&)>& wanted, XEvent* out,
                               std::int64_t deadlineMs) {
    for (;;) {
        while (XPending(m_dpy) > 0) {
            XNextEvent(m_dpy, out);
            if (wanted(*out)) return true;
            HandleXEvent(*out);
        }
        std::int64_t left = deadlineMs - NowSteadyMs();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
        poll(&p, 1, int(std::min<std::int64_t>(left, INT_MAX)));
    }
}

namespace {

void Discard(X11Display::SelectionData* data) {
    std::string().swap(data->bytes);   // clear() would keep the memory
    data->type = 0;
    data->format = 0;
}

}  // namespace

// Appends one property to `out` and deletes it, but only when it fits in
// `room` bytes: its size is asked first, so an oversized one never crosses
// the connection.
X11Display::SelectionRead X11Display::ReadProperty(Window w, Atom prop, std::size_t room, SelectionData* out,
                                                   bool* empty) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_dpy, w, prop, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
        Success)
        return SelectionRead::Failed;
    if (data) XFree(data);
    if (type == None) return SelectionRead::Failed;
    if (after > room) return SelectionRead::TooLarge;
    data = nullptr;
    if (XGetWindowProperty(m_dpy, w, prop, 0, long((after + 3) / 4), True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return SelectionRead::Failed;
    const std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
    if (data && count) out->bytes.append(reinterpret_cast<const char*>(data), count * unit);
    if (data) XFree(data);
    // An owner that grew the property while we read it is not followed.
    if (after != 0 || (count && out->format && format != out->format)) return SelectionRead::Failed;
    if (count) out->format = format;
    out->type = type;
    *empty = count == 0;
    return SelectionRead::Ok;
}

// INCR: deleting the property asks for the next piece; an empty piece ends
// the transfer. The owner's announced size is only a lower bound, so every
// piece is checked against the limit.
X11Display::SelectionRead X11Display::ReadIncr(Window w, Atom prop, std::int64_t deadlineMs, SelectionData* out) {
    auto newValue = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == prop &&
               e.xproperty.state == PropertyNewValue;
    };
    XEvent xe;
    for (;;) {
        if (!WaitForXEvent(newValue, &xe, StepDeadline(deadlineMs))) return SelectionRead::TimedOut;
        bool empty = false;
        SelectionRead r = ReadProperty(w, prop, m_clipLimit - out->bytes.size(), out, &empty);
        if (r != SelectionRead::Ok || empty) return r;
    }
}

X11Display::SelectionRead X11Display::ReadSelection(Atom selection, Atom target, Time time, std::int64_t deadlineMs,
                                                    SelectionData* out) {
    Discard(out);
    const Window w = Receiver();
    const Atom prop = m_atoms.ourProperty;
    XConvertSelection(m_dpy, selection, target, prop, w, time);
    XFlush(m_dpy);
    XEvent xe;
    auto notify = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == w && e.xselection.selection == selection;
    };
    SelectionRead r = SelectionRead::TimedOut;
    if (WaitForXEvent(notify, &xe, StepDeadline(deadlineMs))) {
        if (xe.xselection.property == None) return SelectionRead::Refused;
        bool empty = false;
        r = ReadProperty(w, prop, m_clipLimit, out, &empty);
        if (r == SelectionRead::Ok && out->type == m_atoms.incr) {
            // The announced size is a 32-bit count: at most 4 GiB.
            const unsigned long announced =
                out->format == 32 && out->bytes.size() >= sizeof(long)
                    ? *reinterpret_cast<const unsigned long*>(out->bytes.data()) & 0xFFFFFFFFul
                    : 0;
            Discard(out);
            r = announced > m_clipLimit ? SelectionRead::TooLarge : ReadIncr(w, prop, deadlineMs, out);
        }
    }
    if (r != SelectionRead::Ok) {
        Discard(out);
        DropReceiver();
    }
    return r;
}

ClipboardRead X11Display::ReadClipboardText(CString* text) { return GetSelectionText(m_atoms.clipboard, text); }

ClipboardRead X11Display::GetSelectionText(Atom selection, CString* text) {
    Window owner = XGetSelectionOwner(m_dpy, selection);
    if (owner == None) return ClipboardRead::NoText;
    const Owned* owned = OwnedFor(selection);
    if (owner == m_utility && owned->own) {
        if (text) *text = owned->text;
        return ClipboardRead::Text;
    }
    // The first of these the owner has; any other failure ends the read,
    // and all of it stays within one transfer's time.
    const std::int64_t deadline = TransferDeadline();
    SelectionData data;
    for (Atom target : {m_atoms.utf8String, m_atoms.textPlainUtf8, Atom(XA_STRING)}) {
        SelectionRead r = ReadSelection(selection, target, CurrentTime, deadline, &data);
        if (r == SelectionRead::Refused) continue;
        if (r == SelectionRead::TooLarge) return ClipboardRead::TooLarge;
        if (r != SelectionRead::Ok || data.format != 8) return ClipboardRead::Unreadable;
        if (text) *text = DecodeText(data);
        Discard(&data);
        return ClipboardRead::Text;
    }
    return ClipboardRead::NoText;
}

// STRING is Latin-1 by the display's convention; every other text claims
// UTF-8, which is checked, not trusted (FromAnsi). Line ends become the
// system's.
CString X11Display::DecodeText(const SelectionData& data) const {
    return WithCrLf(data.type == XA_STRING ? FromLatin1(data.bytes) : FromAnsi(data.bytes));
}

// Asked before offering Paste: the owner's list of targets, read as any
// transfer is. An owner that gives no list may still have text, and the
// paste itself then says what went wrong.
bool X11Display::ClipboardHasText() {
    Window owner = XGetSelectionOwner(m_dpy, m_atoms.clipboard);
    if (owner == None) return false;
    if (owner == m_utility && m_clipboard.own) return true;
    SelectionData data;
    if (ReadSelection(m_atoms.clipboard, m_atoms.targets, CurrentTime, TransferDeadline(), &data) !=
            SelectionRead::Ok ||
        data.format != 32)
        return true;
    const auto* atoms = reinterpret_cast<const long*>(data.bytes.data());
    for (std::size_t i = 0; i < data.bytes.size() / sizeof(long); ++i) {
        const Atom a = Atom(atoms[i]);
        if (a == m_atoms.utf8String || a == m_atoms.textPlainUtf8 || a == m_atoms.text || a == XA_STRING) return true;
    }
    return false;
}
