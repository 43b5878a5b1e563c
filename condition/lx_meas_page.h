// CLxMeasPage (template 192): the tab "計測" of the LX test-condition dialog: clock series,
// sampling rate, drawing interval, fan mode and the module list, from which the module
// settings dialog opens. Edits the dialog's working records. User-interface thread.
#pragma once

#include <vector>

#include "condition/condition_page.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/meas_cond.h"

constexpr UINT kLxMeasPageId = 192;
constexpr int kMeasClockCombo = 1499;
constexpr int kMeasClockLabel = 2090;
constexpr int kMeasRateCombo = 1498;
constexpr int kMeasRateLabel = 2091;
constexpr int kMeasModuleList = 1024;
constexpr int kMeasRedrawEdit = 1019;
constexpr int kMeasFanCombo = 1042;
constexpr int kMeasFanLabel = 1707;
constexpr int kMeasProperties = 1026;

class CLxMeasPage : public CConditionPage {
public:
    CLxMeasPage();

    void SetCondition(LxMeasCond* condition, AfterInfo* afterInfo);
    BOOL OnInitDialog() override;
    void Refresh() override;
    bool Store() override;
    // Ctrl+C copies the module list as tab-separated text.
    BOOL PreTranslateMessage(MSG* msg) override;

    // "ﾌﾟﾛﾊﾟﾃｨ(&P)" and a double click on the module list: the module settings of the rows selected.
    void OnProperties();
    void OnClockChange();
    void OnRedrawKillFocus();

    bool GetSlowRateFlag() const { return slowRate_; }
    CListCtrl& GetModuleList() { return moduleList_; }
    // The rate combo's text of a rate: its name made 8 bytes wide, then the band in brackets.
    static std::string RateItemText(int index, int series);

private:
    void FillRates(int series, int code, int fallback);
    void RebuildModuleList();
    void OnModuleDoubleClick(NMHDR* header, LRESULT* result);

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    int series_ = 0;
    bool slowRate_ = false;
    CReportListCtrl moduleList_;
};

// The "ﾁｬﾈﾙ数" cell of a module row.
std::string LxModuleChannelsText(const LxMeasCond& cond, int moduleIndex);
