// CGxChanListPage (template 137): the tab "ﾁｬﾈﾙ" of the RO-1 test-condition dialog: every
// channel of the working block as one row of the report list, with the settings of its module
// type, and the RO-1 channel settings dialog for the selected rows. The page itself writes
// nothing: the channel dialog edits the working records. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "condition/chan_list_cells.h"
#include "condition/condition_page.h"
#include "data/condition/device_block.h"
#include "platform/gui/list_ctrl.h"

constexpr UINT kGxChanListPageId = 137;
constexpr int kGxChanList = 1025;
constexpr int kGxChanListProperties = 1026;

class CGxChanListPage : public CConditionPage {
public:
    CGxChanListPage();

    void SetCondition(GxMeasCond* condition, AfterInfo* afterInfo);
    BOOL OnInitDialog() override;
    void Refresh() override;
    void OnProperties();

    CListCtrl& GetList() { return list_; }

private:
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    GxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    CListCtrl list_;
};

std::vector<std::string> GxChanListHeadings();
std::vector<ChanListRow> GxChanListRows(const GxMeasCond& cond, const AfterInfo& after);
// "%.4gHz", "%.4gkHz" or "%.4gMHz" of a rate in Hz.
std::string FormatFrequency(double hz);
