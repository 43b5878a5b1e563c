// The templates and control ids of the correlation panes' settings pages, shared by the
// templates and the pages.
#pragma once

#include "graph/core/settings_page.h"
#include "platform/win_types.h"

// Each page id is used twice: the page class hands it to CSettingsPage in its constructor, and the
// template table builds a layout under the same number. Change it here only, so that both sides
// stay in step.
constexpr UINT kCorrCursorPageId = 486;
constexpr UINT kCorrDisplayPageId = 487;
constexpr UINT kCorrAnalysisPageId = 488;
constexpr UINT kCorrPlotPageId = 489;

// Display page.
constexpr int kCorrTySyncCheck = 1457;
constexpr int kCorrContourSyncCheck = 1458;
constexpr int kCorrRangeBarCheck = 1459;
constexpr int kCorrTrackingSyncCheck = 1460;
constexpr int kCorrAutoScaleCheck = 1461;
constexpr int kCorrTimeDivCombo = 1087;
constexpr int kCorrCorrDivCombo = 1088;
constexpr int kCorrTimePosEdit = 1089;
constexpr int kCorrCorrPosEdit = 1090;
constexpr int kCorrAnalysisPosEdit = 1091;
// Plot page.
constexpr int kCorrGridCheck = 1092;
constexpr int kCorrTraceStyle = 1093;
constexpr int kCorrTraceWidth = 1094;
constexpr int kCorrTraceColor = 1159;
// Cursor page.
constexpr CursorRowIds kCorrCursorRows[8] = {
    {1135, 1123, 1143, 1118, 1101, 1109, 1151}, {1136, 1128, 1144, 1119, 1102, 1110, 1152},
    {1137, 1129, 1145, 1120, 1103, 1111, 1153}, {1138, 1130, 1146, 1121, 1104, 1112, 1154},
    {1139, 1131, 1147, 1122, 1105, 1113, 1155}, {1140, 1132, 1148, 1124, 1106, 1114, 1156},
    {1141, 1133, 1149, 1125, 1107, 1115, 1157}, {1142, 1134, 1150, 1126, 1108, 1116, 1158}};
// One switch for the whole page, which is why it stands apart from the eight rows above.
constexpr int kCorrCursorSyncCheck = 2087;
// Analysis page.
constexpr int kCorrChannelACombo = 1039;
constexpr int kCorrChannelBCombo = 1046;
// The two channel captions have ids, unlike the analysis page's other texts, because the page
// rewrites caption A and hides caption B for an auto-correlation pane. Their numbers run against
// the order: A is 1545 and B is 1544.
constexpr int kCorrChannelALabel = 1545;
constexpr int kCorrChannelBLabel = 1544;
constexpr int kCorrFrameLengthCombo = 1040;
constexpr int kCorrOverlapEdit = 1044;
constexpr int kCorrAveragingCheck = 1649;
constexpr int kCorrDirectionCombo = 1652;
constexpr int kCorrAveragingKindCombo = 1653;
constexpr int kCorrAveragingCountEdit = 1650;
