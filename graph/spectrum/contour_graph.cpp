/*
 * Turns notices, menu actions and side-control input into changes of the settings record and the
 * axes, then redraws the pane. The spectra are computed late: while computed_ is 0, the next
 * drawing runs Recalculate first. The markers, pick-ups and range bar are inverted over the
 * picture, so a change has to draw them a second time at their old places before it moves an axis.
 * Draw relies on the same rule and puts them on after the background, map and grid.
 */
#include "graph/spectrum/contour_graph.h"

#include <new>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/spectrum/contour_settings.h"
#include "graph/spectrum/short_time_graph.h"
#include "manager/data_manager.h"
#include "platform/gui/wnd.h"

namespace {

// What the painter reads of the axes over the plot.
ContourView ViewOf(const SpectrumGraphSettings& s, const RECT& plot) {
    ContourView v;
    v.plot = plot;
    const SpectrumAxis& t = s.timeAxis;
    const SpectrumAxis& f = s.freqAxis;
    const SpectrumAxis& a = s.ampAxis;
    // Time goes over with a fixed 0 and no division; for frequency and level a nonzero scale
    // becomes 1, so a scale of 2 is passed as 1.
    v.horizontal = ContourScale{0, t.position, t.end, 0.0};
    v.vertical = ContourScale{f.scale != 0 ? 1 : 0, f.position, f.end, f.perDiv};
    v.level = ContourScale{a.scale != 0 ? 1 : 0, a.position, a.end, a.perDiv};
    return v;
}

}  // namespace

CFftContourGraph::CFftContourGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CSpectrumPane(paneLayout, panePosition, kAnalysisFftContour, 1, hostView) {
    SetContourDefaults(settings_);
}

CFftContourGraph::~CFftContourGraph() {
    // Runs while the pane's other members still exist, since they are destroyed only after this
    // body.
    controls_.Destroy();
}

CGraph2D* CreateFftContourGraph(int paneLayout, int panePosition, CWnd* hostView) {
    // Gives null when the memory cannot be had, so the caller has to test the result.
    return new (std::nothrow) CFftContourGraph(paneLayout, panePosition, hostView);
}

std::span<BYTE> CFftContourGraph::GetSettingsRecord() {
    // The bytes are the live record, not a copy: a write through the span bypasses
    // HoldContourSettings and leaves computed_ as it was. PaneApplySettings does that work
    // afterwards.
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

int CFftContourGraph::LoadSettings(plat::File* file, const char* version) {
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    // Done whatever the load returned, so a failed load also ends with held settings and new
    // spectra at the next drawing.
    HoldContourSettings(settings_);
    computed_ = 0;
    return result;
}

int CFftContourGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

RECT* CFftContourGraph::GetPlotRect(RECT* rect) {
    CGraph2D::GetPlotRect(rect);
    // The bar takes one character height off the top and the left edge moves in by three widths:
    // with 8 by 16 characters, a corner at (40, 20) becomes (64, 36).
    if (!IsGraphMonitoring() && settings_.timeBarOff == 0) rect->top += charSize_.cy;
    rect->left += 3 * charSize_.cx;
    return rect;
}

bool CFftContourGraph::IsDragging() {
    return markers_.cursors().dragCursor() >= 0 || timeBar_.dragPart() >= 0 ||
           pickups_.cursors().dragCursor() >= 0;
}

void CFftContourGraph::PrepareDraw(CDC* dc) {
    controls_.MakeFont();
    if (computed_ == 0) {
        Recalculate();
        computed_ = 1;
    }
    cells_.Layout();
    // Printing or drawing into another device makes no side controls.
    if (dc && GetDcKind(dc) == DC_KIND_SCREEN) controls_.Create();
    markers_.cursors().BuildOffscaleTabs();
    pickups_.cursors().BuildOffscaleTabs();
    timeBar_.FollowMarkers();
}

void CFftContourGraph::Draw(CDC* dc, int live) {
    if (!dc) return;
    PrepareDraw(dc);
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == DC_KIND_SCREEN;
    // Other devices leave lastPlotRect_ alone, because Invalidate also uses it for the window.
    // PaneViewChanged empties it, which makes the next screen drawing place the controls again.
    if (screen && !IsSameRect(plot, lastPlotRect_)) {
        lastPlotRect_ = plot;
        controls_.Move();
    }
    if (!screen || dc->RectVisible(GrownByOne(plot)) || dc->RectVisible(layout().markerRow)) {
        // FillSolidRect leaves its colour behind as the background colour, so the former one is
        // kept and put back for later drawing.
        const COLORREF back = dc->GetBkColor();
        dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                          GetGraphAppSettings().graphBackColor);
        dc->SetBkColor(back);
        // A gridBehind of 1 puts the grid under the map, 0 puts it over the map.
        if (settings_.gridOff == 0 && settings_.gridBehind == 1) cells_.DrawGrid(dc);
        // The clip confines the map to the plot and one pixel more; restoring the DC lifts it
        // again for the labels outside.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(GrownByOne(plot));
        if (live == 0) frames_.Paint(dc, ViewOf(settings_, plot));
        dc->RestoreDC(saved);
        if (settings_.gridOff == 0 && settings_.gridBehind == 0) cells_.DrawGrid(dc);
        // Inverted figures must come after the map and the grid, which would otherwise paint over
        // them and leave a later second drawing to add figures instead of removing them.
        if (live == 0) {
            const bool lines = settings_.cursorAlwaysOff == 0;
            DrawContourHandles(dc, markers_.cursors(), 2, lines);
            DrawContourHandles(dc, pickups_.cursors(), CContourPickups::kCount, lines);
        }
        DrawDemoMark(dc);
    }
    cells_.DrawColourBar(dc);
    cells_.DrawTimeLabels(dc);
    cells_.DrawFrequencyLabels(dc);
    cells_.DrawLevelLabels(dc);
    if (live == 0) {
        DrawContourTabs(dc, markers_.cursors());
        timeBar_.Draw(dc);
        DrawContourTabs(dc, pickups_.cursors());
    }
    cells_.DrawReadouts(dc, live);
    cells_.DrawInfoPanel(dc);
    cells_.DrawTitle(dc);
    CGraph2D::Draw(dc, live);
}

void CFftContourGraph::Invalidate(int flags, int erase) {
    if (!hostView_) return;
    for (const RECT& r : cells_.InvalidationRects(flags, lastPlotRect_)) hostView_->InvalidateRect(&r, erase);
}

int CFftContourGraph::OnMessage(const DisplayNotice& notice) {
    bool mine = false;
    const int slot = controls_.RelayedSlot(notice, &mine);
    // A relayed control notice ends here even when it is not this pane's, so it is not taken for a
    // mouse code below.
    if (slot >= 0) {
        if (mine) {
            ToggleMarkers();
            if (controls_.Apply(slot, static_cast<int>(notice.lParam))) RedrawNow();
        }
        return 0;
    }
    const POINT point = NoticePoint(notice);
    switch (notice.code) {
        case kMouseLeftDown:
            pointer_.OnButtonDown(point);
            break;
        case kMouseMove:
            pointer_.OnMouseMove(point);
            break;
        case kMouseLeftUp:
            pointer_.OnButtonUp();
            break;
        default:
            break;
    }
    return 0;
}

void CFftContourGraph::OnDataEvent(const DisplayNotice& notice) {
    double t = 0.0;
    if (ShortTimeDataEvent(notice, settings_.analysis.channel, computed_, &t)) SetTimePosition(t);
}

intptr_t CFftContourGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeCursorSync:
            // wParam is the address of the record; with synchronisation off or a null address the
            // notice is still answered with 0 and does not go to the base class.
            if (settings_.cursorSyncOff == 0 && notice.wParam != 0)
                markers_.cursors().ApplySync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CSpectrumPane::HandleNotice(notice);
    }
}

template <class Change>
void CFftContourGraph::ChangeShown(Change change) {
    // The figures come off first, while the axes still give the pixels they were drawn at; after
    // the change the second drawing would miss them and leave traces.
    ToggleMarkers();
    cells_.EraseInfoLines();
    change();
    RedrawNow();
}

// The apply-settings sequence of notices 7 and 8.
void CFftContourGraph::PaneApplySettings() {
    // The settings are held within their limits before the axes and the spectra are built from
    // them.
    HoldContourSettings(settings_);
    RebuildSpectrumAxis(settings_.freqAxis);
    RebuildSpectrumAxis(settings_.ampAxis);
    Recalculate();
    computed_ = 1;
    // The fit needs the new spectra, so it follows Recalculate. It is a single request: setting
    // autoScaleOff to 1 keeps the axes at the next apply.
    if (settings_.autoScaleOff == 0) {
        axes_.AutoScale();
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    controls_.SyncAll();
    markers_.cursors().BuildOffscaleTabs();
    pickups_.cursors().BuildOffscaleTabs();
    Invalidate(1, 1);
}

void CFftContourGraph::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    ToggleMarkers();
    SetTimePosition(ms);
    // The pick-up labels need no rebuilding here, as the frequency axis has not moved.
    markers_.cursors().BuildOffscaleTabs();
    RedrawNow();
}

void CFftContourGraph::PaneChannelDeleted(const DisplayNotice&) {
    CDataManager* dm = GetGraphDataManager();
    // Without a data manager the channel counts as gone. Clearing computed_ makes the next drawing
    // compute again.
    if (IsGraphMonitoring() || (dm && dm->FindChanData(settings_.analysis.channel) >= 0)) return;
    ChangeShown([&] { computed_ = 0; });
}

void CFftContourGraph::PaneDataSwitched(const DisplayNotice& notice) {
    if (IsGraphMonitoring()) return;
    ChangeShown([&] { OnDataEvent(notice); });
}

void CFftContourGraph::PaneZoomToRect(const RECT* rect) {
    ChangeShown([&] {
        // A null rectangle zooms nothing, but the controls are still synchronised and the pane
        // redrawn.
        if (rect) axes_.ZoomToRect(*rect);
        controls_.SyncTimeStep();
        controls_.SyncFrequencyStep();
        controls_.SyncFrequencyScale();
    });
}

void CFftContourGraph::PaneUndoZoom() {
    ChangeShown([&] {
        axes_.UndoZoom();
        controls_.SyncTimeStep();
        controls_.FillFrequencyStep();
        controls_.SyncFrequencyStep();
        controls_.SyncFrequencyScale();
    });
}

void CFftContourGraph::PaneStepScale(UINT code) {
    ChangeShown([&] {
        axes_.Step(static_cast<int>(code));
        controls_.SyncAll();
    });
}

void CFftContourGraph::PaneZoomAt(UINT code, POINT point) {
    RECT plot;
    GetPlotRect(&plot);
    // Tested before ChangeShown, so a point outside the plot causes no redraw.
    if (!PointInRect(plot, point)) return;
    ChangeShown([&] {
        axes_.time().ZoomAtPoint(code == kNoticeZoomInAt, point);
        controls_.SyncTimeStep();
    });
}

void CFftContourGraph::PaneAutoscale() {
    ChangeShown([&] {
        axes_.AutoScale();
        controls_.SyncAll();
    });
}

void CFftContourGraph::PaneToggleRangeBar() {
    // Showing or hiding the bar moves the plot's top edge in GetPlotRect, so a drag is dropped and
    // the pane repainted with erasing.
    settings_.timeBarOff = settings_.timeBarOff == 1 ? 0 : 1;
    timeBar_.EndDrag();
    Invalidate(1, 1);
}

intptr_t CFftContourGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // A batch export may come before any drawing has computed the spectra, so it computes them
    // itself.
    if (kind.batch) {
        Recalculate();
        computed_ = 1;
    }
    // Cleared first, so that the error returned below comes from this export and not from an
    // earlier one.
    ClearError();
    export_.Write(reinterpret_cast<const char*>(notice.wParam), !kind.statistics, kind.range);
    return reinterpret_cast<intptr_t>(GetError());
}
