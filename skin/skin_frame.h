// The skinned frame every dialog of the program paints instead of a system
// caption: a blue caption bar with a white bold title, thin bitmap edges at
// the sides and the bottom; the close box (and the diary window's help box)
// are skin buttons in the caption row's right end.
//
// A dialog that takes part: its template is WS_POPUP | WS_VISIBLE |
// DS_SETFONT with WS_EX_APPWINDOW; its paint handler calls PaintSkinFrame;
// its left-button handler calls BeginSkinDrag; its close box (1064) ends it
// with Cancel; at the end of its initialisation it calls PlaceSkinCaptionBoxes.
#pragma once

#include "platform/base/text.h"
#include "platform/gfx/dc.h"
#include "platform/win/wnd.h"

// Bitmap resources of the frame.
constexpr UINT IDB_SKIN_CAPTION_LEFT = 385;
constexpr UINT IDB_SKIN_CAPTION = 382;
constexpr UINT IDB_SKIN_BOTTOM_LEFT = 379;
constexpr UINT IDB_SKIN_BOTTOM = 380;
constexpr UINT IDB_SKIN_BOTTOM_RIGHT = 381;
constexpr UINT IDB_SKIN_LEFT = 383;
constexpr UINT IDB_SKIN_RIGHT = 384;

// The caption boxes' controls and sizes.
constexpr int IDC_SKIN_CLOSE = 1064;
constexpr int IDC_SKIN_HELP = 1065;
constexpr int kSkinCaptionHeight = 21;
constexpr int kSkinCloseBoxWidth = 25;
constexpr int kSkinHelpBoxWidth = 17;

// Copies bitmap resource `bitmapId`, stretched, into (left, top) to (right,
// bottom) of dc. Draws nothing for a null dc or a bitmap that does not load.
void DrawSkinBitmap(CDC* dc, UINT bitmapId, int left, int top, int right, int bottom);

// The seven frame pieces for a client area of width x height, then the
// title at (10, 5) in white bold "Verdana".
void PaintSkinFrame(CDC* dc, int width, int height, const CString& title);

// The left-button handler's work: the press (client coordinates) starts the
// system's move loop, as if the caption had been pressed.
void BeginSkinDrag(CWnd* dialog, CPoint clientPoint);

// Puts the close box at (W - 25, 0), 25 x 21, and the help box (when given)
// at (W - 42, 0), 17 x 21, W being the dialog's client width.
void PlaceSkinCaptionBoxes(CWnd* dialog, CWnd* closeBox, CWnd* helpBox = nullptr);
