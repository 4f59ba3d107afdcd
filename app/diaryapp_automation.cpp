// The application object's automation duties: the one object factory, its
// registration at start-up and its revocation at the end, and what happens
// when a client that started the program lets go.
#include "app/diaryapp.h"
#include "app/velmoraproxy.h"
#include "platform/win/user.h"

void CDiaryApp::RegisterAutomation() {
    automation::SetUserControl(m_bUserControl);
    automation::SetReleaseAllHandler([this] { OnAllObjectsReleased(); });
    if (!m_commandLine.automation) {
        automation::WriteServiceFile(automation::ServiceFilePath(), automation::OwnExecutable());
        return;
    }
    // Multiple instances: this copy serves one creation, the next client
    // starts a further copy.
    m_factory = std::make_unique<automation::CAutomationServer>(
        [] { return std::make_unique<CVelmoraDlgAutoProxy>(); }, true);
    m_factory->RegisterRunning(GetBackend());
}

void CDiaryApp::RevokeAutomation() {
    if (m_factory) m_factory->Revoke();
    m_factory.reset();
    automation::SetReleaseAllHandler(nullptr);
}

// The program is the user's from now on; its window closes unless a modal
// dialog (the record editor, the filter) has disabled it.
void CDiaryApp::OnAllObjectsReleased() {
    m_bUserControl = true;
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && m_pMainWnd->IsWindowEnabled()) m_pMainWnd->DestroyWindow();
}
