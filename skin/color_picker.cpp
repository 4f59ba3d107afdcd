// Index: the eyedropper cursor · construction and the colour · painting ·
// opening and closing the popup · results · the dispatch function.
#include "skin/color_picker.h"

#include <vector>

#include "platform/controls/colordlg.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "skin/palette_popup.h"

// ---------------------------------------------------------------- the eyedropper cursor
namespace {

// A pipette from the top right down to its tip at the bottom left; rows of
// AND-mask bytes then XOR-mask bytes.
constexpr BYTE kDropperMasks[16][4] = {
    {0xFF, 0xF1, 0x00, 0x00}, {0xFF, 0xE0, 0x00, 0x0C}, {0xFF, 0xC0, 0x00, 0x08}, {0xFF, 0x00, 0x00, 0x10},
    {0xFF, 0x81, 0x00, 0x00}, {0xFF, 0x03, 0x00, 0x40}, {0xFE, 0x07, 0x00, 0xE0}, {0xFC, 0x17, 0x01, 0xC0},
    {0xF8, 0x3F, 0x03, 0x80}, {0xF0, 0x7F, 0x07, 0x00}, {0xE0, 0xFF, 0x0E, 0x00}, {0xC1, 0xFF, 0x1C, 0x00},
    {0x83, 0xFF, 0x38, 0x00}, {0x87, 0xFF, 0x30, 0x00}, {0x0F, 0xFF, 0x40, 0x00}, {0x3F, 0xFF, 0x00, 0x00},
};

}  // namespace

HCURSOR CreateDropperCursor(int width, int height) {
    if (width < 16 || width > 99 || height < 16 || height > 99) return nullptr;
    // Rows are whole bytes: a width that is not a multiple of 8 still gets
    // room for its last pixels.
    const std::size_t stride = (std::size_t(width) + 7) / 8;
    const std::size_t plane = stride * std::size_t(height);
    std::vector<BYTE> andPlane(plane, 0xFF), xorPlane(plane, 0x00);
    for (std::size_t k = 0; k < 16; ++k) {
        andPlane[k * stride] = kDropperMasks[k][0];
        andPlane[k * stride + 1] = kDropperMasks[k][1];
        xorPlane[k * stride] = kDropperMasks[k][2];
        xorPlane[k * stride + 1] = kDropperMasks[k][3];
    }
    return ::CreateCursor(AfxGetInstanceHandle(), 0, 15, width, height, andPlane.data(), xorPlane.data());
}

// ---------------------------------------------------------------- construction and the colour

CColorPicker::CColorPicker()
    : m_crColor(GetSysColor(COLOR_BTNFACE)), m_crText(ContrastColor(m_crColor)),
      m_hDropper(CreateDropperCursor(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR))) {}

CColorPicker::~CColorPicker() {
    if (m_bPopupOpen) ClosePopup();
    if (m_hDropper) ::DestroyCursor(m_hDropper);
}

void CColorPicker::SetColor(COLORREF colour) {
    m_crColor = colour;
    m_crText = ContrastColor(colour);
    if (!GetSafeHwnd()) return;
    HWND self = m_hWnd;
    if (HWND parent = ::GetParent(self))
        ::PostMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(self));
    Invalidate(TRUE);
    if (auto* rows = dynamic_cast<CColourRowsTarget*>(GetParent())) rows->ColourRows();
}

// ---------------------------------------------------------------- painting

// The whole face is drawn here: a flat fill of the colour and the caption
// centred in its contrast colour.
BOOL CColorPicker::OnEraseBkgnd(CDC* dc) {
    if (!dc) return FALSE;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(rc, m_crColor);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana");
    CGdiObject* old = dc->SelectObject(&font);
    if (!old) return FALSE;
    dc->SetTextColor(m_crText);
    dc->SetBkMode(TRANSPARENT);
    CRect text = rc;
    dc->DrawText(GetWindowText(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
    dc->SelectStockObject(BLACK_PEN);
    return TRUE;
}

void CColorPicker::DrawItem(DRAWITEMSTRUCT*) {}

// ---------------------------------------------------------------- opening and closing the popup

bool CColorPicker::OpenPopup() {
    // A palette destroyed behind the picker's back is forgotten, and a new one made.
    if (m_bPopupOpen && !::IsWindow(m_hPopup)) ClosePopup();
    if (!m_bPopupOpen) {
        if (!RegisterPaletteClass()) return false;
        CClientDC dc(this);
        const int screenW = dc.GetDeviceCaps(HORZRES), screenH = dc.GetDeviceCaps(VERTRES);
        CRect wr;
        GetWindowRect(&wr);
        int x = wr.left, y = wr.bottom - 1;
        if (x > screenW - kPaletteWidth) x = screenW - kPaletteWidth;
        else if (x < 0) x = 0;
        if (y > screenH - kPaletteHeight) y -= kPaletteHeight;
        m_hPopup = ::CreateWindowEx(WS_EX_TOPMOST, kPaletteClassName, kPaletteTitle, WS_POPUP | WS_VISIBLE | WS_BORDER,
                                    x, y, kPaletteWidth, kPaletteHeight, m_hWnd, nullptr, AfxGetInstanceHandle(),
                                    nullptr);
        if (!m_hPopup) {
            UnregisterPaletteClass();
            return false;
        }
    }
    ::PostMessage(m_hPopup, UM_PALETTE_INIT, m_crColor, 0);
    ::ShowWindow(m_hPopup, SW_SHOW);
    // The eyedropper reads the palette's colours off the screen, so they
    // must be there before the first move arrives.
    if (CWnd* popup = CWnd::FromHandle(m_hPopup)) popup->UpdateWindow();
    ::SetCapture(m_hPopup);
    m_bPopupOpen = 1;
    return true;
}

void CColorPicker::ClosePopup() {
    if (m_hPopup) ::DestroyWindow(m_hPopup);
    UnregisterPaletteClass();
    m_bPopupOpen = 0;
    m_hPopup = nullptr;
}

void CColorPicker::OnLButtonDown(UINT flags, CPoint point) {
    HWND self = m_hWnd;
    CButton::WindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    if (!::IsWindow(self)) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (OpenPopup()) ::PostMessage(m_hPopup, WM_LBUTTONDOWN, m_crColor, MAKELPARAM(screen.x, screen.y));
    if (CWnd* parent = GetParent()) {
        CRect rc;
        GetWindowRect(&rc);
        parent->ScreenToClient(&rc);
        parent->InvalidateRect(&rc, TRUE);
    }
}

// ---------------------------------------------------------------- results

void CColorPicker::OnPaletteResult(COLORREF chosen) {
    ClosePopup();
    if (chosen == m_crColor) Invalidate(TRUE);
    else SetColor(chosen);
}

LRESULT CColorPicker::OnPaletteMore() {
    ClosePopup();
    CColorDialog dlg(RGB(0, 0, 0));
    dlg.m_cc.Flags |= CC_FULLOPEN;
    if (dlg.DoModal() == IDOK) SetColor(dlg.GetColor());
    return 1;
}

BOOL CColorPicker::OnSetCursor(UINT hitTest) {
    if (m_bPopupOpen && m_hDropper && hitTest != HTCLIENT) ::SetCursor(m_hDropper);
    else ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), int(IDC_PICKER_ARROW)));
    return TRUE;
}

// ---------------------------------------------------------------- the dispatch function

LRESULT CColorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_LBUTTONUP:
        // Only the popup's answer chooses; a release that reaches the picker
        // while no popup is open (it could not be made) changes nothing.
        if (m_bPopupOpen) OnPaletteResult(COLORREF(wParam));
        else CButton::WindowProc(message, wParam, lParam);
        return 0;
    case WM_SETCURSOR: return OnSetCursor(LOWORD(lParam));
    case UM_PALETTE_MORE: return OnPaletteMore();
    case WM_NCDESTROY:
        if (m_bPopupOpen) ClosePopup();
        break;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
