#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/skinned_template.h"
#include "resources/dialogs/templates.h"

// The diary window: a caption-less skinned dialog with the grid's placeholder,
// the command buttons and the four state-colour pickers. Controls are listed in
// tab order; the close and help boxes are moved to the top right corner when
// the window lays itself out.
void RegisterDiaryWindowTemplate()
{
    constexpr DWORD kButton = BS_OWNERDRAW | WS_TABSTOP;
    DialogTemplate t = SkinnedDialogTemplate(611, 406);
    t.Add(WC_BUTTON, 1066, u"New", kButton, 283, 387, 50, 14);
    AddSkinCloseBox(t, 611);
    t.Add(WC_STATIC, 1069, u"GridCtrl", SS_LEFT, 4, 17, 603, 359);
    t.Add(WC_BUTTON, 1067, u"Modify", kButton, 337, 387, 50, 14);
    t.Add(WC_BUTTON, 1070, u"Delete", kButton, 445, 387, 50, 14);
    t.Add(WC_BUTTON, 1071, u"Select", kButton, 391, 387, 50, 14);
    t.Add(WC_BUTTON, 1074, u"on Schedule", kButton, 7, 387, 50, 14);
    t.Add(WC_BUTTON, 1075, u"behind Schedule", kButton, 56, 387, 73, 14);
    t.Add(WC_BUTTON, 1076, u"ahead of Schedule", kButton, 129, 387, 77, 14);
    t.Add(WC_BUTTON, 1077, u"Cancellation", kButton, 206, 387, 60, 14);
    t.Add(WC_BUTTON, 1044, u"Close", kButton, 553, 387, 50, 14);
    t.Add(WC_BUTTON, 1072, u"Show All", kButton, 499, 387, 50, 14);
    t.Add(WC_BUTTON, 1065, u"Help", kButton, 583, 0, 11, 14);
    RegisterDialogTemplate(315, t);
}
