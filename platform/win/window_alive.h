// Whether a window outlived a call-out. Sending a notification, moving the
// focus or running a nested loop runs other code, which may destroy the
// window whose handler is still on the stack; the handler asks the guard
// before it touches its state again.
#pragma once

#include "platform/win/user.h"
#include "platform/win/wnd.h"

class WindowAliveGuard {
public:
    // The handle is taken now: the object's own m_hWnd is cleared when the
    // window dies.
    explicit WindowAliveGuard(const CWnd* window) : m_hwnd(window ? window->m_hWnd : nullptr) {}
    explicit WindowAliveGuard(HWND hwnd) : m_hwnd(hwnd) {}

    bool Alive() const { return m_hwnd && ::IsWindow(m_hwnd); }
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd;
};
