#include "graph/tracking/track_2d_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/analysis/analysis_manager.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track3d_geometry.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/win_app.h"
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

void TakeRangeRecord(TrackGraphSettings& s, WPARAM record) {
    if (!record) return;
    TrackRangeRecord r;
    std::memcpy(&r, reinterpret_cast<const void*>(record), sizeof r);
    s.rotationUnit = r.rotationUnit;
    s.rangeStart = r.rangeStart;
    s.rangeEnd = r.rangeEnd;
    s.rangeStep = r.rangeStep;
}

}  // namespace

CTrack2DPane::CTrack2DPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView)
    : CTrackGraphBase(paneLayout, panePosition, analysisType, hostView) {}

bool CTrack2DPane::DataGone() {
    CDataManager* data = GetGraphDataManager();
    if (!data) return true;
    if (!IsRatio())
        return data->FindChanData(settings_.analysisChannel) < 0 ||
               data->FindChanData(settings_.rotationSource.channel) < 0;
    const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
    return !record || data->FindChanData(record->header.resampledChan.srcChanIndex) < 0 ||
           data->FindChanData(record->header.pulse.pulseChannel) < 0;
}

bool CTrack2DPane::Monitoring() const {
    return IsGraphMonitoring();
}

double CTrack2DPane::GetTimeStep() {
    TrackSizing sizing;
    ReadTrackSizing(settings_, GetVariant(), &sizing);
    return sizing.rangeStep;
}

bool CTrack2DPane::GetAnalysisRange(double* start, double* end, int* frameCount) {
    *start = settings_.rangeStart;
    *end = settings_.rangeEnd;
    *frameCount = steps_.Count();
    return true;
}

void CTrack2DPane::SetTimePosition(double value) {
    const int i = FindStepByValue(value);
    if (i >= 0) settings_.zAxis.minimum = steps_.steps[i].value;
}

int CTrack2DPane::FindStepByValue(double value) const {
    return FindTrackStepByRotation(steps_.steps, value, settings_.rangeStart <= settings_.rangeEnd);
}

int CTrack2DPane::FindStepByTime(double timeMs) const {
    return FindTrackStepByTime(steps_.steps, timeMs);
}

void CTrack2DPane::RequestAnalysis() {
    CDataManager* data = GetGraphDataManager();
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    if (!data || !analysis || busy_) return;
    busy_ = 1;
    TrackRequestEnvironment env = CurrentTrackRequestEnvironment(data);
    // The setting is the 3-D views'; the panes always smooth the rotation curve.
    env.rpmSmoothing = 1;
    const TrackRequestOutcome outcome =
        RequestTrackingAnalysis(*data, *analysis, GetId(), settings_, Family(), env, buffers_);
    // A failed request keeps the line spacing it had.
    if (outcome.requested) request_ = outcome;
    busy_ = 0;
    ShowErrorMessage(GetHostView() ? GetHostView()->m_hWnd : nullptr, outcome.storeError);
}

void CTrack2DPane::BuildStepList() {
    if (busy_) return;
    busy_ = 1;
    ConvertCurrentTrackingResult(GetId(), settings_, Family(), request_.lineSpacing, &steps_, false);
    AfterStepList();
    busy_ = 0;
}

void CTrack2DPane::Recalculate() {
    CWaitCursor wait;
    RequestAnalysis();
    BuildStepList();
}

void CTrack2DPane::PreparePanel(CDC* dc) {
    if (!panelFontReady_) {
        panelFont_.CreateFontIndirect(PaneTextFont(charSize_.cy));
        panelFontReady_ = true;
    }
    if (upToDate_ == 0) {
        Recalculate();
        ComputeDisplaySpectrum();
        upToDate_ = 1;
    }
    LayoutPanel();
    // Printouts and pictures have no controls.
    if (GetDcKind(dc) == DC_KIND_SCREEN && GetHostView()) CreateSideControls(GetHostView());
}

void CTrack2DPane::Draw(CDC* dc, int live) {
    PreparePanel(dc);
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen && !IsSameRect(plot, lastPlotRect_)) {
        lastPlotRect_ = plot;
        PlaceSideControls();
    }
    if (!IsSameRect(plot, lastBufferRect_)) {
        lastBufferRect_ = plot;
        const int width = std::max(0L, static_cast<long>(plot.right - plot.left));
        pointBuffer_.assign(static_cast<std::size_t>(4 * width + 100), POINT{});
    }
    RECT pane;
    GetPaneRect(&pane);
    if (!screen || dc->RectVisible(pane)) {
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                          GetGraphAppSettings().graphBackColor);
        if (settings_.gridHidden == 0) DrawGrid(dc);
        if (live == 0) {
            {
                DcScope clip(dc);
                dc->IntersectClipRect(GrownByOne(plot));
                DrawCurve(dc);
            }
            DrawPlotMarks(dc);
        }
        DrawDemoMark(dc);
    }
    DrawAxisLabels(dc);
    if (live == 0) DrawRowMarks(dc);
    DrawReadouts(dc, live);
    DrawInfoColumn(dc, live);
    DrawTitle(dc);
    if (GetDcKind(dc) == DC_KIND_PRINTER) PrintRangeText(dc);
    CGraph2D::Draw(dc, live);
}

void CTrack2DPane::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0) DestroySideControls();
}

void CTrack2DPane::Refresh() {
    EraseReadouts();
    RedrawNow();
}

bool CTrack2DPane::StepTimeOfValue(double value, double* timeMs) {
    const int i = FindStepByValue(value);
    if (i < 0) return false;
    *timeMs = steps_.steps[i].timeMs;
    return true;
}

void CTrack2DPane::CollapseRangeForStepMode() {
    settings_.rangeSelStart = settings_.rangeSelEnd =
        settings_.tySyncOff == 1 && settings_.contourSyncOff == 1 ? +settings_.zAxis.minimum
                                                                  : +settings_.rangeSelStart;
}

void CTrack2DPane::SelectRangeByCount(double value) {
    const int i = FindStepByValue(value);
    if (i < 0) return;
    settings_.rangeSelStart = steps_.steps[i].value;
    const int last = std::min(i + settings_.averaging.count - 1, steps_.Count() - 1);
    settings_.rangeSelEnd = steps_.steps[last].value;
}

void CTrack2DPane::ShowAveragingChange() {
    Recalculate();
    ComputeDisplaySpectrum();
    RedrawNow();
    if (GetHostView())
        GetHostView()->SendMessage(kMsgTimeRange, reinterpret_cast<WPARAM>(&settings_.zRangeBarOff),
                                   reinterpret_cast<LPARAM>(&settings_.reserved1093));
}

void CTrack2DPane::ApplyAveraging(const TrackAveraging* averaging) {
    if (averaging) std::memcpy(&settings_.averaging, averaging, sizeof settings_.averaging);
    settings_.averaging.averagingOff = 0;
    displayOptions_.averagingOff = 0;
    if (settings_.averaging.source == 0 && settings_.averaging.count > 0)
        SelectRangeByCount(settings_.rangeSelStart);
    else if (settings_.averaging.source == 1)
        settings_.rangeSelEnd = settings_.rangeSelStart;
    ShowAveragingChange();
}

void CTrack2DPane::EndAveraging() {
    settings_.averaging.averagingOff = 1;
    displayOptions_.averagingOff = 1;
    CollapseRangeForStepMode();
    ShowAveragingChange();
}

void CTrack2DPane::ApplySettings() {
    NormalizeAxesForSettings();
    if (StepMode()) CollapseRangeForStepMode();
    Recalculate();
    ComputeDisplaySpectrum();
    upToDate_ = 1;
    if (settings_.autoScaleOff == 0) {
        AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.zAxis.minimum);
    }
    FillSideControls();
    SyncSideControls();
    Invalidate(1, 1);
}

void CTrack2DPane::FollowTimes(const void* record) {
    if (!record) return;
    TimePairRecord times;
    std::memcpy(&times, record, sizeof times);
    const int first = FindStepByTime(times.t1);
    if (first >= 0) {
        settings_.rangeSelStart = steps_.steps[first].value;
        SetTimePosition(steps_.steps[first].value);
    }
    const int second = FindStepByTime(times.t2);
    if (second >= 0) settings_.rangeSelEnd = steps_.steps[second].value;
}

intptr_t CTrack2DPane::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTrackRangeSet:
            TakeRangeRecord(settings_, notice.wParam);
            if (!Monitoring() && notice.lParam == 0) {
                upToDate_ = 0;
                Refresh();
            }
            return 0;
        default:
            return CTrackGraphBase::HandleNotice(notice);
    }
}

void CTrack2DPane::PaneApplySettings() {
    ApplySettings();
}

void CTrack2DPane::PaneTimePosition(double ms) {
    if (Monitoring() || !StepMode()) return;
    SetTimePosition(ms);
    settings_.rangeSelStart = settings_.rangeSelEnd = settings_.zAxis.minimum;
    RedrawNow();
    if (GetGraphAppSettings().timeSyncRelay == 0) SendTimePosition();
}

void CTrack2DPane::PaneFollowRange(PaneRangeSource source, const void* record) {
    if (Monitoring()) return;
    const std::int32_t off = source == PaneRangeSource::kTimeSeries ? +settings_.tySyncOff
                             : source == PaneRangeSource::kContour  ? +settings_.contourSyncOff
                                                                    : +settings_.trackSyncOff;
    if (off != 0 || !StepMode()) return;
    FollowTimes(record);
    RedrawNow();
}

void CTrack2DPane::PaneSelected() {
    SendTimePosition();
}

void CTrack2DPane::SendTimePosition() {
    if (GetHostView())
        GetHostView()->SendMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&settings_.zAxis.minimum),
                                   reinterpret_cast<LPARAM>(&settings_.reserved1093));
}

void CTrack2DPane::PaneDataSwitched(const DisplayNotice&) {
    if (Monitoring()) return;
    upToDate_ = 0;
    Refresh();
}

void CTrack2DPane::PaneChannelDeleted(const DisplayNotice&) {
    if (Monitoring() || !DataGone()) return;
    upToDate_ = 0;
    Refresh();
}

void CTrack2DPane::PaneRefresh(const DisplayNotice& notice) {
    if (Monitoring()) return;
    upToDate_ = static_cast<std::int32_t>(notice.wParam);
    Refresh();
}

void CTrack2DPane::PaneViewChanged() {
    lastPlotRect_ = {};
}

void CTrack2DPane::PaneToggleRangeBar() {
    settings_.zRangeBarOff = settings_.zRangeBarOff == 1 ? 0 : 1;
    Invalidate(1, 1);
}

// A scale change: the read-outs off, the change, the side controls, an immediate redraw.
template <class Change>
void CTrack2DPane::ChangeScale(Change change) {
    EraseReadouts();
    change();
    SyncSideControls();
    RedrawNow();
}

void CTrack2DPane::PaneZoomToRect(const RECT* rect) {
    ChangeScale([&] {
        if (rect) ZoomToRect(*rect);
    });
}

void CTrack2DPane::PaneUndoZoom() {
    ChangeScale([&] { UndoZoom(); });
}

bool CTrack2DPane::PaneCanUndoZoom() {
    return CanUndoZoom();
}

void CTrack2DPane::PaneStepScale(UINT code) {
    ChangeScale([&] { StepScale(code); });
}

void CTrack2DPane::PaneAutoscale() {
    ChangeScale([&] { AutoScale(); });
}

const char* CTrack2DPane::PaneKindName() {
    return KindText();
}

void CTrack2DPane::PaneApplyAveraging(const DisplayNotice& notice) {
    ApplyAveraging(reinterpret_cast<const TrackAveraging*>(notice.wParam));
}

void CTrack2DPane::PaneEndAveraging() {
    EndAveraging();
}

const void* CTrack2DPane::PaneAveragingSettings(const DisplayNotice&) {
    return &settings_.averaging;
}

void CTrack2DPane::OnDataEvent(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeRefresh:
            if (!Monitoring()) upToDate_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
            if (!Monitoring() && DataGone()) upToDate_ = 0;
            break;
        case kNoticeDataSwitched:
            if (!Monitoring()) upToDate_ = 0;
            break;
        case kNoticeTimePosition:
            if (StepMode() && notice.wParam) {
                SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
                settings_.rangeSelStart = settings_.rangeSelEnd = settings_.zAxis.minimum;
            }
            break;
        case kNoticeTrackRangeSet:
            TakeRangeRecord(settings_, notice.wParam);
            break;
        default:
            break;
    }
}

int CTrack2DPane::OnMessage(const DisplayNotice& notice) {
    OnSideControl(notice);
    return 0;
}
