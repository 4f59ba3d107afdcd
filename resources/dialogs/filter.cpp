#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/templates.h"

// FIXME: template 372 is not laid out yet; an empty dialog stands in.
void RegisterFilterTemplate()
{
    DialogTemplate t;
    RegisterDialogTemplate(372, t);
}
