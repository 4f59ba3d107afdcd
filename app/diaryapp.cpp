#include "app/diaryapp.h"

#include <vector>

#include "app/appdir.h"
#include "diary/workdiary.h"
#include "platform/controls/dialog.h"

BOOL CDiaryApp::InitInstance() {
    std::vector<const char*> argv;
    for (const std::string& a : m_args) argv.push_back(a.c_str());
    m_commandLine = ParseCommandLine(int(argv.size()), argv.data());
    m_bUserControl = !m_commandLine.automation;
    RegisterAutomation();

    m_strAppDir = AppDirFromExePath(ExecutablePath());
    m_strHelpFile = HelpFileFor(m_strAppDir);
    m_strDataDir = ResolveDataDir(m_strAppDir, m_commandLine.dataDir);

    CWorkDiary diary(m_strDataDir, m_strHelpFile);
    SetDialogBkColor(kDialogBackground, kDialogText);
    m_pMainWnd = &diary;
    diary.DoModal();
    m_pMainWnd = nullptr;
    RevokeAutomation();
    return FALSE;
}
