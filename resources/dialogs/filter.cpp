#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/skinned_template.h"
#include "resources/dialogs/templates.h"

// The filter dialog. The controls are listed in tab order; the labels sit
// among them but take no tab stop.
void RegisterFilterTemplate()
{
    DialogTemplate t = SkinnedDialogTemplate(398, 350);
    const DWORD picker = WS_TABSTOP | DTS_UPDOWN;
    // No WS_VSCROLL: the combo box here would give its field a scroll bar;
    // the dropped list shows one by itself when the items do not fit.
    const DWORD list = WS_TABSTOP | CBS_DROPDOWNLIST;
    const DWORD tick = WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD multi = WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

    t.Add(WC_STATIC, IDC_STATIC, u"From", SS_RIGHT, 60, 28, 28, 8);
    t.Add(WC_DATETIMEPICK, 1083, u"", picker, 94, 24, 145, 15);
    AddSkinTextButton(t, IDOK, u"OK", 109, 327);
    AddSkinTextButton(t, IDCANCEL, u"Cancel", 217, 327);
    t.Add(WC_COMBOBOX, 1073, u"", list, 282, 47, 92, 250).items = WeatherWords();
    t.Add(WC_STATIC, IDC_STATIC, u"From", SS_RIGHT, 60, 76, 28, 8);
    t.Add(WC_DATETIMEPICK, 1085, u"", picker, 94, 72, 145, 15);
    t.Add(WC_COMBOBOX, 1077, u"", list, 282, 95, 92, 250).items = ScheduleStates();
    t.Add(WC_BUTTON, 1075, u"Starting Time", tick, 10, 39, 68, 10);
    t.Add(WC_BUTTON, 1078, u"Expiring Time", tick, 10, 85, 68, 10);
    t.Add(WC_BUTTON, 1079, u"Weather", tick, 282, 27, 44, 10);
    t.Add(WC_BUTTON, 1080, u"Schedule", tick, 282, 75, 48, 10);
    t.Add(WC_BUTTON, 1081, u"Content", tick, 10, 154, 44, 10);
    t.Add(WC_BUTTON, 1082, u"Remark", tick, 10, 277, 40, 10);
    t.Add(WC_EDIT, 1009, u"", multi | ES_WANTRETURN, 10, 170, 378, 97);
    t.Add(WC_EDIT, 1010, u"", multi, 10, 290, 378, 31);
    t.Add(WC_STATIC, IDC_STATIC, u"To", SS_RIGHT, 60, 51, 28, 8);
    t.Add(WC_DATETIMEPICK, 1074, u"", picker, 94, 47, 145, 15);
    t.Add(WC_STATIC, IDC_STATIC, u"To", SS_RIGHT, 60, 99, 28, 8);
    t.Add(WC_DATETIMEPICK, 1084, u"", picker, 94, 95, 145, 15);
    AddSkinCloseBox(t, 398);
    t.Add(WC_BUTTON, 1086, u"Title", tick, 10, 121, 36, 10);
    t.Add(WC_EDIT, 1011, u"", WS_TABSTOP | WS_BORDER, 10, 134, 378, 15);
    RegisterDialogTemplate(372, t);
}
