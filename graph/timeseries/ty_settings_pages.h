// The three pages of the T-Y family of the graph settings dialog: display (group, ⊿Y
// reference, time axis, FFT frame count, sync switches), plot (grid, tacho pulses, the group
// dialog) and cursor (two cursor rows, cursor sync). They edit the dialog's working copy of a
// TyGraphSettings record for the main T-Y view (graphKind 0), the T-Y pane (3) or the X-Y
// pane (4); the display page also writes the group's ⊿Y entry straight into the condition.
// User-interface thread only.
#pragma once

#include "graph/core/settings_page.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "manager/view_types.h"

constexpr UINT kTyCursorPageId = 159;
constexpr UINT kTyDisplayPageId = 160;
constexpr UINT kTyPlotPageId = 161;

// Display page controls.
constexpr int kTyGroupCombo = 1019;
constexpr int kTyViewStartEdit = 1020;
constexpr int kTyFrameCountCombo = 1021;
constexpr int kTyDivisionCombo = 1023;
constexpr int kTyFftSyncCheck = 1064;
constexpr int kTyTySyncCheck = 1457;
constexpr int kTyContourSyncCheck = 1458;
constexpr int kTyRangeBarCheck = 1459;
constexpr int kTyTrackingSyncCheck = 1460;
constexpr int kTyDeltaYCombo = 1889;
// Plot page controls.
constexpr int kTyGridCheck = 1075;
constexpr int kTyTachoCheck = 1076;
constexpr int kTyGroupButton = 1078;
// Cursor page controls.
constexpr CursorRowIds kTyCursorRows[2] = {{1160, 1161, 1162, 1170, 1178, 1179, 1180},
                                           {1079, 1024, 1163, 1171, 1027, 1028, 1020}};
constexpr int kTyCursorSyncCheck = 2087;
constexpr int kTyCursorLabelCheck = 1888;

class CTyDisplayPage : public CSettingsPage {
public:
    CTyDisplayPage() : CSettingsPage(kTyDisplayPageId) {}
    void Setup(TyGraphSettings* record, int graphKind, int monitoring);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    bool IsXy() const { return graphKind_ == kAnalysisXy; }
    // The ⊿Y entry of group `index`; false when it names no group.
    bool GetDeltaY(int index, std::int32_t* value) const;
    void SetDeltaY(int index, std::int32_t value);
    void FillDeltaYCombo();
    void FollowFftSync();

    TyGraphSettings* record_ = nullptr;
    int graphKind_ = kViewMainTy;
    int monitoring_ = 0;
};

class CTyPlotPage : public CSettingsPage {
public:
    CTyPlotPage() : CSettingsPage(kTyPlotPageId) {}
    void Setup(TyGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;
    void UpdateGroupButton();

private:
    void OpenGroupDialog();

    TyGraphSettings* record_ = nullptr;
    int graphKind_ = kViewMainTy;
    bool tachoShown_ = false;
};

class CTyCursorPage : public CSettingsPage {
public:
    CTyCursorPage() : CSettingsPage(kTyCursorPageId) {}
    void Setup(TyGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    TyGraphSettings* record_ = nullptr;
    int graphKind_ = kViewMainTy;
};

class CGraphSettingsDlg;

// Gives the graph settings dialog the three pages on a working copy of `record` (nothing for a
// null record, so the dialog does not open).
void SetTySettings(CGraphSettingsDlg& dialog, TyGraphSettings* record, int graphKind, int initialTab,
                   int monitoring);

// Makes the three pages' templates findable by the dialog; the family does it when it registers.
void RegisterTySettingsTemplates();
