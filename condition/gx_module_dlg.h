// CGxModuleDlg (template 164 "モジュール設定"): the sampling rate, filter and options of the
// selected RO-1 modules. A rate more than a factor of ten away from another fitted module's
// rate is refused with the range the rate may take. Writes into the working block only on OK.
// User-interface thread.
#pragma once

#include <vector>

#include "condition/module_holder.h"
#include "data/condition/device_block.h"
#include "platform/gui/dialog.h"

constexpr UINT kGxModuleDlgId = 164;
constexpr int kGxModuleName = 1309;
constexpr int kGxModuleRate = 1307;
constexpr int kGxModuleFilterChan = 1311;
constexpr int kGxModuleOption1 = 1313;
constexpr int kGxModuleOption2 = 1312;
constexpr int kGxModuleOption3 = 1310;
constexpr int kGxModuleOption4 = 1314;
constexpr int kGxModuleOption1Label = 1442;
constexpr int kGxModuleOption2Label = 1443;
constexpr int kGxModuleOption3Label = 1444;
constexpr int kGxModuleOption4Label = 1445;
constexpr int kGxModuleBaudDetail = 1888;
constexpr int kGxModuleBaudSetting = 1070;
constexpr int kGxModuleNameLabel = 2641;
constexpr int kGxModuleRateLabel = 2642;
constexpr int kGxModuleFilterChanLabel = 2643;

// The codes the rate list offers (17 to 25 never), in rate-table order.
std::vector<int> GxOfferedRateCodes();
// The range message of a refused rate: the rates lower and upper (Hz) allow.
std::string GxRateRangeMessage(double lower, double upper, int baseClock);

class CGxModuleDlg : public CDialog {
public:
    explicit CGxModuleDlg(CWnd* parent = nullptr);

    void SetModules(GxMeasCond* condition, const int* moduleIndexes, int count);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBaudDetail();

    bool IsMixed() const { return mixed_; }
    // The controls shown on the option rows, top to bottom.
    const std::vector<int>& GetShownRows() const { return shownRows_; }

private:
    void LayoutRows();
    int SelectedPosition(int id) const;

    GxMeasCond* condition_ = nullptr;
    std::vector<int> modules_;
    CModuleHolder holder_;
    int baseClock_ = 0;
    bool mixed_ = false;
    std::vector<int> shownRows_;
};
