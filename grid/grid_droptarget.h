// CGridOleDropTarget: the drop target each grid owns. It checks that a drag
// is over its own grid's window and hands the drag to the grid's handlers
// (grid_clipboard.cpp).
#pragma once

#include "platform/shell/dragdrop.h"

class CGridCtrl;

class CGridOleDropTarget : public COleDropTarget {
public:
    // Fails when already registered, or when `wnd` is absent or no grid.
    BOOL Register(CWnd* wnd) override;
    void Revoke() override;
    BOOL IsRegistered() const { return m_registered; }
    CGridCtrl* Grid() const { return m_grid; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

private:
    bool IsOurs(CWnd* wnd) const;

    CGridCtrl* m_grid = nullptr;
    BOOL m_registered = FALSE;
};
