// CVelmoraDlgAutoProxy: the object an automation client creates. It has no
// methods and no properties; while it lives the program is locked and the
// diary window's Close only hides the window.
#pragma once

#include "platform/shell/automation.h"

class CWorkDiary;

class CVelmoraDlgAutoProxy : public automation::CAutomationObject {
public:
    CVelmoraDlgAutoProxy();    // locks the program, links to the main window
    ~CVelmoraDlgAutoProxy() override;   // unlinks, unlocks

    CWorkDiary* m_pDialog = nullptr;   // null once the window object is gone
};
