// The data manager of the current workspace, as the graphs read it (the monitoring state of an
// immediate redraw, the data length). The application sets it when the workspace changes;
// null until then. User-interface thread.
#pragma once

#include "platform/win_types.h"

class CAnalysisManager;
class CDataManager;

// The application's settings that the graphs of every family read (most from section "Param" of
// the ini file), and the application's time-sync relay and input-lock flags. The application
// hands them in after reading its settings file and when they change; the defaults are those of
// a missing ini entry.
struct GraphAppSettings {
    COLORREF graphBackColor = RGB(255, 255, 255);  // plot background
    COLORREF gridColor = RGB(128, 128, 128);
    int channelPeakHold = 0;   // not 0: the T-Y graphs show peak-hold marks on their scales
    double dcCutFc = 0.5;      // AkDCcutFc, Hz
    int dcCutOrder = 3;        // AkDCcutOrder
    int analysisFramePos = 1;  // AnalysisFramePos: 1 centres a frame on its time position
    int dbAdjustSelector = 0;  // dBadjustSelctor: non-zero takes the condition's dB reference
    int peakDetectCoef = 2;    // PeakDetectCoef: half width of the peak search
    int csvDecimalPoint = -1;  // CsvDecimalPoint: digits of CSV values, -1 for "%g"
    int csvAxis3D = 0;         // CSVaxis3D: not 0, a spectra-over-time matrix has a row per line
    int thinOutAnalysis = 0;   // ThinOutAnalysisFlag: exports of spectra over time may be thinned
    int csvSmoothingData = 1;  // CSVsmoothingDataFlag: the rpm-track panes read their smoothed curves
    int rtXYbufFlag = 0;       // RtXYbufFlag: not 0, the X-Y graphs plot dots, not lines
    int rtXYbufMarkSize = 0;   // RtXYbufMarkSize: the X-Y dots' size in device pixels
    int trackRevoMap = 1000;   // TrackRevo_map: moving-average width of a smoothed rotation
    int trackRevoVch = 100;    // TrackRevo_vch: virtual channel of the smoothed rotation, 0 none
    int rpmSmoothing = 1;      // RpmSmoothingFlag: the 3-D tracking views smooth their rotation
    int rpmSmoothingLog = 0;   // RPM_SMOOTHING_LOG given: the 3-D views log their rotation curve
    int rpmLogEvery = 1;       // RpmSmoothingLogThinningOutVal: a log line every that many points
    int timeSyncRelay = 0;     // set while a time-position notice is being relayed
    int inputLock = 0;         // set while the application takes no mouse input in the graphs
};
const GraphAppSettings& GetGraphAppSettings();
void SetGraphAppSettings(const GraphAppSettings& settings);

CDataManager* GetGraphDataManager();
// Returns the previous one.
CDataManager* SetGraphDataManager(CDataManager* manager);
// The tracking analyses of the current workspace; null until the application sets it.
CAnalysisManager* GetGraphAnalysisManager();
CAnalysisManager* SetGraphAnalysisManager(CAnalysisManager* manager);
// True while the data manager has its monitoring state bit; false without a data manager.
bool IsGraphMonitoring();
