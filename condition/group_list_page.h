// CGroupListPage<Condition> (template 142): the tabs "T-Yｸﾞﾙｰﾌﾟ" (kind 0) and "X-Yｸﾞﾙｰﾌﾟ" (kind 1)
// of the test-condition dialog, CLxGroupListPage on LX and CGxGroupListPage on RO-1 conditions: the display
// groups by name, added, edited, copied, deleted and reordered in a working list that Store writes into the
// after-information. User-interface thread.
#pragma once

#include <vector>

#include "condition/cond_record_layout.h"
#include "condition/condition_page.h"

constexpr UINT kGroupListPageId = 142;
constexpr int kGroupList = 1284;
constexpr int kGroupAdd = 1299;
constexpr int kGroupEdit = 1301;
constexpr int kGroupCopy = 1302;
constexpr int kGroupDelete = 1300;
constexpr int kGroupUp = 1303;
constexpr int kGroupDown = 1304;

template <class Condition>
class CGroupListPage : public CConditionPage {
public:
    CGroupListPage();

    void SetCondition(Condition* condition, AfterInfo* afterInfo, int kind, int channelContext);
    BOOL OnInitDialog() override;
    void Refresh() override;
    bool Store() override;

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnUp();
    void OnDown();

    int GetGroupCount() const;

private:
    void FillList(int selection);
    int Selection() const;
    void OnListDoubleClick();

    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    int kind_ = 0;
    int channelContext_ = -1;
    std::vector<TYGroup> tyGroups_;
    std::vector<XYGroup> xyGroups_;
};

using CLxGroupListPage = CGroupListPage<LxMeasCond>;
using CGxGroupListPage = CGroupListPage<GxMeasCond>;
