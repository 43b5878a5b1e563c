/*
 * Turns notices and the base pane's hooks into changes of settings, analysis and display.
 * HandleNotice takes the codes special to this pane and passes the rest to CSpectrumPane. Most
 * changes follow one order: the inverted overlays are erased while the settings still match the
 * screen, then the change is made, then the pane is redrawn. Settings and options are shared by
 * the analysis, the cursors, the side controls and the file export, so a change here reaches them
 * without being copied.
 */
#include "graph/spectrum/fft2d_graph.h"

#include <cstring>
#include <new>

#include "graph/core/cursor_colours.h"
#include "graph/core/graph_context.h"
#include "manager/view_types.h"

namespace {

// The defaults of a new pane.
void SetFft2DDefaults(SpectrumGraphSettings& s, SpectrumPaneOptions& options) {
    // The common defaults come first, because the lines below override some of them for this pane.
    SetSpectrumGraphDefaults(s);
    SetSpectrumAxis(s.timeAxis, 0.0, 1000.0, 100.0);
    s.tySyncOff = 0;
    SetSettingsLine(s.plotLine, 0, 0x0000FF, 1, 1, "");
    s.colour3dOff = 1;
    s.viewAngle = 0;
    for (int k = 0; k < 8; ++k) {
        // Cursors 0 and 1 start shown and cursors 2 to 7 start off.
        const std::int32_t off = k < 2 ? 0 : 1;
        SetSettingsLine(s.pickup[k], off, kDefaultCursorColours[k], 1, off, "");
    }
    s.cursorAlwaysOff = 1;
    s.analysis.overlap = 10;
    s.timeBarOff = 1;
    // Clears the whole block, so it must stay ahead of the options set below.
    std::memset(&options, 0, sizeof options);
    options.singleFrame = 1;
    options.dbAdjustReadoutOff = 1;
    options.sensitivityReadoutOff = 1;
}

}  // namespace

CFft2DGraph::CFft2DGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CSpectrumPane(paneLayout, panePosition, kAnalysisFft2D, 1, hostView) {
    SetFft2DDefaults(settings_, options_);
}

CFft2DGraph::~CFft2DGraph() {
    // Runs in the destructor body, while the member objects that both calls use still exist.
    scaleControls_.DestroyAll();
    EndMonitor();
}

// A view onto the live settings, not a copy: bytes written through it change the pane at once, and
// it is valid only as long as the pane.
std::span<BYTE> CFft2DGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

std::span<BYTE> CFft2DGraph::GetOptionsBlock() {
    return {reinterpret_cast<BYTE*>(&options_), sizeof options_};
}

int CFft2DGraph::LoadSettings(plat::File* file, const char* version) {
    // The loader's result is returned unchanged, even when the limit below lowers the stored
    // number of lines.
    const int result = LoadSpectrumGraphSettings(file, version, &settings_);
    // The transform holds 32768 points: a stored resolution above the monitor limit would
    // ask for a longer frame.
    if (settings_.analysis.lines > kMonitorMaxLines) settings_.analysis.lines = kMonitorMaxLines;
    return result;
}

int CFft2DGraph::SaveSettings(plat::File* file) {
    return SaveSpectrumGraphSettings(file, settings_);
}

intptr_t CFft2DGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeDbCalConfirm:
        case kNoticeSensitivityChanged:
            if (notice.code == kNoticeDbCalConfirm)
                analysis_.spectrum().ApplyDbAdjust();
            else
                analysis_.spectrum().ApplySensitivity();
            // The new factors are applied to the spectrum first, so that this recalculation
            // already uses them.
            analysis_.Recalculate(settings_.timeAxis.position, 0.0);
            RedrawWithoutOverlays();
            return 0;
        case kNoticeCursorSync:
            if (settings_.cursorSyncOff == 0 && notice.wParam != 0)
                cursors_.ApplyCursorSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        case kNoticePeakByOrder:
        case kNoticePeakByFrequency:
            // Must come before the cursors move; erased at the new positions, the old figures
            // would stay and new ones would appear.
            cursors_.EraseOverlays();
            // The notice code itself selects the order, by height or by frequency.
            cursors_.PlacePeakCursors(static_cast<int>(notice.code));
            RedrawNow();
            return 0;
        case kNoticeChannelCsvName:
            if (notice.wParam != 0)
                files_.BuildChannelCsvFileName(reinterpret_cast<char*>(notice.wParam),
                                               static_cast<int>(notice.lParam));
            return 0;
        default:
            return CSpectrumPane::HandleNotice(notice);
    }
}

void CFft2DGraph::RedrawWithoutOverlays() {
    cursors_.EraseOverlays();
    RedrawNow();
}

// A change that moves what the pane shows: the inverted overlays and the read-outs off first,
// then everything drawn again.
template <class Change>
void CFft2DGraph::RedrawCleared(Change change) {
    // Erasing draws the overlays a second time at their present places, so it has to run before
    // change() can shift the axes or the range.
    cursors_.EraseOverlays();
    panel_.ClearReadouts();
    change();
    RedrawNow();
}

void CFft2DGraph::PaneApplySettings() {
    axes_.Rebuild();
    analysis_.RecalculateCurrent();
    // The first fit waits for a spectrum: fitted to an empty display the frequency axis would
    // shrink to 0 .. 10 Hz and stay there.
    if (settings_.autoScaleOff == 0 && ResultSet().displayCount > 0) {
        axes_.AutoScale();
        // Makes the automatic fit a single event: later calls take the other branch and keep the
        // scale the user has set.
        settings_.autoScaleOff = 1;
    } else {
        SetTimePosition(settings_.timeAxis.position);
    }
    scaleControls_.Refill();
    cursors_.BuildOffscaleTabs();
    Invalidate(1, 1);
}

void CFft2DGraph::PaneTimePosition(double ms) {
    // When the move is refused nothing is redrawn and no position is sent on.
    if (!analysis_.MoveToTime(ms)) return;
    RedrawWithoutOverlays();
    if (GetGraphAppSettings().timeSyncRelay == 0) analysis_.SendTimePosition();
}

void CFft2DGraph::PaneFollowRange(PaneRangeSource source, const void* record) {
    // Each source has its own switch, and any source other than time series or contour falls under
    // the tracking one.
    const std::int32_t off = source == PaneRangeSource::kTimeSeries ? settings_.tySyncOff
                             : source == PaneRangeSource::kContour  ? settings_.contourSyncOff
                                                                    : settings_.trackingSyncOff;
    // The conditions below run from left to right: start and end are filled by ReadPaneRange
    // before FollowRange uses them, and the pane is redrawn only if FollowRange accepts the range.
    double start = 0.0, end = 0.0;
    if (off == 0 && ReadPaneRange(record, &start, &end) && analysis_.FollowRange(start, end))
        RedrawWithoutOverlays();
}

// Unless monitoring: the result marked, the overlays and read-outs off, the pane drawn.
void CFft2DGraph::PaneDataSwitched(const DisplayNotice&) {
    if (!IsGraphMonitoring()) RedrawCleared([&] { analysis_.SetComputed(0); });
}

// Differs from a data switch in that the sender chooses the computed mark through wParam, where
// PaneDataSwitched sets 0.
void CFft2DGraph::PaneRefresh(const DisplayNotice& notice) {
    if (!IsGraphMonitoring())
        RedrawCleared([&] { analysis_.SetComputed(static_cast<std::int32_t>(notice.wParam)); });
}

void CFft2DGraph::PaneChannelDeleted(const DisplayNotice& notice) {
    OnDataEvent(notice);
    // The change is empty because OnDataEvent has already done the work; the call serves to clear
    // and redraw.
    RedrawCleared([] {});
}

// Any value other than 1 becomes 1, so the switch ends up as 0 or 1. A running drag is ended since
// the bar may be about to vanish, and the pane is invalidated because the plot's top moves by one
// character row.
void CFft2DGraph::PaneToggleRangeBar() {
    settings_.timeBarOff = settings_.timeBarOff == 1 ? 0 : 1;
    cursors_.EndTimeBarDrag();
    Invalidate(1, 1);
}

void CFft2DGraph::PanePauseOff() {
    analysis_.SetPaused(false);
    Invalidate(1, 1);
}

void CFft2DGraph::PaneApplyAveraging(const DisplayNotice& notice) {
    analysis_.ApplyAveraging(reinterpret_cast<const void*>(notice.wParam));
    RedrawWithoutOverlays();
    analysis_.SendTimeRange();
}

void CFft2DGraph::PaneEndAveraging() {
    analysis_.CancelAveraging();
    RedrawWithoutOverlays();
    analysis_.SendTimeRange();
}

const void* CFft2DGraph::PaneAveragingSettings(const DisplayNotice& notice) {
    // Live averaging is offered only when wParam is 0 and range averaging is off. Its overlap is
    // first brought in line with the analysis setting, so the receiver sees the value in use.
    // Either way the pointer leads into the pane's settings.
    if (notice.wParam == 0 && settings_.rangeAveraging.off != 0) {
        settings_.liveAveraging.overlap = settings_.analysis.overlap;
        return &settings_.liveAveraging;
    }
    return &settings_.rangeAveraging;
}

// A non-null wParam must point to a full averaging record, as its whole size is copied; null keeps
// the stored one. lParam then decides whether WriteAnalysisResult uses one frame or the range, and
// the error record is cleared first so that the reply concerns this run.
intptr_t CFft2DGraph::PaneAveragingBatch(const DisplayNotice& notice) {
    if (notice.wParam != 0)
        std::memcpy(&settings_.rangeAveraging, reinterpret_cast<const void*>(notice.wParam),
                    sizeof settings_.rangeAveraging);
    options_.singleFrame = static_cast<std::int32_t>(notice.lParam);
    ClearError();
    files_.WriteAnalysisResult();
    return reinterpret_cast<intptr_t>(GetError());
}

// The scale changes bring the side controls in step before the pane is drawn again.
void CFft2DGraph::PaneZoomToRect(const RECT* rect) {
    RedrawCleared([&] {
        // Without a rectangle the scale stays as it is, but the controls are still synchronised
        // and the pane redrawn.
        if (rect) axes_.ZoomToRect(*rect);
        scaleControls_.Sync();
    });
}

void CFft2DGraph::PaneUndoZoom() {
    RedrawCleared([&] {
        axes_.UndoZoom();
        scaleControls_.Sync();
    });
}

void CFft2DGraph::PaneStepScale(UINT code) {
    RedrawCleared([&] {
        // Relies on the numeric order of the codes: those from kNoticeValueAxisIn upward mean the
        // value axis, lower ones the other axis. The two inward codes step by -1 and the rest by
        // 1.
        scaleControls_.StepScaleItem(code >= kNoticeValueAxisIn,
                                     code == kNoticeTimeAxisIn || code == kNoticeValueAxisIn ? -1 : 1);
        scaleControls_.Sync();
    });
}

void CFft2DGraph::PaneAutoscale() {
    RedrawCleared([&] {
        axes_.AutoScale();
        scaleControls_.Sync();
    });
}

intptr_t CFft2DGraph::PaneExport(const DisplayNotice& notice, PaneExportKind kind) {
    // The pane exports the whole data only.
    if (kind.range) return 0;
    // A statistics export gives the peak list, any other the full spectrum, and a batch export
    // recalculates first. The refused range export above replies 0, not an error record.
    return files_.ExportCsv(notice, !kind.statistics, kind.batch);
}

CGraph2D* CreateFft2DGraph(int paneLayout, int panePosition, CWnd* hostView) {
    // Returns null when memory runs out instead of throwing, so the caller must test the pointer,
    // and it owns the new pane.
    return new (std::nothrow) CFft2DGraph(paneLayout, panePosition, hostView);
}
