// The analysis-parameter page of the tracking family ("解析ﾊﾟﾗﾒｰﾀ"): analysed channel, order and
// FFT resolution, analysis range, window, amplitude unit and weighting, and the rotation source.
// It edits the dialog's working copy of a TrackGraphSettings record; the graphs turn the fields
// into their analysis conditions themselves. Rotation source units as the record means them:
// 0 pulses, 1 a signal in Hz, 2 a signal in rpm, 3 tacho pulses. User-interface thread only.
#pragma once

#include "graph/core/settings_page.h"
#include "graph/tracking/track_graph_settings.h"
#include "graph/tracking/tracking_display_pages.h"

constexpr int kTrackChannelCombo = 1769;
constexpr int kTrackAcCheck = 1782;
constexpr int kTrackMaxOrderCombo = 1051;
constexpr int kTrackOrderResCombo = 1052;
constexpr int kTrackRotationUnitCombo = 1047;
constexpr int kTrackRangeStartEdit = 1048;
constexpr int kTrackRangeEndEdit = 1049;
constexpr int kTrackRangeStepEdit = 1050;
constexpr int kTrackFftLinesCombo = 1783;
constexpr int kTrackFrameLengthText = 1784;
constexpr int kTrackWindowCombo = 1771;
constexpr int kTrackCoefficientEdit = 1772;
constexpr int kTrackCoefficientUnit = 1775;
constexpr int kTrackCoefficientLabel = 2630;
constexpr int kTrackAmplitudeCombo = 1773;
constexpr int kTrackRmsCheck = 2091;
constexpr int kTrackWeightingCombo = 1774;
constexpr int kTrackRotationGroup = 1853;
constexpr int kTrackRotationChannelCombo = 1776;
constexpr int kTrackSourceUnitCombo = 1053;
constexpr int kTrackThresholdEdit = 1767;
constexpr int kTrackBitCombo = 1766;
constexpr int kTrackEdgeCombo = 1765;
constexpr int kTrackPulsesEdit = 1768;
constexpr int kTrackSmoothingCheck = 1864;
constexpr int kTrackFunctionButton = 1070;
// Captions the page hides or moves.
constexpr int kTrackMaxOrderLabel = 2620;
constexpr int kTrackOrderResLabel = 2621;
constexpr int kTrackFftLinesLabel = 2622;
constexpr int kTrackFrameLengthLabel = 2623;
constexpr int kTrackRotationLabels[6] = {1846, 1847, 1848, 1849, 1850, 1851};

// The refusals of fields the graphs would divide by (shown before anything is stored).
inline constexpr const char* kTrackRangeStepMessage = "間隔は0以外の値を設定してください";
inline constexpr const char* kTrackPulsesMessage = "ﾊﾟﾙｽ/回転は0より大きい値を設定してください";

class CTrackingAnalysisPage : public CSettingsPage {
public:
    CTrackingAnalysisPage() : CSettingsPage(kTrackAnalysisPageId) {}
    void Setup(TrackGraphSettings* record, int graphKind, int monitoring, int parameterLock);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool Validate(int* failedId, std::string* message) override;
    void Store() override;

    // In combos 1776 and 1773: the first item whose data is `value`, else item 0; the combo's
    // answer to the selection.
    int SelectComboByData(std::intptr_t value);
    int SelectComboByData2(std::intptr_t value);

private:
    bool ConstantRatio() const {
        return graphKind_ >= kGraphKindCrTrack3D && graphKind_ <= kAnalysisCrTrackCampbell;
    }
    void FillAnalysisChannels();
    void FillRotationChannels();
    // The rotation channel's kind decides the edges and units offered and what can be edited;
    // `initial` keeps the record's unit, else the one selected before.
    void OnRotationChange(bool initial);
    void FillEdgeTypes(bool digital);
    void FillRotationUnits(bool analog, bool tacho, bool noPulses, std::intptr_t unit);
    void ShowFrameLength();
    void OnWindowChanged();
    void OnAmplitudeChanged();
    float StoreCoefficient();

    TrackGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisCbTrack2D;
    int monitoring_ = 0;
    int parameterLock_ = 0;
};
