// The shown step and the selected range of a tracking 2-D pane: the time position told to the
// host, the times of another pane's range followed, and range mode's averaging in and out.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graph/core/host_messages.h"
#include "graph/tracking/track_2d_pane.h"
#include "platform/gui/wnd.h"

namespace {

#pragma pack(push, 1)
// The record of the T-Y, contour and tracking range notices: a word and two times in ms.
struct TimePairRecord {
    std::int32_t word;
    double t1;
    double t2;
};
#pragma pack(pop)

}  // namespace

void CTrackStepSelection::SendTimePosition() {
    TrackGraphSettings& s = pane_.settings_;
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&s.zAxis.minimum),
                          reinterpret_cast<LPARAM>(&s.reserved1093));
}

void CTrackStepSelection::FollowTimes(const void* record) {
    if (!record) return;
    TimePairRecord times;
    std::memcpy(&times, record, sizeof times);
    TrackGraphSettings& s = pane_.settings_;
    const std::vector<TrackStep>& steps = pane_.steps_.steps;
    const int first = pane_.FindStepByTime(times.t1);
    if (first >= 0) {
        s.rangeSelStart = steps[first].value;
        pane_.SetTimePosition(steps[first].value);
    }
    // The second time moves just the range's end, not the shown step; without steps the lookup
    // gives -1 and the range stays as it was.
    const int second = pane_.FindStepByTime(times.t2);
    if (second >= 0) s.rangeSelEnd = steps[second].value;
}

void CTrackStepSelection::CollapseForStepMode() {
    TrackGraphSettings& s = pane_.settings_;
    // Both sync flags at 1 mean that no other pane drives the range, so it goes to the shown step;
    // otherwise the range's start is kept and the end joins it.
    s.rangeSelStart = s.rangeSelEnd =
        s.tySyncOff == 1 && s.contourSyncOff == 1 ? +s.zAxis.minimum : +s.rangeSelStart;
}

void CTrackStepSelection::SelectRangeByCount(double value) {
    const int i = pane_.FindStepByValue(value);
    if (i < 0) return;
    TrackGraphSettings& s = pane_.settings_;
    const std::vector<TrackStep>& steps = pane_.steps_.steps;
    s.rangeSelStart = steps[i].value;
    // The count includes the start step and stops at the end of the list: start 95 with count 10
    // in 100 steps gives min(104, 99), so step 99.
    const int last = std::min(i + s.averaging.count - 1, pane_.steps_.Count() - 1);
    s.rangeSelEnd = steps[last].value;
}

void CTrackStepSelection::ShowAveragingChange() {
    pane_.Recalculate();
    pane_.ComputeDisplaySpectrum();
    pane_.RedrawNow();
    TrackGraphSettings& s = pane_.settings_;
    if (CWnd* host = pane_.GetHostView())
        host->SendMessage(kMsgTimeRange, reinterpret_cast<WPARAM>(&s.zRangeBarOff),
                          reinterpret_cast<LPARAM>(&s.reserved1093));
}

void CTrackStepSelection::ApplyAveraging(const TrackAveraging* averaging) {
    TrackGraphSettings& s = pane_.settings_;
    if (averaging) std::memcpy(&s.averaging, averaging, sizeof s.averaging);
    // Set after the copy, so that the dialog block's own flag cannot leave averaging off;
    // StepMode() reads the pane's second flag below.
    s.averaging.averagingOff = 0;
    pane_.displayOptions_.averagingOff = 0;
    // Source 0 needs a positive count, as a count of 0 would put the last index one before the
    // start. Sources other than 0 and 1 keep the range as it is.
    if (s.averaging.source == 0 && s.averaging.count > 0)
        SelectRangeByCount(s.rangeSelStart);
    else if (s.averaging.source == 1)
        s.rangeSelEnd = s.rangeSelStart;
    ShowAveragingChange();
}

void CTrackStepSelection::EndAveraging() {
    pane_.settings_.averaging.averagingOff = 1;
    pane_.displayOptions_.averagingOff = 1;
    // Collapsed before the recalculation, so that the request and the range told to the host
    // already have the single step.
    CollapseForStepMode();
    ShowAveragingChange();
}
