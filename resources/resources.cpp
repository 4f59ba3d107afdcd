/*
 * Registers the three dialog templates, then the skin's bitmap and cursor loaders.
 */
#include "resources/resources.h"

#include "resources/dialogs/templates.h"

void RegisterProgramResources()
{
    RegisterDiaryWindowTemplate();
    RegisterRecordEditorTemplate();
    RegisterFilterTemplate();
    RegisterSkinResources();
}
