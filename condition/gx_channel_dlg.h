// CGxChannelDlg (template 138 "チャネル設定"): one or several channels of a RO-1 condition:
// on/off, names, unit, decimals, the range and the option rows of the channel's module type,
// a charge amplifier's sensor sensitivity, engineering units, zero correction, dB or piston-
// phone calibration and the alarm (a bit number for digital modules). The shown rows follow
// the module type, on the row layout the LX dialog uses. OK checks the module-specific numbers
// before writing anything into the working records; a channel switched off is forgotten by the
// triggers and groups. Cancel writes nothing. User-interface thread.
#pragma once

#include <vector>

#include "condition/channel_rows.h"
#include "condition/module_holder.h"
#include "data/condition/device_block.h"
#include "platform/gui/dialog.h"

constexpr UINT kGxChannelDlgId = 138;
// Controls of the RO-1 rows; the rows both families have use the LX dialog's ids.
constexpr int kGxChanMisc1Label = 2650;
constexpr int kGxChanMisc1Combo = 2651;
constexpr int kGxChanMisc2Label = 2652;
constexpr int kGxChanMisc2Combo = 2653;
constexpr int kGxChanMisc2Edit = 2654;
constexpr int kGxChanMisc3Label = 2655;
constexpr int kGxChanMisc3Combo = 2656;
constexpr int kGxChanMisc3Edit = 2657;
constexpr int kGxChanSensLabel = 2658;
constexpr int kGxChanSensEdit = 2659;
constexpr int kGxChanSensUnit = 2660;
constexpr int kGxChanPistonCombo = 2661;
constexpr int kGxChanBitLabel = 2662;
constexpr int kGxChanBitCombo = 2663;

// The rows of the control groups of a layout class (-1 hidden; halves allowed).
struct GxChannelLayout {
    double on = -1, names = -1, decimals = -1, range = -1, misc1 = -1, misc2 = -1, misc3 = -1;
    double sensitivity = -1, eu = -1, zero = -1, db = -1, alarmCaption = -1, alarm = -1, buttons = 0;
};
// The layout class of a module type code (-1: only OK and Cancel).
int GxChannelLayoutClassOf(int typeCode);
GxChannelLayout GxChannelLayoutOf(int layoutClass);
// The unit of a module type for the EU box and the EU sub-dialog ("" for none).
const char* GxModuleUnitOf(int typeCode);
// The highest FV divider the range at a list position allows.
int GxFvDividerLimit(int rangePosition);

class CGxChannelDlg : public CDialog {
public:
    explicit CGxChannelDlg(CWnd* parent = nullptr);

    void SetChannels(GxMeasCond* condition, AfterInfo* afterInfo, const int* channelIds, int count);
    BOOL OnInitDialog() override;
    void OnOK() override;

    void EnableEuControls();
    void EnableDbControls();
    void EnableAlarmControls();
    void OnRangeChange();
    void OnSupplyChange();
    void OnEuSet();
    void OnDbSet();

    int GetLayoutClass() const;
    bool IsMixed() const { return mixed_; }
    int GetKind() const { return kind_; }
    int GetTypeCode() const { return type_; }

private:
    void LayoutControls();
    void FillRanges(int selectData);
    void ApplySupplyRule();
    bool CheckModuleNumbers();
    bool StoreChannels(bool names);
    void ForgetChannel(int channelId);
    bool IsDigital() const;
    void OnNumberKillFocus(UINT id);
    void OnCheckClick(UINT id);
    bool Refuse(int controlId) {
        failedControl_ = controlId;
        return false;
    }

    GxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    std::vector<int> ids_;
    int kind_ = 0;
    bool mixed_ = false;
    int type_ = -1;
    int firstIndex_ = -1;
    int baseClock_ = 0;
    CModuleHolder holder_;
    ChannelCalInputs inputs_;
    int failedControl_ = 0;
};
