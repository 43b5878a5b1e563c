// CGxMeasPage (template 135): the tab "計測" of the RO-1 test-condition dialog: base clock,
// drawing interval, fan mode and the module list, from which the module settings dialog
// (CGxModuleDlg) opens. Edits the dialog's working RO-1 block. User-interface thread.
#pragma once

#include "condition/condition_page.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/device_block.h"

constexpr UINT kGxMeasPageId = 135;
constexpr int kGxMeasClockCombo = 1314;
constexpr int kGxMeasModuleList = 1024;
constexpr int kGxMeasProperties = 1026;
constexpr int kGxMeasRedrawEdit = 1019;
constexpr int kGxMeasFanCombo = 1042;

class CGxMeasPage : public CConditionPage {
public:
    CGxMeasPage();

    void SetCondition(GxMeasCond* condition) { condition_ = condition; }
    BOOL OnInitDialog() override;
    void Refresh() override;
    // Refuses a negative drawing interval; writes the page and gives the MC channels their
    // module's bias.
    bool Store() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // "ﾌﾟﾛﾊﾟﾃｨ(&P)" and a double click on the module list.
    void OnProperties();
    void OnClockChange();

    CReportListCtrl& GetModuleList() { return moduleList_; }

private:
    void RebuildModuleList();
    int SelectedBaseClock() const;
    void OnModuleDoubleClick(NMHDR* header, LRESULT* result);
    void OnRedrawKillFocus();

    GxMeasCond* condition_ = nullptr;
    CReportListCtrl moduleList_;
};
