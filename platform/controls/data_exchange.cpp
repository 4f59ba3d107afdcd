// Data exchange between a dialog's controls and the members of the code
// that runs it: each DDX_ function writes a value into its control, or
// reads it back and checks it when the pass saves.
#include <cstdint>
#include <string>

#include "platform/controls/combobox.h"
#include "platform/controls/datetimectrl.h"
#include "platform/controls/dialog.h"
#include "platform/win/user.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!h) Fail();
    return h;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    CWnd* w = CWnd::FromHandle(h);
    if (pDX->m_bSaveAndValidate) value = w->GetWindowText();
    else w->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    CWnd* w = CWnd::FromHandle(h);
    if (!pDX->m_bSaveAndValidate) {
        w->SetWindowText(FromUtf8(std::to_string(value)));
        return;
    }
    std::string s = ToUtf8(w->GetWindowText());
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || (end && *end && *end != ' ') || v < INT32_MIN || v > INT32_MAX) {
        // A number that does not read is kept out of the member, and the
        // user is sent back to the box.
        pDX->Fail();
        ::SetFocus(h);
        return;
    }
    value = int(v);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        LRESULT sel = ::SendMessage(h, CB_GETCURSEL, 0, 0);
        value.clear();
        if (sel != CB_ERR) {
            LRESULT n = ::SendMessage(h, CB_GETLBTEXTLEN, WPARAM(sel), 0);
            if (n > 0) {
                CString buf(std::size_t(n) + 1, u'\0');
                ::SendMessage(h, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(buf.data()));
                buf.resize(std::size_t(n));
                value = buf;
            }
        }
    } else {
        ::SendMessage(h, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str()));
    }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, std::int64_t& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    auto* dtp = dynamic_cast<CDateTimeCtrl*>(CWnd::FromHandle(h));
    if (!dtp) {
        pDX->Fail();
        return;
    }
    if (pDX->m_bSaveAndValidate) value = dtp->GetTime();
    else dtp->SetTime(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, std::int32_t& value) {
    std::int64_t v = value;
    DDX_DateTimeCtrl(pDX, id, v);
    // The picker only holds times that fit in 32 bits.
    if (pDX->m_bSaveAndValidate && v >= INT32_MIN && v <= INT32_MAX) value = std::int32_t(v);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = int(::SendMessage(h, BM_GETCHECK, 0, 0));
    else ::SendMessage(h, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Check(CDataExchange* pDX, int id, bool& value) {
    int v = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, id, v);
    value = v != BST_UNCHECKED;
}
