// The application object: one per program, made before start-up runs. The
// program's start-up hook is InitInstance; returning FALSE ends the program
// without a message loop of the application's own.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/win/wnd.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    // The platform's part: keeps the command line, calls InitInstance, and
    // (should it return TRUE) runs the message loop until the quit message.
    int Run(int argc, const char* const* argv);

    CWnd* m_pMainWnd = nullptr;
    std::vector<std::string> m_args;   // the program's name first
    // Off when an automation client started the program.
    bool m_bUserControl = true;
};

// The current application object; null outside its lifetime.
CWinApp* AfxGetApp();
