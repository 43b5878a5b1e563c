// The cross-channel panes' answers to the notices every pane gets: settings, time and range,
// data switched, pause, averaging, scales, exports and keys.
#include <algorithm>
#include <cstring>

#include "graph/core/graph_context.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/data_manager.h"

void CCrossChannelNotices::PaneRefresh(const DisplayNotice& notice) {
    // While monitoring the ticks compute and draw the result themselves, so a recalculation from
    // recorded data must not come between them.
    if (pane_.Monitoring()) return;
    pane_.initialRecalcDone_ = static_cast<std::int32_t>(notice.wParam);
    pane_.RedrawAfterChange(true);
}

void CCrossChannelNotices::PaneViewChanged() {
    pane_.PaneViewChanged();
}

void CCrossChannelNotices::PaneChannelDeleted(const DisplayNotice&) {
    DropResultIfGone(false);
}

void CCrossChannelNotices::PaneDataSwitched(const DisplayNotice&) {
    DropResultIfGone(true);
}

// Recalculates when the data behind the result is no longer there. A switch of data counts as gone
// even if the same channel ids still exist, because they now stand for other data.
void CCrossChannelNotices::DropResultIfGone(bool switched) {
    if (pane_.Monitoring()) return;
    CDataManager* dm = GetGraphDataManager();
    bool gone = switched;
    // Without a data manager each channel counts as gone. One missing channel is enough, as the
    // result may depend on both.
    for (int id : pane_.Channels()) gone = gone || !dm || dm->FindChanData(id) < 0;
    if (!gone) return;
    pane_.initialRecalcDone_ = 0;
    pane_.RedrawAfterChange(true);
}

// A pending autoscale waits for a result: scaled to an empty plot (a pane whose channels were
// just picked at a time without a whole frame) the axes would show nothing of the next one.
bool CCrossChannelNotices::AutoScaleIfPending() {
    // The flag is set only after a real scaling, so an attempt with an empty result leaves the
    // autoscale pending for the next one. The return value tells the caller that the axes changed
    // and the scale combos need syncing.
    if (pane_.Field(pane_.fields_.autoscaleDone) != 0 || pane_.Result().count <= 0) return false;
    pane_.AutoScaleAxes();
    pane_.SetField(pane_.fields_.autoscaleDone, 1);
    return true;
}

void CCrossChannelNotices::PaneApplySettings() {
    // The order matters: the axes are put in order before the calculation, the pending autoscale
    // needs the new result, and the side controls go last because they are refilled from the final
    // axes.
    pane_.NormaliseAxes();
    pane_.RecalculateCurrent();
    AutoScaleIfPending();
    pane_.DestroySideControls();  // made again, filled from the new axes, at the next draw
    pane_.layoutPlotRect_ = RECT{};
    pane_.Invalidate(0x001, 1);
}

void CCrossChannelNotices::PaneTimePosition(double ms) {
    if (pane_.Monitoring() || !pane_.SingleFrameMode()) return;
    pane_.SetTimePosition(ms);
    // The position is read back from the pane instead of using ms, so range and calculation follow
    // the value the pane really holds.
    pane_.SetRangeToFrame(pane_.GetTimePosition());
    pane_.Recalculate(pane_.GetTimePosition(), 0.0);
    if (AutoScaleIfPending()) pane_.SyncScaleCombos();
    pane_.overlays_.EraseOverlays();
    pane_.RedrawNow();
    if (GetGraphAppSettings().timeSyncRelay == 0) pane_.SendTimeToHost(false);
}

void CCrossChannelNotices::PaneSelected() {
    pane_.SendTimeToHost(false);
}

void CCrossChannelNotices::FollowRange(double start, double end) {
    pane_.SetTimePosition(start);
    pane_.SetChosenRange(start, end);
    pane_.Recalculate(pane_.GetTimePosition(), 0.0);
    pane_.RedrawNow();
}

void CCrossChannelNotices::PaneFollowRange(PaneRangeSource source, const void* record) {
    const CrossChannelFields& f = pane_.fields_;
    // Each source has its own switch in the settings, and a value other than 0 there means the
    // pane does not follow that source. Sources other than time series and contour share the
    // tracking switch.
    const std::size_t sync = source == PaneRangeSource::kTimeSeries ? f.tySyncOff
                             : source == PaneRangeSource::kContour  ? f.contourSyncOff
                                                                    : f.trackingSyncOff;
    if (pane_.Field(sync) != 0 || pane_.Monitoring() || !pane_.SingleFrameMode()) return;
    double start = 0.0, end = 0.0;
    // A record that yields no range leaves position, range and result as they were.
    if (ReadPaneRange(record, &start, &end)) FollowRange(start, end);
}

void CCrossChannelNotices::PaneToggleRangeBar() {
    const std::size_t bar = pane_.fields_.timeRange;
    // A stored value other than 1 turns to 1, so the field is 0 or 1 after the first toggle.
    pane_.SetField(bar, pane_.Field(bar) == 1 ? 0 : 1);
    // A drag in progress must not go on with a bar that has just been hidden.
    pane_.overlays_.bar().EndDrag();
    pane_.Invalidate(0x001, 1);
}

void CCrossChannelNotices::PaneKeyDown(int key) {
    if (!pane_.Monitoring()) pane_.cursors().StepByKey(key);
}

void CCrossChannelNotices::PanePauseOn() {
    // DrawMonitor returns before its tick while this is set, so no new frames enter the live
    // average during a pause.
    pane_.suspended_ = 1;
}

void CCrossChannelNotices::PanePauseOff() {
    pane_.suspended_ = 0;
    // Clearing the flag draws nothing by itself; the invalidation brings the pane up to date.
    pane_.Invalidate(0x001, 1);
}

const void* CCrossChannelNotices::PaneRangeRecord() {
    // This points into the pane's own settings record and is not a copy, so later changes to the
    // settings show through it.
    return pane_.GetSettingsRecord().data() + pane_.fields_.timeRange;
}

const void* CCrossChannelNotices::PaneAveragingSettings(const DisplayNotice& notice) {
    std::span<BYTE> record = pane_.GetSettingsRecord();
    const CrossChannelFields& f = pane_.fields_;
    // With wParam 0 and batch averaging switched off, the live averaging settings are handed out,
    // after the batch overlap has been written into them. This query therefore changes the
    // settings record. In the other cases the batch settings are returned untouched.
    if (notice.wParam == 0 && ReadInt32At(record, f.batchAveraging) != 0) {
        const std::int32_t overlap = ReadInt32At(record, f.batchAveraging + 16);
        WriteInt32At(record, f.realtimeAveraging + 16, overlap);
        return record.data() + f.realtimeAveraging;
    }
    return record.data() + f.batchAveraging;
}

void CCrossChannelNotices::PaneApplyAveraging(const DisplayNotice& notice) {
    if (!notice.wParam) return;
    SpectrumAveraging averaging;
    // wParam carries the address of a SpectrumAveraging. Working on a local copy leaves the
    // sender's record unchanged when off is cleared below.
    std::memcpy(&averaging, reinterpret_cast<const void*>(notice.wParam), sizeof averaging);
    // Applying an averaging also switches it on, whatever the sender had in this field.
    averaging.off = 0;
    std::memcpy(pane_.GetSettingsRecord().data() + pane_.fields_.batchAveraging, &averaging,
                sizeof averaging);
    // The pane leaves single-frame mode before the range is set, since averaging runs over a range
    // and not over the frame at the time position.
    pane_.SetSingleFrameMode(false);
    // Overlapping frames with a frame count: the range is as long as they need.
    if (averaging.direction == 0 && averaging.frameCount > 0)
        pane_.SetRangeToFrames(pane_.RangeStart());
    else if (averaging.direction == 1)
        pane_.SetRangeToFrame(pane_.RangeStart());
    // Start and end are read again because the range may just have been refitted. With direction 0
    // and no frame count the range chosen earlier stays and is averaged as it is.
    pane_.Recalculate(pane_.RangeStart(), pane_.RangeEnd());
    pane_.RedrawNow();
    pane_.SendTimeToHost(true);
}

void CCrossChannelNotices::PaneEndAveraging() {
    // Only the leading switch is set to off, so the other averaging choices remain in the record
    // for the next time.
    pane_.SetField(pane_.fields_.batchAveraging, 1);
    pane_.SetSingleFrameMode(true);
    pane_.RecalculateCurrent();
    pane_.RedrawNow();
    pane_.SendTimeToHost(true);
}

intptr_t CCrossChannelNotices::PaneAveragingBatch(const DisplayNotice& notice) {
    return pane_.exports_.OnBatchFileNotice(notice);
}

void CCrossChannelNotices::AfterScaleChange() {
    // The combos take their values from the axes, so this runs after zoom, undo, step and
    // autoscale have changed them.
    pane_.SyncScaleCombos();
    pane_.RedrawAfterChange(true);
}

void CCrossChannelNotices::PaneZoomToRect(const RECT* rect) {
    if (!rect) return;
    pane_.ZoomToRect(*rect);
    AfterScaleChange();
}

void CCrossChannelNotices::PaneUndoZoom() {
    pane_.UndoZoom();
    AfterScaleChange();
}

bool CCrossChannelNotices::PaneCanUndoZoom() {
    return pane_.CanUndoZoom();
}

void CCrossChannelNotices::PaneStepScale(UINT code) {
    pane_.StepScale(code);
    AfterScaleChange();
}

void CCrossChannelNotices::PaneAutoscale() {
    pane_.AutoScaleAxes();
    AfterScaleChange();
}

const char* CCrossChannelNotices::PaneKindName() {
    return pane_.KindTag();
}

intptr_t CCrossChannelNotices::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The cross-channel panes export the whole data only.
    if (kind.range) return 0;
    return pane_.exports_.OnCsvNotice(notice);
}

void CCrossChannelNotices::PaneCsvFileName(char* name, int exportKind) {
    const std::string built = pane_.exports_.BuildCsvFileName(exportKind);
    // The caller's buffer must hold at least 260 bytes: up to 259 characters and the terminator. A
    // built name of 300 characters is cut to 259 and name[259] gets the zero.
    const std::size_t n = std::min<std::size_t>(built.size(), 259);
    built.copy(name, n);
    name[n] = '\0';
}
