// The settings dialogs of the special functions of calculation lines, one record each (the
// records of calc/special_params.h): differentiation (246 "微分設定"), integration (243
// "積分設定"), envelope (330 "エンベロープ設定"), and, with the test condition of the calling page
// for their channel lookup, phase correction (285 "位相補正設定"), rpm/frequency conversion (397),
// frequency resampling (400) and time average (399). The filter has its own dialog
// (filter_dlg.h). SetParams before and GetParams after the modal run copy the whole record; OK
// ends only when the dialog's checks pass. User-interface thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/special_params.h"
#include "condition/calc_dlg_helpers.h"

constexpr UINT kDiffDlgId = 246;
constexpr UINT kIntegralDlgId = 243;
constexpr UINT kEnvelopeDlgId = 330;
constexpr UINT kPhaseDlgId = 285;
constexpr UINT kRpmConvDlgId = 397;
constexpr UINT kTimeAvgDlgId = 399;
constexpr UINT kResFreqDlgId = 400;

// Controls, by dialog.
constexpr int kDiffSourceList = 1696, kDiffSourceEdit = 1697, kDiffMethod = 1698, kDiffTimeUnit = 1699;
constexpr ResultFieldIds kDiffResult{1700, 1701, 1702, 1703};
constexpr int kIntegralSourceList = 1692, kIntegralSourceEdit = 1687, kIntegralMethod = 1695,
              kIntegralCoefficient = 1048, kIntegralTimeUnit = 1694;
constexpr ResultFieldIds kIntegralResult{1683, 1684, 1685, 1686};
constexpr int kEnvelopeSourceList = 2106, kEnvelopeSourceEdit = 2092, kEnvelopeDirection = 2110,
              kEnvelopeMode = 1889, kEnvelopeRefList = 2108, kEnvelopeRefEdit = 2093, kEnvelopeWidth = 2101;
constexpr ResultFieldIds kEnvelopeResult{2102, 2103, 2104, 2105};
constexpr int kPhaseSourceEdit = 1044, kPhaseAngle = 1048, kPhasePulseEdit = 1052, kPhaseThreshold = 1886,
              kPhaseBit = 1887, kPhaseEdge = 1888, kPhasePulsesPerRev = 1889;
constexpr ResultFieldIds kPhaseResult{1890, 1891, 1892, 1893};
constexpr int kRpmMode = 1889, kRpmSourceList = 2311, kRpmSourceEdit = 2312, kRpmThreshold = 2314,
              kRpmEdge = 2316, kRpmPulsesPerRev = 2317, kRpmThresholdLabel = 2322, kRpmEdgeLabel = 2324;
constexpr ResultFieldIds kRpmResult{2307, 2308, 2309, 2310};
constexpr int kResFreqSourceList = 2337, kResFreqSourceEdit = 2338, kResFreqRate = 2339;
constexpr ResultFieldIds kResFreqResult{2340, 2341, 2342, 2343};
constexpr int kTimeAvgSourceList = 2328, kTimeAvgSourceEdit = 2329, kTimeAvgMode = 2335,
              kTimeAvgLength = 1044, kTimeAvgLengthLabel = 2336, kTimeAvgTimeUnit = 2330;
constexpr ResultFieldIds kTimeAvgResult{2331, 2332, 2333, 2334};

// A dialog over one parameter record; an empty okText keeps the template's OK caption.
template <class Params>
class CCalcParamDlg : public CDialog {
public:
    CCalcParamDlg(UINT templateId, std::string okText, CWnd* parent)
        : CDialog(templateId, parent), okText_(std::move(okText)) {}
    void SetParams(const Params& params) { params_ = params; }
    void GetParams(Params& params) const { params = params_; }
    // The results a record without one must not be proposed (the open data's when not given).
    void SetTakenResults(std::vector<std::int32_t> taken) { proposal_.SetTaken(std::move(taken)); }

protected:
    void ApplyOkText() {
        if (!okText_.empty()) SetDlgItemText(IDOK, okText_);
    }
    Params params_;
    std::string okText_;
    ResultProposal proposal_;
};

class CDiffDlg : public CCalcParamDlg<DiffParams> {
public:
    explicit CDiffDlg(bool typedChannels, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ChannelEntry source_;
};

class CIntegralDlg : public CCalcParamDlg<IntegralParams> {
public:
    CIntegralDlg(std::string okText, bool typedChannels, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ChannelEntry source_;
};

class CEnvelopeDlg : public CCalcParamDlg<EnvelopeParams> {
public:
    CEnvelopeDlg(std::string okText, bool typedChannels, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnModeChange();
    ChannelEntry source_;
    ChannelEntry reference_;
};

// The dialogs that look typed channels up in the calling page's test condition.
template <class Params>
class CLookupParamDlg : public CCalcParamDlg<Params> {
public:
    using CCalcParamDlg<Params>::CCalcParamDlg;
    void SetCondition(GxMeasCond* condition, AfterInfo* after, int mode) {
        lookup_.SetCondition(condition, after, mode);
    }
    void SetLxCondition(LxMeasCond* condition, AfterInfo* after, int mode) {
        lookup_.SetLxCondition(condition, after, mode);
    }

protected:
    CCalcChannelLookup lookup_;
};

class CPhaseDlg : public CLookupParamDlg<PhaseParams> {
public:
    explicit CPhaseDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Enables the pulse settings for the typed pulse channel.
    void OnPulseChannelChange();
};

class CRpmConvDlg : public CLookupParamDlg<RpmParams> {
public:
    explicit CRpmConvDlg(std::string okText, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ChannelEntry source_;
};

class CResFreqDlg : public CLookupParamDlg<ResFreqParams> {
public:
    explicit CResFreqDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ChannelEntry source_;
};

class CTimeAvgDlg : public CLookupParamDlg<TimeAvgParams> {
public:
    explicit CTimeAvgDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateLengthLabel();
    ChannelEntry source_;
};
