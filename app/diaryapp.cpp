#include "app/diaryapp.h"

#include <vector>

#include "app/appdir.h"
#include "diary/workdiary.h"
#include "platform/controls/dialog.h"

// FIXME: the automation server's steps (its initialisation, the factories'
// registration as running or the refresh of their registration) come with the
// automation work; the switches that choose between them are parsed already.
BOOL CDiaryApp::InitInstance() {
    std::vector<const char*> argv;
    for (const std::string& a : m_args) argv.push_back(a.c_str());
    m_commandLine = ParseCommandLine(int(argv.size()), argv.data());
    m_bUserControl = !m_commandLine.automation;

    m_strAppDir = AppDirFromExePath(ExecutablePath());
    m_strHelpFile = HelpFileFor(m_strAppDir);
    m_strDataDir = ResolveDataDir(m_strAppDir, m_commandLine.dataDir);

    CWorkDiary diary(m_strDataDir, m_strHelpFile);
    SetDialogBkColor(kDialogBackground, kDialogText);
    m_pMainWnd = &diary;
    diary.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
