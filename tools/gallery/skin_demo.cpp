/*
 * Builds a skinned dialog from an in-memory template and either runs it or photographs it.
 * SkinTemplate lists every control at a placeholder 10x10 size; the constructor hands that
 * template to CDialog, DoDataExchange ties each id to its member wrapper, and OnInitDialog then
 * sizes the window, applies the skins and colours and calls LayOut to place everything. WindowProc
 * paints the skin frame itself and starts a skin drag on a left press on the dialog's own surface.
 * RunSkinPage calls PrepareSkinDemo before making the dialog, then either runs it modally or, with
 * a file name, shows it modeless, forces button faces and opens one picker palette before cropping
 * a screen capture around them.
 */
#include "tools/gallery/skin_demo.h"

#include <cstdio>

#include "platform/gfx/png.h"
#include "platform/win/user.h"
#include "resources/resources.h"
#include "skin/skin_frame.h"

// These id tables match kButtonTexts and kPickerTexts index for index, so index i names the same
// control in both.
const int SkinDemoDialog::kButtonIds[kButtonCount] = {kNew, kModify, kDelete, kSelect, kShowAll, kClose};
const int SkinDemoDialog::kPickerIds[kPickerCount] = {kOnSchedule, kBehind, kAhead, kCancellation};

namespace {

const char16_t* const kButtonTexts[SkinDemoDialog::kButtonCount] = {u"New", u"Modify", u"Delete",
                                                                    u"Select", u"Show All", u"Close"};
const char16_t* const kPickerTexts[SkinDemoDialog::kPickerCount] = {u"on Schedule", u"behind Schedule",
                                                                    u"ahead of Schedule", u"Cancellation"};
const COLORREF kDefaultColours[SkinDemoDialog::kPickerCount] = {RGB(255, 255, 255), RGB(255, 255, 255),
                                                                RGB(255, 255, 255), RGB(200, 200, 200)};

DialogTemplate SkinTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.exStyle = WS_EX_APPWINDOW;
    t.place = CRect(0, 0, 200, 100);   // resized to the pixel size at set-up
    // kNew is added alone so the close box comes second in creation order; the loop below
    // therefore starts at index 1. The "Close" text button (kClose) is a separate control from the
    // close box.
    t.Add(WC_BUTTON, SkinDemoDialog::kNew, kButtonTexts[0], WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10, 10);
    t.Add(WC_BUTTON, IDC_SKIN_CLOSE, u"Close", WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10, 10);
    for (int i = 1; i < SkinDemoDialog::kButtonCount; ++i)
        t.Add(WC_BUTTON, SkinDemoDialog::kButtonIds[i], kButtonTexts[i], WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10, 10);
    for (int i = 0; i < SkinDemoDialog::kPickerCount; ++i)
        t.Add(WC_BUTTON, SkinDemoDialog::kPickerIds[i], kPickerTexts[i], WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10, 10);
    t.Add(WC_STATIC, SkinDemoDialog::kLabel, u"Press anywhere on the surface or on this label and drag to move.",
          SS_LEFT, 0, 0, 10, 10);
    t.Add(WC_EDIT, SkinDemoDialog::kEdit, u"A field: presses here stay here", WS_TABSTOP | WS_BORDER, 0, 0, 10, 10);
    t.Add(WC_BUTTON, IDC_SKIN_HELP, u"Help", WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10, 10);
    return t;
}

}  // namespace

SkinDemoDialog::SkinDemoDialog(CSize clientSize, CWnd* parent)
    : CDialog(0, parent), m_template(SkinTemplate()), m_clientSize(clientSize) {
    SetTemplate(&m_template);
}

void SkinDemoDialog::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kButtonCount; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
    DDX_Control(pDX, IDC_SKIN_CLOSE, m_closeBox);
    DDX_Control(pDX, IDC_SKIN_HELP, m_helpBox);
    for (int i = 0; i < kPickerCount; ++i) DDX_Control(pDX, kPickerIds[i], m_pickers[i]);
    DDX_Control(pDX, kEdit, m_edit);
}

BOOL SkinDemoDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(u"Diary");
    // Replaces the template's 200x100 placeholder with the requested size; the style has no
    // caption or border bits, so this size is also the client size LayOut works from.
    SetWindowPos(nullptr, 0, 0, m_clientSize.cx, m_clientSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring after the resize, so it uses the final size.
    CenterWindow();
    for (auto& b : m_buttons) SetTextButtonSkin(b);
    SetCloseBoxSkin(m_closeBox);
    SetHelpBoxSkin(m_helpBox);
    for (int i = 0; i < kPickerCount; ++i) m_pickers[i].SetColor(kDefaultColours[i]);
    LayOut();
    // The caption boxes are placed here, not in LayOut.
    PlaceSkinCaptionBoxes(this, &m_closeBox, &m_helpBox);
    return TRUE;
}

// The diary window's proportions: a row of text buttons and pickers along
// the bottom, the label and the field in the middle.
void SkinDemoDialog::LayOut() {
    const int w = m_clientSize.cx, h = m_clientSize.cy;
    // With the default 520x300 the pickers sit at y 273 and run from x 8 to 408 (76 + 3 x 108),
    // and the buttons sit at y 240.
    const int rowY = h - 30;
    int x = 8;
    for (int i = 0; i < kPickerCount; ++i) {
        const int width = i == 0 ? 76 : 108;
        m_pickers[i].MoveWindow(x, rowY + 3, width, 18);
        x += width;
    }
    // Right-aligns six 74-pixel slots: for width 520, x = 520 - 8 - 444 = 68, so the last button
    // ends at 508. Below width 468 the clamp to 8 lets the row run past the right edge.
    x = w - 8 - kButtonCount * 74;
    if (x < 8) x = 8;
    for (int i = 0; i < kButtonCount; ++i) m_buttons[i].MoveWindow(x + 74 * i, rowY - 30, 70, 22);
    if (CWnd* label = GetDlgItem(kLabel)) label->MoveWindow(16, 40, w - 32, 18);
    m_edit.MoveWindow(16, 66, std::min(300, w - 32), 22);
}

BOOL SkinDemoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    // Only the close box ends the dialog here; other ids, the "Close" text button's among them, go
    // to CDialog.
    case IDC_SKIN_CLOSE: EndDialog(IDCANCEL); return TRUE;
    case IDC_SKIN_HELP: ++m_helpClicks; return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT SkinDemoDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONDOWN:
        BeginSkinDrag(this, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // break rather than return, so CDialog still handles the press after the drag begins.
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void SkinDemoDialog::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    PaintSkinFrame(&dc, rc.Width(), rc.Height(), GetWindowText());
}

void PrepareSkinDemo() {
    RegisterSkinResources();
    SetDialogBkColor(RGB(204, 235, 255), RGB(0, 0, 0));
}

int RunSkinPage(const std::string& shot) {
    PrepareSkinDemo();
    SkinDemoDialog dlg;
    // DoModal's -1 becomes exit code 1; any other result is success.
    if (shot.empty()) return dlg.DoModal() == -1 ? 1 : 0;
    if (!dlg.Create(0, nullptr)) {
        std::fprintf(stderr, "gallery: the skinned dialog could not be made\n");
        return 1;
    }
    dlg.ShowWindow(SW_SHOW);
    RunUntilIdle();
    // The four faces side by side: normal, hover, pressed, disabled.
    dlg.m_buttons[1].SetSkinState(CSkinButton::StateHover);
    dlg.m_buttons[2].SetSkinState(CSkinButton::StatePressed);
    dlg.m_buttons[3].SetSkinState(CSkinButton::StateDisabled);
    dlg.m_helpBox.SetSkinState(CSkinButton::StateHover);
    RunUntilIdle();
    // One palette open under the "behind Schedule" picker, hovering a cell.
    CRect pr;
    dlg.m_pickers[1].GetWindowRect(&pr);
    CPoint p = pr.CenterPoint();
    // The centre is turned into picker-relative coordinates by subtracting the window rectangle's
    // top-left corner.
    dlg.m_pickers[1].SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x - pr.left, p.y - pr.top));
    RunUntilIdle();
    CRect popup;
    ::GetWindowRect(dlg.m_pickers[1].GetPopup(), &popup);
    CPoint cell(popup.left + 1 + 10 * 9 + 4, popup.top + 1 + 10 * 3 + 4);
    ::SendMessage(dlg.m_pickers[1].GetPopup(), WM_MOUSEMOVE, 0, MAKELPARAM(cell.x - popup.left - 1, cell.y - popup.top - 1));
    RunUntilIdle();

    CRect wr;
    dlg.GetWindowRect(&wr);
    // The crop covers both the dialog and the palette, with a 12-pixel margin on each side.
    wr = wr.united(popup).inflated(12, 12);
    Surface screen;
    int code = 0;
    if (!GetBackend()->CaptureScreen(&screen)) {
        std::fprintf(stderr, "gallery: the screen could not be read\n");
        code = 1;
    } else {
        // Clipping to the screen keeps every pixel read below inside the capture.
        wr = wr.intersected(screen.bounds());
        Surface out(wr.Width(), wr.Height());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, screen.pixel(wr.left + x, wr.top + y));
        std::string error;
        if (!WritePng(out, shot, &error)) {
            std::fprintf(stderr, "gallery: %s\n", error.c_str());
            code = 1;
        } else {
            std::printf("%s\n", shot.c_str());
        }
    }
    dlg.DestroyWindow();
    return code;
}
