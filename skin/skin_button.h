// The push button of every skinned dialog: its face is one of four bitmap
// resources (normal, pressed, hover, disabled) and it lights up while the
// mouse rests on it. Text buttons stretch their face to their size and draw
// their caption over it; the caption boxes show theirs unstretched.
//
// Hover holds the mouse capture: the button sees every move until the
// pointer leaves it, then lets go. Press and release go through the
// platform button, which sends BN_CLICKED for a release inside.
#pragma once

#include "platform/controls/button.h"

// Bitmap resources of the three sets the dialogs use.
constexpr UINT IDB_SKIN_BUTTON_HOVER = 373;
constexpr UINT IDB_SKIN_BUTTON = 374;
constexpr UINT IDB_SKIN_BUTTON_PRESSED = 375;
constexpr UINT IDB_SKIN_CLOSE_HOVER = 376;
constexpr UINT IDB_SKIN_CLOSE = 377;
constexpr UINT IDB_SKIN_CLOSE_PRESSED = 378;
constexpr UINT IDB_SKIN_HELP_HOVER = 472;
constexpr UINT IDB_SKIN_HELP = 473;
constexpr UINT IDB_SKIN_HELP_PRESSED = 474;

class CSkinButton : public CBitmapButton {
public:
    enum SkinState { StateNormal = 0, StatePressed = 1, StateHover = 2, StateDisabled = 3 };

    CSkinButton() = default;
    ~CSkinButton() override;

    // Non-zero: the face is stretched to the button and the caption drawn
    // over it. Set it before SetSkinBitmaps.
    int m_bDrawCaption = 0;

    // Loads the four faces (0 for pressed, hover or disabled: that state has
    // none). Takes the caption from the window text when m_bDrawCaption is
    // set. False when a face does not load; the later ones stay empty.
    bool SetSkinBitmaps(BYTE latched, WORD normal, WORD pressed, WORD hover, WORD disabled);
    void SetSkinState(int state);

    int GetSkinState() const { return m_nState; }
    const CString& GetCaption() const { return m_strCaption; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    CString m_strCaption;
    BYTE m_bLatched = 0;
    int m_bTracking = 0;
    int m_nState = 0;
    CBitmap m_bmpPressed;
    CBitmap m_bmpHover;
    CBitmap m_bmpNormal;
    CBitmap m_bmpDisabled;

private:
    void DeleteFaces();
    CBitmap* FaceForState();
};

// The three sets the dialogs use, set up as each dialog's initialisation
// does it (caption drawing first, latched 0, the normal face again as the
// disabled one).
bool SetTextButtonSkin(CSkinButton& button);   // 374, 375, 373; stretched, with caption
bool SetCloseBoxSkin(CSkinButton& button);     // 377, 378, 376; unstretched
bool SetHelpBoxSkin(CSkinButton& button);      // 473, 474, 472; unstretched
