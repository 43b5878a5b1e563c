// CFftAnalysisPage: the "FFTﾊﾟﾗﾒｰﾀ" page of the FFT family of the graph settings dialog. It
// edits the analysis fields of the working copy of a SpectrumGraphSettings record: channels,
// resolution, window and its coefficient, amplitude unit, weighting, overlap, density and the
// realtime averaging, with the locks of monitoring and of a running analysis. Values out of
// range are corrected where they are read; nothing is refused. User-interface thread only.
#pragma once

#include "graph/core/settings_page.h"
#include "graph/core/spectrum_graph_settings.h"
#include "manager/view_types.h"

constexpr UINT kFftAnalysisPageId = 156;

constexpr int kFftChannelCombo = 1039;
constexpr int kFftInputChannelCombo = 1046;
constexpr int kFftChannelLabel = 1545;
constexpr int kFftInputChannelLabel = 1544;
constexpr int kFftAcCheck = 1712;
constexpr int kFftInputAcCheck = 1713;
constexpr int kFftResolutionCombo = 1040;
constexpr int kFftFrameLengthText = 1539;
constexpr int kFftOverlapEdit = 1044;
constexpr int kFftWindowCombo = 1041;
constexpr int kFftCoefficientEdit = 1045;
constexpr int kFftCoefficientLabel = 2630;
constexpr int kFftCoefficientUnit = 1540;
constexpr int kFftUnitCombo = 1042;
constexpr int kFftRmsCheck = 1889;
constexpr int kFftWeightingCombo = 1043;
constexpr int kFftDensityCombo = 1047;
constexpr int kFftAveragingCheck = 1649;
constexpr int kFftDirectionCombo = 1652;
constexpr int kFftAveragingKindCombo = 1653;
constexpr int kFftAveragingCountEdit = 1650;

class CFftAnalysisPage : public CSettingsPage {
public:
    CFftAnalysisPage() : CSettingsPage(kFftAnalysisPageId) {}
    void Setup(SpectrumGraphSettings* record, int graphKind, int monitoring, int stateBit20,
               int parameterLock, int stateBit80);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    bool SingleChannel() const {
        return graphKind_ == kViewFft3D || graphKind_ == kAnalysisFft2D || graphKind_ == kAnalysisFftContour;
    }
    bool AveragingOffered() const { return graphKind_ != kViewFft3D && graphKind_ != kAnalysisFftContour; }
    void FillChannelCombo(int id);
    // The unit list for the density shown (or the record's); selects `unit`, else the first.
    void FillUnits(std::int32_t density, std::int32_t unit);
    std::int32_t SelectedUnit() const;  // without the rms tick
    void ShowFrameLength();
    // The coefficient read from its edit, corrected into (0, 100) and written back when it was.
    float ReadCoefficient();
    int ReadCount() const;
    void UpdateEnabling();
    void OnUnitChanged();

    SpectrumGraphSettings* record_ = nullptr;
    int graphKind_ = kAnalysisFft2D;
    int monitoring_ = 0;
    int stateBit20_ = 0;
    int parameterLock_ = 0;
    int stateBit80_ = 0;
};
