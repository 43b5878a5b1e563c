// What the three cross-channel panes share: the first result, the layout, the draw order, the
// notices, recalculation and the zoom requests.
#include "graph/crosschannel/crosschannel_graph.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/util/number_text.h"
#include "graph/core/analysis_channel.h"
#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/peak_cursors.h"
#include "manager/data_manager.h"
#include "manager/state_flags.h"
#include "platform/dc.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

namespace {

std::size_t PointCapacityFor(const RECT& plot) {
    return static_cast<std::size_t>(std::max(0, static_cast<int>(plot.right - plot.left))) * 4 + 100;
}

}  // namespace

CCrossChannelGraph::CCrossChannelGraph(int paneLayout, int panePosition, int analysisType, int family,
                                       CWnd* hostView)
    : CGraphPane(paneLayout, panePosition, analysisType, family, hostView) {}

CCrossChannelGraph::~CCrossChannelGraph() = default;

bool CCrossChannelGraph::Monitoring() const {
    return IsGraphMonitoring();
}

RECT CCrossChannelGraph::PlotAxisRect() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

RECT* CCrossChannelGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!Monitoring() && Field(fields_.timeRange) == 0) rect->top += charSize_.cy;
    return rect;
}

void CCrossChannelGraph::CreateSidePanel(CDC* dc) {
    if (!fontCreated_) fontCreated_ = controlFont_.CreateFontIndirect(PaneTextFont(charSize_.cy)) != FALSE;
    if (!initialRecalcDone_) {
        if (SingleFrameMode())
            Recalculate(GetTimePosition(), 0.0);
        else
            Recalculate(RangeStart(), RangeEnd());
        initialRecalcDone_ = 1;
    }
    PreparePane();
    LayoutPane();
    BuildEdgeCursorLists();
    CWnd* host = GetHostView();
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd()) CreateSideControls(host);
}

void CCrossChannelGraph::DestroySidePanel() {
    DestroySideControls();
}

void CCrossChannelGraph::LayoutPane() {
    CrossChannelLayout& l = layout_;
    GetUnderPlotCell2(&l.xSpin);
    if (IsCoherence()) {
        GetUnderPlotCell3(&l.xTypeCombo);
        GetUnderPlotCell4(&l.xScaleCombo);
        GetYAxisTypeComboRect(&l.yTypeCombo);
    } else {
        GetUnderPlotCell3(&l.xScaleCombo);
    }
    GetYSpinRect(&l.ySpin);
    GetYScaleComboRect(&l.yScaleCombo);

    const int cw = charSize_.cx, ch = charSize_.cy;
    const bool half = IsHalfWidth();
    RECT r;
    GetInfoPanelRect(&r);
    const int left = r.left;
    int y = r.top;
    auto cell = [&](double from, double to, int top, int height) {
        return RECT{static_cast<int>(left + from), top, static_cast<int>(left + to), top + height};
    };
    const int wide = half ? 16 * cw : 27 * cw;
    for (auto* list : {&l.rangeTextCells, &l.rangeDeltaCells, &l.cursorDeltaCells, &l.cursorTableCells})
        list->clear();
    for (int row = 0; row < (half ? 2 : 1); ++row) {
        l.rangeTextCells.push_back(cell(0, wide, y, ch));
        y += ch;
    }
    l.rangeDeltaCells.push_back(cell(0, std::trunc(3.5 * cw), y, ch));
    l.rangeDeltaCells.push_back(cell(4 * cw, wide, y, ch));
    y += ch + ch / 2;
    if (!IsCoherence()) {
        int shown = 0;
        for (int i = 0; i < 8; ++i) shown += Field(fields_.cursors + 79 * i) != 1 ? 1 : 0;
        if (shown >= 2) {
            for (int row = 0; row < (half ? 2 : 1); ++row) {
                l.cursorDeltaCells.push_back(cell(0, std::trunc(3.5 * cw), y, ch));
                l.cursorDeltaCells.push_back(cell(4 * cw, wide, y, ch));
                y += ch;
            }
        }
    }
    l.cursorTableRows = 0;
    if (!half) {
        l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y, ch));
        l.cursorTableCells.push_back(cell(12 * cw, 20 * cw, y, ch));
        y += ch;
        for (; ch > 0 && y + ch <= r.bottom && l.cursorTableRows < 8; ++l.cursorTableRows) {
            l.cursorTableCells.push_back(cell(0, std::trunc(2.5 * cw), y, ch));
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y, ch));
            l.cursorTableCells.push_back(cell(12 * cw, 20 * cw, y, ch));
            y += ch;
        }
    } else {
        for (; ch > 0 && y + 2 * ch <= r.bottom && l.cursorTableRows < 8; ++l.cursorTableRows) {
            l.cursorTableCells.push_back(cell(0, std::trunc(2.5 * cw), y, ch));
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y, ch));
            l.cursorTableCells.push_back(cell(11 * cw, 13 * cw, y, ch));
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y + ch, ch));
            l.cursorTableCells.push_back(cell(11 * cw, 16 * cw, y + ch, ch));
            y += 2 * ch;
        }
    }
    GetUnderPlotCell1(&l.xMinLabel);
    GetXMaxLabelRect(&l.xMaxLabel);
    GetYMinLabelRect(&l.yMinLabel);
    GetYMaxLabelRect(&l.yMaxLabel);
    GetMarkerRowRect(&l.cursorRow);
    RECT pane, plot;
    GetPaneRect(&pane);
    GetPlotRect(&plot);
    l.infoCells.clear();
    LayoutInfoCells(pane, plot);
    GetRangeBarRect(&l.rangeBar);
    GetTitleRect(&l.title);
}

void CCrossChannelGraph::FillPlot(CDC* dc, const RECT& plot) {
    const COLORREF back = dc->GetBkColor();
    dc->FillSolidRect(GrownByOne(plot), GetGraphAppSettings().graphBackColor);
    dc->SetBkColor(back);
}

bool CCrossChannelGraph::BeginDraw(CDC* dc, RECT* plot) {
    CreateSidePanel(dc);
    GetPlotRect(plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (screen && !IsSameRect(*plot, layoutPlotRect_)) {
        layoutPlotRect_ = *plot;
        PlaceSideControls();
    }
    if (!IsSameRect(*plot, bufferPlotRect_)) {
        bufferPlotRect_ = *plot;
        pointBuffer_.assign(PointCapacityFor(*plot), POINT{});
    }
    return !screen || dc->RectVisible(GrownByOne(*plot)) || dc->RectVisible(layout_.cursorRow);
}

void CCrossChannelGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    RECT plot;
    const bool paint = BeginDraw(dc, &plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (paint) {
        FillPlot(dc, plot);
        // The inverted tags of the row are drawn once on a clean row, whatever a redraw left.
        if (screen) {
            const COLORREF back = dc->GetBkColor();
            dc->FillSolidRect(layout_.cursorRow, GetSysColor(COLOR_WINDOW));
            dc->SetBkColor(back);
        }
        if (Field(fields_.gridOff) == 0) DrawGrid(dc);
        {
            DcScope clip(dc);
            dc->IntersectClipRect(GrownByOne(plot));
            if (live == 0) DrawTrace(dc);
        }
        if (live == 0) {
            for (int k = 0; k < 8; ++k) {
                DrawCursor(dc, k);
                DrawCursorCross(dc, k);
            }
        }
        DrawDemoMark(dc);
    }
    DrawXLabels(dc);
    DrawYLabels(dc);
    if (live == 0) {
        DrawEdgeTags(dc);
        DrawRangeBar(dc);
    }
    DrawReadouts(dc, live);
    DrawInfoLine(dc, live);
    DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

void CCrossChannelGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !Monitoring()) {
        DrawOverlays(dc);
        DrawRangeBar(dc);
    }
    DestroySidePanel();
}

void CCrossChannelGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    std::vector<RECT> rects;
    if (flags & 0x001) {
        RECT pane;
        rects.push_back(*GetPaneRect(&pane));
    }
    auto grown = [&](const RECT& r) { rects.push_back(GrownByOne(r)); };
    if (flags & 0x002) grown(layoutPlotRect_);
    if (flags & 0x004) {
        for (const RECT& r : {layout_.xMinLabel, layout_.xMaxLabel, layout_.yMinLabel, layout_.yMaxLabel})
            grown(r);
    }
    if (flags & 0x008) {
        grown(layout_.xMinLabel);
        grown(layout_.xMaxLabel);
    }
    if (flags & 0x010) {
        grown(layout_.yMinLabel);
        grown(layout_.yMaxLabel);
    }
    auto cells = [&](const std::vector<RECT>& list) { rects.insert(rects.end(), list.begin(), list.end()); };
    if (flags & 0x040) {
        cells(layout_.rangeTextCells);
        cells(layout_.rangeDeltaCells);
        cells(layout_.cursorDeltaCells);
        cells(layout_.cursorTableCells);
    }
    if (flags & 0x080) cells(layout_.infoCells);
    if (flags & 0x100) grown(layout_.rangeBar);
    for (const RECT& r : rects) host->InvalidateRect(&r, erase);
}

void CCrossChannelGraph::ClearInfoCells() {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF back = dc->GetBkColor();
    for (const auto* list : {&layout_.cursorTableCells, &layout_.infoCells})
        for (const RECT& r : *list) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(back);
}

void CCrossChannelGraph::RedrawAfterChange(bool clearInfo) {
    EraseOverlays();
    if (clearInfo) ClearInfoCells();
    RedrawNow();
}

void CCrossChannelGraph::Recalculate(double from, double to) {
    if (suspended_ || Monitoring()) return;
    if (SingleFrameMode()) {
        ComputeFrame(from);
        return;
    }
    const std::span<const BYTE> batch = Record().subspan(fields_.batchAveraging, sizeof(SpectrumAveraging));
    CWaitCursor wait;
    if (ReadInt32At(batch, 4) != 0)
        CombineAnalysisFiles(ReadInt32At(batch, 8));  // one frame per trigger: the batch result files
    else
        ComputeAveraged(ReadInt32At(batch, 8), from, to);
}

void CCrossChannelGraph::SetRangeToFrame(double t) {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(Channels().front(), true, &channel)) return;
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, t);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12,
                  t + FrameSamples() * RateToPeriodMs(channel.channel->samplingRate));
}

void CCrossChannelGraph::SetRangeToFrames(double t) {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(Channels().front(), true, &channel)) return;
    const std::span<const BYTE> batch = Record().subspan(fields_.batchAveraging, sizeof(SpectrumAveraging));
    const int n = FrameSamples();
    const int overlap = static_cast<int>(ReadInt32At(batch, offsetof(SpectrumAveraging, overlap)) * 0.01 * n);
    const int frames = ReadInt32At(batch, offsetof(SpectrumAveraging, frameCount));
    const double samples = static_cast<double>(n - overlap) * (frames - 1) + n + 1;
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, t);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12,
                  t + samples * RateToPeriodMs(channel.channel->samplingRate));
}

void CCrossChannelGraph::RecalculateCurrent() {
    if (!SingleFrameMode()) {
        Recalculate(RangeStart(), RangeEnd());
        return;
    }
    const bool followsNone = Field(fields_.tySyncOff) == 1 && Field(fields_.contourSyncOff) == 1;
    const double t = followsNone ? GetTimePosition() : RangeStart();
    SetRangeToFrame(t);
    Recalculate(t, 0.0);
}

void CCrossChannelGraph::FollowRange(double start, double end) {
    SetTimePosition(start);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, start);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12, end);
    Recalculate(GetTimePosition(), 0.0);
    RedrawNow();
}

// A pending autoscale waits for a result: scaled to an empty plot (a pane whose channels were
// just picked at a time without a whole frame) the axes would show nothing of the next one.
bool CCrossChannelGraph::AutoScaleIfPending() {
    if (Field(fields_.autoscaleDone) != 0 || Result().count <= 0) return false;
    AutoScaleAxes();
    SetField(fields_.autoscaleDone, 1);
    return true;
}

void CCrossChannelGraph::OnSettingsApplied() {
    NormaliseAxes();
    RecalculateCurrent();
    AutoScaleIfPending();
    DestroySideControls();  // made again, filled from the new axes, at the next draw
    layoutPlotRect_ = RECT{};
    Invalidate(0x001, 1);
}

int CCrossChannelGraph::ZoomToRect(const RECT& rect) {
    xZoomSaved_ = yZoomSaved_ = false;
    RECT plot;
    GetPlotRect(&plot);
    const RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    const RECT cut{std::max(r.left, plot.left), std::max(r.top, plot.top), std::min(r.right, plot.right),
                   std::min(r.bottom, plot.bottom)};
    if (cut.left >= cut.right || cut.top >= cut.bottom) return -1;
    ZoomXToRect(cut);
    ZoomYToRect(cut);
    return 0;
}

void CCrossChannelGraph::UndoZoom() {
    if (xZoomSaved_) RestoreAxes(false);
    if (yZoomSaved_) RestoreAxes(true);
    xZoomSaved_ = yZoomSaved_ = false;
}

void CCrossChannelGraph::AutoScale() {
    AutoScaleAxes();
}

int CCrossChannelGraph::OnMessage(const DisplayNotice& notice) {
    if (!OnSideControl(notice)) OnMouse(notice);
    return 0;
}

void CCrossChannelGraph::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = Monitoring();
    switch (notice.code) {
        case kNoticeRefresh:
            if (!monitoring) initialRecalcDone_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
        case kNoticeDataSwitched: {
            if (monitoring) break;
            CDataManager* dm = GetGraphDataManager();
            bool gone = notice.code == kNoticeDataSwitched;
            for (int id : Channels()) gone = gone || !dm || dm->FindChanData(id) < 0;
            if (gone) initialRecalcDone_ = 0;
            break;
        }
        case kNoticeTimePosition:
            if (SingleFrameMode() && notice.wParam) {
                SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
                SetRangeToFrame(GetTimePosition());
            }
            break;
        case kNoticePauseOn:
            suspended_ = 1;
            break;
        case kNoticePauseOff:
            suspended_ = 0;
            break;
        case kNoticeDataEvent: {
            if (!monitoring) break;
            if (!monitorStarted_) BeginMonitor();
            const std::span<const BYTE> live =
                Record().subspan(fields_.realtimeAveraging, sizeof(SpectrumAveraging));
            // Waves stored between two redraws are taken here, so none is missed.
            if (!suspended_ && ReadInt32At(live, 0) == 0 && ReadInt32At(live, 4) == 1) ComputeMonitor(2);
            break;
        }
        default:
            break;
    }
}

intptr_t CCrossChannelGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            if (Field(fields_.cursorSyncOff) == 0 && notice.wParam != 0)
                ApplyCursorSyncRecord(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency: {
            EraseOverlays();
            const CrossChannelResult& r = Result();
            const int count = std::min(r.count, static_cast<int>(r.values.size()));
            auto* cursors = reinterpret_cast<SettingsLine*>(GetSettingsRecord().data() + fields_.cursors);
            MovePeakCursors(cursors, r.values.data(), count, static_cast<int>(notice.code),
                            [this](int i) { return PointPosition(i); });
            BuildEdgeCursorLists();
            RedrawNow();
            return 0;
        }
        case kNoticeDbCalConfirm:
            Recalculate(GetTimePosition(), 0.0);
            RedrawNow();
            return 0;
        default:
            return CGraphPane::HandleNotice(notice);
    }
}

void CCrossChannelGraph::PaneRefresh(const DisplayNotice& notice) {
    if (Monitoring()) return;
    initialRecalcDone_ = static_cast<std::int32_t>(notice.wParam);
    RedrawAfterChange(true);
}

void CCrossChannelGraph::PaneViewChanged() {
    layoutPlotRect_ = RECT{};
}

void CCrossChannelGraph::PaneChannelDeleted(const DisplayNotice&) {
    DropResultIfGone(false);
}

void CCrossChannelGraph::PaneDataSwitched(const DisplayNotice&) {
    DropResultIfGone(true);
}

void CCrossChannelGraph::DropResultIfGone(bool switched) {
    if (Monitoring()) return;
    CDataManager* dm = GetGraphDataManager();
    bool gone = switched;
    for (int id : Channels()) gone = gone || !dm || dm->FindChanData(id) < 0;
    if (!gone) return;
    initialRecalcDone_ = 0;
    RedrawAfterChange(true);
}

void CCrossChannelGraph::PaneApplySettings() {
    OnSettingsApplied();
}

void CCrossChannelGraph::PaneTimePosition(double ms) {
    if (Monitoring() || !SingleFrameMode()) return;
    SetTimePosition(ms);
    SetRangeToFrame(GetTimePosition());
    Recalculate(GetTimePosition(), 0.0);
    if (AutoScaleIfPending()) SyncScaleCombos();
    EraseOverlays();
    RedrawNow();
    if (GetGraphAppSettings().timeSyncRelay == 0) SendTimeToHost(false);
}

void CCrossChannelGraph::PaneSelected() {
    SendTimeToHost(false);
}

void CCrossChannelGraph::PaneFollowRange(PaneRangeSource source, const void* record) {
    const std::size_t sync = source == PaneRangeSource::kTimeSeries ? fields_.tySyncOff
                             : source == PaneRangeSource::kContour  ? fields_.contourSyncOff
                                                                    : fields_.trackingSyncOff;
    if (Field(sync) != 0 || Monitoring() || !SingleFrameMode()) return;
    double start = 0.0, end = 0.0;
    if (ReadPaneRange(record, &start, &end)) FollowRange(start, end);
}

void CCrossChannelGraph::PaneToggleRangeBar() {
    SetField(fields_.timeRange, Field(fields_.timeRange) == 1 ? 0 : 1);
    rangeBar_.EndDrag();
    Invalidate(0x001, 1);
}

void CCrossChannelGraph::PaneKeyDown(int key) {
    if (!Monitoring()) OnArrowKey(key);
}

void CCrossChannelGraph::PanePauseOn() {
    suspended_ = 1;
}

void CCrossChannelGraph::PanePauseOff() {
    suspended_ = 0;
    Invalidate(0x001, 1);
}

const void* CCrossChannelGraph::PaneRangeRecord() {
    return GetSettingsRecord().data() + fields_.timeRange;
}

const void* CCrossChannelGraph::PaneAveragingSettings(const DisplayNotice& notice) {
    std::span<BYTE> record = GetSettingsRecord();
    if (notice.wParam == 0 && ReadInt32At(record, fields_.batchAveraging) != 0) {
        const std::int32_t overlap = ReadInt32At(record, fields_.batchAveraging + 16);
        WriteInt32At(record, fields_.realtimeAveraging + 16, overlap);
        return record.data() + fields_.realtimeAveraging;
    }
    return record.data() + fields_.batchAveraging;
}

void CCrossChannelGraph::PaneApplyAveraging(const DisplayNotice& notice) {
    if (!notice.wParam) return;
    SpectrumAveraging averaging;
    std::memcpy(&averaging, reinterpret_cast<const void*>(notice.wParam), sizeof averaging);
    averaging.off = 0;
    std::memcpy(GetSettingsRecord().data() + fields_.batchAveraging, &averaging, sizeof averaging);
    SetSingleFrameMode(false);
    // Overlapping frames with a frame count: the range is as long as they need.
    if (averaging.direction == 0 && averaging.frameCount > 0)
        SetRangeToFrames(RangeStart());
    else if (averaging.direction == 1)
        SetRangeToFrame(RangeStart());
    Recalculate(RangeStart(), RangeEnd());
    RedrawNow();
    SendTimeToHost(true);
}

void CCrossChannelGraph::PaneEndAveraging() {
    SetField(fields_.batchAveraging, 1);
    SetSingleFrameMode(true);
    RecalculateCurrent();
    RedrawNow();
    SendTimeToHost(true);
}

intptr_t CCrossChannelGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    return OnBatchFileNotice(notice);
}

void CCrossChannelGraph::AfterScaleChange() {
    SyncScaleCombos();
    RedrawAfterChange(true);
}

void CCrossChannelGraph::PaneZoomToRect(const RECT* rect) {
    if (!rect) return;
    ZoomToRect(*rect);
    AfterScaleChange();
}

void CCrossChannelGraph::PaneUndoZoom() {
    UndoZoom();
    AfterScaleChange();
}

bool CCrossChannelGraph::PaneCanUndoZoom() {
    return CanUndoZoom();
}

void CCrossChannelGraph::PaneStepScale(UINT code) {
    StepScale(code);
    AfterScaleChange();
}

void CCrossChannelGraph::PaneAutoscale() {
    AutoScaleAxes();
    AfterScaleChange();
}

const char* CCrossChannelGraph::PaneKindName() {
    return KindTag();
}

intptr_t CCrossChannelGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The cross-channel panes export the whole data only.
    if (kind.range) return 0;
    return OnCsvNotice(notice);
}

void CCrossChannelGraph::PaneCsvFileName(char* name, int exportKind) {
    const std::string built = BuildCsvFileName(exportKind);
    const std::size_t n = std::min<std::size_t>(built.size(), 259);
    built.copy(name, n);
    name[n] = '\0';
}
