/*
 * Runs a tracking 3-D view from the analysis request to the finished picture. RequestAnalysis
 * starts the analysis, ConvertResult turns its result into steps_, and the average is brought up
 * to date after that; analysisDone_ records that this has happened, so EnsureAnalysed can skip it.
 * Draw rebuilds the geometry from the current pane and settings and hands the work to the drawing,
 * marks, texts and panel members. ApplySettings repeats the whole chain after a change of
 * settings, while OnDataEvent mostly just clears the flag, leaving the work to the next
 * EnsureAnalysed.
 */
#include "graph/tracking/track3d_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/util/channel_id.h"
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/notice_codes.h"
#include "graph/tracking/track_2d_pane.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

namespace {

RECT Grown(RECT r) {
    return GrownByOne(r);
}

}  // namespace

CTrack3DGraph::CTrack3DGraph(const char* name, int viewType, BYTE flags, CWnd* hostView)
    : CTrackViewGraph(name, viewType, flags, hostView) {
    // The 3-D views' own defaults over the tracking ones.
    TrackGraphSettings& s = *GetSettings();
    s.tySyncOff = 1;
    s.plotLine.color = 0;
    for (TrackLineStyle& c : s.orderCursors) c.lineWidth = 2;
    GetDisplayOptions()->averagingOff = 1;
}

CTrack3DGraph::~CTrack3DGraph() {
    // The engine borrows the DC-cut copy and the smoothed rotation: the analysis goes first.
    if (CAnalysisManager* analysis = GetGraphAnalysisManager()) analysis->RemoveAnalysis(GetId());
    panel_.Destroy();
}

int CTrack3DGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    const int result = CTrackViewGraph::LoadSettings(file, version, record);
    // Steps computed from the former settings no longer count, whatever the load returned, so the
    // next EnsureAnalysed computes them anew.
    analysisDone_ = 0;
    return result;
}

// The result refers to this graph's own settings and holds the pane as it is now. It is meant for
// use within one call: after a resize or a new view angle a kept copy would have outdated
// rectangles.
Track3DGeometry CTrack3DGraph::Geometry() {
    RECT pane;
    GetRect(&pane);
    return Track3DGeometry(pane, charSize_, *GetSettings(), HasXScaleList());
}

double CTrack3DGraph::GetTimeStep() {
    TrackSizing sizing;
    ReadTrackSizing(*GetSettings(), TrackVariantOf(GetViewType()), &sizing);
    return sizing.rangeStep;
}

// The ends come as the settings hold them, so start is above end for a falling range.
bool CTrack3DGraph::GetAnalysisRange(double* start, double* end, int* frameCount) {
    *start = GetSettings()->rangeStart;
    *end = GetSettings()->rangeEnd;
    *frameCount = steps_.Count();
    return true;
}

int CTrack3DGraph::FindStepByRotation(double value) {
    const TrackGraphSettings& s = *GetSettings();
    return FindTrackStepByRotation(steps_.steps, value, s.rangeStart <= s.rangeEnd);
}

// Finds a spectrum line in a single step under TimeSync, otherwise in the shown average. The line
// count differs between steps, so the step has to be known before the order can be clamped to its
// last line. A step past the list, or an empty list, gives -1.
int CTrack3DGraph::OrderToLineIndex(double order, int step) {
    int n = 0;
    if (TimeSync()) {
        const int count = steps_.Count();
        if (count < 1 || step >= count) return -1;
        if (step < 0) step = steps_.steps[count - 1].lineCount > steps_.steps[0].lineCount ? count - 1 : 0;
        n = steps_.steps[step].lineCount;
    } else {
        n = static_cast<int>(average_.Shown().size());
    }
    return TrackLineOfOrder(order, n, OrderResolution());
}

// Puts the rotation axis on a multiple of its division and rebuilds its end from the range's
// direction. With divisions of 100, ten of them and a value of 1234, the axis starts at 1200 and
// ends at 2200, or at 200 when the range falls. A division that is not positive would spoil the
// quotient, so the axis is then left alone.
void CTrack3DGraph::SetTimePosition(double value) {
    TrackAxis& z = GetSettings()->zAxis;
    if (!(z.perDivision > 0.0) || !std::isfinite(value)) return;
    const double k = std::trunc(value / z.perDivision);
    z.minimum = k * z.perDivision;
    const double span = z.divisions * z.perDivision;
    z.maximum = GetSettings()->rangeStart <= GetSettings()->rangeEnd ? z.minimum + span : z.minimum - span;
}

void CTrack3DGraph::RequestAnalysis() {
    CDataManager* data = GetGraphDataManager();
    CAnalysisManager* analysis = GetGraphAnalysisManager();
    // ConvertResult uses the same flag, so while either of the two runs, a nested call to either
    // returns without touching the shared buffers or steps.
    if (!data || !analysis || busy_) return;
    busy_ = 1;
    const TrackRequestEnvironment env = CurrentTrackRequestEnvironment(data);
    // The request removes the id's analysis before it rebuilds the arrays the engine borrows.
    const TrackRequestOutcome outcome =
        RequestTrackingAnalysis(*data, *analysis, GetId(), *GetSettings(), Family(), env, buffers_);
    // The earlier outcome is kept when nothing was requested; ConvertResult reads its line spacing
    // from here.
    if (outcome.requested) request_ = outcome;
    busy_ = 0;
    ShowErrorMessage(GetHostView() ? GetHostView()->m_hWnd : nullptr, outcome.storeError);
}

void CTrack3DGraph::ConvertResult() {
    if (busy_) return;
    busy_ = 1;
    ConvertCurrentTrackingResult(GetId(), *GetSettings(), Family(), request_.lineSpacing, &steps_, true);
    // The row length is known only after the conversion, so the step buffer has to be sized after
    // it.
    drawing_.SizeStepBuffer(steps_.rowLength);
    busy_ = 0;
}

// The window is repainted first because the request and the conversion then run on this same
// thread. The wait cursor lasts until the function returns.
void CTrack3DGraph::Recalculate() {
    CWaitCursor wait;
    plat::RepaintNow(GetHostView());
    RequestAnalysis();
    // A failed request leaves no result under the id, so the list empties.
    ConvertResult();
}

// The flag is set even when the request failed. A failing analysis is therefore not repeated at
// each call, but only after something has cleared the flag.
void CTrack3DGraph::EnsureAnalysed() {
    if (analysisDone_ != 0) return;
    Recalculate();
    average_.Update();
    analysisDone_ = 1;
}

// Draws the view on a screen or printer DC. A nonzero `live` leaves out the section, the traces,
// the cursors, the flags and the range bar; the strips' frames, the box and the texts are still
// drawn. The section buffer is sized before any strip is drawn into it.
void CTrack3DGraph::Draw(CDC* dc, int live) {
    panel_.Create(dc);
    RECT plot;
    GetPlotRect(&plot);
    const Track3DGeometry g = Geometry();
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    drawing_.SizeSectionBuffer(plot, g);
    // Only a screen pass may move the controls; the plot rectangle of a printed page has nothing
    // to do with their place in the window.
    if (screen) panel_.PlaceIfMoved(plot);
    const TrackGraphSettings& s = *GetSettings();
    const bool normal = g.Normal();
    const Track3DLayout& cells = panel_.Cells();
    // On the screen, parts outside the region being repainted are skipped, with one extra pixel
    // around each so that its border counts. On other DCs everything is drawn.
    auto visible = [&](const RECT& r) { return !screen || dc->RectVisible(Grown(r)); };
    // The section with the order cursors, or the traces with the rotation cursors.
    auto strip = [&](bool section) {
        if (section) {
            drawing_.DrawSection(dc);
            marks_.DrawOrderCursors(dc);
        } else {
            drawing_.DrawTraces(dc);
            marks_.DrawRotationCursors(dc);
        }
    };
    if (visible(g.Side()) || visible(cells.rotationBand)) {
        drawing_.DrawSideStrip(dc);
        // The orientation decides which strip holds what: with normal set the side strip shows the
        // traces and the front strip the section. The two calls pass opposite values, so each
        // content appears in one strip only.
        if (live == 0) strip(!normal);
    }
    if (visible(g.Front()) || visible(cells.orderBand)) {
        drawing_.DrawFrontStrip(dc);
        if (live == 0) strip(normal);
    }
    if (visible(g.Depth())) {
        drawing_.DrawBoxPicture(dc, live);
        // Drawn after the picture, so the grid lies over it. With gridBehind set this call is left
        // out.
        if (s.gridHidden == 0 && s.gridBehind == 0) drawing_.DrawBoxGrid(dc);
        if (live == 0 && s.cursorAlwaysOff == 0) marks_.DrawCursorCurves(dc);
        DrawDemoMark(dc);
    }
    texts_.DrawAxisLabels(dc);
    if (live == 0) {
        marks_.DrawRotationFlags(dc);
        marks_.DrawOrderFlags(dc);
        marks_.DrawRangeBar(dc);
    }
    texts_.DrawReadouts(dc);
    texts_.DrawInfoBlock(dc);
    texts_.DrawTitle(dc);
    if (GetDcKind(dc) == DC_KIND_PRINTER) texts_.DrawRangeCaption(dc);
}

void CTrack3DGraph::DrawMarkers(CDC* dc, int flag) {
    if (dc && !IsGraphMonitoring()) marks_.DrawAll(dc);
    panel_.Destroy();
}

void CTrack3DGraph::RedrawMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) marks_.DrawAll(dc);
}

void CTrack3DGraph::EraseReadoutAreas() {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // FillSolidRect leaves its colour as the DC's background colour, so the former one is put back
    // at the end.
    const COLORREF saved = dc->GetBkColor();
    const Track3DLayout& cells = panel_.Cells();
    for (const auto* list : {&cells.overallRow, &cells.traceRows, &cells.infoRects})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
    dc->SetBkColor(saved);
}

void CTrack3DGraph::Refresh() {
    RedrawMarkers();
    EraseReadoutAreas();
    RedrawNow();
}

// Each bit of `flags` adds its own areas and the bits can be combined: 0x1 the whole pane, 0x2 the
// strips and the box, 0x4 the axis labels and cursor bands, 0x40 the marker, overall and trace
// rows, 0x80 the info block, 0x100 the range bar. Without a host window nothing happens.
void CTrack3DGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    auto inv = [&](const RECT& r) { host->InvalidateRect(&r, erase); };
    const Track3DGeometry g = Geometry();
    const Track3DLayout& cells = panel_.Cells();
    if (flags & 0x1) {
        RECT r;
        GetPaneRect(&r);
        inv(r);
    }
    // The side strip ends at the far face's bottom, which moves with the view angle and is highest
    // at 90 degrees. Taking the strip up to that point also covers what was drawn at a former
    // angle.
    const RECT far90 = g.FarFace(90);
    if (flags & 0x2) {
        RECT side = g.Side();
        side.top = far90.bottom - 1;
        inv(Grown(side));
        inv(Grown(g.Front()));
        inv(Grown(g.Depth()));
    }
    if (flags & 0x4) {
        RECT sideLabels = g.SideLabelBox();
        sideLabels.top = far90.bottom - 1;
        inv(Grown(g.FrontLabelRow()));
        inv(Grown(g.AmplitudeLabelBox()));
        inv(Grown(sideLabels));
        inv(Grown(cells.rotationBand));
        inv(Grown(cells.orderBand));
    }
    if (flags & 0x40)
        for (const auto* list : {&cells.markerRows, &cells.overallRow, &cells.traceRows})
            for (const RECT& r : *list) inv(r);
    if (flags & 0x80)
        for (const RECT& r : cells.infoRects) inv(r);
    if (flags & 0x100) inv(Grown(cells.rangeBar));
}

// Brings a changed set of settings into effect. The order counts: the range comes first, then the
// analysis, then the average, then the scales made from the results, and the flags are laid out
// once the scales are final.
void CTrack3DGraph::ApplySettings() {
    TrackGraphSettings& s = *GetSettings();
    // Rotation cursors typed on the dialog make the range, as a drag makes it, before the
    // average and the range's files read it.
    input_.CopyCursorsToRange();
    s.xAxis.divisions = 10;
    s.xAxis.maximum = s.xAxis.minimum + 10 * s.xAxis.perDivision;
    if (s.yAxis.scale != 0) {
        // On a logarithmic axis perDivision is the number of decades, and each becomes one
        // division. The clamp to 0 .. 64 comes before the conversion, which is undefined for a
        // double too large for the integer.
        s.yAxis.divisions = static_cast<std::int32_t>(std::clamp(+s.yAxis.perDivision, 0.0, 64.0));
        if (s.yAxis.minimum > 0.0)
            s.yAxis.maximum = std::pow(10.0, std::log10(s.yAxis.minimum) + s.yAxis.perDivision);
    } else {
        s.yAxis.divisions = 10;
        s.yAxis.maximum = s.yAxis.minimum + 10 * s.yAxis.perDivision;
    }
    Recalculate();
    average_.Update();
    analysisDone_ = 1;
    // Automatic scaling works once per request: the setting is switched off again right after it,
    // so later calls keep the scales.
    if (s.autoScaleOff == 0) {
        scales_.AutoScale();
        s.autoScaleOff = 1;
    } else {
        // Passing the axis its own minimum snaps it to the division and recomputes the maximum,
        // which is needed because the division or the range's direction may have changed.
        SetTimePosition(s.zAxis.minimum);
    }
    // The controls are removed here and created again by the next Draw, which the invalidation of
    // the whole pane below brings about.
    panel_.Destroy();
    panel_.Forget();
    marks_.LayoutRotationFlags();
    marks_.LayoutOrderFlags();
    Invalidate(1, 1);
}

// While monitoring, the notices that touch analysisDone_ are ignored, but a new time position or
// range is still taken.
void CTrack3DGraph::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = IsGraphMonitoring();
    TrackGraphSettings& s = *GetSettings();
    switch (notice.code) {
        case kNoticeRefresh:
            // The notice's parameter becomes the flag itself: 0 asks for a new analysis, any other
            // value declares the present one valid.
            if (!monitoring) analysisDone_ = static_cast<int>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
            // A deleted channel matters only if this view can no longer find its own channels.
            if (!monitoring && !ChannelsPresent()) analysisDone_ = 0;
            break;
        case kNoticeDataSwitched:
            if (!monitoring) analysisDone_ = 0;
            break;
        case kNoticeTimePosition:
            // The parameter carries the address of a double, which the sender must keep alive
            // during the call; a null one is ignored.
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        case kNoticeTrackRangeSet:
            if (notice.wParam) TakeTrackRangeRecord(s, notice.wParam);
            break;
        default:
            break;
    }
}

CCbTrack3DGraph::CCbTrack3DGraph(const char* name, BYTE flags, CWnd* hostView)
    : CTrack3DGraph(name, kViewCbTrack3D, flags, hostView) {}

bool CTrack3DGraph::ChannelPairPresent() {
    CDataManager* data = GetGraphDataManager();
    return data && data->FindChanData(GetSettings()->analysisChannel) >= 0 &&
           data->FindChanData(GetSettings()->rotationSource.channel) >= 0;
}

// Both channels are looked up before anything is written, so on false the caller's record is
// unchanged.
bool CTrack3DGraph::FindChannelPairTexts(ChannelTexts* out) {
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    TrackChannel a, r;
    if (!FindTrackChannel(*data, GetSettings()->analysisChannel, &a) ||
        !FindTrackChannel(*data, GetSettings()->rotationSource.channel, &r))
        return false;
    // One buffer serves both channel names. Each is copied into a string before the next call
    // overwrites it, so the raw pointer must not be kept.
    char id[32] = {};
    out->analysis = std::string(FormatChannelName(id, GetSettings()->analysisChannel)) + " " + a.info->name;
    out->rotation =
        std::string(FormatChannelName(id, GetSettings()->rotationSource.channel)) + " " + r.info->name;
    out->unit = a.info->unit;
    out->decimals = a.info->decimalPoint;
    out->samplingRate = a.file ? a.file->samplingRate : 0.0;
    out->maxOrder = GetSettings()->maxOrder;
    // The flag is the reverse of the setting: `ac` is true when the DC part is left out.
    out->ac = GetSettings()->dcIncluded == 0;
    return true;
}

bool CCbTrack3DGraph::ChannelsPresent() {
    return ChannelPairPresent();
}

bool CCbTrack3DGraph::FindChannelTexts(ChannelTexts* out) {
    return FindChannelPairTexts(out);
}

// The panel's controls see a notice first, and one they take ends here with 0. Only the rest
// reaches the mouse handling, so a click on a control does not also move a cursor.
int CTrack3DGraph::OnMessage(const DisplayNotice& notice) {
    if (panel_.Relay(notice)) return 0;
    return input_.OnMouse(notice);
}
