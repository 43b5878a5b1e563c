// CFilterDlg (template 245 "フィルター設定"): one FILTER definition (FilterParams) with its
// frequency-response plot (filter_response.h). The calculation list opens it for FILTER lines,
// with the page's test condition (channels typed, rates from the condition); Data > ﾌｨﾙﾀｰ opens
// it on the open data (channels from a list, the rate of the chosen channel's data). OK ends
// only when the order, channel, cutoffs and result pass; the plot settings come back to the
// opener through `plotSettings`, which it copies back only after OK. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/special_params.h"
#include "condition/calc_dlg_helpers.h"
#include "condition/filter_response.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

struct AfterInfo;
struct LxMeasCond;
struct GxMeasCond;

constexpr UINT kFilterDlgId = 245;
constexpr int kFilterChannelList = 1043;
constexpr int kFilterChannelEdit = 1052;
constexpr int kFilterFsCombo = 1688;
constexpr int kFilterReverseCheck = 1888;
constexpr int kFilterTypeCombo = 1042;
constexpr int kFilterCutoffLabel = 2306;
constexpr int kFilterLowLabel = 1464;
constexpr int kFilterLowEdit = 1047;
constexpr int kFilterHighLabel = 1465;
constexpr int kFilterHighEdit = 1044;
constexpr int kFilterOrderLabel = 2325;
constexpr int kFilterOrderSlider = 1461;
constexpr int kFilterOrderEdit = 1045;
constexpr int kFilterSlowLabel = 2326;
constexpr int kFilterSteepLabel = 2327;
constexpr int kFilterGraphButton = 1070;
constexpr int kFilterPlotFrame = 1460;
constexpr int kFilterAxisLeft = 2304;
constexpr int kFilterAxisRight = 1691;
constexpr int kFilterAxisUnit = 1692;
constexpr int kFilterLevelUnit = 2305;
constexpr int kFilterXScaleCombo = 1891;
constexpr int kFilterDecadeSpin = 1078;
constexpr int kFilterNormalizedCheck = 2319;
constexpr int kFilterYScaleCombo = 1889;
constexpr int kFilterFloorCombo = 1890;
constexpr int kFilterResultCombo = 1046;
constexpr int kFilterNameEdit = 1466;
constexpr int kFilterUnitEdit = 1467;
constexpr int kFilterRemarksEdit = 1468;
constexpr int kFilterResultLabels[4] = {1469, 1470, 1471, 1472};
constexpr int kFilterFsFactorCheck = 2321;
constexpr int kFilterFsFactorLabel = 2307;

// The rate of a virtual channel that a RES_FREQ line of the list produces.
struct ResampledRate {
    std::int32_t channel = -1;
    double rate = 0.0;
};

class CFilterDlg;

// The plot area: draws the dialog's response plot and its label bands.
class CFilterPlotWnd : public CWnd {
public:
    explicit CFilterPlotWnd(CFilterDlg& owner) : owner_(owner) {}
    void OnDraw(CDC* dc) override;

private:
    CFilterDlg& owner_;
};

class CFilterDlg : public CDialog {
public:
    // okText replaces the OK caption when not empty; without result fields the result
    // channel's controls are hidden.
    CFilterDlg(std::string okText, bool withResultFields, CWnd* parent = nullptr);
    ~CFilterDlg() override;

    void SetParams(const FilterParams& params) { params_ = params; }
    void GetParams(FilterParams& params) const { params = params_; }
    void SetCondition(GxMeasCond* condition);
    void SetLxCondition(LxMeasCond* condition);
    void SetAfterInfo(AfterInfo* after) { after_ = after; }
    void SetResampledRates(const std::vector<ResampledRate>& rates) { rates_ = rates; }
    // The results a record without one must not be proposed (the open data's when not given).
    void SetTakenResults(std::vector<std::int32_t> taken) { proposal_.SetTaken(std::move(taken)); }

    // The opener's copy in before the run, read back after OK.
    FilterPlotSettings plotSettings;

    BOOL OnInitDialog() override;
    void OnOK() override;

    double GetChannelSamplingRate(std::int32_t id) const;
    bool ComputeResponse(double fs);
    // Draws plot and bands in dialog coordinates (the plot window shifts its DC).
    void DrawPlot(CDC& dc) const { DrawFilterResponse(dc, layout_, plotSettings, params_, response_); }
    const FilterPlotLayout& GetPlotLayout() const { return layout_; }
    const CFilterResponse& GetResponse() const { return response_; }
    CFilterPlotWnd& GetPlotWnd() { return plotWnd_; }

private:
    bool HasCondition() const { return condition_ != nullptr || lxCondition_ != nullptr; }
    void FillRateCombo();
    void ShowParams();
    // The checks of OK and "ｸﾞﾗﾌ"; false after showing the first failure.
    bool CheckFields();
    void ReadControls();
    void ReadPlotSettings();
    void UpdatePlotEnabling();
    void EnableCutoffs();
    void TakePlotLayout();
    void Redraw();
    double FsText() const;
    std::int32_t ShownSource() const;

    void OnGraph();
    void OnChannelChange();
    void OnTypeChange();
    void OnLevelAxisChange();
    void OnPlotSettingChange();
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void OnDecadeShift(NMHDR* header, LRESULT* result);

    std::string okText_;
    bool withResultFields_;
    FilterParams params_;
    int orderMirror_ = 3;
    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    AfterInfo* after_ = nullptr;
    std::vector<ResampledRate> rates_;
    ResultProposal proposal_;
    CFilterResponse response_;
    FilterPlotLayout layout_;
    CFilterPlotWnd plotWnd_;
};
