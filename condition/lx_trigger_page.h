// CLxTriggerPage (template 197): trigger mode, ON and OFF triggers, pre-, post- and OFF-wait
// times, the longest trigger time and split saving of an LX condition; the tab "ﾄﾘｶﾞ" of the
// test-condition dialog (the condition's own fields) and the body of CLxTriggerDlg (template 212
// "トリガ設定", the after-information's fields, for splitting recorded data). The page writes
// only in ValidateAndStore. User-interface thread.
#pragma once

#include <memory>
#include <string>

#include "condition/condition_page.h"
#include "data/condition/meas_cond.h"

constexpr UINT kLxTriggerPageId = 197;
constexpr UINT kLxTriggerDlgId = 212;
constexpr int kTrigModeCombo = 1018;
constexpr int kTrigOnCombination = 1315;
constexpr int kTrigOffCombination = 1350;
// Rows 0 to 2 are the ON trigger, 3 to 5 the OFF trigger.
constexpr int kTrigChannelCombos[6] = {1316, 1320, 1324, 1328, 1332, 1336};
constexpr int kTrigLevelEdits[6] = {1317, 1321, 1325, 1329, 1333, 1337};
constexpr int kTrigTypeCombos[6] = {1319, 1323, 1327, 1331, 1335, 1339};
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

class CLxTriggerPage : public CConditionPage {
public:
    CLxTriggerPage();

    // useAfterInfo 0 edits the condition's fields, 1 the after-information's; modeMask offers
    // the modes of its bits (0 manual, 1 one shot, 2 repeat, 3 time).
    void SetContext(int useAfterInfo, LxMeasCond* condition, AfterInfo* afterInfo, int modeMask);
    BOOL OnInitDialog() override;
    void LoadFromCondition();
    bool ValidateAndStore();
    void Refresh() override { LoadFromCondition(); }
    bool Store() override { return ValidateAndStore(); }

    void UpdateModeControls();

private:
    void FillChannels(int row, int channel);
    void ShowRow(int row, int kind, double level, int type);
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
    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    int modeMask_ = 15;
};

class CLxTriggerDlg : public CDialog {
public:
    // A non-empty okCaption replaces the OK button's caption ("実行" for splitting).
    explicit CLxTriggerDlg(std::string okCaption = {}, CWnd* parent = nullptr);
    ~CLxTriggerDlg() override;

    void SetCondition(LxMeasCond* condition, AfterInfo* afterInfo, int modeMask);
    int StoreCondition();
    BOOL OnInitDialog() override;
    void OnOK() override;

    CLxTriggerPage& GetPage() { return page_; }

private:
    CLxTriggerPage page_;
    std::unique_ptr<LxMeasCond> condition_;
    std::unique_ptr<AfterInfo> afterInfo_;
    LxMeasCond* callerCondition_ = nullptr;
    AfterInfo* callerAfterInfo_ = nullptr;
    int modeMask_ = 12;
    std::string okCaption_;
};
