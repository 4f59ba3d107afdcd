#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/templates.h"

// FIXME: template 315 is not laid out yet; an empty dialog stands in.
void RegisterDiaryWindowTemplate()
{
    DialogTemplate t;
    RegisterDialogTemplate(315, t);
}
