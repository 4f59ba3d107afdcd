// CDiaryApp: the diary program's application object. Start-up records where
// the program and its data live, sets the dialog colours and runs the diary
// window modally; when that window ends, the program ends.
#pragma once

#include "app/cmdline.h"
#include "app/winapp.h"
#include "platform/base/text.h"

class CDiaryApp : public CWinApp {
public:
    BOOL InitInstance() override;

    // The executable's directory, ending with '/'; empty when its path holds none.
    CString m_strAppDir;
    // m_strAppDir + "Norvello.chm".
    CString m_strHelpFile;
    // Where "Diary.tmp" and "DiaryColor.tmp" live (see app/appdir.h).
    CString m_strDataDir;
    DiaryCommandLine m_commandLine;
};

// The diary window's background behind its controls, and their text.
constexpr COLORREF kDialogBackground = RGB(204, 235, 255);
constexpr COLORREF kDialogText = RGB(0, 0, 0);
