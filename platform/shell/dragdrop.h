// Drag-and-drop within the program: drop targets registered on windows, and
// the modal loop a drag runs over them.
//
// Call flow: COleDataSource::DoDragDrop -> capture -> per pointer move:
// WindowFromPoint -> the registered target of that window or its nearest
// parent -> OnDragEnter / OnDragOver / OnDragLeave -> on release OnDrop;
// Ctrl held asks for a copy, otherwise a move; Esc cancels. Over another
// program's window the backend speaks to that program instead, and its
// drags over our windows reach the same targets (OnExternalDrop).
#pragma once

#include "platform/backend/backend.h"
#include "platform/base/geometry.h"
#include "platform/shell/oledata.h"
#include "platform/win/messages.h"

class CWnd;

class COleDropTarget {
public:
    virtual ~COleDropTarget();

    // Registers the window as a drop target (one target per window).
    // FALSE when the window has no handle or already has a target.
    virtual BOOL Register(CWnd* wnd);
    virtual void Revoke();
    CWnd* RegisteredWindow() const { return m_wnd; }

    // Points are client coordinates of `wnd`; keyState carries MK_* flags.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

private:
    // Another program's drag over our windows, from the window system.
    static void OnExternalDrop(const RawEvent& event);

    CWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
    HWND m_top = nullptr;   // the top-level window counted as holding a target
};

// The registered target of a window or of its nearest parent that has one.
COleDropTarget* DropTargetForWindow(HWND hwnd, HWND* registeredWindow);
