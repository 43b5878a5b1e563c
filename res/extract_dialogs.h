// Templates and control ids of the extraction settings (387) with its peak (412) and frame
// (411) panels, the text table (184), the sound playback (178) and the environment settings
// (132) dialogs. Registered with the application's other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdExtractionDlg = 387;
// The two panels are templates in their own right, shown in the extraction dialog at the place
// that kIdExtractionPlace marks.
inline constexpr UINT kIdExtractionPeakPanel = 412;
inline constexpr UINT kIdExtractionFramePanel = 411;
inline constexpr UINT kIdTextTableDlg = 184;
inline constexpr UINT kIdSoundPlayDlg = 178;
inline constexpr UINT kIdEnvSettingsDlg = 132;

// Extraction settings and its panels.
inline constexpr int kIdExtractionKind = 2288;
inline constexpr int kIdExtractionPlace = 2480;
// Control ids need to be unique only within one dialog. This number returns as kIdEnvPeakCoef, and
// 1044 serves both kIdFramePanelCount and kIdEnvDcCutFc, so an id must be looked up in the window
// it belongs to.
inline constexpr int kIdPeakPanelCoef = 1681;
inline constexpr int kIdFramePanelLength = 1654;
inline constexpr int kIdFramePanelOverlap = 1651;
inline constexpr int kIdFramePanelCount = 1044;

// Text table.
inline constexpr int kIdTextTableList = 1069;

// Sound playback.
inline constexpr int kIdSoundMono = 1714;
// The playback ids are not in screen order: left is 1713, below both radio buttons, and right is
// 1476. Code must use the names and not step from one id to the next.
inline constexpr int kIdSoundStereo = 1715;
inline constexpr int kIdSoundLeft = 1713;
inline constexpr int kIdSoundRight = 1476;
inline constexpr int kIdSoundRepeat = 1888;
inline constexpr int kIdSoundPlay = 1474;
inline constexpr int kIdSoundStop = 1475;

// Environment settings.
inline constexpr int kIdEnvTemplatePath = 1000;
inline constexpr int kIdEnvDataPath = 1001;
inline constexpr int kIdEnvTemplateBrowse = 1002;
inline constexpr int kIdEnvDataBrowse = 1003;
inline constexpr int kIdEnvFolderFlag = 1004;
// The ids jump from 1456 to 1307, so the box for title i must be reached as kIdEnvMemoTitle[i],
// never as the first id plus i.
inline constexpr int kIdEnvMemoTitle[5] = {1455, 1456, 1307, 1308, 1309};
inline constexpr int kIdEnvBackColor = 1505;
inline constexpr int kIdEnvGridColor = 1506;
inline constexpr int kIdEnvPulseAddition = 1512;
inline constexpr int kIdEnvPulseTposZero = 1513;
inline constexpr int kIdEnvPeakCoef = 1681;
inline constexpr int kIdEnvDbSplit = 1733;
inline constexpr int kIdEnvCsvAxis3D = 1735;
inline constexpr int kIdEnvFramePos = 2790;
inline constexpr int kIdEnvMaxMin = 2344;
inline constexpr int kIdEnvXyLine = 1741;
inline constexpr int kIdEnvXyDots = 1742;
inline constexpr int kIdEnvXyDotSize = 1048;
inline constexpr int kIdEnvXyNoClear = 1744;
inline constexpr int kIdEnvDcCutFc = 1044;
inline constexpr int kIdEnvDcCutOrder = 1045;
inline constexpr int kIdEnvRmsCount = 2362;

const DlgTemplate* GetExtractDlgTemplates();
// Both the size of the array behind GetExtractDlgTemplates and the count for its registration.
inline constexpr int kExtractDlgTemplateCount = 6;
