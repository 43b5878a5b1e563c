// CLxModuleDlg (template 200 "モジュール設定"): switches the selected LX modules on and off and
// sets their options (source slot, input form, slot 1's channel count, high-pass filter,
// strain unit). It writes into the working condition only on OK, with the consistency rules of
// lx_module_rules.h. User-interface thread.
#pragma once

#include <vector>

#include "data/condition/meas_cond.h"
#include "platform/gui/dialog.h"

constexpr UINT kLxModuleDlgId = 200;
constexpr int kModuleNameText = 1504;
constexpr int kModuleOnCheck = 1498;
constexpr int kModuleSourceCombo = 1502;
constexpr int kModuleFormCombo = 1503;
constexpr int kModuleChannelsCombo = 1505;
constexpr int kModuleHighpassCombo = 1506;
constexpr int kModuleUnitCombo = 1508;
// The labels of the option rows.
constexpr int kModuleSourceLabel = 2502;
constexpr int kModuleFormLabel = 2503;
constexpr int kModuleChannelsLabel = 2505;
constexpr int kModuleHighpassLabel = 2506;
constexpr int kModuleUnitLabel = 2508;

class CLxModuleDlg : public CDialog {
public:
    explicit CLxModuleDlg(CWnd* parent = nullptr);

    void SetModules(LxMeasCond* condition, AfterInfo* afterInfo, const int* moduleIndexes, int count);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnInputFormChange();

    bool IsMixed() const { return mixed_; }
    // The option rows shown, top to bottom (combo ids).
    const std::vector<int>& GetShownRows() const { return shownRows_; }

private:
    void LayoutRows();

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    std::vector<int> modules_;
    bool mixed_ = false;
    int activeAtOpen_ = 0;
    std::vector<int> shownRows_;
};
