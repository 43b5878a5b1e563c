// Three pages of the FFT family of the graph settings dialog: display (ZY graph, graph type,
// frequency, amplitude and time axes, sync and fast-3D switches), plot (grid, trace line,
// 3D colour and angle) and cursor (eight frequency cursors, two time cursors, peak
// detection). They edit the dialog's working copy of a SpectrumGraphSettings record for the
// FFT-3D view (graphKind 2), the FFT-2D (5), colour contour (6), transfer function (7),
// coherence (8) and cross spectrum (9). A logarithmic axis must start above 0.
// User-interface thread only.
#pragma once

#include "graph/core/settings_page.h"
#include "graph/core/spectrum_graph_settings.h"
#include "manager/view_types.h"

constexpr UINT kFftCursorPageId = 154;
constexpr UINT kFftDisplayPageId = 155;
constexpr UINT kFftPlotPageId = 157;

// Display page controls.
constexpr int kFftZyGraphCombo = 1281;
constexpr int kFftTyGroupCombo = 1019;
constexpr int kFftGraphTypeCombo = 1541;
constexpr int kFftFreqScaleCombo = 1084;
constexpr int kFftAmpScaleCombo = 1085;
constexpr int kFftTimeDivCombo = 1086;
constexpr int kFftFreqDivCombo = 1087;
constexpr int kFftAmpDivCombo = 1088;
constexpr int kFftFreqPosEdit = 1089;
constexpr int kFftAmpPosEdit = 1090;
constexpr int kFftTimePosEdit = 1091;
constexpr int kFftTySyncCheck = 1457;
constexpr int kFftContourSyncCheck = 1458;
constexpr int kFftTimeBarCheck = 1459;
constexpr int kFftTrackingSyncCheck = 1460;
constexpr int kFftAutoScaleCheck = 1461;
constexpr int kFftFast3dCheck = 1793;
constexpr int kFftThinCombo = 1826;
// Plot page controls (the labels are ours).
constexpr int kFftGridCheck = 1092;
constexpr int kFftGridTopCheck = 1065;
constexpr int kFftTraceColor = 1159;
constexpr int kFftTraceStyle = 1093;
constexpr int kFftTraceWidth = 1094;
constexpr int kFftColour3dCheck = 1066;
constexpr int kFftAngleEdit = 1280;
constexpr int kFftTraceGroup = 1095;
constexpr int kFftTraceStyleLabel = 1096;
constexpr int kFftTraceWidthLabel = 1097;
constexpr int kFftAngleLabel = 1098;
// Cursor page controls: eight frequency rows, then the two time rows.
constexpr CursorRowIds kFftCursorRows[10] = {
    {1135, 1123, 1143, 1118, 1101, 1109, 1151}, {1136, 1128, 1144, 1119, 1102, 1110, 1152},
    {1137, 1129, 1145, 1120, 1103, 1111, 1153}, {1138, 1130, 1146, 1121, 1104, 1112, 1154},
    {1139, 1131, 1147, 1122, 1105, 1113, 1155}, {1140, 1132, 1148, 1124, 1106, 1114, 1156},
    {1141, 1133, 1149, 1125, 1107, 1115, 1157}, {1142, 1134, 1150, 1126, 1108, 1116, 1158},
    {1160, 1161, 1162, 1170, 1178, 1179, 1180}, {1079, 1024, 1163, 1171, 1027, 1028, 1020}};
constexpr int kFftCursorAlwaysCheck = 1069;
constexpr int kFftCursorSyncCheck = 2087;
constexpr int kFftPeakDetectCheck = 2088;
constexpr int kFftPeakOrderCombo = 2765;

// The refusal of a logarithmic axis that starts at 0 or below.
inline constexpr const char* kLogMinimumMessage = "最小値は0より大きい値を設定してください";

class CFftDisplayPage : public CSettingsPage {
public:
    CFftDisplayPage() : CSettingsPage(kFftDisplayPageId) {}
    void Setup(SpectrumGraphSettings* record, int graphKind, int monitoring);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool Validate(int* failedId, std::string* message) override;
    void Store() override;
    // The amplitude scales offered by graphKind and the record's unit, then the record's
    // scale, division and position.
    void RefreshAmplitudeAxis();

private:
    void FillScaleCombo(int id, bool linearOnly);
    // The division list of the scale in the combo; selects `data`, else the first item.
    void FillDivisions(int divisionId, bool logarithmic, bool amplitude, std::intptr_t data);
    bool SelectedScaleIsLog(int scaleId) const;
    void OnScaleChanged(bool amplitude);
    bool AmplitudeLinearOnly() const;

    SpectrumGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisFft2D;
    int monitoring_ = 0;
};

class CFftPlotPage : public CSettingsPage {
public:
    CFftPlotPage() : CSettingsPage(kFftPlotPageId) {}
    void Setup(SpectrumGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    SpectrumGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisFft2D;
};

class CFftCursorPage : public CSettingsPage {
public:
    CFftCursorPage() : CSettingsPage(kFftCursorPageId) {}
    void Setup(SpectrumGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    SettingsLine& Line(int row);

    SpectrumGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisFft2D;
};

class CGraphSettingsDlg;

// Gives the graph settings dialog the family's four pages (the three above and the analysis
// page) on a working copy of `record`, with the data manager's state bits 0x20 and 0x80 and
// the graph's parameter lock; nothing for a null record, so the dialog does not open.
void SetFftSettings(CGraphSettingsDlg& dialog, SpectrumGraphSettings* record, int graphKind, int initialTab,
                    int monitoring, int stateBit20, int parameterLock, int stateBit80);

// Makes the four pages' templates findable by the dialog.
void RegisterFftSettingsTemplates();

class GraphFamilyRegistry;
// The settings family of the spectrum record: its pages' templates and the set-up that gives the
// dialog the four pages. Every family whose kinds keep the spectrum record registers it (a
// second registration adds nothing).
void RegisterSpectrumSettings(GraphFamilyRegistry& registry);
