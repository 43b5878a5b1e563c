// CTestCondDlg: the test-condition dialog (template 165 "試験条件設定"), eight tabs over the
// pages that edit a test condition, for one record layout. The LX and RO-1 families behave
// alike and differ only in their condition record and their pages, which the layout gives:
//     Layout::Condition                the record the dialog edits
//     Layout::Init / Layout::Copy      its record defaults and its deep copy
//     Layout::Pages                    the eight pages: Get(tab), SetContext(...)
//     Layout::kChannelTabReloadsMeasurement
// It works on working copies that it owns: SetCondition copies the caller's condition and
// after-information in, the pages edit the copies, and only a successful OK copies them back.
// It writes nothing to disk itself: the command that opened it may hand it the save step that
// OK runs after copying back, so that a failed save keeps the dialog open over the edit.
// User-interface thread.
#pragma once

#include <functional>
#include <memory>

#include "condition/condition_page.h"
#include "data/condition/after_info.h"

struct ErrorInfo;
class CTabCtrl;

constexpr UINT kTestCondDlgId = 165;
constexpr int kTestCondTabCtrl = 1069;

// The tabs, in tab order.
enum TestCondTab : int {
    kTabMeasurement = 0,
    kTabChannels = 1,
    kTabTrigger = 2,
    kTabTyGroups = 3,
    kTabXyGroups = 4,
    kTabCalculation = 5,
    kTabResampling = 6,
    kTabComment = 7,
    kTestCondTabCount = 8,
};

template <class Layout>
class CTestCondDlg : public CDialog {
public:
    using Condition = typename Layout::Condition;

    explicit CTestCondDlg(CWnd* parent = nullptr);
    ~CTestCondDlg() override;

    // Remembers the caller's records and the three values, then CopyIn. `flag` is not used.
    void SetCondition(int flag, Condition* condition, AfterInfo* afterInfo, int startTab, int resamplingMode,
                      int channelContext);
    void CopyIn();
    void CopyBack();
    // Run by OK once the edit is in the caller's records: null when the condition was stored,
    // else the error to show. The dialog then stays open and the caller's records are put back
    // as they were before OK.
    using SaveStep = std::function<const ErrorInfo*()>;
    void SetSaveStep(SaveStep step) { saveStep_ = std::move(step); }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The validate-and-store step of a tab and the reloads that follow it; false refuses.
    bool StorePages(int tab);

    Condition& GetWorkingCondition() { return *condition_; }
    AfterInfo& GetWorkingAfterInfo() { return *afterInfo_; }
    CConditionPage* GetPage(int tab) const { return pages_.Get(tab); }
    int GetCurrentTab() const { return startTab_; }

private:
    void OnTabChanging(NMHDR* header, LRESULT* result);
    void OnTabChange(NMHDR* header, LRESULT* result);
    void ShowPage(int tab);
    void Refuse();
    // The area under the tab row that the pages fill.
    RECT ControlRectOfTabs(CTabCtrl* tabs) const;

    std::unique_ptr<Condition> condition_;
    std::unique_ptr<AfterInfo> afterInfo_;
    Condition* callerCondition_ = nullptr;
    AfterInfo* callerAfterInfo_ = nullptr;
    int startTab_ = 0;
    int resamplingMode_ = 2;
    int channelContext_ = -1;
    bool changeApproved_ = false;
    SaveStep saveStep_;
    typename Layout::Pages pages_;
};
