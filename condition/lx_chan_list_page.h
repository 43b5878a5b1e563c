// CLxChanListPage (template 191): the tab "ﾁｬﾈﾙ" of the LX test-condition dialog: every channel
// of the working condition as one row of the report list, the channel settings dialog for the
// selected rows, and the monitor-output channel and range. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "condition/chan_list_cells.h"
#include "condition/condition_page.h"
#include "data/condition/meas_cond.h"
#include "platform/gui/list_ctrl.h"

constexpr UINT kLxChanListPageId = 191;
constexpr int kChanList = 1025;
constexpr int kChanListProperties = 1026;
constexpr int kChanMonitorChannel = 1503;
constexpr int kChanMonitorRange = 1500;

class CLxChanListPage : public CConditionPage {
public:
    CLxChanListPage();

    void SetCondition(LxMeasCond* condition, AfterInfo* afterInfo);
    BOOL OnInitDialog() override;
    void Refresh() override;
    // Writes the monitor choice; always accepts.
    bool Store() override;
    void OnProperties();

    CListCtrl& GetList() { return list_; }

private:
    void RebuildRows();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    CListCtrl list_;
};

// Column headings of the list for the condition's model.
std::vector<std::string> LxChanListHeadings(const LxMeasCond& cond);
// The rows; a stored output range of 0 or less is set to 1 in the record on the way.
std::vector<ChanListRow> LxChanListRows(LxMeasCond& cond, const AfterInfo& after);
// The strain range name of a code for a unit text ("uST", "mV/V", "V").
const char* LxStStrRangeName(int code, const char* unit);
