/*
 * Registers the string, menu, accelerator, toolbar, dialog and cursor tables in turn.
 */
#include "res/resource_tables.h"
#include "res/resources.h"

void RegisterProgramResources() {
    RegisterStringTable();
    RegisterMenus();
    RegisterAccelerators();
    RegisterToolBars();
    RegisterDialogs();
    RegisterCursors();
}
