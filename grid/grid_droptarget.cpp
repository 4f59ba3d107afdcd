/*
 * Passes OLE drag events to the grid this target was registered with, and only when the event's
 * window is that grid's window; anything else gets no effect or FALSE. Register binds to a grid
 * once, and Revoke clears the flag so that it can be registered again.
 */
#include "grid/grid_droptarget.h"

#include "grid/gridctrl.h"

BOOL CGridOleDropTarget::Register(CWnd* wnd) {
    if (m_registered || !wnd) return FALSE;
    auto* grid = dynamic_cast<CGridCtrl*>(wnd);
    if (!grid) return FALSE;
    // Set before registering and kept if registration fails or is revoked.
    m_grid = grid;
    m_registered = COleDropTarget::Register(wnd);
    return m_registered;
}

void CGridOleDropTarget::Revoke() {
    m_registered = FALSE;
    COleDropTarget::Revoke();
}

bool CGridOleDropTarget::IsOurs(CWnd* wnd) const {
    // Compares window handles, not objects, so any wrapper of the grid's window counts as ours.
    return m_grid && wnd && wnd->GetSafeHwnd() == m_grid->GetSafeHwnd();
}

DROPEFFECT CGridOleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return IsOurs(wnd) ? m_grid->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridOleDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) {
    return IsOurs(wnd) ? m_grid->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void CGridOleDropTarget::OnDragLeave(CWnd* wnd) {
    if (IsOurs(wnd)) m_grid->OnDragLeave();
}

BOOL CGridOleDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
    return IsOurs(wnd) ? m_grid->OnDrop(data, effect, point) : FALSE;
}

// The grid never asks to be scrolled during a drag.
DROPEFFECT CGridOleDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint) {
    if (!IsOurs(wnd)) return DROPEFFECT_NONE;
    // Same Ctrl rule as the grid's own drag handlers, so scrolling reports the effect they would.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
