// The registration of each resource table (one source file each).
#pragma once

#include <iterator>

void RegisterStringTable();
void RegisterMenus();
void RegisterAccelerators();
void RegisterToolBars();
void RegisterDialogs();
void RegisterCursors();
