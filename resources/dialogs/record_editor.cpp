#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/skinned_template.h"
#include "resources/dialogs/templates.h"

// The record editor. The controls are listed in tab order; the labels sit
// among them but take no tab stop.
void RegisterRecordEditorTemplate()
{
    DialogTemplate t = SkinnedDialogTemplate(392, 354);
    const DWORD label = SS_RIGHT;
    const DWORD picker = WS_TABSTOP | DTS_UPDOWN | DTS_RIGHTALIGN;
    // No WS_VSCROLL: the combo box here would give its field a scroll bar;
    // the dropped list shows one by itself when the items do not fit.
    const DWORD list = WS_TABSTOP | CBS_DROPDOWNLIST;
    const DWORD multi = WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

    t.Add(WC_STATIC, IDC_STATIC, u"Starting Time", label, 7, 31, 66, 8);
    t.Add(WC_DATETIMEPICK, 1072, u"", picker, 78, 27, 145, 15);
    AddSkinTextButton(t, IDOK, u"OK", 131, 333);
    AddSkinTextButton(t, IDCANCEL, u"Cancel", 232, 333);
    t.Add(WC_STATIC, IDC_STATIC, u"Content", SS_LEFT, 18, 103, 29, 8);
    t.Add(WC_EDIT, 1009, u"", multi | ES_WANTRETURN, 7, 118, 378, 149);
    t.Add(WC_STATIC, IDC_STATIC, u"Remark", SS_LEFT, 18, 275, 25, 8);
    t.Add(WC_EDIT, 1010, u"", multi, 7, 288, 378, 34);
    t.Add(WC_STATIC, IDC_STATIC, u"Weather", label, 223, 30, 41, 8);
    t.Add(WC_COMBOBOX, 1073, u"", list, 270, 27, 92, 250).items = WeatherWords();
    t.Add(WC_STATIC, IDC_STATIC, u"Expiring Time", label, 7, 52, 66, 8);
    t.Add(WC_DATETIMEPICK, 1076, u"", picker, 78, 48, 145, 15);
    t.Add(WC_STATIC, IDC_STATIC, u"Schedule", label, 223, 51, 41, 8);
    t.Add(WC_COMBOBOX, 1077, u"", list, 270, 48, 92, 250).items = ScheduleStates();
    AddSkinCloseBox(t, 392);
    t.Add(WC_STATIC, IDC_STATIC, u"Title", SS_LEFT, 18, 76, 21, 8);
    t.Add(WC_EDIT, 1011, u"", WS_TABSTOP | WS_BORDER, 7, 87, 378, 14);
    RegisterDialogTemplate(316, t);
}
