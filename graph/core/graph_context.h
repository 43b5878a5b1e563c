// The data manager of the current workspace, as the graphs read it (the monitoring state of an
// immediate redraw, the data length). The application sets it when the workspace changes;
// null until then. User-interface thread.
#pragma once

#include "platform/win_types.h"

class CDataManager;

// The application's settings that the graphs draw with; the application hands them in after
// reading its settings file. The defaults hold until then.
struct GraphAppSettings {
    COLORREF graphBackColor = RGB(255, 255, 255);  // plot background
    COLORREF gridColor = RGB(128, 128, 128);
    int channelPeakHold = 0;  // not 0: the T-Y graphs show peak-hold marks on their scales
};
const GraphAppSettings& GetGraphAppSettings();
void SetGraphAppSettings(const GraphAppSettings& settings);

CDataManager* GetGraphDataManager();
// Returns the previous one.
CDataManager* SetGraphDataManager(CDataManager* manager);
// True while the data manager has its monitoring state bit; false without a data manager.
bool IsGraphMonitoring();
