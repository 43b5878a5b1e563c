// The data manager of the current workspace, as the graphs read it (the monitoring state of an
// immediate redraw, the data length). The application sets it when the workspace changes;
// null until then. User-interface thread.
#pragma once

class CDataManager;

CDataManager* GetGraphDataManager();
// Returns the previous one.
CDataManager* SetGraphDataManager(CDataManager* manager);
// True while the data manager has its monitoring state bit; false without a data manager.
bool IsGraphMonitoring();
