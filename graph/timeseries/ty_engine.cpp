#include "graph/timeseries/ty_engine.h"

#include <cmath>
#include <vector>

#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_frames.h"
#include "graph/core/view_record.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

// The ids the form gives its controls, pane position included.
std::vector<UINT> EngineControlIds(CTyEngineHost& host, int slots) {
    std::vector<UINT> ids;
    for (int slot = 0; slot < slots; ++slot) ids.push_back(host.EngineControlId(slot));
    return ids;
}

}  // namespace

CTyEngine::CTyEngine(CTyEngineHost& host, GraphErrorRecord& error)
    : host_(host),
      error_(error),
      settings_(DefaultTySettings()),
      side_(EngineControlIds(host, kSlotCount), {}),
      timeAxis_(settings_, *this),
      traces_(settings_),
      cursors_(settings_, timeAxis_, *this),
      readout_(settings_, *this),
      exports_(settings_, error_) {}

// The form is going away: nothing here may ask it anything.
CTyEngine::~CTyEngine() {
    DeleteControls();
    EndMonitor();
}

TYGroup* CTyEngine::Group() {
    return FindTyGroup(GetGraphDataManager(), settings_.groupIndex);
}

bool CTyEngine::Monitoring() {
    return IsGraphMonitoring();
}

TyLayoutInput CTyEngine::LayoutInput() {
    TyLayoutInput in;
    in.kind = host_.EngineLayoutKind();
    in.area = host_.EngineArea();
    in.cell = host_.EngineCell();
    if (TYGroup* group = Group()) {
        CDataManager* manager = GetGraphDataManager();
        for (int k = 0; k < TyGroupRows(*group); ++k) {
            if (group->yChan[k].dispFlag == 0 && manager->FindChanData(group->yChan[k].channel) >= 0)
                ++in.scaleColumns;
        }
    }
    in.monitoring = Monitoring();
    in.rangeBarShown = settings_.rangeBar.rangeBarOff == 0;
    in.cursorShown[0] = settings_.cursors[0].hidden == 0;
    in.cursorShown[1] = settings_.cursors[1].hidden == 0;
    return in;
}

RECT CTyEngine::PlotRect() {
    return TyPlotRect(LayoutInput());
}

void CTyEngine::SelectGroup(int index) {
    if (index >= 0) settings_.groupIndex = index;
    CDataManager* manager = GetGraphDataManager();
    if (manager && !manager->GetTYGroup(settings_.groupIndex)) {
        const int count = manager->GetTYGroupCount();
        if (settings_.groupIndex >= count) settings_.groupIndex = count - 1;
    }
    if (Monitoring()) monitorStarted_ = false;
}

void CTyEngine::StepGroup(int step) {
    settings_.groupIndex += step;
    if (settings_.groupIndex < 0) settings_.groupIndex = 0;
    SelectGroup(-1);
}

void CTyEngine::SetTimePosition(double time) {
    if (Monitoring()) {
        monitorStarted_ = false;
        return;
    }
    settings_.viewStart = SnapToDivision(time, settings_.msPerDiv);
    settings_.viewEnd = settings_.viewStart + settings_.divisionCount * settings_.msPerDiv;
}

void CTyEngine::DrawTimeLabels(CDC* dc) {
    if (IsPane()) {
        DrawPaneTyTimeLabels(dc, settings_, layout_.timeLabels, layout_.timeLabelEnd, &labelFont_);
    } else {
        DrawMainTyTimeLabels(dc, settings_, layout_.timeLabels, &labelFont_);
    }
}

void CTyEngine::EraseTimeLabels(CDC* dc) {
    EraseTyTimeLabels(dc, layout_.timeLabels);
    if (IsPane()) EraseTyTimeLabels(dc, layout_.timeLabelEnd);
}

void CTyEngine::DrawCursors(CDC* dc) {
    for (int i = 0; i < 2; ++i) {
        cursors_.DrawCursorLine(dc, i);
        cursors_.DrawCursorCross(dc, i);
    }
}

void CTyEngine::RedrawCursorReadout(CDC* dc) {
    readout_.DrawReadout(dc, 0, 0);
}

void CTyEngine::EnsureControls(CDC* dc) {
    // The labels follow the character cell: a page print lays the graph out with a cell of its
    // own in 0.1 mm, where the screen's font would print at a fraction of its size.
    const SIZE cell = host_.EngineCell();
    if (!fontCreated_ || fontHeight_ != cell.cy) {
        LOGFONT font;
        font.lfHeight = cell.cy;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfPitchAndFamily = FIXED_PITCH;
        font.lfFaceName = "ＭＳ ゴシック";
        labelFont_.DeleteObject();
        fontCreated_ = labelFont_.CreateFontIndirect(font) != FALSE;
        fontHeight_ = cell.cy;
    }
    layout_ = CalcTyLayout(LayoutInput());
    CWnd* host = host_.EngineHostWindow();
    if (GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd()) {
        const bool monitoring = Monitoring();
        if (!monitoring)
            side_.CreateSpin(kTimeSpinSlot, host, layout_.timeSpin, UDS_HORZ, 0);
        else
            side_.Destroy(kTimeSpinSlot);
        if (side_.CreateCombo(kTimeDivSlot, host, layout_.timeDivCombo, &labelFont_, 0)) {
            timeAxis_.FillTimeDivCombo();
            timeAxis_.SelectTimeDivItem();
        }
        if (side_.CreateCombo(kChannelSlot, host, layout_.channelCombo, &labelFont_, 0)) {
            timeAxis_.FillChannelCombo();
            timeAxis_.SelectChannelItem();
        }
        side_.CreateSpin(kChannelSpinSlot, host, layout_.channelSpin, 0, 0);
        side_.CreateSpin(kRangeSpinSlot, host, layout_.rangeSpin, 0, 0);
    }
    cursors_.RebuildCursorIndicators();
    cursors_.CursorsToRange();
    readout_.SendCursorMarkers();
}

void CTyEngine::DeleteControls() {
    side_.DestroyAll();
}

void CTyEngine::PlaceControls() {
    side_.Place({layout_.timeDivCombo, layout_.timeSpin, layout_.channelCombo, layout_.channelSpin,
                 layout_.rangeSpin});
}

RECT CTyEngine::LayOut(CDC* dc) {
    EnsureControls(dc);
    const RECT plot = PlotRect();
    if (!IsSameRect(plot, lastPlot_)) {
        lastPlot_ = plot;
        traces_.SetPlot(plot);
    }
    if (GetDcKind(dc) == DC_KIND_SCREEN && !IsSameRect(plot, controlLayoutRect_)) {
        controlLayoutRect_ = plot;
        PlaceControls();
    }
    return plot;
}

void CTyEngine::Draw(CDC* dc, int live) {
    const RECT plot = LayOut(dc);
    const SIZE cell = host_.EngineCell();
    const int kind = GetDcKind(dc);
    const bool plotDrawn = kind != DC_KIND_SCREEN || dc->RectVisible(GrownByOne(plot));
    const GraphAppSettings& app = GetGraphAppSettings();
    if (plotDrawn) {
        const COLORREF oldBack = dc->GetBkColor();
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom}, app.graphBackColor);
        dc->SetBkColor(oldBack);
        if (settings_.gridOff == 0) DrawTyGrid(dc, settings_, plot, nullptr, 0.0, 0);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        if (live == 0) traces_.DrawTraces(dc);
        dc->RestoreDC(saved);
        // The edition's mark, a pixel under the plot's top edge.
        DrawDemoText(dc, RECT{plot.left, plot.top + 1, plot.right, plot.bottom});
    }
    DrawTimeLabels(dc);
    TYGroup* group = Group();
    DrawTyScales(dc, group, layout_.scaleArea, plot, cell, &labelFont_);
    if (app.channelPeakHold != 0)
        DrawTyPeakHoldMarks(dc, 0, group, layout_.scaleArea, cell, peakMax_, peakMin_);
    if (live == 0) {
        if (plotDrawn) DrawCursors(dc);
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
    }
    readout_.DrawReadout(dc, live, 0);
    DrawOutline(dc, plot);
    if (kind != DC_KIND_SCREEN) readout_.DrawSelectedChannelTitle(dc);
}

void CTyEngine::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0) {
        DrawCursors(dc);
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
    }
    if (GetGraphAppSettings().channelPeakHold != 0)
        DrawTyPeakHoldMarks(dc, 2, Group(), layout_.scaleArea, host_.EngineCell(), peakMax_, peakMin_);
    peakMax_.clear();
    peakMin_.clear();
    DeleteControls();
}

std::vector<RECT> CTyEngine::InvalidationRects(int flags) const {
    std::vector<RECT> rects;
    if (flags & kTyInvalidateAll) rects.push_back(host_.EngineArea());
    if (flags & kTyInvalidateControls) rects.push_back(controlLayoutRect_);
    RECT labels = layout_.timeLabels;
    labels.left = layout_.scaleArea.left;
    // A pane has two label rectangles where the main view has its strip.
    const bool pane = IsPane();
    if (flags & kTyInvalidateAxes) {
        rects.push_back(labels);
        if (pane) rects.push_back(layout_.timeLabelEnd);
        rects.push_back(layout_.scaleArea);
    }
    if (flags & kTyInvalidateTimeLabels) {
        rects.push_back(pane ? layout_.timeLabels : labels);
        if (pane) rects.push_back(layout_.timeLabelEnd);
    }
    if (flags & kTyInvalidateScales) rects.push_back(layout_.scaleArea);
    if (flags & kTyInvalidatePanel) {
        for (const auto* list : {&layout_.cursorCells, &layout_.deltaCells, &layout_.rowCells})
            rects.insert(rects.end(), list->begin(), list->end());
    }
    if (flags & kTyInvalidateRangeBar) rects.push_back(layout_.rangeBar);
    for (RECT& r : rects) r = GrownByOne(r);
    return rects;
}

void CTyEngine::Invalidate(int flags, int erase) {
    CWnd* host = host_.EngineHostWindow();
    if (!host) return;
    for (const RECT& r : InvalidationRects(flags)) host->InvalidateRect(&r, erase);
}

void CTyEngine::BeginMonitor() {
    EndMonitor();
    if (!Group()) return;
    traces_.AllocMonitorBuffer();
    fastMode_ = std::trunc(settings_.msPerDiv + 0.5) < 100.0;
    traces_.StartReaders();
    controlLayoutRect_ = RECT{};
    traces_.SetBusy(false);
    monitorStarted_ = true;
}

void CTyEngine::EndMonitor() {
    traces_.FreeMonitorBuffer();
    settings_.viewStart = 0.0;
    settings_.viewEnd = settings_.divisionCount * settings_.msPerDiv;
}

void CTyEngine::CopyMonitor(CDC* dc) {
    live_.copied = true;
    live_.plot = LayOut(dc);
    live_.started = !monitorStarted_;
    if (live_.started) {
        BeginMonitor();
        live_.startedFrom = settings_.viewStart;
        live_.startedTo = settings_.viewEnd;
    }
    live_.draw = !paused_;
    if (!live_.draw) return;
    live_.labels = fastMode_;
    if (fastMode_) {
        traces_.GatherMonitorFastMode();
    } else {
        const int steps = traces_.AdvanceMonitorPage();
        live_.labels = steps >= 1;
        traces_.GatherMonitorTraces(steps >= 2 ? 1 : (steps == 1 ? 2 : 0));
    }
    live_.peaks.clear();
    if (GetGraphAppSettings().channelPeakHold != 0) CopyTyHeldPeaks(Group(), live_.peaks);
    readout_.CopyMonitorTexts();
}

void CTyEngine::DrawMonitor(CDC* dc) {
    if (!live_.copied) CopyMonitor(dc);
    live_.copied = false;
    const RECT plot = live_.plot;
    const SIZE cell = host_.EngineCell();
    if (live_.started) {
        // The labels of the window the display began with, before this tick moved it.
        const double from = settings_.viewStart, to = settings_.viewEnd;
        settings_.viewStart = live_.startedFrom;
        settings_.viewEnd = live_.startedTo;
        DrawTimeLabels(dc);
        settings_.viewStart = from;
        settings_.viewEnd = to;
    }
    if (!live_.draw) return;
    // The labels lie under the plot, outside its clip: they are drawn once the window is known.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(GrownByOne(plot));
    traces_.DrawGatheredMonitor(dc);
    dc->RestoreDC(saved);
    if (live_.labels) DrawTimeLabels(dc);
    if (GetGraphAppSettings().channelPeakHold != 0)
        DrawTyPeakHoldMarks(dc, 1, Group(), layout_.scaleArea, cell, peakMax_, peakMin_, &live_.peaks);
    readout_.DrawReadout(dc, 1, 0);
    DrawOutline(dc, plot);
}
