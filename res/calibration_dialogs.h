// Templates and control ids of the cursor calibration dialogs (engineering units 293, dB 294)
// of the cursor peak search (385) and of the averaging settings (224). Registered with the application's
// other templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdCursorEuCoefDlg = 293;
inline constexpr UINT kIdCursorDbCalDlg = 294;
inline constexpr UINT kIdCursorPeakDlg = 385;
inline constexpr UINT kIdAveragingDlg = 224;

// Engineering units.
inline constexpr int kIdEuMode = 1889;
inline constexpr int kIdEuUnit = 1048;
inline constexpr int kIdEuInput1 = 1046;
inline constexpr int kIdEuInput2 = 1047;
inline constexpr int kIdEuOutput1 = 1044;
inline constexpr int kIdEuOutput2 = 1045;
inline constexpr int kIdEuPen1 = 1919;
inline constexpr int kIdEuPen2 = 1922;

// dB calibration.
inline constexpr int kIdDbStandard = 2083;
inline constexpr int kIdDbValue = 1045;
inline constexpr int kIdDbValueKind = 2084;
inline constexpr int kIdDbCursor = 2081;
inline constexpr int kIdDbManual = 2082;
inline constexpr int kIdDbPen = 1925;
inline constexpr int kIdDbPosition = 1926;

// Cursor peak search.
inline constexpr int kIdPeakOrder = 1889;
inline constexpr int kIdPeakCoef = 1681;

// Averaging.
inline constexpr int kIdAvgDirection = 1652;
inline constexpr int kIdAvgMode = 1653;
inline constexpr int kIdAvgOverlap = 1651;
inline constexpr int kIdAvgFrames = 1044;
inline constexpr int kIdAvgFramesLabel = 1716;

const DlgTemplate* GetCalibrationDlgTemplates();
inline constexpr int kCalibrationDlgTemplateCount = 4;
