/*
 * Builds and runs the modal message box and the helpers around it. CMessageBoxDlg starts from a
 * small template with no controls; OnInitDialog then measures the wrapped text and lays out the
 * label, the optional painted icon and one or two push buttons. It then resizes the window so its
 * client area fits them and centres it on its owner. MessageBox picks the owner, fills in defaults
 * and runs the dialog modally, unless the unattended flag is set, in which case the call goes to
 * standard error instead. The application title is held in one function-local static and is the
 * caption of AfxMessageBox and of the paste and drop failure reports.
 */
#include "platform/controls/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls/button.h"
#include "platform/controls/ctrlutil.h"
#include "platform/controls/dialog.h"
#include "platform/controls/static.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"

namespace {
// A function-local static is built on first use, so the title exists before any other static needs
// it; SetMessageBoxAppTitle overwrites this one copy.
CString& AppTitle() {
    static CString title = u"Velmora";
    return title;
}

constexpr int kIcon = 32;
constexpr int kMargin = 12;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;

class CMessageBoxDlg : public CDialog {
public:
    CMessageBoxDlg(CWnd* owner, const CString& text, const CString& caption, UINT type)
        : CDialog(0, owner), m_text(text), m_type(type) {
        m_tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
        m_tmpl.caption = caption;
        // A placeholder size only; OnInitDialog replaces it once the text has been measured.
        m_tmpl.place = CRect(0, 0, 100, 40);
        SetTemplate(&m_tmpl);
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CDC dc;
        dc.SelectObject(GetFont() ? GetFont() : ControlFont(this));
        CRect tr(0, 0, 320, 0);
        // DT_CALCRECT only measures: the text wraps at 320 pixels, and tr gets its real width and
        // height.
        dc.DrawText(m_text, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        bool icon = (m_type & MB_ICONMASK) != 0;
        int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
        // The body row is as tall as the taller of the icon and the text. With an icon, text 200
        // by 30 gives bodyH 32 and textLeft 56.
        int bodyH = std::max(icon ? kIcon : 0, tr.Height());
        std::vector<std::pair<int, const char16_t*>> buttons;
        switch (m_type & MB_TYPEMASK) {
        case MB_OKCANCEL: buttons = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}}; break;
        case MB_YESNO: buttons = {{IDYES, u"&Yes"}, {IDNO, u"&No"}}; break;
        default: buttons = {{IDOK, u"OK"}}; break;
        }
        // Buttons sit 8 pixels apart, so one button needs 75 pixels and two need 158.
        int rowW = int(buttons.size()) * kButtonW + (int(buttons.size()) - 1) * 8;
        int clientW = std::max(textLeft + tr.Width() + kMargin, rowW + 2 * kMargin);
        clientW = std::max(clientW, 160);
        // Continuing the example: clientW = max(56+200+12, 158+24) = 268, and clientH =
        // 12+32+12+23+12 = 91.
        int clientH = kMargin + bodyH + kMargin + kButtonH + kMargin;
        // The text is centred vertically in the body row: (32-30)/2 puts its top at 13.
        CRect text(textLeft, kMargin + (bodyH - tr.Height()) / 2, textLeft + tr.Width() + 1,
                   kMargin + (bodyH - tr.Height()) / 2 + tr.Height());
        m_label.Create(m_text.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, text, this, 0xFFFF);
        m_label.SetFont(GetFont());
        int x = (clientW - rowW) / 2, y = kMargin + bodyH + kMargin;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // The buttons are heap objects marked m_bAutoDelete, so no member of the dialog holds
            // them.
            auto* b = new CButton;
            b->m_bAutoDelete = true;
            // The first button is the default one, so Enter answers with it.
            DWORD style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            b->Create(buttons[i].second, style, CRect(x, y, x + kButtonW, y + kButtonH), this, UINT(buttons[i].first));
            b->SetFont(GetFont());
            x += kButtonW + 8;
        }
        SetDefID(UINT(buttons[0].first));
        CRect wr, cr;
        GetWindowRect(&wr);
        GetClientRect(&cr);
        // The frame's extra size (window minus client) is added, so the client area, not the outer
        // window, comes out at clientW by clientH.
        SetWindowPos(nullptr, 0, 0, clientW + wr.Width() - cr.Width(), clientH + wr.Height() - cr.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow(m_pParentWnd);
        return TRUE;
    }

    void OnCancel() override {
        // Esc or closing the window: a yes/no box ignores both; OK/Cancel answers IDCANCEL; any
        // other type answers IDOK.
        switch (m_type & MB_TYPEMASK) {
        case MB_YESNO: return;   // no way out but an answer
        case MB_OKCANCEL: EndDialog(IDCANCEL); return;
        default: EndDialog(IDOK); return;
        }
    }

    void OnOK() override { EndDialog(IDOK); }

    BOOL OnCommand(WPARAM w, LPARAM l) override {
        WORD id = LOWORD(w);
        // Yes and No clicks end the dialog with their own id; all other commands take the base
        // dialog's route.
        if (HIWORD(w) == BN_CLICKED && (id == IDYES || id == IDNO)) {
            EndDialog(id);
            return TRUE;
        }
        return CDialog::OnCommand(w, l);
    }

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // With an icon, this code handles the whole paint and draws only the icon; without one,
        // painting goes to the base dialog.
        if (msg == WM_PAINT && (m_type & MB_ICONMASK)) {
            CPaintDC dc(this);
            PaintIcon(dc, CPoint(kMargin, kMargin));
            return 0;
        }
        return CDialog::WindowProc(msg, w, l);
    }

private:
    void PaintIcon(CDC& dc, CPoint at) {
        UINT icon = m_type & MB_ICONMASK;
        // Information and question share one disc colour; any icon value not named here gets the
        // last colour.
        COLORREF disc = icon == MB_ICONINFORMATION ? RGB(30, 90, 200)
                        : icon == MB_ICONQUESTION  ? RGB(30, 90, 200)
                        : icon == MB_ICONWARNING   ? RGB(240, 200, 0)
                                                   : RGB(200, 30, 30);
        // A round disc with a soft dark rim.
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < kIcon; ++x) {
                // A pixel belongs to the disc when its distance² from the centre (15.5, 15.5) is
                // at most 15.5². Beyond 14², it takes the rim colour. Pixel (1,15) gives 210.5, so
                // it is rim; pixel (0,15) gives 240.5, so it is outside.
                double dx = x - 15.5, dy = y - 15.5, d = dx * dx + dy * dy;
                if (d <= 15.5 * 15.5) dc.SetPixel(at.x + x, at.y + y, d > 14.0 * 14.0 ? RGB(20, 40, 90) : disc);
            }
        COLORREF mark = icon == MB_ICONWARNING ? RGB(0, 0, 0) : RGB(255, 255, 255);
        if (icon == MB_ICONINFORMATION) {
            dc.FillSolidRect(CRect(at.x + 14, at.y + 6, at.x + 18, at.y + 10), mark);    // the dot
            dc.FillSolidRect(CRect(at.x + 14, at.y + 12, at.x + 18, at.y + 25), mark);   // the stem
            // Serifs at the top and foot of the stem.
            dc.FillSolidRect(CRect(at.x + 12, at.y + 12, at.x + 14, at.y + 14), mark);
            dc.FillSolidRect(CRect(at.x + 12, at.y + 23, at.x + 20, at.y + 25), mark);
        } else {
            CRect r(at.x, at.y, at.x + kIcon, at.y + kIcon);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(mark);
            dc.DrawText(icon == MB_ICONQUESTION ? u"?" : icon == MB_ICONWARNING ? u"!" : u"X", &r,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

    DialogTemplate m_tmpl;
    CString m_text;
    UINT m_type;
    CStatic m_label;
};
}  // namespace

void SetMessageBoxAppTitle(const CString& title) { AppTitle() = title; }
CString GetMessageBoxAppTitle() { return AppTitle(); }

namespace {
bool& Unattended() {
    static bool unattended = false;
    return unattended;
}
int AnswerUnattended(const char16_t* text, const char16_t* caption, UINT type) {
    // A missing caption becomes "Error" and missing text becomes empty, as MessageBox itself does.
    const std::string c = ToUtf8(caption ? caption : u"Error");
    const std::string t = ToUtf8(text ? text : u"");
    std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    // The answer is the first button the box would show: Yes for a yes/no box, otherwise OK.
    if ((type & 0x0F) == MB_YESNO) return IDYES;
    return IDOK;
}
}  // namespace

void SetMessageBoxesUnattended(bool unattended) { Unattended() = unattended; }

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    if (Unattended()) return AnswerUnattended(text, caption, type);
    // With no owner handle, the active window is the owner, and the dialog centres on it.
    CWnd* o = owner ? CWnd::FromHandle(owner) : CWnd::GetActiveWindow();
    CMessageBoxDlg dlg(o, text ? CString(text) : CString(), caption ? CString(caption) : CString(u"Error"), type);
    return int(dlg.DoModal());
}

int AfxMessageBox(const CString& text, UINT type, UINT) {
    // The help id is ignored; a null owner makes MessageBox use the active window.
    return MessageBox(nullptr, text.c_str(), AppTitle().c_str(), type);
}

namespace {
bool ReportRefusedText(HWND owner, ClipboardRead result, const char16_t* tooLarge, const char16_t* unreadable) {
    const char16_t* text = nullptr;
    if (result == ClipboardRead::TooLarge) text = tooLarge;
    else if (result == ClipboardRead::Unreadable) text = unreadable;
    // Any result other than TooLarge or Unreadable shows nothing and returns false.
    if (!text) return false;
    MessageBox(owner, text, AppTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}
}  // namespace

bool ReportPasteFailure(HWND owner, ClipboardRead result) {
    return ReportRefusedText(owner, result, u"The text on the clipboard is too large to paste.",
                             u"The text on the clipboard could not be read.");
}

bool ReportDropFailure(HWND owner, ClipboardRead result) {
    return ReportRefusedText(owner, result, u"The dropped text is too large to take.",
                             u"The dropped text could not be read.");
}
