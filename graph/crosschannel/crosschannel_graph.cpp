// What the cross-channel panes share: the first result, the layout, the draw order, the
// family's own notices, the data events, recalculation and the zoom requests.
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

// Four points a pixel column and 100 spare: a plot 600 pixels wide gets 2500 points. A rectangle
// of negative width counts as 0 and still gets the 100.
std::size_t PointCapacityFor(const RECT& plot) {
    return static_cast<std::size_t>(std::max(0, static_cast<int>(plot.right - plot.left))) * 4 + 100;
}

}  // namespace

CCrossChannelGraph::CCrossChannelGraph(int paneLayout, int panePosition, int analysisType, int family,
                                       CWnd* hostView, PlotScaleList xList)
    : CGraphPane(paneLayout, panePosition, analysisType, family, hostView), xAxis_(*this, false, xList) {}

CCrossChannelGraph::~CCrossChannelGraph() = default;

bool CCrossChannelGraph::Monitoring() const {
    return IsGraphMonitoring();
}

RECT CCrossChannelGraph::PlotAxisRect() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

// Outside monitoring, a first timeRange field of 0 moves the plot's top down by one text line.
// Layout, drawing and zoom all take the plot from here, so they agree on the shift.
RECT* CCrossChannelGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    if (!Monitoring() && Field(fields_.timeRange) == 0) rect->top += charSize_.cy;
    return rect;
}

// Runs at the start of every draw through BeginDraw, so each step must stand repetition: the font
// is created once, and the first result is calculated only while initialRecalcDone_ is 0.
// OnDataEvent clears that flag to have the next draw calculate again.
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
    cursors().BuildOffscaleTabs();
    CWnd* host = GetHostView();
    // Controls are made only for a screen DC whose host has a window; drawing to any other device
    // leaves them out.
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd()) CreateSideControls(host);
}

// Places every cell of the pane. The info panel is filled from top to bottom with y as the running
// position, so the order of the blocks decides where each one lands, and the cursor table takes
// what height is left.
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
    // The layout is repeated on each draw, so the lists are emptied first or their cells would
    // pile up.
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
        // Cursor records lie 79 bytes apart, and one whose first field is not 1 counts as shown.
        // The delta cells are made only from two shown cursors on, so the table below moves up
        // when there are fewer.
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
        // Rows are added while a whole one fits, up to 8: with 100 pixels left and a text height
        // of 16 there are 6. Two heading cells come before them, so row k starts at cell 2 + 3k.
        for (; ch > 0 && y + ch <= r.bottom && l.cursorTableRows < 8; ++l.cursorTableRows) {
            l.cursorTableCells.push_back(cell(0, std::trunc(2.5 * cw), y, ch));
            l.cursorTableCells.push_back(cell(3 * cw, 11 * cw, y, ch));
            l.cursorTableCells.push_back(cell(12 * cw, 20 * cw, y, ch));
            y += ch;
        }
    } else {
        // In half width a cursor takes two text lines and five cells, and there are no heading
        // cells, so row k starts at cell 5k.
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
    // Emptied here because LayoutInfoCells is given only the two rectangles and the list would
    // otherwise keep the cells of the last layout.
    l.infoCells.clear();
    LayoutInfoCells(pane, plot);
    GetRangeBarRect(&l.rangeBar);
    GetTitleRect(&l.title);
}

// Prepares panel, layout and point buffer, and returns whether the plot has to be painted.
// CreateSidePanel comes first because the visibility test uses layout_.cursorRow. A DC that is not
// a screen always paints.
bool CCrossChannelGraph::BeginDraw(CDC* dc, RECT* plot) {
    CreateSidePanel(dc);
    GetPlotRect(plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    // The controls follow the plot of the screen only. layoutPlotRect_ is kept apart from
    // bufferPlotRect_, so drawing on another device with another plot size does not move them.
    if (screen && !IsSameRect(*plot, layoutPlotRect_)) {
        layoutPlotRect_ = *plot;
        PlaceSideControls();
    }
    // Reallocated only when the plot changes, which keeps ordinary redraws free of allocation.
    if (!IsSameRect(*plot, bufferPlotRect_)) {
        bufferPlotRect_ = *plot;
        pointBuffer_.assign(PointCapacityFor(*plot), POINT{});
    }
    return !screen || dc->RectVisible(GrownByOne(*plot)) || dc->RectVisible(layout_.cursorRow);
}

// Painted from back to front: background, grid, curve, then cursors. The plot part is skipped when
// it is not visible, but labels, readouts and title are drawn regardless. With a nonzero `live`
// the curve, the cursors and the range bar are left out here.
void CCrossChannelGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    RECT plot;
    const bool paint = BeginDraw(dc, &plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    if (paint) {
        painter_.FillPlot(dc, plot);
        // The inverted tags of the row are drawn once on a clean row, whatever a redraw left.
        if (screen) {
            // FillSolidRect leaves its colour behind as the background colour of the DC, so the
            // old one is kept and put back.
            const COLORREF back = dc->GetBkColor();
            dc->FillSolidRect(layout_.cursorRow, GetSysColor(COLOR_WINDOW));
            dc->SetBkColor(back);
        }
        if (Field(fields_.gridOff) == 0) painter_.DrawGrid(dc);
        {
            // Clipping covers only the curve and ends with this block, so the cursors drawn next
            // are not cut at the plot's edge. The one-pixel margin leaves room for points on the
            // border.
            DcScope clip(dc);
            dc->IntersectClipRect(GrownByOne(plot));
            if (live == 0) painter_.DrawTrace(dc);
        }
        if (live == 0) {
            for (int k = 0; k < 8; ++k) {
                cursors().DrawLine(dc, k);
                cursors().DrawCross(dc, k);
            }
        }
        DrawDemoMark(dc);
    }
    painter_.DrawXLabels(dc);
    painter_.DrawYLabels(dc);
    if (live == 0) {
        cursors().DrawTabs(dc);
        overlays_.DrawRangeBar(dc);
    }
    readouts_.DrawReadouts(dc, live);
    readouts_.DrawInfoLine(dc, live);
    painter_.DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

// The overlays and the range bar are drawn only for flag 0, with a DC and outside monitoring; the
// side controls are destroyed in every case.
void CCrossChannelGraph::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !Monitoring()) {
        overlays_.DrawOverlays(dc);
        overlays_.DrawRangeBar(dc);
    }
    DestroySideControls();
}

// The bits of `flags` can be combined: 0x006 invalidates the plot and all four axis labels, 0x018
// only the labels. The rectangles come from the last layout, so before a first draw there is
// nothing useful to invalidate but the pane.
void CCrossChannelGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    std::vector<RECT> rects;
    if (flags & 0x001) {
        RECT pane;
        rects.push_back(*GetPaneRect(&pane));
    }
    // One pixel wider all round, to match the label drawing, which also clears a grown cell.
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

// Paints over the cursor table and info cells directly on the host's DC, without waiting for a
// paint request, and restores the background colour that the fills change.
void CCrossChannelGraph::ClearInfoCells() {
    HostDcScope host(GetHostView());
    CDC* dc = host.get();
    if (!dc) return;
    const COLORREF back = dc->GetBkColor();
    for (const auto* list : {&layout_.cursorTableCells, &layout_.infoCells})
        for (const RECT& r : *list) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    dc->SetBkColor(back);
}

// The overlays are erased first, while the picture they were drawn on is still there; only then
// are cells cleared and the pane redrawn.
void CCrossChannelGraph::RedrawAfterChange(bool clearInfo) {
    overlays_.EraseOverlays();
    if (clearInfo) ClearInfoCells();
    RedrawNow();
}

// Does nothing while suspended or monitoring. In single-frame mode only `from` is used, which is
// why callers pass 0.0 for `to`. Otherwise the batch averaging block decides between combining the
// result files and averaging over the range.
void CCrossChannelGraph::Recalculate(double from, double to) {
    if (suspended_ || Monitoring()) return;
    if (SingleFrameMode()) {
        ComputeFrame(from);
        return;
    }
    const std::span<const BYTE> batch = Record().subspan(fields_.batchAveraging, sizeof(SpectrumAveraging));
    // The wait cursor lasts until the function returns, so it covers both kinds of calculation.
    CWaitCursor wait;
    if (ReadInt32At(batch, 4) != 0)
        CombineAnalysisFiles(ReadInt32At(batch, 8));  // one frame per trigger: the batch result files
    else
        ComputeAveraged(ReadInt32At(batch, 8), from, to);
}

// Stores the span of one frame as the range: 1024 samples with a period of 0.5 ms end 512 ms after
// t. The first channel gives the rate; if it cannot be found, the range and its flag stay as they
// were.
void CCrossChannelGraph::SetRangeToFrame(double t) {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(Channels().front(), true, &channel)) return;
    // The start lies 4 bytes and the end 12 bytes behind timeRange, after the 32-bit field that
    // GetPlotRect tests.
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, t);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12,
                  t + FrameSamples() * RateToPeriodMs(channel.channel->samplingRate));
    rangeIsFrame_ = true;
}

void CCrossChannelGraph::SetChosenRange(double start, double end) {
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, start);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12, end);
    // Marks the range as chosen, so ShownRange no longer treats it as the span of a frame.
    rangeIsFrame_ = false;
}

// The range counts as a frame only if it was set as one and the pane is still in single-frame
// mode; a change of mode alone is enough to end that.
AnalysisSpan CCrossChannelGraph::ShownRange() const {
    return ShownAnalysisSpan(Channels().front(), FrameSamples(), rangeIsFrame_ && SingleFrameMode(),
                             RangeStart(), RangeEnd());
}

// Sets the range to what the configured number of overlapping frames needs from t on. The range is
// only stored; calculating is left to the caller.
void CCrossChannelGraph::SetRangeToFrames(double t) {
    AnalysisChannel channel;
    if (!LookUpAnalysisChannel(Channels().front(), true, &channel)) return;
    const std::span<const BYTE> batch = Record().subspan(fields_.batchAveraging, sizeof(SpectrumAveraging));
    const int n = FrameSamples();
    // The overlap is stored in percent and cut to whole samples: 50 with a frame of 1024 gives
    // 512.
    const int overlap = static_cast<int>(ReadInt32At(batch, offsetof(SpectrumAveraging, overlap)) * 0.01 * n);
    const int frames = ReadInt32At(batch, offsetof(SpectrumAveraging, frameCount));
    // Each frame after the first adds its part without overlap: four frames of 1024 with 512
    // overlapping need 512 x 3 + 1024 + 1 = 2561 samples. A frame count of 1 leaves just the frame
    // and the one extra sample.
    const double samples = static_cast<double>(n - overlap) * (frames - 1) + n + 1;
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 4, t);
    WriteDoubleAt(GetSettingsRecord(), fields_.timeRange + 12,
                  t + samples * RateToPeriodMs(channel.channel->samplingRate));
}

// Averaging repeats the stored range. A single frame first settles its start and stores the
// frame's span, so that the range shown belongs to the frame calculated.
void CCrossChannelGraph::RecalculateCurrent() {
    if (!SingleFrameMode()) {
        Recalculate(RangeStart(), RangeEnd());
        return;
    }
    // Only with both sync settings off does the pane use its own time position; otherwise the
    // start of the range leads.
    const bool followsNone = Field(fields_.tySyncOff) == 1 && Field(fields_.contourSyncOff) == 1;
    const double t = followsNone ? GetTimePosition() : RangeStart();
    SetRangeToFrame(t);
    Recalculate(t, 0.0);
}

int CCrossChannelGraph::ZoomToRect(const RECT& rect) {
    return ZoomAxesToRect(xAxis_, yAxis_, PlotAxisRect(), rect);
}

// Side controls get the message first, and only what they do not take goes to the overlays as
// mouse input.
int CCrossChannelGraph::OnMessage(const DisplayNotice& notice) {
    if (!OnSideControl(notice)) overlays_.OnMouse(notice);
    return 0;
}

// Updates state only and never redraws. Most cases depend on monitoring: lost data or a refresh
// matters outside it, incoming data only within it, and pausing applies to both.
void CCrossChannelGraph::OnDataEvent(const DisplayNotice& notice) {
    const bool monitoring = Monitoring();
    switch (notice.code) {
        case kNoticeRefresh:
            // A wParam of 0 makes the next draw calculate the result again; any other value keeps
            // it.
            if (!monitoring) initialRecalcDone_ = static_cast<std::int32_t>(notice.wParam);
            break;
        case kNoticeVirtualChannelDeleted:
        case kNoticeDataSwitched: {
            if (monitoring) break;
            CDataManager* dm = GetGraphDataManager();
            // Switched data always counts as gone. For a deleted virtual channel the result is
            // dropped only if one of this pane's own channels can no longer be found.
            bool gone = notice.code == kNoticeDataSwitched;
            for (int id : Channels()) gone = gone || !dm || dm->FindChanData(id) < 0;
            if (gone) initialRecalcDone_ = 0;
            break;
        }
        case kNoticeTimePosition:
            // wParam is the address of a double; a zero one is ignored. The range moves with the
            // position, so a later calculation starts at the same frame.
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
            // Monitoring starts with the first data event, before any wave is taken.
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

// Handles the notices that need this family's result or cursors and passes the rest to notices_.
// Zero is returned for each one handled here.
intptr_t CCrossChannelGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            // The sender's record is used only if this pane has not switched cursor sync off.
            if (Field(fields_.cursorSyncOff) == 0 && notice.wParam != 0)
                cursors().ApplySync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency: {
            // The overlays go before the cursors move; afterwards the off-scale tabs are rebuilt,
            // as they depend on the new positions, and the pane is redrawn.
            overlays_.EraseOverlays();
            const CrossChannelResult& r = Result();
            const int count = std::min(r.count, static_cast<int>(r.values.size()));
            // The cursor lines are edited in place in the settings record, so the moved cursors
            // are at once the stored ones.
            auto* lines = reinterpret_cast<SettingsLine*>(GetSettingsRecord().data() + fields_.cursors);
            // The notice code itself tells MovePeakCursors which of the two orders is wanted, and
            // the lambda turns a point index into an axis position.
            MovePeakCursors(lines, r.values.data(), count, static_cast<int>(notice.code),
                            [this](int i) { return PointPosition(i); });
            cursors().BuildOffscaleTabs();
            RedrawNow();
            return 0;
        }
        case kNoticeDbCalConfirm:
            Recalculate(GetTimePosition(), 0.0);
            RedrawNow();
            return 0;
        case kNoticePaneReplaced:
        case kNoticePaneReplacing:
            return CGraphPane::HandleNotice(notice);  // laid out anew, overlays off: the base's
        default:
            return notices_.AnswerPaneNotice(notice);
    }
}
