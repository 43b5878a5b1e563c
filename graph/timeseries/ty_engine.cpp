/*
 * Lays out and paints the T-Y graph and keeps the shown group's index and the time window. A
 * drawing begins in LayOut, where EnsureControls renews the font, layout_ and the child controls
 * before a moved plot is handed to the traces; Draw then paints from that layout_. Invalidate
 * takes its part rectangles from the same layout_, so they describe the last drawing. Changes of
 * group or time only alter settings_ or, while monitoring, have the next tick start the live
 * display anew; redrawing is left to the caller.
 */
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

// The form must already answer EngineControlId here, because controls_ asks for all its ids while
// it is constructed.
CTyEngine::CTyEngine(CTyEngineHost& host, GraphErrorRecord& error)
    : host_(host),
      error_(error),
      settings_(DefaultTySettings()),
      controls_(*this, host),
      timeAxis_(settings_, axisLink_),
      traces_(settings_),
      cursors_(settings_, timeAxis_, cursorLink_),
      readout_(settings_, cursorLink_),
      exports_(settings_, error_) {}

// The form is going away: nothing here may ask it anything.
CTyEngine::~CTyEngine() {
    controls_.DestroyAll();
    // EndMonitor reaches traces_ and settings_ through the engine, which works because members
    // outlive the destructor's body.
    monitor_.EndMonitor();
}

TYGroup* CTyEngine::Group() {
    return FindTyGroup(GetGraphDataManager(), settings_.groupIndex);
}

TyLayoutInput CTyEngine::LayoutInput() {
    TyLayoutInput in;
    in.kind = host_.EngineLayoutKind();
    in.area = host_.EngineArea();
    in.cell = host_.EngineCell();
    if (TYGroup* group = Group()) {
        CDataManager* manager = GetGraphDataManager();
        // A row takes a scale column only if its dispFlag is 0 and the manager knows its channel:
        // of four rows, one flagged and one with an unknown channel, two count.
        for (int k = 0; k < TyGroupRows(*group); ++k) {
            if (group->yChan[k].dispFlag == 0 && manager->FindChanData(group->yChan[k].channel) >= 0)
                ++in.scaleColumns;
        }
    }
    in.monitoring = IsGraphMonitoring();
    in.rangeBarShown = settings_.rangeBar.rangeBarOff == 0;
    in.cursorShown[0] = settings_.cursors[0].hidden == 0;
    in.cursorShown[1] = settings_.cursors[1].hidden == 0;
    return in;
}

RECT CTyEngine::PlotRect() {
    // Computed from the present state, not read from layout_, so it can be ahead of layout_ until
    // the next drawing.
    return TyPlotRect(LayoutInput());
}

void CTyEngine::SelectGroup(int index) {
    // A negative index keeps the current group and only checks that it still exists.
    if (index >= 0) settings_.groupIndex = index;
    CDataManager* manager = GetGraphDataManager();
    if (manager && !manager->GetTYGroup(settings_.groupIndex)) {
        const int count = manager->GetTYGroupCount();
        // With 3 groups a missing index 5 becomes 2; with none it becomes -1.
        if (settings_.groupIndex >= count) settings_.groupIndex = count - 1;
    }
    if (IsGraphMonitoring()) monitor_.Restart();
}

void CTyEngine::StepGroup(int step) {
    settings_.groupIndex += step;
    // Only the lower end is held here; SelectGroup(-1) brings an index past the last group back.
    if (settings_.groupIndex < 0) settings_.groupIndex = 0;
    SelectGroup(-1);
}

void CTyEngine::SetTimePosition(double time) {
    if (IsGraphMonitoring()) {
        // The live display sets the window itself: the restarted tick runs BeginMonitor, which
        // puts the start back to 0.
        monitor_.Restart();
        return;
    }
    settings_.viewStart = SnapToDivision(time, settings_.msPerDiv);
    // The end is derived, so a change of msPerDiv must be followed by this call: 10 divisions of
    // 100 from a start of 200 end at 1200.
    settings_.viewEnd = settings_.viewStart + settings_.divisionCount * settings_.msPerDiv;
}

void CTyEngine::DrawTimeLabels(CDC* dc) {
    if (IsPane()) {
        DrawPaneTyTimeLabels(dc, settings_, layout_.timeLabels, layout_.timeLabelEnd, controls_.font());
    } else {
        DrawMainTyTimeLabels(dc, settings_, layout_.timeLabels, controls_.font());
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

void CTyEngine::EnsureControls(CDC* dc) {
    // The font and the layout come first because Create hands both to the new controls.
    controls_.EnsureFont(host_.EngineCell());
    layout_ = CalcTyLayout(LayoutInput());
    CWnd* host = host_.EngineHostWindow();
    if (GetDcKind(dc) == DC_KIND_SCREEN && host && host->GetSafeHwnd())
        controls_.Create(host, layout_, IsGraphMonitoring());
    cursors_.RebuildCursorIndicators();
    cursors_.CursorsToRange();
    readout_.SendCursorMarkers();
}

RECT CTyEngine::LayOut(CDC* dc) {
    EnsureControls(dc);
    const RECT plot = PlotRect();
    // lastPlot_ follows prints too, while the controls keep their own placedPlot_, so a print's
    // plot never moves them on screen.
    if (!IsSameRect(plot, lastPlot_)) {
        lastPlot_ = plot;
        traces_.SetPlot(plot);
    }
    if (GetDcKind(dc) == DC_KIND_SCREEN) controls_.PlaceFor(plot, layout_);
    return plot;
}

void CTyEngine::Draw(CDC* dc, int live) {
    const RECT plot = LayOut(dc);
    const SIZE cell = host_.EngineCell();
    const int kind = GetDcKind(dc);
    // On screen the plot is skipped when the clip misses it; the labels, scales and read-out are
    // drawn regardless.
    const bool plotDrawn = kind != DC_KIND_SCREEN || dc->RectVisible(GrownByOne(plot));
    const GraphAppSettings& app = GetGraphAppSettings();
    if (plotDrawn) {
        // FillSolidRect leaves its colour as the DC's background, so the old one is put back.
        const COLORREF oldBack = dc->GetBkColor();
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom}, app.graphBackColor);
        dc->SetBkColor(oldBack);
        if (settings_.gridOff == 0) DrawTyGrid(dc, settings_, plot, nullptr, 0.0, 0);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        // A nonzero `live` leaves out the traces, cursors, strip and range bar.
        if (live == 0) traces_.DrawTraces(dc);
        dc->RestoreDC(saved);
        // The edition's mark, a pixel under the plot's top edge.
        DrawDemoText(dc, RECT{plot.left, plot.top + 1, plot.right, plot.bottom});
    }
    DrawTimeLabels(dc);
    TYGroup* group = Group();
    DrawTyScales(dc, group, layout_.scaleArea, plot, cell, controls_.font());
    monitor_.DrawHeldPeaks(dc, 0);
    if (live == 0) {
        if (plotDrawn) DrawCursors(dc);
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
    }
    readout_.DrawReadout(dc, live, 0);
    // Drawn after the traces, whose clip includes the frame's own pixels.
    DrawOutline(dc, plot);
    if (kind != DC_KIND_SCREEN) readout_.DrawSelectedChannelTitle(dc);
}

void CTyEngine::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0) {
        DrawCursors(dc);
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
    }
    monitor_.DrawHeldPeaks(dc, 2);
    // Only after the marks are drawn from them may the peaks be dropped.
    monitor_.ForgetHeldPeaks();
    // The next drawing on a screen DC makes the controls again through EnsureControls.
    controls_.DestroyAll();
}

std::vector<RECT> CTyEngine::InvalidationRects(int flags) const {
    std::vector<RECT> rects;
    if (flags & kTyInvalidateAll) rects.push_back(host_.EngineArea());
    if (flags & kTyInvalidateControls) rects.push_back(controls_.placedPlot());
    RECT labels = layout_.timeLabels;
    // The main view's strip is widened to the left edge of the scales, to cover labels reaching
    // out under them.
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
    // Windows leaves a rectangle's right and bottom edges out of the update region, so each grows
    // to include them.
    for (RECT& r : rects) r = GrownByOne(r);
    return rects;
}

void CTyEngine::Invalidate(int flags, int erase) {
    CWnd* host = host_.EngineHostWindow();
    if (!host) return;
    for (const RECT& r : InvalidationRects(flags)) host->InvalidateRect(&r, erase);
}
