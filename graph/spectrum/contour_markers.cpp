/*
 * Connects the two time markers to the cursor kit and the host window. Their positions live in the
 * pane's settings record, pixels come from its time axis, and snapping and key steps go through
 * the display frames. After a move the range bar follows, and Announce sends the times and then
 * the sync record, which it must fill beforehand.
 */
#include "graph/spectrum/contour_markers.h"

#include <algorithm>

#include "graph/core/graph_context.h"
#include "graph/core/host_messages.h"
#include "graph/spectrum/contour_graph.h"
#include "platform/dc.h"
#include "platform/gui/messages.h"
#include "platform/gui/wnd.h"

SettingsLine& CContourMarkers::Line(int marker) {
    // The reference leads into the settings record, so writing to it moves the marker there.
    SpectrumGraphSettings& s = pane_.settings();
    return marker == 0 ? s.frameMarker : s.rangeMarker;
}

const SpectrumAxis& CContourMarkers::Axis() {
    return pane_.settings().timeAxis;
}

bool CContourMarkers::SnapToFrame(double wanted, double* snapped) {
    // Snaps forward, not to the nearest frame: with frames at 0, 50 and 100 ms, 60 becomes 100,
    // and so does 130.
    const int i = pane_.frames().FindFrame(wanted);
    if (i < 0) return false;
    *snapped = pane_.frames().FrameTime(i);
    return true;
}

void CContourMarkers::PrepareSync(int which) {
    CursorSyncRecord& sync = set_.mutableSyncRecord();
    // Starting from an empty record drops the entries of the previous move.
    sync = MakeCursorSyncRecord(0, -1, 0.0);
    if (which < 0) return;
    // The tests exclude the other marker, so 2 passes both and adds two entries.
    if (which != 1) AddCursorSyncEntry(sync, 0, Line(0).position);
    if (which != 0) AddCursorSyncEntry(sync, 1, Line(1).position);
}

void CContourMarkers::AnnounceTimes(bool withFrame) {
    CWnd* view = pane_.GetHostView();
    if (!view) return;
    SpectrumGraphSettings& s = pane_.settings();
    // The host receives addresses inside the settings record, so the new positions must be stored
    // before this call.
    if (withFrame)
        view->SendMessage(kMsgPaneTimePosition, reinterpret_cast<WPARAM>(&s.frameMarker.position),
                          reinterpret_cast<LPARAM>(&s.analysis.channel));
    view->SendMessage(kMsgContourTimeRange, reinterpret_cast<WPARAM>(&s.timeBarOff), 0);
}

void CContourMarkers::Announce(int which) {
    AnnounceTimes(which == 0);
    PrepareSync(which);
    if (CWnd* view = pane_.GetHostView())
        view->SendMessage(kMsgCursorSync, reinterpret_cast<WPARAM>(&set_.syncRecord()), 0);
}

RECT CContourMarkers::CursorTabRow() {
    return pane_.layout().markerRow;
}

bool CContourMarkers::CursorToPixel(double position, int* pixel) {
    *pixel = pane_.TimeToPixel(position);
    return true;
}

bool CContourMarkers::PixelToCursor(int pixel, double* position) {
    *position = pane_.PixelToTime(pixel);
    return true;
}

bool CContourMarkers::CursorKeyTarget(int cursor, int key, double* target) {
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    // Without a frame the marker stays, but the move is still shown and announced.
    *target = Line(cursor).position;
    // FindFrame gives the frame at or after the marker: with frames at 0, 50 and 100 ms, a marker
    // at 60 goes to 50 on left and 100 on right. At either end the index is held.
    const int i = pane_.frames().FindFrame(*target);
    if (i < 0) return true;
    const int last = static_cast<int>(pane_.spectra().DisplayFrames().size()) - 1;
    *target = pane_.frames().FrameTime(key == VK_LEFT ? std::max(i - 1, 0) : std::min(i + 1, last));
    return true;
}

void CContourMarkers::CursorsMoved() {
    pane_.timeBar().FollowMarkers();
}

void CContourMarkers::ShowCursorReadouts(CDC* dc, const std::vector<int>&) {
    pane_.timeBar().Draw(dc);
    pane_.cells().DrawReadouts(dc, 0);
}

CWnd* CContourMarkers::CursorView(bool sync) {
    // A sync move gets no window while monitoring, when ToggleMarkers draws nothing either.
    return sync && IsGraphMonitoring() ? nullptr : pane_.GetHostView();
}
