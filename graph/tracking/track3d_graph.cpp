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

// The panel's slots 5300 ... 5335.
constexpr int kSlotCount = 8;

std::vector<UINT> PanelCodes() {
    std::vector<UINT> codes;
    for (UINT i = 0; i < kSlotCount; ++i) codes.push_back(SideControlCode(5300 + 5 * i));
    return codes;
}

// Notice 69's record: the rotation unit and the analysis range.
void TakeRangeRecord(TrackGraphSettings& s, WPARAM record) {
    TrackRangeRecord r;
    std::memcpy(&r, reinterpret_cast<const void*>(record), sizeof r);
    s.rotationUnit = r.rotationUnit;
    s.rangeStart = r.rangeStart;
    s.rangeEnd = r.rangeEnd;
    s.rangeStep = r.rangeStep;
}

RECT Grown(RECT r) {
    return GrownByOne(r);
}

void FillScaleTypeCombo(CComboBox& combo) {
    combo.SetItemData(combo.AddString("ﾘﾆｱ"), 0);
    combo.SetItemData(combo.AddString("ﾛｸﾞ"), 1);
}

}  // namespace

CTrack3DGraph::CTrack3DGraph(const char* name, int viewType, BYTE flags, CWnd* hostView)
    : CTrackViewGraph(name, viewType, flags, hostView), side_(5300, PanelCodes()) {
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
    DestroyPanel();
}

int CTrack3DGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    const int result = CTrackViewGraph::LoadSettings(file, version, record);
    analysisDone_ = 0;
    return result;
}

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

int CTrack3DGraph::OrderToLineIndex(double order, int step) {
    int n = 0;
    if (TimeSync()) {
        const int count = steps_.Count();
        if (count < 1 || step >= count) return -1;
        if (step < 0) step = steps_.steps[count - 1].lineCount > steps_.steps[0].lineCount ? count - 1 : 0;
        n = steps_.steps[step].lineCount;
    } else {
        n = static_cast<int>(shown_.size());
    }
    return TrackLineOfOrder(order, n, OrderResolution());
}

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
    if (!data || !analysis || busy_) return;
    busy_ = 1;
    const TrackRequestEnvironment env = CurrentTrackRequestEnvironment(data);
    // The request removes the id's analysis before it rebuilds the arrays the engine borrows.
    const TrackRequestOutcome outcome =
        RequestTrackingAnalysis(*data, *analysis, GetId(), *GetSettings(), Family(), env, buffers_);
    if (outcome.requested) request_ = outcome;
    busy_ = 0;
    ShowErrorMessage(GetHostView() ? GetHostView()->m_hWnd : nullptr, outcome.storeError);
}

void CTrack3DGraph::ConvertResult() {
    if (busy_) return;
    busy_ = 1;
    ConvertCurrentTrackingResult(GetId(), *GetSettings(), Family(), request_.lineSpacing, &steps_, true);
    waterfallPoints_.assign(static_cast<std::size_t>(std::max(0, +steps_.rowLength)) + 1, POINT{});
    busy_ = 0;
}

void CTrack3DGraph::Recalculate() {
    CWaitCursor wait;
    RequestAnalysis();
    // A failed request leaves no result under the id, so the list empties.
    ConvertResult();
}

void CTrack3DGraph::CreatePanel(CDC* dc) {
    if (!panelFontReady_) {
        panelFont_.CreateFontIndirect(PaneTextFont(charSize_.cy));
        panelFontReady_ = true;
    }
    if (analysisDone_ == 0) {
        Recalculate();
        UpdateAverage();
        analysisDone_ = 1;
    }
    LayoutPanel();
    CWnd* host = GetHostView();
    if (GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd()) {
        const bool normal = GetSettings()->swapXZOff != 0;
        const auto& r = layout_.controls;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3OrderSpin], host, r[kT3OrderSpin], normal ? UDS_HORZ : 0, 0);
        bool filled = false;
        if (HasXScaleList() &&
            side_.CreateCombo(kT3ControlSlot[kT3XScaleType], host, r[kT3XScaleType], &panelFont_, 0)) {
            FillScaleTypeCombo(*side_.Combo(kT3ControlSlot[kT3XScaleType]));
            filled = true;
        }
        if (side_.CreateCombo(kT3ControlSlot[kT3OrderStep], host, r[kT3OrderStep], &panelFont_, 0))
            filled = true;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3AmplitudeSpin], host, r[kT3AmplitudeSpin], 0, 0);
        if (side_.CreateCombo(kT3ControlSlot[kT3ScaleType], host, r[kT3ScaleType], &panelFont_, 0)) {
            FillScaleTypeCombo(*side_.Combo(kT3ControlSlot[kT3ScaleType]));
            filled = true;
        }
        if (side_.CreateCombo(kT3ControlSlot[kT3AmplitudeStep], host, r[kT3AmplitudeStep], &panelFont_, 0))
            filled = true;
        side_.CreateUpwardSpin(kT3ControlSlot[kT3RotationSpin], host, r[kT3RotationSpin],
                               normal ? 0 : UDS_HORZ, 0);
        if (side_.CreateCombo(kT3ControlSlot[kT3RotationStep], host, r[kT3RotationStep], &panelFont_, 0))
            filled = true;
        if (filled) {
            FillOrderStepCombo();
            FillAmplitudeStepCombo();
            FillRotationStepCombo();
            SelectPanel();
        }
    }
    LayoutRotationCursorFlags();
    LayoutOrderCursorFlags();
}

void CTrack3DGraph::DestroyPanel() {
    side_.DestroyAll();
}

void CTrack3DGraph::MovePanelControls() {
    std::vector<RECT> rects(kSlotCount, RECT{});
    for (int c = 0; c < kT3ControlCount; ++c) rects[kT3ControlSlot[c]] = layout_.controls[c];
    side_.Place(rects);
}

void CTrack3DGraph::Draw(CDC* dc, int live) {
    CreatePanel(dc);
    RECT plot;
    GetPlotRect(&plot);
    const Track3DGeometry g = Geometry();
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (!IsSameRect(plot, lastPlotRect_)) {
        lastPlotRect_ = plot;
        const int width = std::max(0, static_cast<int>(g.Front().right - g.Front().left));
        points_.assign(static_cast<std::size_t>(width) * 4 + 100, POINT{});
    }
    if (screen && !IsSameRect(plot, lastPanelRect_)) {
        lastPanelRect_ = plot;
        MovePanelControls();
    }
    const TrackGraphSettings& s = *GetSettings();
    const bool normal = g.Normal();
    auto visible = [&](const RECT& r) { return !screen || dc->RectVisible(Grown(r)); };
    if (visible(g.Side()) || visible(layout_.rotationBand)) {
        DrawSideStripFrame(dc);
        if (s.gridHidden == 0) DrawSideStripGrid(dc);
        if (live == 0) {
            if (normal)
                DrawTraces(dc);
            else
                DrawSection(dc);
            for (int c = 0; c < 2 && normal; ++c) DrawRotationCursor(dc, c);
            for (int k = 0; k < 8 && !normal; ++k) {
                DrawOrderCursor(dc, k);
                DrawOrderLevelMark(dc, k);
            }
        }
    }
    if (visible(g.Front()) || visible(layout_.orderBand)) {
        DrawFrontStripFrame(dc);
        if (s.gridHidden == 0) DrawFrontStripGrid(dc);
        if (live == 0) {
            if (normal)
                DrawSection(dc);
            else
                DrawTraces(dc);
            for (int k = 0; k < 8 && normal; ++k) {
                DrawOrderCursor(dc, k);
                DrawOrderLevelMark(dc, k);
            }
            for (int c = 0; c < 2 && !normal; ++c) DrawRotationCursor(dc, c);
        }
    }
    if (visible(g.Depth())) {
        DrawBoxOutline(dc);
        if (s.gridHidden == 0 && s.gridBehind == 1) DrawBoxGrid(dc);
        if (live == 0) DrawWaterfall(dc);
        if (s.gridHidden == 0 && s.gridBehind == 0) DrawBoxGrid(dc);
        if (live == 0 && s.cursorAlwaysOff == 0) {
            for (int c = 0; c < 2; ++c) DrawCursorStep(dc, c);
            for (int k = 0; k < 8; ++k) DrawCursorOrderTrack(dc, k);
        }
        DrawDemoMark(dc);
    }
    DrawFrontAxisLabels(dc);
    DrawAmplitudeLabels(dc);
    DrawSideAxisLabels(dc);
    if (live == 0) {
        DrawRotationCursorFlags(dc);
        DrawOrderCursorFlags(dc);
        DrawRangeBar(dc);
    }
    DrawReadouts(dc);
    DrawInfoBlock(dc);
    DrawTitle(dc);
    if (GetDcKind(dc) == DC_KIND_PRINTER) DrawRangeLines(dc);
}

// Every XOR mark once: drawn a second time it is gone. The range bar is opaque and stays.
void CTrack3DGraph::DrawAllMarks(CDC* dc) {
    const TrackGraphSettings& s = *GetSettings();
    for (int c = 0; c < 2; ++c) DrawRotationCursor(dc, c);
    for (int k = 0; k < 8; ++k) {
        DrawOrderCursor(dc, k);
        DrawOrderLevelMark(dc, k);
    }
    if (s.cursorAlwaysOff == 0) {
        for (int c = 0; c < 2; ++c) DrawCursorStep(dc, c);
        for (int k = 0; k < 8; ++k) DrawCursorOrderTrack(dc, k);
    }
    DrawRotationCursorFlags(dc);
    DrawOrderCursorFlags(dc);
    DrawRangeBar(dc);
}

void CTrack3DGraph::DrawMarkers(CDC* dc, int flag) {
    if (dc && !IsGraphMonitoring()) DrawAllMarks(dc);
    DestroyPanel();
}

void CTrack3DGraph::RedrawMarkers() {
    if (IsGraphMonitoring()) return;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get()) DrawAllMarks(dc);
}

void CTrack3DGraph::EraseReadoutAreas() {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF saved = dc->GetBkColor();
    for (const auto* list : {&layout_.overallRow, &layout_.traceRows, &layout_.infoRects})
        for (const RECT& r : *list) dc->FillSolidRect(r, window);
    dc->SetBkColor(saved);
}

void CTrack3DGraph::Refresh() {
    RedrawMarkers();
    EraseReadoutAreas();
    RedrawNow();
}

void CTrack3DGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host || !host->GetSafeHwnd()) return;
    auto inv = [&](const RECT& r) { host->InvalidateRect(&r, erase); };
    const Track3DGeometry g = Geometry();
    if (flags & 0x1) {
        RECT r;
        GetPaneRect(&r);
        inv(r);
    }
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
        inv(Grown(layout_.rotationBand));
        inv(Grown(layout_.orderBand));
    }
    if (flags & 0x40)
        for (const auto* list : {&layout_.markerRows, &layout_.overallRow, &layout_.traceRows})
            for (const RECT& r : *list) inv(r);
    if (flags & 0x80)
        for (const RECT& r : layout_.infoRects) inv(r);
    if (flags & 0x100) inv(Grown(layout_.rangeBar));
}

void CTrack3DGraph::ApplySettings() {
    TrackGraphSettings& s = *GetSettings();
    s.xAxis.divisions = 10;
    s.xAxis.maximum = s.xAxis.minimum + 10 * s.xAxis.perDivision;
    if (s.yAxis.scale != 0) {
        s.yAxis.divisions = static_cast<std::int32_t>(std::clamp(+s.yAxis.perDivision, 0.0, 64.0));
        if (s.yAxis.minimum > 0.0)
            s.yAxis.maximum = std::pow(10.0, std::log10(s.yAxis.minimum) + s.yAxis.perDivision);
    } else {
        s.yAxis.divisions = 10;
        s.yAxis.maximum = s.yAxis.minimum + 10 * s.yAxis.perDivision;
    }
    Recalculate();
    UpdateAverage();
    analysisDone_ = 1;
    if (s.autoScaleOff == 0) {
        AutoScale();
        s.autoScaleOff = 1;
    } else {
        SetTimePosition(s.zAxis.minimum);
    }
    DestroyPanel();
    lastPanelRect_ = {};
    LayoutRotationCursorFlags();
    LayoutOrderCursorFlags();
    Invalidate(1, 1);
}

intptr_t CTrack3DGraph::HandleNotice(const DisplayNotice& notice) {
    TrackGraphSettings& s = *GetSettings();
    switch (notice.code) {
        case kNoticeTrackRangeSet:
            if (!notice.wParam) return 0;
            TakeRangeRecord(s, notice.wParam);
            FillRotationStepCombo();
            SelectPanel();
            if (!IsGraphMonitoring() && notice.lParam == 0) {
                analysisDone_ = 0;
                Refresh();
            }
            return 0;
        case kNoticeFast3D:
            s.fast3dOff = s.fast3dOff == 1 ? 0 : 1;
            Refresh();
            return 0;
        case kNoticeLongPaperPrint:
        case kNoticeBatchLongPaperPrint:
            return HandleLongPaperNotice(notice);
        default:
            return AnswerPaneNotice(notice);
    }
}

void CTrack3DGraph::PaneApplySettings() {
    ApplySettings();
}

void CTrack3DGraph::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    RedrawMarkers();
    SetTimePosition(ms);
    LayoutRotationCursorFlags();
    RedrawNow();
}

void CTrack3DGraph::PaneDataSwitched(const DisplayNotice&) {
    if (IsGraphMonitoring()) return;
    analysisDone_ = 0;
    Refresh();
}

void CTrack3DGraph::PaneViewChanged() {
    lastPanelRect_ = {};
}

void CTrack3DGraph::PaneChannelDeleted(const DisplayNotice&) {
    if (IsGraphMonitoring() || ChannelsPresent()) return;
    analysisDone_ = 0;
    Refresh();
}

const void* CTrack3DGraph::PaneRangeRecord() {
    const TrackGraphSettings& s = *GetSettings();
    TrackTimeRangeAnswer& answer = rangeInfo_;
    answer = TrackTimeRangeAnswer{};
    CDataManager* data = GetGraphDataManager();
    answer.endMs = data ? data->GetDataLength() : 0.0;
    const int a = FindStepByRotation(s.rangeSelStart), b = FindStepByRotation(s.rangeSelEnd);
    if (a >= 0) answer.startMs = steps_.steps[a].timeMs;
    if (b >= 0) answer.endMs = steps_.steps[b].timeMs;
    return &rangeInfo_;
}

void CTrack3DGraph::PaneRefresh(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    analysisDone_ = static_cast<int>(notice.wParam);
    Refresh();
}

const char* CTrack3DGraph::PaneKindName() {
    return KindText();
}

void CTrack3DGraph::PaneKeyDown(int key) {
    OnArrowKey(key);
}

void CTrack3DGraph::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = IsGraphMonitoring();
    TrackGraphSettings& s = *GetSettings();
    switch (notice.code) {
        case kNoticeRefresh:
            if (!monitoring) analysisDone_ = static_cast<int>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
            if (!monitoring && !ChannelsPresent()) analysisDone_ = 0;
            break;
        case kNoticeDataSwitched:
            if (!monitoring) analysisDone_ = 0;
            break;
        case kNoticeTimePosition:
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        case kNoticeTrackRangeSet:
            if (notice.wParam) TakeRangeRecord(s, notice.wParam);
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

bool CTrack3DGraph::FindChannelPairTexts(ChannelTexts* out) {
    CDataManager* data = GetGraphDataManager();
    if (!data) return false;
    TrackChannel a, r;
    if (!FindTrackChannel(*data, GetSettings()->analysisChannel, &a) ||
        !FindTrackChannel(*data, GetSettings()->rotationSource.channel, &r))
        return false;
    char id[32] = {};
    out->analysis = std::string(FormatChannelName(id, GetSettings()->analysisChannel)) + " " + a.info->name;
    out->rotation =
        std::string(FormatChannelName(id, GetSettings()->rotationSource.channel)) + " " + r.info->name;
    out->unit = a.info->unit;
    out->decimals = a.info->decimalPoint;
    out->samplingRate = a.file ? a.file->samplingRate : 0.0;
    out->maxOrder = GetSettings()->maxOrder;
    out->ac = GetSettings()->dcIncluded == 0;
    return true;
}

bool CCbTrack3DGraph::ChannelsPresent() {
    return ChannelPairPresent();
}

bool CCbTrack3DGraph::FindChannelTexts(ChannelTexts* out) {
    return FindChannelPairTexts(out);
}
