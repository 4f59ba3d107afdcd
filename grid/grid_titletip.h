// CGridTitleTip: the popup that shows the whole text of a cut-off grid cell
// over the cell's own text while the pointer rests on it.
//
// Call flow: grid hover -> ShowTip (measure " text ", too wide: place, show
// without activating, paint, capture) -> pointer leaves the hover rectangle
// (OnMouseMove) or a button or key arrives (PreTranslateMessage) -> HideTip
// -> the input is posted to the window under the pointer (the grid when that
// is the tip itself), so the tip never swallows a click or a key.
//
// The tip is a top-level tool window that never takes activation or the
// keyboard focus (on X11 an override-redirect window without input focus).
#pragma once

#include "platform/gfx/gdiobj.h"
#include "platform/win/wnd.h"

class CGridCtrl;

class CGridTitleTip : public CWnd {
public:
    CGridTitleTip();
    ~CGridTitleTip() override;

    // The "ZTitleTip" class, registered once; FALSE when that fails.
    static BOOL RegisterTipClass();
    // The hidden tip window for a grid, whose input it hands on.
    BOOL CreateTipWindow(CGridCtrl* parentGrid);
    // titleRect and hoverRect in the grid's client coordinates; a null
    // hoverRect means titleRect, a null font the grid's own font.
    void ShowTip(const CRect& titleRect, const CString& text, int xOffset, const CRect* hoverRect,
                 const LOGFONT* font);
    void HideTip();
    BOOL IsTipShown() const { return GetSafeHwnd() && IsWindowVisible(); }
    // Where the pointer may go without hiding the tip (tip client coordinates).
    const CRect& HoverRect() const { return m_hoverRect; }
    const CString& TipText() const { return m_text; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();

private:
    // The window under a screen point, the grid standing in for the tip.
    CWnd* WindowUnder(CPoint screenPoint, int* hitTest);
    bool ForwardInput(const MSG& msg);
    void ForwardButtonDown(const MSG& msg);
    void PostToWindowUnder(CPoint screen, UINT message, WPARAM keyFlags);
    CFont* TipFont();

    CGridCtrl* m_grid = nullptr;
    CRect m_hoverRect;
    CString m_text;
    LOGFONT m_font{};
    bool m_ownFont = false;   // m_font holds the cell's font; else the grid's
};
