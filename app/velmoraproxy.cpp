#include "app/velmoraproxy.h"

#include "app/winapp.h"
#include "diary/workdiary.h"

CVelmoraDlgAutoProxy::CVelmoraDlgAutoProxy() {
    automation::LockApp();
    // Objects are only created once start-up has made the diary window the
    // main window; the link holds while both live.
    m_pDialog = AfxGetApp() ? dynamic_cast<CWorkDiary*>(AfxGetApp()->m_pMainWnd) : nullptr;
    if (m_pDialog) m_pDialog->m_pProxyLink = this;
}

CVelmoraDlgAutoProxy::~CVelmoraDlgAutoProxy() {
    CWorkDiary* dialog = m_pDialog;
    if (dialog) dialog->m_pProxyLink = nullptr;
    automation::UnlockApp();
    // The user closed the window while a client held it; the client has let
    // go of a program that is the user's. A hidden window nobody can reach
    // any more would keep it running unseen: end it as the Close meant.
    if (dialog && automation::LockCount() == 0 && dialog->GetSafeHwnd() && !dialog->IsWindowVisible() &&
        dialog->IsWindowEnabled())
        dialog->EndDialog(IDCANCEL);
}
