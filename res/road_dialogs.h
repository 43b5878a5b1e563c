// Templates and control ids of the main road's dialogs: the condition list (149), the monitor
// start (151), the test code (162) and the start wait (166). Registered with the application's
// other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdConditionListDlg = 149;
inline constexpr UINT kIdMonitorStartDlg = 151;
inline constexpr UINT kIdTestCodeDlg = 162;
inline constexpr UINT kIdStartWaitDlg = 166;

// Condition list.
inline constexpr int kIdCondListList = 1284;
inline constexpr int kIdCondListFolder = 1285;
inline constexpr int kIdCondListBrowse = 1286;
inline constexpr int kIdCondListNew = 1073;
inline constexpr int kIdCondListEdit = 1074;
inline constexpr int kIdCondListCopy = 1075;
inline constexpr int kIdCondListDelete = 1077;
inline constexpr int kIdCondListImportDove = 1076;
inline constexpr int kIdCondListImport = 1079;

// Monitor start.
inline constexpr int kIdMonitorTestCode = 1057;
inline constexpr int kIdMonitorDelay = 1044;
inline constexpr int kIdMonitorDbButton = 1071;
inline constexpr int kIdMonitorAutoRange = 1072;
inline constexpr int kIdMonitorMemo = 1030;

// Test code (the forbidden-character note is shared with the monitor start).
inline constexpr int kIdTestCodeLabel = 1288;
inline constexpr int kIdTestCodeEdit = 1287;
inline constexpr int kIdTestCodeNote = 1289;
inline constexpr int kIdTestCodeModuleRebuild = 1888;

// Start wait.
inline constexpr int kIdStartWaitStart = 1435;
inline constexpr int kIdStartWaitNow = 1436;

const DlgTemplate* GetRoadDlgTemplates();
inline constexpr int kRoadDlgTemplateCount = 4;
