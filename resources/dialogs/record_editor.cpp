#include "platform/controls/dlgtemplate.h"
#include "resources/dialogs/templates.h"

// FIXME: template 316 is not laid out yet; an empty dialog stands in.
void RegisterRecordEditorTemplate()
{
    DialogTemplate t;
    RegisterDialogTemplate(316, t);
}
