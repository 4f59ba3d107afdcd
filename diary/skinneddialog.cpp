/*
 * Draws the shared skinned frame: WindowProc takes over painting and left clicks, so the frame is
 * painted with PaintedTitle and a click on the dialog's bare surface starts a drag. A click on the
 * close box becomes OnCancel. Control objects made through ControlsOf are freed in PostNcDestroy,
 * once every window is gone.
 */
#include "diary/skinneddialog.h"

void CSkinnedDialog::TitleAndCentre(const CString& windowText) {
    SetWindowText(windowText);
    CenterWindow(CWnd::GetDesktopWindow());
}

void CSkinnedDialog::SetUpSkinButtons(CSkinButton& ok, CSkinButton& cancel, CSkinButton& closeBox) {
    for (CSkinButton* b : {&ok, &cancel}) {
        b->m_bDrawCaption = 1;
        b->SetSkinBitmaps(0, IDB_SKIN_BUTTON, IDB_SKIN_BUTTON_PRESSED, IDB_SKIN_BUTTON_HOVER, IDB_SKIN_BUTTON);
    }
    closeBox.SetSkinBitmaps(0, IDB_SKIN_CLOSE, IDB_SKIN_CLOSE_PRESSED, IDB_SKIN_CLOSE_HOVER, IDB_SKIN_CLOSE);
}

void CSkinnedDialog::PostNcDestroy() {
    // The controls' windows went before the dialog's; their objects follow.
    m_pControls.reset();
    CDialog::PostNcDestroy();
}

void CSkinnedDialog::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintSkinFrame(&dc, client.Width(), client.Height(), PaintedTitle());
}

LRESULT CSkinnedDialog::OnLButtonDown(LPARAM clickPos) {
    BeginSkinDrag(this, CPoint(GET_X_LPARAM(clickPos), GET_Y_LPARAM(clickPos)));
    return Default();
}

LRESULT CSkinnedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        // WM_PAINT is answered here alone, so the base dialog never paints its own background over
        // the frame.
        return 0;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CSkinnedDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a click notification from IDC_SKIN_CLOSE is caught; every other command, and other
    // notifications from that control, reach CDialog.
    if (LOWORD(wParam) == IDC_SKIN_CLOSE && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
