// Index: cells and texts · pens for the run · state · painting · mouse ·
// the window procedure.
#include "skin/palette_popup.h"

#include <cstdio>

#include "platform/controls/ctrlconst.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/syscolors.h"
#include "skin/color_picker.h"

// ---------------------------------------------------------------- cells and texts

COLORREF PaletteCellColor(int index) {
    static const int greys[kPaletteRows] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
    const int c = index % kPaletteColumns, r = index / kPaletteColumns;
    if (index < 0 || r >= kPaletteRows) return CLR_INVALID;
    if (c == 0) return RGB(greys[r], greys[r], greys[r]);
    return RGB(51 * ((c - 1) / 6 + 3 * (r / 6)), 51 * ((c - 1) % 6), 51 * (r % 6));
}

CRect PaletteCellRect(int index) {
    const int x = kPaletteCellPitch * (index % kPaletteColumns), y = kPaletteCellPitch * (index / kPaletteColumns);
    return CRect(x, y, x + kPaletteCellPitch - 1, y + kPaletteCellPitch - 1);
}

CRect PaletteSwatchArea() { return CRect(0, 120, 150, 145); }

CString PaletteHexText(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return FromUtf8(buf);
}

namespace {

constexpr int kPaletteBottom = kPaletteRows * kPaletteCellPitch;   // 120: the grey strip starts here
const CRect kSwatchFrame(4, 124, 41, 144);
const CRect kSwatchFill(5, 125, 40, 143);

// The three pens live for the whole run, made when first needed.
struct PaletteBrushes {
    CPen black{PS_SOLID, 1, RGB(0, 0, 0)};
    CPen white{PS_SOLID, 1, RGB(255, 255, 255)};
    CPen darkShadow{PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)};
};
PaletteBrushes& Pens() {
    static PaletteBrushes pens;
    return pens;
}

// ---------------------------------------------------------------- state
struct PaletteState {
    HWND owner = nullptr;
    COLORREF current = 0;
    COLORREF start = 0;
    int hovered = -1;   // kept from one opening to the next
    // The candidate is the hovered cell's colour; after an opening, or once the
    // pointer took a colour elsewhere, entering that same cell takes it again.
    bool candidateFromHovered = false;
    CPoint press;
    bool moved = false;
    HWND moreButton = nullptr;
    CFont font;
};
PaletteState& State() {
    static PaletteState s;
    return s;
}

CRect FocusRectOf(int cell) {
    const int x = kPaletteCellPitch * (cell % kPaletteColumns), y = kPaletteCellPitch * (cell / kPaletteColumns);
    return CRect(x, y, x + kPaletteCellPitch, y + kPaletteCellPitch);
}

void PostCursor(int hitTest) {
    if (State().owner) ::PostMessage(State().owner, WM_SETCURSOR, 0, hitTest);
}

// ---------------------------------------------------------------- painting

void OnCreate(HWND hwnd, const CREATESTRUCT* cs) {
    PaletteState& s = State();
    s.owner = cs ? cs->hwndParent : nullptr;
    s.current = GetSysColor(COLOR_BTNFACE);
    s.font.DeleteObject();
    s.font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                      DRAFT_QUALITY, VARIABLE_PITCH, u"Verdana");
    s.moreButton = ::CreateWindowEx(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 167, 126, 16, 16, hwnd,
                                    reinterpret_cast<HMENU>(std::uintptr_t(IDC_PALETTE_MORE)), AfxGetInstanceHandle(),
                                    nullptr);
    if (s.moreButton) ::ShowWindow(s.moreButton, SW_SHOW);
}

LRESULT OnEraseBkgnd(HDC hdc) {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc) return 0;
    CGdiObject* old = dc->SelectObject(&Pens().black);
    for (int x = kPaletteCellPitch - 1; x < kPaletteColumns * kPaletteCellPitch; x += kPaletteCellPitch) {
        dc->MoveTo(x, 0);
        dc->LineTo(x, kPaletteBottom);
    }
    for (int y = kPaletteCellPitch - 1; y < kPaletteBottom; y += kPaletteCellPitch) {
        dc->MoveTo(0, y);
        dc->LineTo(kPaletteWidth, y);
    }
    dc->FillRect(CRect(0, kPaletteBottom, kPaletteWidth, kPaletteHeight), CBrush::FromHandle(::GetStockObject(LTGRAY_BRUSH)));
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(kSwatchFrame, &black);
    dc->SelectObject(old);
    return 0;   // the paint that follows covers the rest
}

void OnPaint(HWND hwnd) {
    PaletteState& s = State();
    CPaintDC dc(CWnd::FromHandle(hwnd));
    for (int i = 0; i < kPaletteColumns * kPaletteRows; ++i) dc.FillSolidRect(PaletteCellRect(i), PaletteCellColor(i));
    if (s.hovered != -1) dc.DrawFocusRect(FocusRectOf(s.hovered));
    dc.FillSolidRect(kSwatchFill, s.current);
    CGdiObject* oldFont = dc.SelectObject(&s.font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(80, 127, PaletteHexText(s.current));
    if (oldFont) dc.SelectObject(oldFont);
}

// Three overlapping squares on a grey face; pressed (selected and focused)
// the bevel turns in and the squares move one pixel down and right.
void DrawMoreButton(const DRAWITEMSTRUCT* dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) return;
    const CRect& rc = dis->rcItem;
    dc->FillRect(rc, CBrush::FromHandle(::GetStockObject(LTGRAY_BRUSH)));
    const bool pressed = dis->itemState == (ODS_SELECTED | ODS_FOCUS);
    CPen& topLeft = pressed ? Pens().black : Pens().white;
    CPen& bottomRight = pressed ? Pens().white : Pens().black;
    CGdiObject* old = dc->SelectObject(&topLeft);
    dc->MoveTo(rc.left, rc.bottom - 1);
    dc->LineTo(rc.left, rc.top);
    dc->LineTo(rc.right - 1, rc.top);
    dc->SelectObject(&bottomRight);
    dc->LineTo(rc.right - 1, rc.bottom - 1);
    dc->LineTo(rc.left, rc.bottom - 1);
    const int shift = pressed ? 1 : 0;
    static const COLORREF fills[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    for (int k = 0; k < 3; ++k) {
        const int x = rc.left + 3 + 2 * k + shift, y = rc.top + 3 + 2 * k + shift;
        dc->SelectObject(&Pens().darkShadow);
        CBrush fill(fills[k]);
        CGdiObject* oldBrush = dc->SelectObject(&fill);
        dc->Rectangle(x, y, x + 5, y + 5);
        dc->SelectObject(oldBrush);
    }
    dc->SelectObject(old);
}

// ---------------------------------------------------------------- mouse

// The cell under a point given relative to the popup's outer top left; -1
// on a grid line (the border shifts the client origin by one pixel).
int CellAt(int dx, int dy) {
    if (dx % kPaletteCellPitch == 0 || dy % kPaletteCellPitch == 0) return -1;
    const int cell = kPaletteColumns * (dy / kPaletteCellPitch) + dx / kPaletteCellPitch;
    return dx / kPaletteCellPitch < kPaletteColumns ? cell : -1;
}

void OnMouseMove(HWND hwnd, CPoint client) {
    PaletteState& s = State();
    CPoint p = client;
    ::ClientToScreen(hwnd, &p);
    if (p == s.press) {
        PostCursor(0);
        return;
    }
    s.moved = true;
    // Off our windows the pixel comes from the display: other programs'
    // windows and the bare root window alike.
    const COLORREF pixel = GetScreenPixel(p.x, p.y);
    if (pixel == CLR_INVALID) {
        PostCursor(0);
        return;
    }
    CRect wr;
    ::GetWindowRect(hwnd, &wr);
    const CRect swatch = PaletteSwatchArea();
    if (!wr.PtInRect(p)) {
        s.current = pixel;
        s.candidateFromHovered = false;
        ::InvalidateRect(hwnd, &swatch, TRUE);
        PostCursor(0);
        return;
    }
    const int dx = p.x - wr.left, dy = p.y - wr.top;
    int cell = -1;
    int hitTest = 0;
    if (dy < kPaletteBottom) {
        cell = CellAt(dx, dy);
    } else {
        s.current = s.start;
        s.candidateFromHovered = false;
        if (s.moreButton && ::WindowFromPoint(p) == s.moreButton) ::ReleaseCapture();
        else hitTest = 1;
    }
    if (cell != s.hovered || (cell != -1 && !s.candidateFromHovered)) {
        if (s.hovered != -1) {
            CRect old = FocusRectOf(s.hovered);
            ::InvalidateRect(hwnd, &old, TRUE);
        }
        if (cell != -1) {
            s.current = pixel;
            s.candidateFromHovered = true;
            CRect now = FocusRectOf(cell);
            ::InvalidateRect(hwnd, &now, TRUE);
        }
        ::InvalidateRect(hwnd, &swatch, TRUE);
        s.hovered = cell;
    }
    PostCursor(hitTest);
}

void OnLButtonDown(HWND hwnd, CPoint where) {
    PaletteState& s = State();
    s.press = where;
    s.moved = false;
    ::InvalidateRect(hwnd, &kSwatchFill, TRUE);
}

// A release chooses after a drag, or where the last press was; the release
// of the click that opened the popup (client, not screen, coordinates)
// leaves it open.
void OnLButtonUp(LPARAM where) {
    PaletteState& s = State();
    const CPoint p(GET_X_LPARAM(where), GET_Y_LPARAM(where));
    if ((s.moved || p == s.press) && s.owner) ::PostMessage(s.owner, WM_LBUTTONUP, s.current, where);
}

}  // namespace

// ---------------------------------------------------------------- the window procedure

bool RegisterPaletteClass() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PaletteWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = ::GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kPaletteClassName;
    return ::RegisterClassOnce(wc) != FALSE;
}

void UnregisterPaletteClass() { ::UnregisterClass(kPaletteClassName, AfxGetInstanceHandle()); }

COLORREF PaletteCurrentColor() { return State().current; }
int PaletteHoveredCell() { return State().hovered; }

LRESULT PaletteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CREATE: OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case UM_PALETTE_INIT:
        State().current = State().start = COLORREF(wParam);
        State().candidateFromHovered = false;
        return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_DRAWITEM:
        if (wParam == IDC_PALETTE_MORE) {
            DrawMoreButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(lParam); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) OnLButtonUp(lParam);
        return 0;
    case WM_COMMAND:
        if (State().owner) ::PostMessage(State().owner, UM_PALETTE_MORE, 0, 0);
        return 0;
    case WM_CLOSE:
        // Closed from outside (the window manager): a cancel, which the
        // picker carries out, so it never holds on to a palette that is gone.
        if (State().owner) ::PostMessage(State().owner, WM_LBUTTONUP, State().start, 0);
        return 0;
    case WM_DESTROY:
        State().font.DeleteObject();
        State().moreButton = nullptr;
        return 0;
    default: break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
