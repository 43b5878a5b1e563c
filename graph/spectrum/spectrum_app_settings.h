// The application's settings that the spectrum panes read (section "Param" of the ini file)
// and the application's time-sync relay and input-lock flags. The application sets them at start-up and when
// they change; the defaults are those of a missing ini entry. User-interface thread.
#pragma once

struct SpectrumAppSettings {
    double dcCutFc = 0.5;      // AkDCcutFc, Hz
    int dcCutOrder = 3;        // AkDCcutOrder
    int analysisFramePos = 1;  // AnalysisFramePos: 1 centres a frame on its time position
    int dbAdjustSelector = 0;  // dBadjustSelctor: non-zero takes the condition's dB reference
    int peakDetectCoef = 2;    // PeakDetectCoef: half width of the peak search
    int csvDecimalPoint = -1;  // CsvDecimalPoint: digits of CSV values, -1 for "%g"
    int timeSyncRelay = 0;     // set while a time-position notice is being relayed
    int inputLock = 0;         // set while the application takes no mouse input in the graphs
};

const SpectrumAppSettings& GetSpectrumAppSettings();
void SetSpectrumAppSettings(const SpectrumAppSettings& settings);
