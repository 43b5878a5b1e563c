#include "condition/gx_test_cond_dlg.h"

#include "condition/calc_list_page.h"
#include "condition/gx_chan_list_page.h"
#include "condition/gx_meas_page.h"
#include "condition/lx_comment_page.h"
#include "condition/resampling_page.h"

GxCondLayout::Pages::Pages()
    : meas(std::make_unique<CGxMeasPage>()),
      chanList(std::make_unique<CGxChanListPage>()),
      trigger(std::make_unique<CPlaceholderPage>()),
      tyGroups(std::make_unique<CPlaceholderPage>()),
      xyGroups(std::make_unique<CPlaceholderPage>()),
      calc(std::make_unique<CCalcListPage>()),
      resampling(std::make_unique<CResamplingPage>()),
      comment(std::make_unique<CGxCommentPage>()) {}

GxCondLayout::Pages::~Pages() = default;

CConditionPage* GxCondLayout::Pages::Get(int tab) const {
    CConditionPage* const pages[kTestCondTabCount] = {meas.get(),       chanList.get(), trigger.get(),
                                                      tyGroups.get(),   xyGroups.get(), calc.get(),
                                                      resampling.get(), comment.get()};
    return tab >= 0 && tab < kTestCondTabCount ? pages[tab] : nullptr;
}

void GxCondLayout::Pages::SetContext(GxMeasCond* cond, AfterInfo* after, int resamplingMode,
                                     int /*channelContext*/) {
    meas->SetCondition(cond);
    chanList->SetCondition(cond, after);
    calc->SetCondition(cond, after);
    resampling->SetCondition(cond, after, resamplingMode);
    comment->SetCondition(cond);
}
