// Device context: state, mapping, clipping, fills, lines, edges and blits.
// Text output and measurement are in dc_text.cpp.
//
// Sections, in order: the state block (mapping arithmetic, the font face
// of the moment); construction and handles; state and objects; mapping;
// clipping; raw pixel work on the clipped surface; fills, lines and shapes;
// edges and inversions; blits (one nearest-pixel rule, also for image
// lists); pixels.
//
// Every drawing call maps logical to surface pixels (DcState::toSurface),
// intersects with DcState::clipBox() and then touches the surface.
#include "platform/gfx/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx/dcstate.h"
#include "platform/gfx/syscolors.h"

// --- the state block -------------------------------------------------------

namespace {

// a * b / c rounded half away from zero, in 64 bits.
std::int64_t MulDivRound64(std::int64_t a, std::int64_t b, std::int64_t c) {
    // A zero divisor yields 0 rather than dividing. Rounding is half away from zero: (5,1,2) gives
    // 3, and (-5,1,2) gives -3.
    if (c == 0) return 0;
    std::int64_t n = a * b;
    const bool neg = (n < 0) != (c < 0);
    n = std::llabs(n);
    const std::int64_t d = std::llabs(c);
    const std::int64_t q = (n + d / 2) / d;
    return neg ? -q : q;
}

int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    constexpr std::int64_t kLimit = std::int64_t(1) << 28;
    // The result is clamped to ±2^28, the same bound Clamp keeps for device coordinates.
    return int(std::clamp(MulDivRound64(a, b, c), -kLimit, kLimit));
}

// A new state starts with the stock black pen, white brush and system font, sharing those stock
// objects' data.
void InitAttributes(DcAttributes& a) {
    a.pen = GetStockGdiObject(BLACK_PEN)->data();
    a.brush = GetStockGdiObject(WHITE_BRUSH)->data();
    a.font = GetStockGdiObject(SYSTEM_FONT)->data();
}

std::shared_ptr<GdiObjectData> OneByOneBitmap() {
    // A memory context starts with its own 1×1 bitmap, so it has a surface before any bitmap is
    // selected.
    auto d = std::make_shared<BitmapData>();
    d->surface.resize(1, 1, 0);
    return d;
}

}  // namespace

Surface* DcState::surface() const {
    // A memory context draws into its selected bitmap, or into nothing if none is selected; any
    // other context draws into its target.
    if (memory) return a.bitmap ? &static_cast<BitmapData*>(a.bitmap.get())->surface : nullptr;
    return target;
}

// The result is in surface pixels. A page gives the whole page, a memory context its whole bitmap,
// and a window its device clip within the surface. The user clip is stored relative to origin, so
// it is shifted by origin before intersecting.
CRect DcState::clipBox() const {
    CRect box;
    if (page) {
        box = CRect(CPoint(0, 0), page->Size());
    } else {
        const Surface* s = surface();
        if (!s) return {};
        box = memory ? s->bounds() : deviceClip.intersected(s->bounds());
    }
    if (a.hasClip) box = box.intersected(a.clip.offset(origin.x, origin.y));
    return box;
}

double DcState::scaleX() const {
    // In MM_TEXT the extents are reset to 1:1, and SetWindowExt and SetViewportExt refuse zero, so
    // the division has a nonzero divisor through those paths.
    return a.mapMode == MM_ANISOTROPIC ? double(a.viewportExt.cx) / a.windowExt.cx : 1.0;
}
double DcState::scaleY() const {
    return a.mapMode == MM_ANISOTROPIC ? double(a.viewportExt.cy) / a.windowExt.cy : 1.0;
}

namespace {

// Device coordinates are kept well inside int, so later sums cannot overflow.
int Clamp(std::int64_t v) {
    // ±2^28 leaves room for sums of several coordinates before int would overflow.
    constexpr std::int64_t kLimit = std::int64_t(1) << 28;
    return int(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

CPoint DcState::toDevice(CPoint p) const {
    // In MM_TEXT only the origins apply: p (100,50), windowOrg (20,0) and viewportOrg (5,5) give
    // (85,55).
    if (a.mapMode != MM_ANISOTROPIC)
        return {Clamp(std::int64_t(p.x) - a.windowOrg.x + a.viewportOrg.x),
                Clamp(std::int64_t(p.y) - a.windowOrg.y + a.viewportOrg.y)};
    // Anisotropic mapping scales the offset from windowOrg by viewportExt/windowExt, rounded: with
    // 96/1000, logical x 1000 maps to 96 before viewportOrg is added.
    return {Clamp(std::int64_t(MulDivRound(std::int64_t(p.x) - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx)) + a.viewportOrg.x),
            Clamp(std::int64_t(MulDivRound(std::int64_t(p.y) - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy)) + a.viewportOrg.y)};
}

// The exact inverse path of toDevice: the viewport origin is removed, scaled by
// windowExt/viewportExt, and the window origin is added.
CPoint DcState::toLogical(CPoint p) const {
    if (a.mapMode != MM_ANISOTROPIC)
        return {Clamp(std::int64_t(p.x) - a.viewportOrg.x + a.windowOrg.x),
                Clamp(std::int64_t(p.y) - a.viewportOrg.y + a.windowOrg.y)};
    return {Clamp(std::int64_t(MulDivRound(std::int64_t(p.x) - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx)) + a.windowOrg.x),
            Clamp(std::int64_t(MulDivRound(std::int64_t(p.y) - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy)) + a.windowOrg.y)};
}

CRect DcState::toSurface(const CRect& r) const {
    // Normalized, so a mirroring mapping still gives a rectangle with left ≤ right and top ≤
    // bottom.
    return CRect(toSurface(r.TopLeft()), toSurface(r.BottomRight())).normalized();
}

const LOGFONT& DcState::currentLogFont() const {
    return static_cast<const FontData*>(a.font.get())->logFont;
}

FontFace& DcState::currentFace() {
    // The face is cached and fetched again only when the font object or the absolute scale
    // changes. A mirrored mapping shares the face of the unmirrored one.
    const double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    if (!face || faceFont != a.font || faceScaleX != sx || faceScaleY != sy) {
        face = AcquireFontFace(currentLogFont(), sx, sy);
        faceFont = a.font;
        faceScaleX = sx;
        faceScaleY = sy;
    }
    return *face;
}

DcState* DcAccess::state(const CDC* dc) { return dc ? dc->m_state.get() : nullptr; }

// --- construction and handles ----------------------------------------------

CDC::CDC() : m_state(std::make_shared<DcState>()) { InitAttributes(m_state->a); }

// A context that draws into someone else's surface, placed at deviceOrigin and limited to
// deviceClip.
CDC::CDC(Surface* target, CPoint deviceOrigin, CRect deviceClip) : CDC() {
    m_state->target = target;
    m_state->origin = deviceOrigin;
    m_state->deviceClip = deviceClip.normalized();
}

CDC::~CDC() = default;

// This builds a fresh state instead of changing the current one, so other CDCs that share the old
// state keep it. Printing and the caps overrides are copied, so measurement in the memory context
// matches the other one.
BOOL CDC::CreateCompatibleDC(CDC* other) {
    auto s = std::make_shared<DcState>();
    InitAttributes(s->a);
    s->memory = true;
    s->a.bitmap = OneByOneBitmap();
    if (other) {
        s->printing = other->m_state->printing;
        s->caps = other->m_state->caps;
    }
    m_state = std::move(s);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    // This CDC now has a blank state with no surface; other holders of the old state are not
    // affected.
    m_state = std::make_shared<DcState>();
    InitAttributes(m_state->a);
    return TRUE;
}

BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    // Contexts are only ever made by CDC, which keeps them in shared_ptrs.
    m_state = hdc->shared_from_this();
    return TRUE;
}

HDC CDC::Detach() {
    // The handle is the state's raw pointer; this CDC moves to a blank state.
    HDC h = m_state.get();
    m_state = std::make_shared<DcState>();
    InitAttributes(m_state->a);
    return h;
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    // Each call makes a new wrapper sharing the state and hands it to RegisterTempDC.
    auto dc = std::make_unique<CDC>();
    dc->Attach(hdc);
    return RegisterTempDC(std::move(dc));
}

bool CDC::IsMemoryDC() const { return m_state->memory; }
Surface* CDC::GetSurface() const { return m_state->surface(); }
CPoint CDC::GetDeviceOrigin() const { return m_state->origin; }
CRect CDC::GetDeviceClip() const {
    const Surface* s = m_state->surface();
    // A memory context's clip is the whole selected bitmap; otherwise it is the clip given at
    // construction.
    if (m_state->memory) return s ? s->bounds() : CRect{};
    return m_state->deviceClip;
}

BOOL CDC::IsPrinting() const { return m_state->printing; }
void CDC::SetPrinting(BOOL printing) { m_state->printing = printing != FALSE; }

namespace {
// Shared by all contexts; zero in either dimension means not yet known.
CSize g_screen;   // the display's size, once the window layer knows it
}  // namespace

int CDC::GetDeviceCaps(int index) const {
    // Values set with SetDeviceCaps come before the built-in answers.
    auto it = m_state->caps.find(index);
    if (it != m_state->caps.end()) return it->second;
    const Surface* s = m_state->surface();
    // The resolution is the screen's size when known and not printing, otherwise the surface's
    // size.
    const bool screen = !m_state->printing && g_screen.cx > 0 && g_screen.cy > 0;
    switch (index) {
    case HORZRES: return screen ? g_screen.cx : s ? s->width() : 0;
    case VERTRES: return screen ? g_screen.cy : s ? s->height() : 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // Millimetres at a fixed 96 pixels per inch (25.4/96 = 254/960): a 960-pixel width gives 254.
    case HORZSIZE: return s ? MulDivRound(s->width(), 254, 960) : 0;
    case VERTSIZE: return s ? MulDivRound(s->height(), 254, 960) : 0;
    default: return 0;
    }
}

void CDC::SetScreenSize(CSize size) { g_screen = size; }

void CDC::SetDeviceCaps(int index, int value) { m_state->caps[index] = value; }

// --- state and objects -----------------------------------------------------

int CDC::SaveDC() {
    // The saved level is the new depth: the first save returns 1.
    m_state->saved.push_back(m_state->a);
    return int(m_state->saved.size());
}

BOOL CDC::RestoreDC(int level) {
    auto& saved = m_state->saved;
    const int n = int(saved.size());
    // Negative levels count back from the newest: with 3 saved, -1 means 3 and -2 means 2.
    if (level < 0) level = n + 1 + level;   // -1 is the latest
    if (level < 1 || level > n) return FALSE;
    // The chosen level and every later one are dropped, so restoring level 2 of 3 leaves only
    // level 1.
    m_state->a = saved[std::size_t(level - 1)];
    saved.resize(std::size_t(level - 1));
    return TRUE;
}

namespace {

template <class T>
T* SwapObject(std::shared_ptr<GdiObjectData>& slot, T* object) {
    // A null or empty object is refused without touching the slot.
    if (!object || object->IsNull()) return nullptr;
    std::shared_ptr<GdiObjectData> previous = slot;
    slot = object->data();
    return WrapHandle<T>(previous.get());
}

}  // namespace

CPen* CDC::SelectObject(CPen* pen) { return SwapObject(m_state->a.pen, pen); }
CBrush* CDC::SelectObject(CBrush* brush) { return SwapObject(m_state->a.brush, brush); }
CFont* CDC::SelectObject(CFont* font) { return SwapObject(m_state->a.font, font); }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Only a memory context can take a bitmap; other contexts refuse and return null.
    if (!m_state->memory) return nullptr;
    return SwapObject(m_state->a.bitmap, bitmap);
}

// Selecting a region is the same as setting the clip.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

HGDIOBJ CDC::SelectObject(HGDIOBJ handle) {
    if (!handle) return nullptr;
    // Dispatches on the object's kind and returns the previously selected handle. A region returns
    // its own handle on success, since nothing is swapped out.
    switch (handle->kind) {
    case GdiObjectData::Kind::Pen: { CGdiObject* o = SelectObject(CPen::FromHandle(handle)); return o ? o->GetSafeHandle() : nullptr; }
    case GdiObjectData::Kind::Brush: { CGdiObject* o = SelectObject(CBrush::FromHandle(handle)); return o ? o->GetSafeHandle() : nullptr; }
    case GdiObjectData::Kind::Font: { CGdiObject* o = SelectObject(CFont::FromHandle(handle)); return o ? o->GetSafeHandle() : nullptr; }
    case GdiObjectData::Kind::Bitmap: { CGdiObject* o = SelectObject(CBitmap::FromHandle(handle)); return o ? o->GetSafeHandle() : nullptr; }
    case GdiObjectData::Kind::Region: return SelectClipRgn(CRgn::FromHandle(handle)) == RGN_ERROR ? nullptr : handle;
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockGdiObject(index)); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object || object->IsNull()) return nullptr;
    HGDIOBJ previous = SelectObject(object->GetSafeHandle());
    if (!previous) return nullptr;
    // Only pens, brushes and fonts come back as objects here; a previous bitmap or a region gives
    // null.
    switch (previous->kind) {
    case GdiObjectData::Kind::Pen: return CPen::FromHandle(previous);
    case GdiObjectData::Kind::Brush: return CBrush::FromHandle(previous);
    case GdiObjectData::Kind::Font: return CFont::FromHandle(previous);
    default: return nullptr;
    }
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(m_state->a.pen.get()); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(m_state->a.brush.get()); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(m_state->a.font.get()); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(m_state->a.bitmap.get()); }

// The top byte is dropped, so stored colours carry only the 24 colour bits.
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_state->a.textColor, c & 0x00FFFFFF); }
COLORREF CDC::GetTextColor() const { return m_state->a.textColor; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_state->a.bkColor, c & 0x00FFFFFF); }
COLORREF CDC::GetBkColor() const { return m_state->a.bkColor; }

int CDC::SetBkMode(int mode) {
    // Modes other than these two leave the state as it is and return 0.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(m_state->a.bkMode, mode);
}
int CDC::GetBkMode() const { return m_state->a.bkMode; }

int CDC::SetROP2(int mode) {
    // Out-of-range modes leave the state as it is and return 0.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(m_state->a.rop2, mode);
}
int CDC::GetROP2() const { return m_state->a.rop2; }

int CDC::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(m_state->a.stretchMode, mode);
}
int CDC::GetStretchBltMode() const { return m_state->a.stretchMode; }

// --- mapping ---------------------------------------------------------------

int CDC::SetMapMode(int mode) {
    // Only MM_TEXT and MM_ANISOTROPIC are known. Switching to MM_TEXT resets both extents to 1:1;
    // switching to MM_ANISOTROPIC keeps whatever extents are set.
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
    const int previous = m_state->a.mapMode;
    m_state->a.mapMode = mode;
    if (mode == MM_TEXT) {
        m_state->a.windowExt = {1, 1};
        m_state->a.viewportExt = {1, 1};
    }
    return previous;
}
int CDC::GetMapMode() const { return m_state->a.mapMode; }

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_state->a.windowOrg, CPoint(x, y)); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    const CPoint p = m_state->a.windowOrg;
    m_state->a.windowOrg = p.offset(dx, dy);
    return p;
}
CPoint CDC::GetWindowOrg() const { return m_state->a.windowOrg; }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_state->a.viewportOrg, CPoint(x, y)); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint p = m_state->a.viewportOrg;
    m_state->a.viewportOrg = p.offset(dx, dy);
    return p;
}
CPoint CDC::GetViewportOrg() const { return m_state->a.viewportOrg; }

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize previous = m_state->a.windowExt;
    // Extents change only in MM_ANISOTROPIC, and zero is refused, so the scaling never divides by
    // zero through this path. The old value is returned in every case.
    if (m_state->a.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0) return previous;
    m_state->a.windowExt = {cx, cy};
    return previous;
}
CSize CDC::GetWindowExt() const { return m_state->a.windowExt; }
CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize previous = m_state->a.viewportExt;
    if (m_state->a.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0) return previous;
    m_state->a.viewportExt = {cx, cy};
    return previous;
}
CSize CDC::GetViewportExt() const { return m_state->a.viewportExt; }

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; points && i < count; ++i) points[i] = m_state->toDevice(points[i]);
}
void CDC::LPtoDP(CRect* r) const {
    if (!r) return;
    // Corners are mapped separately and are not normalized, so a mirroring mapping can give right
    // < left.
    const CPoint a = m_state->toDevice(r->TopLeft()), b = m_state->toDevice(r->BottomRight());
    *r = CRect(a, b);
}
namespace {

// Sizes scale by the extents alone; origins do not move them.
CSize ScaleSize(CSize s, const DcAttributes& a, bool toDevice) {
    // With windowExt 1000 and viewportExt 96, a logical width of 500 becomes 48 device pixels.
    if (a.mapMode != MM_ANISOTROPIC) return s;
    const CSize num = toDevice ? a.viewportExt : a.windowExt, den = toDevice ? a.windowExt : a.viewportExt;
    return {MulDivRound(s.cx, num.cx, den.cx), MulDivRound(s.cy, num.cy, den.cy)};
}

}  // namespace

void CDC::LPtoDP(CSize* s) const {
    if (s) *s = ScaleSize(*s, m_state->a, true);
}
void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; points && i < count; ++i) points[i] = m_state->toLogical(points[i]);
}
void CDC::DPtoLP(CRect* r) const {
    if (!r) return;
    const CPoint a = m_state->toLogical(r->TopLeft()), b = m_state->toLogical(r->BottomRight());
    *r = CRect(a, b);
}
void CDC::DPtoLP(CSize* s) const {
    if (s) *s = ScaleSize(*s, m_state->a, false);
}

// --- clipping --------------------------------------------------------------

int CDC::GetClipBox(CRect* rect) const {
    if (!rect) return RGN_ERROR;
    const CRect box = m_state->clipBox();
    // An empty visible area reports NULLREGION with an empty rectangle.
    if (box.IsRectEmpty()) {
        *rect = CRect{};
        return NULLREGION;
    }
    const CPoint o = m_state->origin;
    // clipBox is in surface pixels; removing origin gives device coordinates, which are then
    // mapped back to logical ones.
    CRect logical(m_state->toLogical(box.TopLeft() - CSize(o.x, o.y)), m_state->toLogical(box.BottomRight() - CSize(o.x, o.y)));
    *rect = logical.normalized();
    return SIMPLEREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    // The clip is kept in device coordinates relative to origin, so the logical rectangle is
    // mapped first.
    const CRect device(m_state->toDevice({left, top}), m_state->toDevice({right, bottom}));
    const CRect d = device.normalized();
    DcAttributes& a = m_state->a;
    // The first intersection starts from the current visible area, so it can only shrink what is
    // visible.
    if (!a.hasClip) {
        // Start from the whole device area so the result is an intersection.
        const CRect whole = m_state->clipBox().offset(-m_state->origin.x, -m_state->origin.y);
        a.clip = whole;
        a.hasClip = true;
    }
    a.clip = a.clip.intersected(d);
    return m_state->clipBox().IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRect(const CRect* deviceRect) {
    DcAttributes& a = m_state->a;
    if (!deviceRect) {
        a.hasClip = false;
        a.clip = CRect{};
    } else {
        a.hasClip = true;
        // The rectangle is taken as device coordinates and replaces any earlier clip; null clears
        // the clip.
        a.clip = deviceRect->normalized();
    }
    return m_state->clipBox().IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(CRgn* region) {
    if (!region || region->IsNull()) return SelectClipRect(nullptr);
    CRect box;
    // Only the region's bounding box clips; any hole or irregular shape is ignored.
    region->GetRgnBox(&box);
    return SelectClipRect(&box);
}

BOOL CDC::PtVisible(int x, int y) const {
    // The point is mapped to surface pixels to compare with clipBox, which is in the same units.
    return m_state->clipBox().PtInRect(m_state->toSurface(CPoint(x, y))) ? TRUE : FALSE;
}

BOOL CDC::RectVisible(const CRect& rect) const {
    return m_state->clipBox().intersects(m_state->toSurface(rect)) ? TRUE : FALSE;
}

// --- raw pixel work on the clipped surface ---------------------------------

namespace {

using PixelOp = std::uint32_t (*)(std::uint32_t dst, std::uint32_t src);

std::uint32_t OpCopy(std::uint32_t, std::uint32_t s) { return s; }
// Inversions work on the 24 colour bits only, keeping the top byte zero as the colour setters do.
std::uint32_t OpInvert(std::uint32_t d, std::uint32_t) { return d ^ 0xFFFFFF; }
std::uint32_t OpXor(std::uint32_t d, std::uint32_t s) { return d ^ s; }
std::uint32_t OpNotXor(std::uint32_t d, std::uint32_t s) { return ~(d ^ s) & 0xFFFFFF; }
std::uint32_t OpAnd(std::uint32_t d, std::uint32_t s) { return d & s; }
std::uint32_t OpOr(std::uint32_t d, std::uint32_t s) { return d | s; }
std::uint32_t OpNotSrc(std::uint32_t, std::uint32_t s) { return ~s & 0xFFFFFF; }
std::uint32_t OpBlack(std::uint32_t, std::uint32_t) { return 0; }
std::uint32_t OpWhite(std::uint32_t, std::uint32_t) { return 0xFFFFFF; }

PixelOp Rop2Op(int rop2) {
    // Any other ROP2 code draws as a plain copy.
    switch (rop2) {
    case R2_BLACK: return OpBlack;
    case R2_NOT: return OpInvert;
    case R2_XORPEN: return OpXor;
    case R2_NOTXORPEN: return OpNotXor;
    case R2_WHITE: return OpWhite;
    default: return OpCopy;
    }
}

// Fills r (surface pixels) within clip. A page takes what paper can show:
// plain, black and white fills; inversions and XOR are left out there.
void FillArea(Canvas s, const CRect& clip, const CRect& r, std::uint32_t p, PixelOp op = OpCopy) {
    const CRect c = r.intersected(clip);
    if (c.IsRectEmpty()) return;
    if (s.page) {
        // The ops allowed on a page ignore the destination, so op(0, p) is already the final
        // colour.
        if (op == OpCopy || op == OpBlack || op == OpWhite) s.page->FillRect(c, FromPixel(op(0, p)));
        return;
    }
    if (op == OpCopy) {
        // A plain copy fills the whole rectangle at once; other ops go pixel by pixel below.
        s.surface->fill(c, p);
        return;
    }
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* d = s.surface->row(y);
        for (int x = c.left; x < c.right; ++x) d[x] = op(d[x], p);
    }
}

void PlotPixel(Surface& s, const CRect& clip, int x, int y, std::uint32_t p, PixelOp op) {
    if (clip.PtInRect({x, y})) s.row(y)[x] = op(s.row(y)[x], p);
}

const PenData* PenOf(const DcState& st) { return static_cast<const PenData*>(st.a.pen.get()); }
const BrushData* BrushOf(const DcState& st) { return static_cast<const BrushData*>(st.a.brush.get()); }
const BrushData* BrushOf(CBrush* b) { return b && !b->IsNull() ? static_cast<const BrushData*>(b->GetSafeHandle()) : nullptr; }

// A line from a to b in surface pixels, b itself left out.
void DrawLine(Canvas s, const CRect& clip, CPoint a, CPoint b, std::uint32_t p, PixelOp op, int width) {
    // Thickness runs from lo0 to hi0 - 1 across the line: width 1 covers only the line's own row,
    // width 3 covers one row on each side, and width 4 covers one row above and two below.
    const int lo0 = -(width - 1) / 2, hi0 = width / 2 + 1;
    // Straight lines (grid lines, edges) as one clipped span, however long.
    if (a.y == b.y && a.x != b.x) {
        // The far end is left out in either direction: from x 10 to x 5, the span covers 6 to 10.
        const int x0 = a.x < b.x ? a.x : b.x + 1, x1 = a.x < b.x ? b.x : a.x + 1;
        FillArea(s, clip, CRect(x0, a.y + lo0, x1, a.y + hi0), p, op);
        return;
    }
    if (a.x == b.x && a.y != b.y) {
        const int y0 = a.y < b.y ? a.y : b.y + 1, y1 = a.y < b.y ? b.y : a.y + 1;
        FillArea(s, clip, CRect(a.x + lo0, y0, a.x + hi0, y1), p, op);
        return;
    }
    if (s.page) {
        // On paper only copied lines are drawn; other ROP2 modes draw nothing there.
        if (op == OpCopy) s.page->Line(a, b, width, FromPixel(p), clip);
        return;
    }
    // FIXME: slanted lines step through every pixel, also outside the clip;
    // the system draws none that are long.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // The loop keeps the usual all-octant error term. It stops on reaching b, so b itself is not
    // drawn, which matches the straight cases.
    int err = dx + dy;
    int x = a.x, y = a.y;
    const int lo = -(width - 1) / 2, hi = width / 2;
    // FIXME: wide pens are drawn as a square brush along the line; the
    // system only uses one-pixel pens.
    while (x != b.x || y != b.y) {
        if (width <= 1) {
            PlotPixel(*s.surface, clip, x, y, p, op);
        } else {
            FillArea(s, clip, CRect(x + lo, y + lo, x + hi + 1, y + hi + 1), p, op);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

}  // namespace

// --- fills, lines and shapes -----------------------------------------------

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    // The background colour stays set to color afterwards, so later calls see it.
    SetBkColor(color);
    const Canvas s = CanvasOf(*m_state);
    if (!s) return;
    FillArea(s, m_state->clipBox(), m_state->toSurface(rect), ToPixel(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

void CDC::FillRect(const CRect& rect, CBrush* brush) {
    const BrushData* b = BrushOf(brush);
    const Canvas s = CanvasOf(*m_state);
    // Only the brush's colour is used. A null brush, an empty one or a BS_NULL one draws nothing.
    if (!s || !b || b->style == BS_NULL) return;
    FillArea(s, m_state->clipBox(), m_state->toSurface(rect), ToPixel(b->color));
}

namespace {

// The one-pixel outline of r (surface pixels) in colour p.
void FrameArea(Canvas s, const CRect& clip, const CRect& r, std::uint32_t p, PixelOp op = OpCopy) {
    if (r.IsRectEmpty()) return;
    // Each outline pixel is touched once, even under XOR: the bottom row is drawn only when the
    // height exceeds 1, and the side columns cover just the rows in between.
    FillArea(s, clip, {r.left, r.top, r.right, r.top + 1}, p, op);
    if (r.Height() > 1) FillArea(s, clip, {r.left, r.bottom - 1, r.right, r.bottom}, p, op);
    FillArea(s, clip, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, op);
    if (r.Width() > 1) FillArea(s, clip, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, op);
}

}  // namespace

void CDC::FrameRect(const CRect& rect, CBrush* brush) {
    const BrushData* b = BrushOf(brush);
    const Canvas s = CanvasOf(*m_state);
    if (!s || !b || b->style == BS_NULL) return;
    FrameArea(s, m_state->clipBox(), m_state->toSurface(rect), ToPixel(b->color));
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) {
    const Canvas s = CanvasOf(*m_state);
    if (!s) return;
    const CRect r = m_state->toSurface(rect);
    if (r.IsRectEmpty()) return;
    const CRect clip = m_state->clipBox();
    // The top row stops one short, and the left column stops one short, so both far corners,
    // top-right and bottom-left, take the bottom-right colour.
    FillArea(s, clip, {r.left, r.top, r.right - 1, r.top + 1}, ToPixel(topLeft));
    FillArea(s, clip, {r.left, r.top, r.left + 1, r.bottom - 1}, ToPixel(topLeft));
    FillArea(s, clip, {r.right - 1, r.top, r.right, r.bottom}, ToPixel(bottomRight));
    FillArea(s, clip, {r.left, r.bottom - 1, r.right, r.bottom}, ToPixel(bottomRight));
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(CRect(x, y, x + cx, y + cy), topLeft, bottomRight);
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state->a.position, CPoint(x, y)); }
CPoint CDC::GetCurrentPosition() const { return m_state->a.position; }

BOOL CDC::LineTo(int x, int y) {
    // The current position moves even when nothing is drawn, and the call returns TRUE either way.
    const CPoint from = m_state->a.position;
    m_state->a.position = {x, y};
    const PenData* pen = PenOf(*m_state);
    const Canvas s = CanvasOf(*m_state);
    if (!s || pen->style == PS_NULL) return TRUE;
    // FIXME: dashed and dotted styles draw solid; the system draws solid lines only.
    // One-pixel pens stay one pixel under any mapping; wider ones scale.
    const int width = pen->width <= 1 ? 1 : std::max(1, int(std::lround(pen->width * std::abs(m_state->scaleX()))));
    DrawLine(s, m_state->clipBox(), m_state->toSurface(from), m_state->toSurface(CPoint(x, y)), ToPixel(pen->color),
             Rop2Op(m_state->a.rop2), width);
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
    if (!points || count < 2) return FALSE;
    // The points are drawn as connected lines, but the current position is restored afterwards, so
    // Polyline leaves it unchanged.
    const CPoint saved = m_state->a.position;
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) LineTo(points[i]);
    m_state->a.position = saved;
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    const Canvas s = CanvasOf(*m_state);
    if (!s) return TRUE;
    const CRect r = m_state->toSurface(CRect(left, top, right, bottom));
    const CRect clip = m_state->clipBox();
    const PenData* pen = PenOf(*m_state);
    const BrushData* brush = BrushOf(*m_state);
    const bool outline = pen->style != PS_NULL;
    // Without a pen the figure is one pixel smaller to the right and below.
    const CRect inside = outline ? r.deflated(1, 1) : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
    if (brush->style != BS_NULL) FillArea(s, clip, inside, ToPixel(brush->color));
    // The fill is always a copy; only the outline follows the ROP2 mode.
    if (outline) FrameArea(s, clip, r, ToPixel(pen->color), Rop2Op(m_state->a.rop2));
    return TRUE;
}

// --- edges and inversions --------------------------------------------------

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    const Canvas s = CanvasOf(*m_state);
    CRect r = m_state->toSurface(*rect);
    const CRect clip = m_state->clipBox();

    struct Pair { int topLeft, bottomRight; };
    // Outer ring first, then the inner one, each in its own pair of colours.
    Pair rings[2];
    int count = 0;
    // Flat and mono edges use one colour per ring; mono takes the window frame and window colours,
    // flat the shadow and face colours.
    if (flags & (BF_MONO | BF_FLAT)) {
        const int c = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
        if (edge & BDR_OUTER) rings[count++] = {c, c};
        if (edge & BDR_INNER) rings[count++] = {(flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE,
                                                (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE};
    } else {
        // When both raised and sunken bits are set for a ring, raised wins.
        if (edge & BDR_RAISEDOUTER) rings[count++] = {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
        else if (edge & BDR_SUNKENOUTER) rings[count++] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
        if (edge & BDR_RAISEDINNER) rings[count++] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
        else if (edge & BDR_SUNKENINNER) rings[count++] = {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    // Each ring shrinks r by one pixel on each flagged side; the loop stops early once r is empty.
    for (int i = 0; i < count && !r.IsRectEmpty(); ++i) {
        const std::uint32_t tl = ToPixel(GetSysColor(rings[i].topLeft));
        const std::uint32_t br = ToPixel(GetSysColor(rings[i].bottomRight));
        // Without a canvas nothing is drawn, but r still shrinks, so BF_ADJUST reports the same
        // interior.
        if (s) {
            // Top and left first; right and bottom then take the two far corners.
            if (flags & BF_TOP) FillArea(s, clip, {r.left, r.top, r.right, r.top + 1}, tl);
            if (flags & BF_LEFT) FillArea(s, clip, {r.left, r.top, r.left + 1, r.bottom}, tl);
            if (flags & BF_RIGHT) FillArea(s, clip, {r.right - 1, r.top, r.right, r.bottom}, br);
            if (flags & BF_BOTTOM) FillArea(s, clip, {r.left, r.bottom - 1, r.right, r.bottom}, br);
        }
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    }
    // BF_MIDDLE fills whatever is left inside the rings with the button face colour.
    if (s && (flags & BF_MIDDLE)) FillArea(s, clip, r, ToPixel(GetSysColor(COLOR_BTNFACE)));
    if (flags & BF_ADJUST) {
        const CPoint o = m_state->origin;
        // The interior is in surface pixels; origin is removed and the result is mapped back to
        // logical units for the caller.
        CRect logical(m_state->toLogical(r.TopLeft() - CSize(o.x, o.y)), m_state->toLogical(r.BottomRight() - CSize(o.x, o.y)));
        *rect = logical.normalized();
    }
    return TRUE;
}

void CDC::DrawFocusRect(const CRect& rect) {
    // This works directly on the surface's pixels rather than through a canvas.
    Surface* s = m_state->surface();
    if (!s) return;
    const CRect r = m_state->toSurface(rect);
    if (r.IsRectEmpty()) return;
    const CRect clip = m_state->clipBox();
    // Every other pixel by surface position, so two draws in any context cancel.
    auto dot = [&](int x, int y) {
        // Only pixels whose x+y is even are inverted, so (3,5) is inverted and (3,6) is not. The
        // pattern follows the surface, not the mapping.
        if (((x + y) & 1) == 0 && clip.PtInRect({x, y})) s->row(y)[x] ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.Height() > 1) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.Width() > 1) dot(r.right - 1, y);
    }
}

void CDC::InvertRect(const CRect& rect) {
    const Canvas s = CanvasOf(*m_state);
    if (!s) return;
    // On a page FillArea skips inversions, so this draws nothing there.
    FillArea(s, m_state->clipBox(), m_state->toSurface(rect), 0, OpInvert);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    const Canvas s = CanvasOf(*m_state);
    if (!s) return FALSE;
    const CRect r = m_state->toSurface(CRect(x, y, x + width, y + height));
    const BrushData* brush = BrushOf(*m_state);
    // Only the brush's colour serves as the pattern.
    const std::uint32_t pattern = ToPixel(brush->color);
    const CRect clip = m_state->clipBox();
    switch (rop) {
    case PATCOPY:
        if (brush->style != BS_NULL) FillArea(s, clip, r, pattern);
        return TRUE;
    case PATINVERT:
        if (brush->style != BS_NULL) FillArea(s, clip, r, pattern, OpXor);
        return TRUE;
    case DSTINVERT: FillArea(s, clip, r, 0, OpInvert); return TRUE;
    case BLACKNESS: FillArea(s, clip, r, 0); return TRUE;
    case WHITENESS: FillArea(s, clip, r, 0xFFFFFF); return TRUE;
    // Unknown raster operations draw nothing and return FALSE.
    default: return FALSE;
    }
}

// --- blits -----------------------------------------------------------------

namespace {

// Nearest pixel: the source pixel under the centre of target pixel u of n,
// for a source m pixels long, counted from the far end when flipped.
int NearestSource(int u, int n, int m, bool flip) {
    if (flip) u = n - 1 - u;
    // Stretching 2 source pixels over 4 target pixels maps u = 0..3 to 0, 0, 1, 1; when flipped, u
    // = 0 reads source pixel 1.
    return int((std::int64_t(2 * u + 1) * m) / (2 * std::int64_t(n)));
}

}  // namespace

namespace {

// A page takes a copy of the source pixels as an image, scaled and mirrored
// as the blit asks; other raster operations have no meaning on paper.
BOOL BlitToPage(DcState& dst, int x, int y, int width, int height, const DcState& src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, bool copy) {
    const Surface* ss = src.surface();
    if (!ss) return FALSE;
    // Raster operations other than a copy do nothing on paper but still report success.
    if (!copy) return TRUE;
    const CPoint s0 = src.toSurface(CPoint(xSrc, ySrc)), s1 = src.toSurface(CPoint(xSrc + srcWidth, ySrc + srcHeight));
    // Only the part of the source inside its surface is copied into the image.
    const CRect from = CRect(s0, s1).normalized().intersected(ss->bounds());
    if (from.IsRectEmpty()) return TRUE;
    Surface part(from.Width(), from.Height());
    for (int row = 0; row < part.height(); ++row)
        std::memcpy(part.row(row), ss->row(from.top + row) + from.left, std::size_t(part.width()) * 4);
    // A source read backwards mirrors the target instead.
    CPoint d0 = dst.toSurface(CPoint(x, y)), d1 = dst.toSurface(CPoint(x + width, y + height));
    // A source read right to left swaps the target's x ends, so the page mirrors the image.
    if (s1.x < s0.x) std::swap(d0.x, d1.x);
    if (s1.y < s0.y) std::swap(d0.y, d1.y);
    dst.page->Image(part, CRect(d0.x, d0.y, d1.x, d1.y), nullptr, dst.clipBox());
    return TRUE;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    // With no source, the raster operation goes to PatBlt as a pattern operation.
    if (!source) return PatBlt(x, y, width, height, rop);
    // Source extent in its logical units: the same device size as the target
    // when both map alike, so 1:1 contexts copy pixel for pixel.
    const CRect dst(m_state->toDevice({x, y}), m_state->toDevice({x + width, y + height}));
    const DcState& src = *source->m_state;
    const CPoint s0 = src.toDevice({xSrc, ySrc});
    const CPoint s1 = src.toLogical(s0 + dst.Size());
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, s1.x - xSrc, s1.y - ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
    PixelOp op = nullptr;
    switch (rop) {
    case SRCCOPY: op = OpCopy; break;
    case SRCINVERT: op = OpXor; break;
    case SRCAND: op = OpAnd; break;
    case SRCPAINT: op = OpOr; break;
    case NOTSRCCOPY: op = OpNotSrc; break;
    // An unknown operation with a source fails; without a source it goes to PatBlt.
    default: return source ? FALSE : PatBlt(x, y, width, height, rop);
    }
    // A page takes its own route and never reaches the pixel loop below.
    if (m_state->page && source)
        return BlitToPage(*m_state, x, y, width, height, *source->m_state, xSrc, ySrc, srcWidth, srcHeight, op == OpCopy);
    Surface* ds = m_state->surface();
    if (!ds || !source) return FALSE;
    const DcState& src = *source->m_state;
    const Surface* ss = src.surface();
    if (!ss) return FALSE;

    const CPoint d0 = m_state->toSurface(CPoint(x, y)), d1 = m_state->toSurface(CPoint(x + width, y + height));
    const CPoint s0 = src.toSurface(CPoint(xSrc, ySrc)), s1 = src.toSurface(CPoint(xSrc + srcWidth, ySrc + srcHeight));
    const int dw = d1.x - d0.x, dh = d1.y - d0.y, sw = s1.x - s0.x, sh = s1.y - s0.y;
    // Widths are kept signed to detect mirroring; a zero width or height on either side copies
    // nothing and still succeeds.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return TRUE;
    const CRect dstRect = CRect(d0, d1).normalized();
    const CRect area = dstRect.intersected(m_state->clipBox());
    if (area.IsRectEmpty()) return TRUE;

    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    const int srcLeft = std::min(s0.x, s1.x), srcTop = std::min(s0.y, s1.y);
    // The copy is mirrored when exactly one of target and source runs backwards.
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    auto mapX = [&](int tx) { return srcLeft + NearestSource(tx - dstRect.left, adw, asw, flipX); };
    auto mapY = [&](int ty) { return srcTop + NearestSource(ty - dstRect.top, adh, ash, flipY); };

    // Source columns are computed once for the whole area and reused for every row.
    std::vector<int> columns(std::size_t(area.Width()));
    for (int tx = area.left; tx < area.right; ++tx) columns[std::size_t(tx - area.left)] = mapX(tx);

    // Copying within one surface reads from a snapshot of the rows it needs.
    const bool same = ss == ds;
    std::vector<std::uint32_t> rowCopy;
    // With no flip and equal widths, the columns are consecutive, so a plain copy can move each
    // row as one block.
    const bool straight = !flipX && asw == adw;
    for (int ty = area.top; ty < area.bottom; ++ty) {
        const int sy = mapY(ty);
        // Target rows whose source row lies outside the surface are left untouched.
        if (sy < 0 || sy >= ss->height()) continue;
        const std::uint32_t* srow = ss->row(sy);
        if (same) {
            // The source row is copied before the target row is written, so a sideways move within
            // one row does not read pixels it has just written.
            rowCopy.assign(srow, srow + ss->width());
            srow = rowCopy.data();
        }
        std::uint32_t* drow = ds->row(ty);
        if (straight && op == OpCopy) {
            int sx = columns[0], tx = area.left, n = area.Width();
            // A start left of the source is trimmed: columns[0] = -3 with 10 pixels starts the
            // copy 3 to the right and copies 7.
            if (sx < 0) { tx -= sx; n += sx; sx = 0; }
            n = std::min(n, ss->width() - sx);
            if (n > 0) std::memcpy(drow + tx, srow + sx, std::size_t(n) * 4);
            continue;
        }
        for (int tx = area.left; tx < area.right; ++tx) {
            const int sx = columns[std::size_t(tx - area.left)];
            if (sx < 0 || sx >= ss->width()) continue;
            drow[tx] = op(drow[tx], srow[sx]);
        }
    }
    return TRUE;
}

// When transparent is given, it holds one flag per image pixel, row by row, and a set flag leaves
// the target pixel as it was.
void BlitMasked(CDC& dc, CPoint at, const Surface& image, const std::vector<bool>* transparent) {
    DcState& st = *DcAccess::state(&dc);
    // A page receives the whole image with its mask, scaled to the mapped rectangle and clipped
    // there.
    if (st.page && !image.empty()) {
        const CPoint d0 = st.toSurface(at), d1 = st.toSurface(at + CSize(image.width(), image.height()));
        st.page->Image(image, CRect(d0.x, d0.y, d1.x, d1.y), transparent, st.clipBox());
        return;
    }
    Surface* ds = st.surface();
    if (!ds || image.empty()) return;
    // Scaled like a stretch (printing maps images up), nearest pixel, masked.
    const CPoint d0 = st.toSurface(at), d1 = st.toSurface(at + CSize(image.width(), image.height()));
    const CRect target = CRect(d0, d1).normalized();
    const CRect area = target.intersected(st.clipBox());
    const int tw = target.Width(), th = target.Height();
    for (int ty = area.top; ty < area.bottom; ++ty) {
        // The image is read backwards on an axis where the mapping reverses direction.
        const int sy = NearestSource(ty - target.top, th, image.height(), d1.y < d0.y);
        std::uint32_t* drow = ds->row(ty);
        for (int tx = area.left; tx < area.right; ++tx) {
            const int sx = NearestSource(tx - target.left, tw, image.width(), d1.x < d0.x);
            if (transparent && (*transparent)[std::size_t(sy) * image.width() + sx]) continue;
            drow[tx] = image.pixel(sx, sy);
        }
    }
}

// --- pixels ----------------------------------------------------------------

COLORREF CDC::GetPixel(int x, int y) const {
    const Surface* s = m_state->surface();
    const CPoint p = m_state->toSurface(CPoint(x, y));
    // With no surface, or with a point outside the visible area, the result is CLR_INVALID.
    if (!s || !m_state->clipBox().PtInRect(p)) return CLR_INVALID;
    return FromPixel(s->pixel(p.x, p.y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    const Canvas s = CanvasOf(*m_state);
    const CPoint p = m_state->toSurface(CPoint(x, y));
    if (!s || !m_state->clipBox().PtInRect(p)) return CLR_INVALID;
    FillArea(s, m_state->clipBox(), CRect(p.x, p.y, p.x + 1, p.y + 1), ToPixel(color));
    // The value returned is the requested colour without its top byte, not a colour read back from
    // the surface.
    return color & 0x00FFFFFF;
}
