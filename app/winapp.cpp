/*
 * Tracks the live application object for AfxGetApp and runs start-up, then the message loop, then
 * ExitInstance.
 */
#include "app/winapp.h"

#include "platform/win/user.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

int CWinApp::Run(int argc, const char* const* argv) {
    m_args.assign(argv, argv + argc);
    if (!InitInstance()) return ExitInstance();
    MSG msg;
    // The loop ends when GetMessage returns zero or less.
    while (GetMessage(&msg) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return ExitInstance();
}
