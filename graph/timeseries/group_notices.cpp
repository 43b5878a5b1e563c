/*
 * Turns display notices into calls on the pane, and the result tells the caller whether the notice
 * was one of these. A group index of -1 has the pane check its current group, which is done before
 * lists or display are renewed.
 */
#include "graph/timeseries/group_notices.h"

#include "graph/core/display_notice.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"

bool AnswerGroupDataNotice(CGroupPaneHost& pane, const DisplayNotice& notice, UINT selectCode) {
    const int wParam = static_cast<int>(notice.wParam);
    if (notice.code == kNoticeGroupSelected || notice.code == selectCode) {
        // With lParam 0 group wParam is shown; otherwise only a pane already showing it selects it
        // again. Either way the notice counts as answered.
        if (notice.lParam == 0 || wParam == pane.ShownGroup()) pane.SelectGroup(wParam);
        return true;
    }
    switch (notice.code) {
        case kNoticeGroupStep:
            pane.StepGroup(wParam);
            return true;
        case kNoticeConditionChanged:
            pane.SelectGroup(-1);
            pane.RefillGroupLists();
            return true;
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged:
            pane.SelectGroup(-1);
            pane.GroupDisplayChanged();
            return true;
        case kNoticeDataSwitched:
        case kNoticeRefresh:
            if (!IsGraphMonitoring()) pane.SelectGroup(-1);
            return true;
        case kNoticePauseOn:
        case kNoticePauseOff:
            pane.SetLivePaused(notice.code == kNoticePauseOn);
            return true;
        default:
            return false;
    }
}
