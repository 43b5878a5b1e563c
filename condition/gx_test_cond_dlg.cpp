/*
 * Creates the eight pages of the RO-1 test-condition dialog, hands them out by tab number and
 * passes the working condition on to each. The struct owns the pages; Get lends a plain pointer
 * that is good for as long as the struct lives.
 */
#include "condition/gx_test_cond_dlg.h"

#include "condition/calc_list_page.h"
#include "condition/comment_page.h"
#include "condition/group_list_page.h"
#include "condition/gx_chan_list_page.h"
#include "condition/gx_meas_page.h"
#include "condition/resampling_page.h"
#include "condition/trigger_page.h"

GxCondLayout::Pages::Pages()
    : meas(std::make_unique<CGxMeasPage>()),
      chanList(std::make_unique<CGxChanListPage>()),
      trigger(std::make_unique<CGxTriggerPage>()),
      tyGroups(std::make_unique<CGxGroupListPage>()),
      xyGroups(std::make_unique<CGxGroupListPage>()),
      calc(std::make_unique<CCalcListPage>()),
      resampling(std::make_unique<CResamplingPage>()),
      comment(std::make_unique<CGxCommentPage>()) {}

// Defined here, where the page classes are complete: the header only forward-declares them, and a
// unique_ptr cannot delete an incomplete type.
GxCondLayout::Pages::~Pages() = default;

CConditionPage* GxCondLayout::Pages::Get(int tab) const {
    // The array order is the tab order; a tab number outside it gives null.
    CConditionPage* const pages[kTestCondTabCount] = {meas.get(),       chanList.get(), trigger.get(),
                                                      tyGroups.get(),   xyGroups.get(), calc.get(),
                                                      resampling.get(), comment.get()};
    return tab >= 0 && tab < kTestCondTabCount ? pages[tab] : nullptr;
}

void GxCondLayout::Pages::SetContext(GxMeasCond* cond, AfterInfo* after, int resamplingMode,
                                     int channelContext) {
    meas->SetCondition(cond);
    chanList->SetCondition(cond, after);
    // Both group pages are of one class and differ by the third argument, 0 or 1.
    tyGroups->SetCondition(cond, after, 0, channelContext);
    xyGroups->SetCondition(cond, after, 1, channelContext);
    trigger->SetContext(0, cond, after, 15);
    calc->SetCondition(cond, after);
    resampling->SetCondition(cond, after, resamplingMode);
    comment->SetCondition(cond);
}
