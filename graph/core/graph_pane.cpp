/*
 * Sorts an incoming notice by its code and calls the matching virtual hook with the parameters
 * already unpacked from wParam and lParam. AnswerPaneNotice tries the data, scale and file groups
 * in that order, and the first that knows the code ends the search. A pane kind takes part by
 * overriding hooks, so the casts from raw notice words to pointers stay here. CGraphPane adds the
 * behaviour its panes share when one is replaced.
 */
#include "graph/core/graph_pane.h"

#include <cstring>

#include "graph/core/dc_scope.h"

namespace {

// Called for the six range codes; the default case stands for the two T-Y ones, so a new range
// code of another source needs a case of its own.
PaneRangeSource RangeSourceOf(UINT code) {
    switch (code) {
        case kNoticeContourRange:
        case kNoticeContourDragEnded:
            return PaneRangeSource::kContour;
        case kNoticeTrackingRange:
        case kNoticeTrackingDragEnded:
            return PaneRangeSource::kTracking;
        default:
            return PaneRangeSource::kTimeSeries;
    }
}

// The tracking pane sends its range record in lParam, the others in wParam.
const void* RangeRecordOf(const DisplayNotice& notice) {
    const PaneRangeSource source = RangeSourceOf(notice.code);
    // The casts bring the two parameters to one unsigned type, which the conditional expression
    // needs before the value can become a pointer.
    return reinterpret_cast<const void*>(source == PaneRangeSource::kTracking
                                             ? static_cast<std::uintptr_t>(notice.lParam)
                                             : static_cast<std::uintptr_t>(notice.wParam));
}

}  // namespace

// The record must span 20 bytes: the flag at 0 to 3, the start at 4 to 11 and the end at 12 to 19.
// Neither double is sure to lie on an 8-byte boundary, so they are copied bytewise instead of read
// through a double pointer. A null record leaves both outputs as they were.
bool ReadPaneRange(const void* record, double* start, double* end) {
    if (!record) return false;
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::memcpy(start, bytes + 4, sizeof *start);
    std::memcpy(end, bytes + 12, sizeof *end);
    return true;
}

// The reply starts at 0 and is written just for codes that ask something, so an action code and an
// unknown code both answer 0. The scale group gets no reply pointer because none of its codes
// returns a value.
intptr_t CPaneNotices::AnswerPaneNotice(const DisplayNotice& notice) {
    intptr_t reply = 0;
    if (AnswerDataNotice(notice, &reply) || AnswerScaleNotice(notice)) return reply;
    AnswerFileNotice(notice, &reply);
    return reply;
}

// True means the code belongs to this group, even if the hook did nothing; it stops the later
// groups from being asked.
bool CPaneNotices::AnswerDataNotice(const DisplayNotice& notice, intptr_t* reply) {
    switch (notice.code) {
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged:
            PaneApplySettings();
            return true;
        case kNoticeTimePosition:
            // The time arrives as the address of a double and is passed on by value, so a hook
            // need not care how long the sender's variable lives.
            if (notice.wParam != 0) PaneTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            return true;
        case kNoticePaneSelected:
            PaneSelected();
            return true;
        case kNoticeTyRangeMoved:
        case kNoticeContourRange:
        case kNoticeTrackingRange:
            PaneFollowRange(RangeSourceOf(notice.code), RangeRecordOf(notice));
            return true;
        case kNoticeTyDragEnded:
        case kNoticeContourDragEnded:
        case kNoticeTrackingDragEnded:
            PaneRangeDragEnded(RangeSourceOf(notice.code), RangeRecordOf(notice));
            return true;
        case kNoticeDataSwitched:
            PaneDataSwitched(notice);
            return true;
        case kNoticeRefresh:
            PaneRefresh(notice);
            return true;
        case kNoticeVirtualChannelDeleted:
            PaneChannelDeleted(notice);
            return true;
        case kNoticeViewChanged:
            PaneViewChanged();
            return true;
        case kNoticePaneReplaced:
            PaneReplaced();
            return true;
        case kNoticePaneReplacing:
            PaneReplacing();
            return true;
        case kNoticeRangeBarToggle:
            PaneToggleRangeBar();
            return true;
        case kNoticePauseOn:
            PanePauseOn();
            return true;
        case kNoticePauseOff:
            PanePauseOff();
            return true;
        case kNoticeRangeGet:
            *reply = reinterpret_cast<intptr_t>(PaneRangeRecord());
            // The reply is an address, not a copy, so an override must return storage that
            // outlives this call, such as a member of the pane.
            return true;
        default:
            return false;
    }
}

bool CPaneNotices::AnswerScaleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeZoomToRect:
            PaneZoomToRect(reinterpret_cast<const RECT*>(notice.wParam));
            return true;
        case kNoticeZoomBack:
            PaneUndoZoom();
            return true;
        case kNoticeTimeAxisIn:
        case kNoticeTimeAxisOut:
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
            // Four codes share this hook, so the code goes along to tell the axis and the
            // direction.
            PaneStepScale(notice.code);
            return true;
        case kNoticeZAxisIn:
        case kNoticeZAxisOut:
            PaneStepZScale(notice.code);
            return true;
        case kNoticeZoomInAt:
        case kNoticeZoomOutAt:
            PaneZoomAt(notice.code, NoticePoint(notice));
            return true;
        case kNoticeAutoscale:
            PaneAutoscale();
            return true;
        case kNoticeCursorAlways:
            PaneToggleCursorAlways();
            return true;
        default:
            return false;
    }
}

bool CPaneNotices::AnswerFileNotice(const DisplayNotice& notice, intptr_t* reply) {
    const UINT code = notice.code;
    switch (code) {
        case kNoticeZoomQuery:
            *reply = PaneCanUndoZoom() ? 1 : 0;
            return true;
        case kNoticeAveragingApply:
            PaneApplyAveraging(notice);
            return true;
        case kNoticeAveragingEnd:
            PaneEndAveraging();
            return true;
        case kNoticeAveragingQuery:
            *reply = reinterpret_cast<intptr_t>(PaneAveragingSettings(notice));
            return true;
        case kNoticeAveragingBatch:
            *reply = PaneAveragingBatch(notice);
            return true;
        case kNoticeStatisticsAll:
        case kNoticeStatisticsRange:
        case kNoticeStatisticsBatch:
        case kNoticeCsvAll:
        case kNoticeCsvRange:
        case kNoticeGroupCsvBatch: {
            // The range and batch flags exclude each other: kNoticeCsvRange sets range,
            // kNoticeGroupCsvBatch sets batch, and the two codes for the whole data set neither.
            const PaneExportKind kind{IsStatisticsNotice(code),
                                      code == kNoticeStatisticsRange || code == kNoticeCsvRange,
                                      code == kNoticeStatisticsBatch || code == kNoticeGroupCsvBatch};
            *reply = PaneExport(notice, kind);
            return true;
        }
        case kNoticeCsvFileName:
            if (notice.wParam != 0)
                PaneCsvFileName(reinterpret_cast<char*>(notice.wParam), static_cast<int>(notice.lParam));
            return true;
        case kNoticeKindName:
            if (const char* name = PaneKindName(); name && notice.wParam != 0)
                std::strcpy(reinterpret_cast<char*>(notice.wParam), name);
            return true;
        case kNoticeReplayStart:
        case kNoticeReplayEnd:
        case kNoticeReplayAdvance:
            PaneReplay(notice);
            return true;
        case kKeyDown:
            PaneKeyDown(static_cast<int>(notice.wParam));
            return true;
        default:
            return false;
    }
}

// The layout comes first so that the repaint asked for afterwards finds the new one.
// PaneViewChanged is virtual, so a kind's own layout code runs here.
void CGraphPane::PaneReplaced() {
    PaneViewChanged();
    Invalidate(1, 1);
}

void CGraphPane::PaneReplacing() {
    HostDcScope host(hostView_);
    // Called even when the host gives no DC, because the side controls have to be ended in that
    // case as well.
    DrawMarkers(host.get(), 0);
}
