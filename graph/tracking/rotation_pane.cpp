/*
 * Sorts the notices, mouse messages and data events that reach a pane with a rotation axis, and
 * passes them to its cursor moves, axes or side panel, or on to the base class. The components
 * work on the pane's own settings, so a change made through one is what the next one reads. The
 * cursor marks are inverted on the host's DC: the handler that shifts the window to a new time
 * position takes them off first, then changes the settings, then redraws. Undo and click zoom run
 * inside ChangeScale instead.
 */
#include "graph/tracking/rotation_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/core/busy_guard.h"
#include "graph/core/dc_scope.h"
#include "graph/core/division_lists.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_csv.h"
#include "graph/core/host_messages.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_grid.h"
#include "graph/tracking/track_request.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

// kind_ is a reference, so the kind's row must outlive the pane; the flag for grabbing hidden
// cursors is copied into the markers.
CRotationPane::CRotationPane(int paneLayout, int panePosition, int analysisType, CWnd* hostView,
                             const RotationPaneKind& kind)
    : CTrack2DPane(paneLayout, panePosition, analysisType, hostView), kind_(kind) {
    markers_.hitHidden = kind.hitHiddenCursors;
}

CRotationPane::~CRotationPane() = default;

const char* CRotationPane::KindText() const {
    return kind_.kindText;
}

RECT CRotationPane::MarkerPlot() {
    RECT plot;
    GetPlotRect(&plot);
    return plot;
}

void CRotationPane::SetTimePosition(double value) {
    SetZStart(settings_, value);
}

void CRotationPane::DrawGrid(CDC* dc) {
    RECT plot;
    GetPlotRect(&plot);
    // Rotation across, the vertical axis up.
    DrawPlotGrid(dc, plot, TrackAxisRange(settings_.zAxis), TrackAxisRange(VerticalAxis()),
                 GetGraphAppSettings().gridColor);
}

// The overlay is drawn only for flag 0 on a real DC outside monitoring; the side panel's Destroy
// runs in every case.
void CRotationPane::DrawMarkers(CDC* dc, int flag) {
    if (flag == 0 && dc && !IsGraphMonitoring()) DrawOverlay(dc);
    side_.Destroy();
}

void CRotationPane::Invalidate(int, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    RECT pane;
    GetPaneRect(&pane);
    const RECT grown = GrownByOne(pane);
    host->InvalidateRect(&grown, erase);
}

void CRotationPane::EraseReadouts() {
    moves_.RedrawOverlay();
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get())
        for (const RECT& r : rows_.infoBoxes) dc->FillSolidRect(r, GetSysColor(COLOR_WINDOW));
}

void CRotationPane::DrawMarkerReadouts(CDC* dc) {
    markers_.DrawReadouts(dc, rows_.cursorBoxes, rows_.deltaZBoxes, IsHalfWidth() ? 12 : 21);
}

double CRotationPane::MarkerTimeSlackMs() {
    // The steps are timed on the rotation channel: a resampled record's pulse channel, else the
    // rotation source.
    CDataManager* data = GetGraphDataManager();
    if (!data) return 0.0;
    std::int32_t rotation = settings_.rotationSource.channel;
    if (GetVariant() == TrackVariant::kConstantRatio) {
        const ResampledData* record = FindTrackResampled(*data, settings_.analysisChannel);
        if (!record) return 0.0;
        rotation = record->header.pulse.pulseChannel;
    }
    TrackChannel c;
    // The negated test also turns away a NaN interval, so the slack is either 0 or a positive
    // number.
    if (!FindTrackChannel(*data, rotation, &c) || !(c.data->deltaTime > 0.0)) return 0.0;
    return c.data->deltaTime;
}

int CRotationPane::OnMessage(const DisplayNotice& notice) {
    if (notice.code == WM_LBUTTONDOWN || notice.code == WM_LBUTTONUP || notice.code == WM_MOUSEMOVE) {
        moves_.OnMouse(notice);
        return 0;
    }
    side_.OnControl(notice);
    return 0;
}

// The first line of the first step replaces both of the caller's values, then each line widens
// them: 3, 7, 1 gives 1 and 7. With no steps, or a first step without lines, the caller's values
// stay as the starting bounds.
void CRotationPane::AmplitudeExtremes(double* low, double* high) {
    const int n = steps_.Count();
    if (n > 0 && steps_.steps[0].lineCount > 0) *low = *high = steps_.steps[0].spectrum[0];
    for (const TrackStep& s : steps_.steps)
        for (int k = 0; k < s.lineCount; ++k) {
            *low = std::min<double>(*low, s.spectrum[k]);
            *high = std::max<double>(*high, s.spectrum[k]);
        }
}

intptr_t CRotationPane::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTrackRangeSet: {
            // The panel is filled and synced after the base has handled the notice, so its
            // controls show the settings the base leaves.
            const intptr_t result = CTrack2DPane::HandleNotice(notice);
            side_.Fill();
            side_.Sync();
            return result;
        }
        case kNoticeCursorSync:
            moves_.FollowCursors(reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CTrack2DPane::HandleNotice(notice);
    }
}

void CRotationPane::PaneTimePosition(double ms) {
    if (IsGraphMonitoring()) return;
    moves_.RedrawOverlay();
    SetTimePosition(ms);
    // The flags are refreshed after the window has moved, as they mark cursors that lie off its
    // scale.
    markers_.RefreshFlags();
    RedrawNow();
}

// The pane follows no other pane's range.
void CRotationPane::PaneFollowRange(PaneRangeSource, const void*) {}

void CRotationPane::PaneSelected() {
    moves_.SendRangeRecord(kMsgTrackingRange);
}

void CRotationPane::PaneToggleRangeBar() {
    // Lets go of a held part of the bar, so the next mouse move does not go on dragging it once it
    // has been switched.
    markers_.dragPart = -1;
    CTrack2DPane::PaneToggleRangeBar();
}

void CRotationPane::PaneReplay(const DisplayNotice& notice) {
    moves_.OnTimeLine(notice);
}

intptr_t CRotationPane::PaneExport(const DisplayNotice& notice, PaneExportKind) {
    // The notice's own code picks the table and the span, so the export kind goes unused.
    return ExportCsv(notice.code, reinterpret_cast<const char*>(notice.wParam));
}

void CRotationPane::PaneCsvFileName(char* name, int exportKind) {
    // The frame's buffer holds a path; a title near its size is cut, not overrun.
    CopyCsvFileName(GetDefaultCsvName(exportKind), name, MAX_PATH);
}

void CRotationPane::PaneUndoZoom() {
    ChangeScale([&] {
        axes_.UndoZoom();
        side_.Fill();
    });
}

// The third axis is the vertical one unless that shows the amplitude.
void CRotationPane::PaneStepZScale(UINT code) {
    if (!kind_.verticalIsAmplitude) PaneStepScale(code);
}

void CRotationPane::PaneZoomAt(UINT code, POINT point) {
    if (!PointInRect(MarkerPlot(), point)) return;
    ChangeScale([&] { axes_.ZoomAtPoint(code, point); });
}

void CRotationPane::PaneToggleCursorAlways() {
    // Any value but 1 becomes 1. One inverting draw then does for both ways: it shows lines that
    // were hidden and hides lines that were shown.
    settings_.cursorAlwaysOff = settings_.cursorAlwaysOff == 1 ? 0 : 1;
    HostDcScope host(GetHostView());
    if (CDC* dc = host.get())
        for (int c : {CRotationMarkers::kFrame, CRotationMarkers::kRange}) markers_.DrawLine(dc, c);
}

void CRotationPane::PaneKeyDown(int key) {
    moves_.OnKey(static_cast<UINT>(key));
}

void CRotationPane::OnDataEvent(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeTimePosition:
            // Unlike PaneTimePosition, this neither erases the marks nor asks for a redraw; a null
            // pointer leaves the window alone.
            if (notice.wParam) SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            break;
        default:
            CTrack2DPane::OnDataEvent(notice);
            break;
    }
}
