/*
 * Implements Backend as a virtual screen with no display behind it. Each native window lives in
 * m_windows under its id, with its own pixel surface that Present copies into, and m_stack holds
 * the ids bottom first. Screen reads and captures lay the shown windows over a plain desktop pixel
 * in that stacking order. Input only arrives through the Inject* calls, which queue RawEvents
 * stamped with the current pointer position and m_now for PollEvent to hand out. Queued steps and
 * watched descriptors drive OnIdle and WaitForEvents, and the pointer is always clamped to the
 * screen and to any confinement.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstring>

#include <poll.h>

#include "platform/gfx/png.h"

std::unique_ptr<Backend> CreateHeadlessBackend(CSize screen) { return std::make_unique<HeadlessBackend>(screen); }

// Each side is at least 1 so that Clamp's upper bound (size - 1) is never below its lower bound 0.
// The pointer starts at the centre, e.g. (640, 512) for 1280 x 1024.
HeadlessBackend::HeadlessBackend(CSize screen)
    : m_screenSize(std::max(1, screen.cx), std::max(1, screen.cy)),
      m_pointer(m_screenSize.cx / 2, m_screenSize.cy / 2) {}

HeadlessBackend::~HeadlessBackend() = default;

// ---------------------------------------------------------------- windows

NativeWindowId HeadlessBackend::CreateNativeWindow(const CRect& screenRect, const NativeWindowFlags& flags,
                                                   const CString& title) {
    // Each call takes the next counter value, and the new window goes on top of the stack.
    NativeWindowId id = m_nextId++;
    Native& n = m_windows[id];
    n.rect = screenRect;
    n.flags = flags;
    n.title = title;
    // An empty rectangle still gets a 1 x 1 surface, filled with the desktop pixel.
    n.pixels = Surface(std::max(1, screenRect.Width()), std::max(1, screenRect.Height()), kDesktopPixel);
    m_stack.push_back(id);
    return id;
}

// An unknown id changes nothing. A grab held by the destroyed window is released along with it.
void HeadlessBackend::DestroyNativeWindow(NativeWindowId id) {
    m_windows.erase(id);
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), id), m_stack.end());
    if (m_grab == id) m_grab = 0;
}

void HeadlessBackend::SetNativeWindowRect(NativeWindowId id, const CRect& screenRect) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    it->second.rect = screenRect;
    // The surface follows the new size, never smaller than 1 x 1.
    it->second.pixels.resize(std::max(1, screenRect.Width()), std::max(1, screenRect.Height()), kDesktopPixel);
}

void HeadlessBackend::ShowNativeWindow(NativeWindowId id, bool show) {
    auto it = m_windows.find(id);
    if (it != m_windows.end()) it->second.shown = show;
}

void HeadlessBackend::SetNativeWindowTitle(NativeWindowId id, const CString& title) {
    auto it = m_windows.find(id);
    if (it != m_windows.end()) it->second.title = title;
}

void HeadlessBackend::RestackNativeWindows(const std::vector<NativeWindowId>& bottomToTop) {
    std::vector<NativeWindowId> order;
    // Ids that name no window are dropped from the new order.
    for (NativeWindowId id : bottomToTop)
        if (m_windows.count(id)) order.push_back(id);
    // Windows the caller did not mention keep their place at the bottom.
    for (NativeWindowId id : m_stack)
        if (std::find(order.begin(), order.end(), id) == order.end()) order.insert(order.begin(), id);
    m_stack = std::move(order);
}

void HeadlessBackend::Present(NativeWindowId id, const Surface& surface, const std::vector<CRect>& rects) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    Surface& dst = it->second.pixels;
    // A surface of another size first resizes the window's copy, so later rectangles copy whole
    // rows.
    if (dst.width() != surface.width() || dst.height() != surface.height())
        dst.resize(surface.width(), surface.height(), kDesktopPixel);
    for (const CRect& r0 : rects) {
        // Each rectangle is clipped to both surfaces, e.g. (-5, 0, 10, 4) on a 100 x 50 surface
        // copies columns 0..9 of rows 0..3. Rectangles that end up empty are skipped.
        CRect r = r0.intersected(surface.bounds()).intersected(dst.bounds());
        if (r.IsRectEmpty()) continue;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(dst.row(y) + r.left, surface.row(y) + r.left, std::size_t(r.Width()) * sizeof(std::uint32_t));
    }
    // Counts calls, including ones that copied nothing.
    ++m_presents;
}

bool HeadlessBackend::NativeWindowShown(NativeWindowId id) const {
    auto it = m_windows.find(id);
    return it != m_windows.end() && it->second.shown;
}

CRect HeadlessBackend::NativeWindowRect(NativeWindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? CRect() : it->second.rect;
}

CString HeadlessBackend::NativeWindowTitle(NativeWindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? CString() : it->second.title;
}

NativeWindowFlags HeadlessBackend::NativeWindowFlagsOf(NativeWindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? NativeWindowFlags() : it->second.flags;
}

// ---------------------------------------------------------------- pointer

void HeadlessBackend::SetCursorImage(const CursorImage* image) {
    // A null image only clears m_cursorSet. m_cursor keeps the previous shape.
    m_cursorSet = image != nullptr;
    if (image) m_cursor = *image;
}

void HeadlessBackend::ConfineCursor(const CRect* screenRect) {
    m_confined = screenRect != nullptr;
    if (screenRect) {
        m_confine = *screenRect;
        // The pointer moves inside the new area at once, and unlike WarpPointer no motion event is
        // queued.
        m_pointer = Clamp(m_pointer);
    }
}

bool HeadlessBackend::CursorConfined(CRect* rect) const {
    if (m_confined && rect) *rect = m_confine;
    return m_confined;
}

CPoint HeadlessBackend::Clamp(CPoint p) const {
    p.x = std::clamp(p.x, 0, m_screenSize.cx - 1);
    p.y = std::clamp(p.y, 0, m_screenSize.cy - 1);
    if (m_confined) {
        // The screen limits apply first, then the confinement. max(left, right - 1) keeps an empty
        // confinement valid: for (10, 10, 10, 20), x always becomes 10.
        p.x = std::clamp(p.x, m_confine.left, std::max(m_confine.left, m_confine.right - 1));
        p.y = std::clamp(p.y, m_confine.top, std::max(m_confine.top, m_confine.bottom - 1));
    }
    return p;
}

void HeadlessBackend::WarpPointer(CPoint screenPt) {
    CPoint p = Clamp(screenPt);
    // A warp to where the pointer already is queues nothing.
    if (p == m_pointer) return;
    // The display reports a warp as a motion, as real ones do.
    InjectMove(p.x, p.y);
}

// ---------------------------------------------------------------- screen

const HeadlessBackend::Native* HeadlessBackend::TopmostAt(CPoint p, CPoint* local) const {
    // Walks from the top of the stack down. The first shown window whose rectangle and surface
    // both cover the point wins.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        const Native& n = m_windows.at(*it);
        if (!n.shown || !n.rect.PtInRect(p)) continue;
        CPoint l(p.x - n.rect.left, p.y - n.rect.top);
        // The rectangle can be larger than the surface when Present resized it, so points past the
        // surface fall through to lower windows.
        if (l.x >= n.pixels.width() || l.y >= n.pixels.height()) continue;
        *local = l;
        return &n;
    }
    return nullptr;
}

COLORREF HeadlessBackend::PixelAt(int x, int y) const {
    // Off-screen points are invalid. On-screen points that no window covers read as the desktop
    // colour.
    if (x < 0 || y < 0 || x >= m_screenSize.cx || y >= m_screenSize.cy) return CLR_INVALID;
    CPoint local;
    if (const Native* n = TopmostAt(CPoint(x, y), &local)) return FromPixel(n->pixels.pixel(local.x, local.y));
    return FromPixel(kDesktopPixel);
}

bool HeadlessBackend::ReadScreenPixel(CPoint screenPt, COLORREF* colour) const {
    COLORREF c = PixelAt(screenPt.x, screenPt.y);
    if (c == CLR_INVALID) return false;
    if (colour) *colour = c;
    return true;
}

bool HeadlessBackend::CaptureScreen(Surface* out) const {
    if (!out) return false;
    *out = Surface(m_screenSize.cx, m_screenSize.cy, kDesktopPixel);
    if (out->empty()) return false;
    // Windows are copied bottom first, so higher ones overwrite lower ones. Each covers its
    // surface's size, clipped to the screen.
    for (NativeWindowId id : m_stack) {
        const Native& n = m_windows.at(id);
        if (!n.shown) continue;
        CRect on = CRect(n.rect.TopLeft(), CSize(n.pixels.width(), n.pixels.height())).intersected(out->bounds());
        for (int y = on.top; y < on.bottom; ++y)
            std::memcpy(out->row(y) + on.left, n.pixels.row(y - n.rect.top) + (on.left - n.rect.left),
                        std::size_t(on.Width()) * sizeof(std::uint32_t));
    }
    return true;
}

bool HeadlessBackend::WriteScreenshot(const std::string& path, std::string* error) const {
    Surface shot;
    if (!CaptureScreen(&shot)) {
        if (error) *error = "the virtual screen could not be composed";
        return false;
    }
    return WritePng(shot, path, error);
}

// ---------------------------------------------------------------- clipboard

ClipboardRead HeadlessBackend::ReadClipboardText(CString* text) {
    // Nothing is readable until the first SetClipboardText. A null text only asks whether there is
    // one, which ClipboardHasText relies on.
    if (!m_hasClipboard) return ClipboardRead::NoText;
    if (text) *text = m_clipboard;
    return ClipboardRead::Text;
}

bool HeadlessBackend::SetClipboardText(const CString& text) {
    m_clipboard = text;
    m_hasClipboard = true;
    return true;
}

// ---------------------------------------------------------------- events

bool HeadlessBackend::PollEvent(RawEvent* event) {
    if (m_events.empty()) return false;
    *event = m_events.front();
    m_events.pop_front();
    return true;
}

// Nothing arrives on its own here unless a file descriptor is watched:
// either an event is queued or none ever will.
bool HeadlessBackend::WaitForEvents(int timeoutMs) {
    // Pending events or steps return at once without waiting. With no descriptors the timeout is
    // ignored and false ends the caller's loop. Otherwise one poll runs, and true comes back even
    // when it timed out.
    if (!m_events.empty() || !m_steps.empty()) return true;
    if (m_fds.empty()) return false;
    PollFds(timeoutMs);
    return true;
}

bool HeadlessBackend::PollFds(int timeoutMs) {
    if (m_fds.empty()) return false;
    std::vector<pollfd> p;
    for (const Watch& w : m_fds) p.push_back(pollfd{w.fd, POLLIN, 0});
    // An error or a timeout calls nothing.
    if (::poll(p.data(), p.size(), timeoutMs) <= 0) return false;
    std::vector<Watch> ready;
    // Hang-ups and errors count as ready, so the callback can see a closed descriptor.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i].revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(m_fds[i]);
    // A callback may unwatch descriptors; call only those still watched.
    for (const Watch& w : ready)
        for (const Watch& still : m_fds)
            if (still.fd == w.fd) {
                // Runs only while the descriptor is still in m_fds. The inner loop stops right
                // after the call, because the callback may have changed m_fds.
                w.callback(w.fd, w.context);
                break;
            }
    return !ready.empty();
}

bool HeadlessBackend::OnIdle() {
    // A descriptor that was ready uses up this call, and no step runs until a later idle turn.
    if (PollFds(0)) return true;
    if (m_steps.empty()) return false;
    // Taken off the queue before it runs, so a step that runs a loop of its
    // own lets the next steps drive that loop.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    // m_stepDepth tells how many steps are running inside one another.
    ++m_stepDepth;
    step();
    --m_stepDepth;
    return true;
}

bool HeadlessBackend::WatchFd(int fd, FdCallback callback, void* context) {
    if (fd < 0 || !callback) return false;
    // Watching a descriptor again replaces its earlier callback and context.
    UnwatchFd(fd);
    m_fds.push_back(Watch{fd, callback, context});
    return true;
}

void HeadlessBackend::UnwatchFd(int fd) {
    m_fds.erase(std::remove_if(m_fds.begin(), m_fds.end(), [fd](const Watch& w) { return w.fd == fd; }), m_fds.end());
}

void HeadlessBackend::QueueStep(std::function<void()> step) {
    if (step) m_steps.push_back(std::move(step));
}

void HeadlessBackend::QueueStepFirst(std::function<void()> step) {
    // Runs ahead of every step already queued. Empty functions are ignored, as in QueueStep.
    if (step) m_steps.push_front(std::move(step));
}

// The caller sets the kind's own fields through the returned reference straight after, before
// anything else is queued.
RawEvent& HeadlessBackend::Queue(RawEventKind kind) {
    RawEvent e;
    e.kind = kind;
    e.screenPt = m_pointer;
    e.timeMs = m_now;
    m_events.push_back(e);
    return m_events.back();
}

void HeadlessBackend::InjectMove(int x, int y) {
    // The pointer is updated first, so the queued motion carries the new position.
    m_pointer = Clamp(CPoint(x, y));
    Queue(RawEventKind::MouseMove);
}

void HeadlessBackend::InjectButton(int button, bool down) {
    Queue(down ? RawEventKind::ButtonDown : RawEventKind::ButtonUp).button = button;
}

void HeadlessBackend::InjectWheel(int delta) { Queue(RawEventKind::Wheel).wheelDelta = delta; }

void HeadlessBackend::InjectKey(UINT vk, bool down, char16_t typed) {
    RawEvent& e = Queue(down ? RawEventKind::KeyDown : RawEventKind::KeyUp);
    e.vk = vk;
    // A key release never carries a character.
    e.ch = down ? typed : 0;
}

void HeadlessBackend::InjectText(const CString& text) {
    // One Char event per UTF-16 unit, all at the current pointer position and time.
    for (char16_t c : text) Queue(RawEventKind::Char).ch = c;
}

void HeadlessBackend::InjectCloseRequest(NativeWindowId id) { Queue(RawEventKind::CloseRequest).window = id; }

void HeadlessBackend::InjectNativeDestroyed(NativeWindowId id) {
    // The window is gone before the event is read, as when another client destroys it.
    DestroyNativeWindow(id);
    Queue(RawEventKind::NativeDestroyed).window = id;
}
