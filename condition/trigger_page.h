// CTriggerPage<Condition>: trigger mode, ON and OFF triggers, pre-, post- and OFF-wait times,
// the longest trigger time and split saving of a condition; the tab "ﾄﾘｶﾞ" of the test-condition
// dialog (the condition's own fields) and the body of CTriggerDlg (template 212 "トリガ設定", the
// after-information's fields, for splitting recorded data). One code over both record layouts:
// CLxTriggerPage (template 197) on LX conditions, CGxTriggerPage (template 140, with a bit combo
// per row) on RO-1 ones, where a row on a digital channel triggers on one of its bits.
// The page writes only in ValidateAndStore. User-interface thread.
#pragma once

#include <memory>
#include <string>

#include "condition/cond_record_layout.h"
#include "condition/condition_page.h"

constexpr UINT kLxTriggerDlgId = 212;
constexpr int kTrigModeCombo = 1018;
constexpr int kTrigOnCombination = 1315;
constexpr int kTrigOffCombination = 1350;
// Rows 0 to 2 are the ON trigger, 3 to 5 the OFF trigger.
constexpr int kTrigChannelCombos[6] = {1316, 1320, 1324, 1328, 1332, 1336};
constexpr int kTrigLevelEdits[6] = {1317, 1321, 1325, 1329, 1333, 1337};
constexpr int kTrigTypeCombos[6] = {1319, 1323, 1327, 1331, 1335, 1339};
// RO-1 template only: the bit of a digital channel.
constexpr int kTrigBitCombos[6] = {1318, 1322, 1326, 1330, 1334, 1338};
constexpr int kTrigPreEdit = 1340;
constexpr int kTrigPostEdit = 1341;
constexpr int kTrigHoursEdit = 1012;
constexpr int kTrigMinutesEdit = 1013;
constexpr int kTrigSecondsEdit = 1016;
constexpr int kTrigOffWaitEdit = 1342;
constexpr int kTrigUndetectedEdit = 1343;
constexpr int kTrigSplitCheck = 1492;
constexpr int kTrigIntervalEdit = 1493;
constexpr int kTrigSaveTimeEdit = 1494;
constexpr int kTrigCountCheck = 1495;
constexpr int kTrigCountEdit = 1496;
constexpr int kTrigContinuousCheck = 1888;
// The longest pre- and post-trigger times: the ring buffer keeps 5 s of history.
constexpr int kMaxTriggerMsec = 5000;

template <class Condition>
class CTriggerPage : public CConditionPage {
public:
    using Layout = CondRecordLayout<Condition>;
    CTriggerPage();

    // useAfterInfo 0 edits the condition's fields, 1 the after-information's; modeMask offers
    // the modes of its bits (0 manual, 1 one shot, 2 repeat, 3 time).
    void SetContext(int useAfterInfo, Condition* condition, AfterInfo* afterInfo, int modeMask);
    BOOL OnInitDialog() override;
    void LoadFromCondition();
    bool ValidateAndStore();
    void Refresh() override { LoadFromCondition(); }
    bool Store() override { return ValidateAndStore(); }

    void UpdateModeControls();

    // Row kinds: no channel, analog, a bit of a digital channel.
    enum RowKindCode { kRowNone = 0, kRowAnalog = 1, kRowDigital = 2 };

private:
    void FillChannels(int row, int channel);
    void ShowRow(int row, int kind, double level, int type, int bit);
    void ApplyCombination(int firstRow);
    int RowKind(int row) const;
    void OnChannelChange(UINT id);
    void OnCombinationChange(UINT id);
    void OnModeChange();
    void OnSplitClick();
    void OnLevelKillFocus(UINT id);
    void OnIntegerKillFocus(UINT id);
    bool RequiresTrigger(int mode) const;

    int useAfterInfo_ = 0;
    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    int modeMask_ = 15;
};

template <class Condition>
class CTriggerDlg : public CDialog {
public:
    // A non-empty okCaption replaces the OK button's caption ("実行" for splitting).
    explicit CTriggerDlg(std::string okCaption = {}, CWnd* parent = nullptr);
    ~CTriggerDlg() override;

    void SetCondition(Condition* condition, AfterInfo* afterInfo, int modeMask);
    int StoreCondition();
    BOOL OnInitDialog() override;
    void OnOK() override;

    CTriggerPage<Condition>& GetPage() { return page_; }

private:
    CTriggerPage<Condition> page_;
    std::unique_ptr<Condition> condition_;
    std::unique_ptr<AfterInfo> afterInfo_;
    Condition* callerCondition_ = nullptr;
    AfterInfo* callerAfterInfo_ = nullptr;
    int modeMask_ = 12;
    std::string okCaption_;
};

using CLxTriggerPage = CTriggerPage<LxMeasCond>;
using CGxTriggerPage = CTriggerPage<GxMeasCond>;
using CLxTriggerDlg = CTriggerDlg<LxMeasCond>;
using CGxTriggerDlg = CTriggerDlg<GxMeasCond>;
