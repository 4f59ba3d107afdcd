/*
 * Paints the skinned dialog frame from bitmap resources and gives the caption its behaviour.
 * PaintSkinFrame stretches seven edge and caption pieces into place through DrawSkinBitmap, then
 * writes the title over the caption. BeginSkinDrag turns a client-area press into a caption drag.
 * PlaceSkinCaptionBoxes moves the close and help buttons into the caption row's right end, where
 * the caption bitmap leaves the last kSkinCloseBoxWidth pixels unpainted.
 */
#include "skin/skin_frame.h"

#include "platform/gfx/gdiobj.h"
#include "platform/win/user.h"

void DrawSkinBitmap(CDC* dc, UINT bitmapId, int left, int top, int right, int bottom) {
    if (!dc || !dc->GetSafeHdc()) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return;
    CGdiObject* old = mem.SelectObject(&bitmap);
    BITMAP info;
    bitmap.GetBitmap(&info);
    // The whole bitmap is the source, so a narrow piece fills any width: for a 300-pixel client
    // the caption piece spans x 3 to 275.
    dc->StretchBlt(left, top, right - left, bottom - top, &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    mem.SelectObject(old);
}

namespace {

void PaintCaptionTitle(CDC* dc, const CString& title) {
    CFont font;
    if (!font.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana"))
        return;
    // A failed select leaves the DC untouched and no title is drawn.
    CGdiObject* old = dc->SelectObject(&font);
    if (!old) return;
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldColour = dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(10, 5, title);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

}  // namespace

void PaintSkinFrame(CDC* dc, int w, int h, const CString& title) {
    if (!dc) return;
    DrawSkinBitmap(dc, IDB_SKIN_CAPTION_LEFT, 0, 0, 3, kSkinCaptionHeight);
    DrawSkinBitmap(dc, IDB_SKIN_CAPTION, 3, 0, w - kSkinCloseBoxWidth, kSkinCaptionHeight);
    // Bottom corners are 5 x 5; the side edges run from the caption's bottom (21) to h - 5, so the
    // pieces meet without overlapping.
    DrawSkinBitmap(dc, IDB_SKIN_BOTTOM_LEFT, 0, h - 5, 5, h);
    DrawSkinBitmap(dc, IDB_SKIN_BOTTOM, 5, h - 5, w - 5, h);
    DrawSkinBitmap(dc, IDB_SKIN_BOTTOM_RIGHT, w - 5, h - 5, w, h);
    DrawSkinBitmap(dc, IDB_SKIN_LEFT, 0, kSkinCaptionHeight, 3, h - 5);
    DrawSkinBitmap(dc, IDB_SKIN_RIGHT, w - 3, kSkinCaptionHeight, w, h - 5);
    PaintCaptionTitle(dc, title);
}

void BeginSkinDrag(CWnd* dialog, CPoint p) {
    if (!dialog || !dialog->GetSafeHwnd()) return;
    // Posted rather than sent, so the system's move loop starts after the current button handler
    // has returned.
    dialog->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
}

void PlaceSkinCaptionBoxes(CWnd* dialog, CWnd* closeBox, CWnd* helpBox) {
    if (!dialog || !dialog->GetSafeHwnd()) return;
    CRect rc;
    dialog->GetClientRect(&rc);
    const int w = rc.Width();
    if (closeBox && closeBox->GetSafeHwnd())
        closeBox->MoveWindow(w - kSkinCloseBoxWidth, 0, kSkinCloseBoxWidth, kSkinCaptionHeight);
    if (helpBox && helpBox->GetSafeHwnd())
        helpBox->MoveWindow(w - kSkinCloseBoxWidth - kSkinHelpBoxWidth, 0, kSkinHelpBoxWidth, kSkinCaptionHeight);
}
