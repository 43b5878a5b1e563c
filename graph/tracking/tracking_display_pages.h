// The display, plot and cursor pages of the tracking family of the graph settings dialog. They
// edit the dialog's working copy of a TrackGraphSettings record and tell the graphs apart by
// graphKind: kGraphKindCrTrack3D, kGraphKindCbTrack3D, kGraphKindFreqTrack3D (20, 30, 40) the
// 3-D views, then the analysis types of the variant's panes (21..24 constant ratio, 31..34
// constant bandwidth, 41..43 frequency): the units are the group below. A logarithmic axis must
// start above 0.
// User-interface thread only.
#pragma once

#include "graph/core/graph_kinds.h"
#include "graph/core/settings_page.h"
#include "graph/tracking/track_graph_settings.h"
#include "manager/view_types.h"

constexpr UINT kTrackCursorPageId = 273;
constexpr UINT kTrackDisplayPageId = 274;
constexpr UINT kTrackAnalysisPageId = 275;
constexpr UINT kTrackPlotPageId = 276;
constexpr UINT kTrackAnalysisGraphPageId = 277;
constexpr UINT kTrackCampbellPageId = 283;

// Display page.
constexpr int kTrackGraphTypeCombo = 1541;
constexpr int kTrackNyquistCheck = 1459;
constexpr int kTrackTySyncCheck = 1457;
constexpr int kTrackContourSyncCheck = 1458;
constexpr int kTrackTrackingSyncCheck = 1460;
constexpr int kTrackXGroup = 1855;
constexpr int kTrackXScaleCombo = 1859;
constexpr int kTrackXDivCombo = 1777;
constexpr int kTrackXPosEdit = 1778;
constexpr int kTrackYGroup = 1884;
constexpr int kTrackYScaleCombo = 1085;
constexpr int kTrackYDivCombo = 1088;
constexpr int kTrackYPosEdit = 1090;
constexpr int kTrackZDivCombo = 1779;
constexpr int kTrackZPosEdit = 1780;
constexpr int kTrackAutoScaleCheck = 1461;
constexpr int kTrackRangeBarCheck = 1785;
constexpr int kTrackFast3dCheck = 1794;
constexpr int kTrackThinCombo = 1827;
// The captions the page moves or hides (the numbers are ours).
constexpr int kTrackXScaleLabel = 2601;
constexpr int kTrackXDivLabel = 2602;
constexpr int kTrackXPosLabel = 2603;
constexpr int kTrackZDivLabel = 2604;
constexpr int kTrackZPosLabel = 2605;

// Plot page.
constexpr int kTrackGridCheck = 1092;
constexpr int kTrackGridTopCheck = 1065;
constexpr int kTrackCircleCheck = 1096;
constexpr int kTrackZReverseCheck = 1888;
constexpr int kTrackSwapXZCheck = 1889;
constexpr int kTrackTraceGroup = 2000;
constexpr int kTrackTraceColor = 1159;
constexpr int kTrackTraceStyle = 1093;
constexpr int kTrackTraceWidth = 1094;
constexpr int kTrackColour3dCheck = 1066;
constexpr int kTrackAngleEdit = 1280;
constexpr int kTrackTraceStyleLabel = 2606;
constexpr int kTrackTraceWidthLabel = 2607;
constexpr int kTrackAngleLabel = 2608;

// Cursor page: eight order (or frequency) rows, then the two Z rows.
constexpr CursorRowIds kTrackCursorRows[10] = {
    {1135, 1123, 1143, 1118, 1101, 1109, 1151}, {1136, 1128, 1144, 1119, 1102, 1110, 1152},
    {1137, 1129, 1145, 1120, 1103, 1111, 1153}, {1138, 1130, 1146, 1121, 1104, 1112, 1154},
    {1139, 1131, 1147, 1122, 1105, 1113, 1155}, {1140, 1132, 1148, 1124, 1106, 1114, 1156},
    {1141, 1133, 1149, 1125, 1107, 1115, 1157}, {1142, 1134, 1150, 1126, 1108, 1116, 1158},
    {1160, 1161, 1162, 1170, 1178, 1179, 1180}, {1079, 1024, 1163, 1171, 1027, 1028, 1020}};
constexpr int kTrackCursorCaption = 1865;
constexpr int kTrackCursorAlwaysCheck = 1069;
constexpr int kTrackCursorSyncCheck = 2087;

// The refusal of a logarithmic axis that starts at 0 or below.
inline constexpr const char* kTrackLogMinimumMessage = "最小値は0より大きい値を設定してください";

// The groups of a variant's kinds.
inline constexpr int kTrackGroupView3D = 0;
inline constexpr int kTrackGroupSpectrum = 1;  // the 2-D order or frequency spectrum
inline constexpr int kTrackGroupRpm = 2;       // the rpm-track graph
inline constexpr int kTrackGroupContour = 3;
inline constexpr int kTrackGroupCampbell = 4;

// graphKind helpers shared by the pages.
int TrackGroupOf(int graphKind);
bool IsFrequencyTrackKind(int graphKind);

class CTrackingDisplayPage : public CSettingsPage {
public:
    CTrackingDisplayPage() : CSettingsPage(kTrackDisplayPageId) {}
    void Setup(TrackGraphSettings* record, int graphKind, int monitoring);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool Validate(int* failedId, std::string* message) override;
    void Store() override;
    // The amplitude scales the record's unit allows, then the record's scale, division and
    // position; after the analysis page was stored.
    void RefreshAmplitudeAxis();

private:
    bool XScaleOffered() const;
    void FillDivisions(int divisionId, bool logarithmic, bool amplitude, std::intptr_t data);
    bool SelectedScaleIsLog(int scaleId) const;
    void OnScaleChanged(bool amplitude);
    void MoveXRowIntoZColumns();

    TrackGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisCbTrack2D;
    int monitoring_ = 0;
};

class CTrackingPlotPage : public CSettingsPage {
public:
    CTrackingPlotPage() : CSettingsPage(kTrackPlotPageId) {}
    void Setup(TrackGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    TrackGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisCbTrack2D;
};

class CTrackingCursorPage : public CSettingsPage {
public:
    CTrackingCursorPage() : CSettingsPage(kTrackCursorPageId) {}
    void Setup(TrackGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    TrackLineStyle& Line(int row);

    TrackGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisCbTrack2D;
};

// Makes the six pages' templates findable by the dialog; the family does it when it registers.
void RegisterTrackingSettingsTemplates();
