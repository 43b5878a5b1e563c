/*
 * Creates the eight pages of the LX test-condition dialog, finds them by tab number and gives them
 * the condition they edit. The pages share the caller's condition and after-information by
 * pointer, so both must outlive their use here.
 */
#include "condition/lx_test_cond_dlg.h"

#include "condition/calc_list_page.h"
#include "condition/comment_page.h"
#include "condition/group_list_page.h"
#include "condition/lx_chan_list_page.h"
#include "condition/lx_meas_page.h"
#include "condition/resampling_page.h"
#include "condition/trigger_page.h"

LxCondLayout::Pages::Pages()
    : meas(std::make_unique<CLxMeasPage>()),
      chanList(std::make_unique<CLxChanListPage>()),
      trigger(std::make_unique<CLxTriggerPage>()),
      tyGroups(std::make_unique<CLxGroupListPage>()),
      xyGroups(std::make_unique<CLxGroupListPage>()),
      calc(std::make_unique<CCalcListPage>()),
      resampling(std::make_unique<CResamplingPage>()),
      comment(std::make_unique<CLxCommentPage>()) {}

// Defined here because the header only declares the page classes, and unique_ptr needs the
// complete types to delete them.
LxCondLayout::Pages::~Pages() = default;

// The array order is the tab order; a tab outside it gives null.
CConditionPage* LxCondLayout::Pages::Get(int tab) const {
    CConditionPage* const pages[kTestCondTabCount] = {meas.get(),       chanList.get(), trigger.get(),
                                                      tyGroups.get(),   xyGroups.get(), calc.get(),
                                                      resampling.get(), comment.get()};
    return tab >= 0 && tab < kTestCondTabCount ? pages[tab] : nullptr;
}

void LxCondLayout::Pages::SetContext(LxMeasCond* cond, AfterInfo* after, int resamplingMode,
                                     int channelContext) {
    meas->SetCondition(cond, after);
    chanList->SetCondition(cond, after);
    tyGroups->SetCondition(cond, after, 0, channelContext);
    xyGroups->SetCondition(cond, after, 1, channelContext);
    // 0 selects the condition's own fields; 15 is binary 1111, which offers all four trigger
    // modes.
    trigger->SetContext(0, cond, after, 15);
    comment->SetCondition(cond);
    calc->SetLxCondition(cond, after);
    resampling->SetLxCondition(cond, after, resamplingMode);
}
