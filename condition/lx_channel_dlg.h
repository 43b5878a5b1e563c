// CLxChannelDlg (template 201 "チャネル設定"): one or several channels of an LX condition: on/off,
// names, unit, decimals, the amplifier settings of the channel's amplifier kind or its tacho
// settings, engineering units, zero correction, dB calibration and the bar-graph alarm. Only the
// groups of the channel's layout class are shown, stacked on rows. OK writes straight into the
// channel and module records (the test-condition dialog's working copies); Cancel writes
// nothing. User-interface thread.
#pragma once

#include <vector>

#include "condition/calibration_dlgs.h"
#include "condition/channel_rows.h"
#include "data/condition/meas_cond.h"
#include "platform/gui/dialog.h"

constexpr UINT kLxChannelDlgId = 201;
constexpr int kChanOnCheck = 1045;
constexpr int kChanNameEdit = 1028;
constexpr int kChanSubNameEdit = 1030;
constexpr int kChanUnitEdit = 1029;
constexpr int kChanDecimalsCombo = 1313;
constexpr int kChanRangeCombo = 1037;
constexpr int kChanCountTypeEdit = 1317;
constexpr int kChanCouplingCombo = 1038;
constexpr int kChanPaCombo = 1039;
constexpr int kChanWeightingCombo = 1048;
constexpr int kChanLowpassCombo = 1049;
constexpr int kChanExcitationCombo = 1050;
constexpr int kChanGageEdit = 1051;
constexpr int kChanTachoModeCombo = 1046;
constexpr int kChanThresholdCombo = 1047;
constexpr int kChanEdgeCombo = 1478;
constexpr int kChanDividerEdit = 1314;
constexpr int kChanAverageEdit = 1315;
constexpr int kChanPulseEdit = 1316;
constexpr int kChanEuCheck = 1041;
constexpr int kChanCoefSourceCombo = 2284;
constexpr int kChanCoefEdit = 1312;
constexpr int kChanOffsetEdit = 1040;
constexpr int kChanZeroCheck = 1035;
constexpr int kChanDbCheck = 1036;
constexpr int kChanCalSplEdit = 1044;
constexpr int kChanZeroDbEdit = 1043;
constexpr int kChanAlarmCheck = 1042;
constexpr int kChanAlarmTypeCombo = 1476;
constexpr int kChanAlarmLevelEdit = 1477;
constexpr int kChanEuSetButton = 2630;
constexpr int kChanTedsButton = 2631;
constexpr int kChanDbSetButton = 2632;
// Labels, one per row of the label column.
constexpr int kChanOnLabel = 2601;
constexpr int kChanNameLabel = 2602;
constexpr int kChanSubNameLabel = 2603;
constexpr int kChanUnitLabel = 2604;
constexpr int kChanDecimalsLabel = 2605;
constexpr int kChanRangeLabel = 2606;
constexpr int kChanCouplingLabel = 2607;
constexpr int kChanPaLabel = 2608;
constexpr int kChanWeightingLabel = 2609;
constexpr int kChanLowpassLabel = 2610;
constexpr int kChanExcitationLabel = 2611;
constexpr int kChanGageLabel = 2612;
constexpr int kChanTachoModeLabel = 2613;
constexpr int kChanThresholdLabel = 2614;
constexpr int kChanDividerLabel = 2615;
constexpr int kChanAverageLabel = 2616;
constexpr int kChanPulseLabel = 2617;
constexpr int kChanCoefLabel = 2618;
constexpr int kChanOffsetLabel = 2619;
constexpr int kChanZeroLabel = 2620;
constexpr int kChanDbLabel = 2621;
constexpr int kChanCalSplLabel = 2622;
constexpr int kChanZeroDbLabel = 2623;
constexpr int kChanAlarmCaption = 2624;
constexpr int kChanAlarmBarCaption = 2625;
constexpr int kChanAlarmTypeLabel = 2626;
constexpr int kChanAlarmLevelLabel = 2627;

// The rows of the control groups of a layout class (-1 hidden; halves allowed).
struct LxChannelLayout {
    double on = -1, names = -1, decimals = -1, range = -1, coupling = -1, current = -1, weighting = -1;
    double lowpass = -1, excitation = -1, gauge = -1, tachoMode = -1, countType = -1, threshold = -1;
    double divider = -1, average = -1, pulse = -1, eu = -1, zero = -1, db = -1, alarmCaption = -1;
    double alarm = -1, buttons = -1;
};
// Class 0 DC, 1 PA, 2 output, 3 virtual, 4 mixed, 5 own-name module, 6 TACHO, 7 PA2, 8 strain;
// any other class shows only OK and Cancel.
LxChannelLayout LxChannelLayoutOf(int layoutClass);

class CLxChannelDlg : public CDialog {
public:
    explicit CLxChannelDlg(CWnd* parent = nullptr);

    void SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, const int* channelIds, int count);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Control reactions.
    void EnableEuControls();
    void EnableDbControls();
    void EnableAlarmControls();
    void OnCouplingChange();
    void OnExcitationChange();
    void OnTachoModeChange();
    void OnEuSet();
    void OnDbSet();
    void OnTedsRead();

    int GetLayoutClass() const;
    bool IsMixed() const { return mixed_; }
    int GetKind() const { return kind_; }

private:
    void LayoutControls();
    void FillRanges();
    void FillTachoRanges(int mode);
    void SetPulsesPerRevolution(int value);
    void UpdateEuCheckLabel();
    const char* StrainUnit() const;
    bool StoreChannels(bool names);
    bool ConfirmAcCoupling();
    LxModInfo* ModuleOfChannel(int channelId) const;
    void OnNumberKillFocus(UINT id);
    void OnCheckClick(UINT id);
    bool Refuse(int controlId) {
        failedControl_ = controlId;
        return false;
    }

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    std::vector<int> ids_;
    int kind_ = 0;
    bool mixed_ = false;
    int ampId_ = 0;
    int firstIndex_ = -1;
    ChannelCalInputs inputs_;
    int tachoMode_ = 0;
    int failedControl_ = 0;  // the field of the last refusal
};
