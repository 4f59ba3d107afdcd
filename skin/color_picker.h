// The state-colour picker: a flat button of its colour with its caption
// centred in ContrastColor. A press opens the palette popup ("ColorPalette",
// palette_popup.h) under it; while the popup is open the pointer is an
// eyedropper over the whole screen. The chosen colour is posted to the
// parent as BN_CLICKED and the parent's rows are recoloured at once.
//
// Call flow: press → OnLButtonDown → OpenPopup (create, UM_PALETTE_INIT,
// capture) → WM_LBUTTONDOWN posted to the popup → … popup posts
// WM_LBUTTONUP (colour) → OnPaletteResult → ClosePopup → SetColor →
// WM_COMMAND posted, repaint, ColourRows on the parent.
#pragma once

#include "platform/controls/button.h"
#include "skin/contrast_color.h"

// Messages between picker and popup, all posted.
constexpr UINT UM_PALETTE_INIT = WM_USER + 1;   // picker → popup: wParam = the picker's colour
constexpr UINT UM_PALETTE_MORE = WM_USER + 2;   // popup → picker: the more-colours button was clicked

// The picker's arrow cursor resource.
constexpr UINT IDC_PICKER_ARROW = 368;

// The window whose rows follow the pickers' colours (the diary window
// derives from it). A picker whose parent is one calls ColourRows whenever
// its colour is set.
class CColourRowsTarget {
public:
    virtual void ColourRows() = 0;

protected:
    ~CColourRowsTarget() = default;
};

class CColorPicker : public CButton {
public:
    CColorPicker();
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_crColor; }
    COLORREF GetTextColor() const { return m_crText; }
    // Takes the colour, posts BN_CLICKED to the parent, repaints and has the
    // parent recolour its rows before the posted command is handled.
    void SetColor(COLORREF colour);

    bool IsPopupOpen() const { return m_bPopupOpen != 0; }
    HWND GetPopup() const { return m_hPopup; }
    HCURSOR GetDropperCursor() const { return m_hDropper; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaletteResult(COLORREF chosen);
    BOOL OnSetCursor(UINT hitTest);
    LRESULT OnPaletteMore();

    COLORREF m_crColor;
    COLORREF m_crText;
    HWND m_hPopup = nullptr;
    int m_bPopupOpen = 0;
    HCURSOR m_hDropper = nullptr;

private:
    bool OpenPopup();
    void ClosePopup();
};

// The eyedropper cursor's 16 x 16 masks, placed in the top left of a cursor
// of width x height; null when that size lies outside 16 to 99.
HCURSOR CreateDropperCursor(int width, int height);
