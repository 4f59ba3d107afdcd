#include "diary/skinneddialog.h"

void CSkinnedDialog::TitleAndCentre(const CString& windowText) {
    SetWindowText(windowText);
    CenterWindow(CWnd::GetDesktopWindow());
}

void CSkinnedDialog::PlaceCloseBox(CWnd& closeBox) {
    CRect client;
    GetClientRect(&client);
    closeBox.MoveWindow(client.Width() - 25, 0, 25, 21);
}

void CSkinnedDialog::PostNcDestroy() {
    // The controls' windows went before the dialog's; their objects follow.
    m_pControls.reset();
    CDialog::PostNcDestroy();
}

void CSkinnedDialog::OnPaint() {
    CPaintDC dc(this);
    // FIXME: the frame comes with the skin's PaintSkinFrame.
}

// The platform's move loop, as if the caption had been pressed.
LRESULT CSkinnedDialog::OnLButtonDown(LPARAM clickPos) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, clickPos);
    return Default();
}

LRESULT CSkinnedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CSkinnedDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_CLOSEBOX && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
